#include "basemux/free_list.h"

#include <algorithm>

#include "common/result.h"

HRESULT FreeList::Add(DISKITEM range) {
  if (range.size == 0) return S_OK;
  Tree node = Extract(range.End());
  if (node) range.size += node->gap.size;
  if (const auto before = LastBefore(range.offset); before && before->End() == range.offset) {
    node = Extract(before->offset);
    range = {before->offset, before->size + range.size};
  }
  if (!node) node = TryMakeUnique<Node>();
  if (!node) return E_OUTOFMEMORY;
  Insert(std::move(node), range);
  return S_OK;
}

void FreeList::Take(uint64_t offset, uint64_t size) {
  Tree node = Extract(offset);
  if (!node || node->gap.size <= size) return;
  const DISKITEM rest = {offset + size, node->gap.size - size};
  Insert(std::move(node), rest);
}

std::optional<DISKITEM> FreeList::FirstFit(uint64_t size) const {
  const auto hasRoom = [size](const Tree& tree) { return tree && tree->largest >= size; };
  for (const Tree* tree = &m_root; hasRoom(*tree);) {
    const Node& node = **tree;
    Step();
    if (hasRoom(node.lower)) {
      tree = &node.lower;
    } else if (node.gap.size >= size) {
      return node.gap;
    } else {
      tree = &node.higher;
    }
  }
  return std::nullopt;
}

std::optional<DISKITEM> FreeList::LastBefore(uint64_t offset) const {
  std::optional<DISKITEM> last;
  for (const Node* node = m_root.get(); node;) {
    Step();
    const bool before = node->gap.offset < offset;
    if (before) last = node->gap;
    node = before ? node->higher.get() : node->lower.get();
  }
  return last;
}

// The node of the gap that starts at `offset`, taken out of the tree; null when there is none.
FreeList::Tree FreeList::Extract(uint64_t offset) {
  Tree node = SplitOff(m_root, offset);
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
  Step();
  if (tree->gap.offset < offset) {
    Tree rest = SplitOff(tree->higher, offset);
    tree->UpdateLargest();
    return rest;
  }
  Tree rest = std::move(tree);
  tree = std::move(rest->lower);
  rest->lower = SplitOff(tree, offset);
  rest->UpdateLargest();
  return rest;
}

FreeList::Tree FreeList::Join(Tree lower, Tree higher) {
  if (!lower) return higher;
  if (!higher) return lower;
  Step();
  if (lower->priority > higher->priority) {
    lower->higher = Join(std::move(lower->higher), std::move(higher));
    lower->UpdateLargest();
    return lower;
  }
  higher->lower = Join(std::move(lower), std::move(higher->lower));
  higher->UpdateLargest();
  return higher;
}

void FreeList::Node::UpdateLargest() {
  largest = std::max({gap.size, lower ? lower->largest : 0, higher ? higher->largest : 0});
}
