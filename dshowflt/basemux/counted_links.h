// The two links of a node in a list or a tree: toward the nodes before it, and toward those after.
//
// Following a link is a step, and the structure that owns the node counts every step it takes. The
// links are private even to that owner and come out only through the accessors, which count, so a
// walk along the structure shows in the count however it is written: that is how the tests tell a
// walk that stays short from one that grows with the structure. Setting a link is no step.
#pragma once

#include <utility>

// `Owner` counts in `CountStep() const`, which it may keep private by befriending this class.
template <typename Link, typename Owner>
class CountedLinks {
 public:
  // References, so that the owner may also change a link in place or move it out.
  Link& Before(const Owner& owner) { return Step(owner, m_before); }
  const Link& Before(const Owner& owner) const { return Step(owner, m_before); }
  Link& After(const Owner& owner) { return Step(owner, m_after); }
  const Link& After(const Owner& owner) const { return Step(owner, m_after); }

  void SetBefore(Link link) { m_before = std::move(link); }
  void SetAfter(Link link) { m_after = std::move(link); }

 private:
  template <typename Field>
  static Field& Step(const Owner& owner, Field& link) {
    owner.CountStep();
    return link;
  }

  Link m_before{};
  Link m_after{};
};
