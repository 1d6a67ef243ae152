/*
 * Keeps the gaps in a treap in which each change is a combination of SplitOff and Join. Extract
 * cuts a single node out, Insert puts one in under a fresh priority, and Add and Take are built
 * from these two. Each node's largest gap is recomputed on the way back up, which is what FirstFit
 * steers by.
 */
#include "basemux/free_list.h"

#include <algorithm>

#include "common/result.h"

HRESULT FreeList::Add(DISKITEM range) {
  if (range.size == 0) return S_OK;
  // With gaps 0-100 and 150-200, adding 100-150 first takes out the gap at 150, then the one at 0,
  // and inserts 0-200 in a node that was freed up.
  Tree node = Extract(range.End());
  if (node) range.size += node->gap.size;
  if (const auto before = LastBefore(range.offset); before && before->End() == range.offset) {
    node = Extract(before->offset);
    range = {before->offset, before->size + range.size};
  }
  if (!node) node = TryMakeUnique<Node>();
  // Reached only when no neighbour was extracted, so a failure leaves the tree as it was.
  if (!node) return E_OUTOFMEMORY;
  Insert(std::move(node), range);
  return S_OK;
}

void FreeList::Take(uint64_t offset, uint64_t size) {
  Tree node = Extract(offset);
  if (!node || node->gap.size <= size) return;
  // Taking 20 bytes from a gap of 50 at 100 leaves 30 at 120. A gap used up entirely is not put
  // back.
  const DISKITEM rest = {offset + size, node->gap.size - size};
  Insert(std::move(node), rest);
}

std::optional<DISKITEM> FreeList::FirstFit(uint64_t size) const {
  const auto hasRoom = [size](const Node* node) { return node && node->largest >= size; };
  for (const Node* node = m_root.get(); hasRoom(node);) {
    // Lower offsets come first. If neither they nor this node has room, the higher side must,
    // since the loop enters only subtrees whose largest gap suffices.
    const Node* lower = node->children.Before(*this).get();
    if (hasRoom(lower)) {
      node = lower;
    } else if (node->gap.size >= size) {
      return node->gap;
    } else {
      node = node->children.After(*this).get();
    }
  }
  return std::nullopt;
}

std::optional<DISKITEM> FreeList::LastBefore(uint64_t offset) const {
  std::optional<DISKITEM> last;
  for (const Node* node = m_root.get(); node;) {
    const bool before = node->gap.offset < offset;
    // The best so far; any better one lies among the higher offsets.
    if (before) last = node->gap;
    node = (before ? node->children.After(*this) : node->children.Before(*this)).get();
  }
  return last;
}

// The node of the gap that starts at `offset`, taken out of the tree; null when there is none.
FreeList::Tree FreeList::Extract(uint64_t offset) {
  Tree node = SplitOff(m_root, offset);
  // Splitting again one past the offset isolates the one node that starts exactly there, without
  // children.
  Tree higher = SplitOff(node, offset + 1);
  m_root = Join(std::move(m_root), std::move(higher));
  if (node) --m_count;
  return node;
}

void FreeList::Insert(Tree node, DISKITEM gap) {
  m_random = m_random * 1664525 + 1013904223;
  node->gap = gap;
  node->largest = gap.size;
  node->priority = m_random;
  Tree higher = SplitOff(m_root, gap.offset);
  m_root = Join(Join(std::move(m_root), std::move(node)), std::move(higher));
  ++m_count;
}

// Leaves the gaps below `offset` in the tree and answers the others.
FreeList::Tree FreeList::SplitOff(Tree& tree, uint64_t offset) {
  if (!tree) return nullptr;
  if (tree->gap.offset < offset) {
    Tree rest = SplitOff(tree->children.After(*this), offset);
    UpdateLargest(*tree);
    return rest;
  }
  Tree rest = std::move(tree);
  // The root belongs to the upper part, but its lower subtree may straddle the offset, so that is
  // split again and its upper half hung back.
  tree = std::move(rest->children.Before(*this));
  rest->children.SetBefore(SplitOff(tree, offset));
  UpdateLargest(*rest);
  return rest;
}

// Every offset in `lower` must be below all those in `higher`. The root with the higher priority
// stays on top.
FreeList::Tree FreeList::Join(Tree lower, Tree higher) {
  if (!lower) return higher;
  if (!higher) return lower;
  if (lower->priority > higher->priority) {
    Tree& middle = lower->children.After(*this);
    middle = Join(std::move(middle), std::move(higher));
    UpdateLargest(*lower);
    return lower;
  }
  Tree& middle = higher->children.Before(*this);
  middle = Join(std::move(lower), std::move(middle));
  UpdateLargest(*higher);
  return higher;
}

void FreeList::UpdateLargest(Node& node) const {
  const Tree& lower = node.children.Before(*this);
  const Tree& higher = node.children.After(*this);
  node.largest =
      std::max({node.gap.size, lower ? lower->largest : 0, higher ? higher->largest : 0});
}
