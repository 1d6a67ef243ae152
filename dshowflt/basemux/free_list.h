// The gaps of the spill file. No two of them overlap or touch.
//
// Streams that are queued in one order and written in another can leave millions of gaps, so every
// operation, first fit included, takes logarithmic time. The list does no locking.
#pragma once

#include <memory>
#include <optional>

#include "basemux/counted_links.h"
#include "platform/platform.h"

// A range of the spill file.
struct DISKITEM {
  uint64_t offset = 0;
  uint64_t size = 0;

  uint64_t End() const { return offset + size; }
};

class FreeList {
 public:
  // Joins the range with the gaps it touches. Needs memory only when it touches none.
  HRESULT Add(DISKITEM range);
  // Takes `size` bytes, at most all it has, from the front of the gap that starts at `offset`.
  void Take(uint64_t offset, uint64_t size);

  // The lowest gap of at least `size` bytes.
  std::optional<DISKITEM> FirstFit(uint64_t size) const;
  std::optional<DISKITEM> Last() const { return LastBefore(UINT64_MAX); }
  int32_t Count() const { return m_count; }
  // The steps from a node of the tree to a child that operations have taken since the list was
  // made: a few for each level of the tree, however many gaps it holds.
  uint64_t StepsTaken() const { return m_stepsTaken; }

 private:
  // A treap: a search tree by offset that random priorities keep shallow.
  struct Node;
  using Tree = std::unique_ptr<Node>;
  struct Node {
    DISKITEM gap;
    uint64_t largest = 0;  // the size of the largest gap in this subtree
    uint32_t priority = 0;
    // Before holds the lower offsets, after the higher ones.
    CountedLinks<Tree, FreeList> children;
  };

  Tree SplitOff(Tree& tree, uint64_t offset);
  Tree Join(Tree lower, Tree higher);
  void UpdateLargest(Node& node) const;
  // Every step from a node to a child counts here.
  friend class CountedLinks<Tree, FreeList>;
  void CountStep() const { ++m_stepsTaken; }

  std::optional<DISKITEM> LastBefore(uint64_t offset) const;
  Tree Extract(uint64_t offset);
  void Insert(Tree node, DISKITEM gap);

  Tree m_root;
  int32_t m_count = 0;
  uint32_t m_random = 1;
  mutable uint64_t m_stepsTaken = 0;
};
