/*
 * Keeps a tree of display objects in which a group shares ownership of its children and each child
 * points back to its parent weakly. Insertion and removal update the list and the parent link
 * together, so an object sits in one group at a time. List order is drawing order, which bounds,
 * name search and rendering all walk recursively through nested groups.
 */
#include "engine/display/group.h"

#include <algorithm>

#include "engine/display/renderer.h"

namespace eng {

std::shared_ptr<Group> Group::create() { return std::shared_ptr<Group>(new Group()); }

void Group::insert(const DisplayObjectPtr& child) { insert(children_.size(), child); }

void Group::insert(std::size_t index, const DisplayObjectPtr& child) {
  if (!child || child.get() == this) return;
  // Refuse to make a cycle: a group cannot go inside its own subtree.
  for (Group* p = this; p; p = p->parent()) {
    if (p == child.get()) return;
  }
  // The argument may refer to an element of the old parent's own list, so this copy keeps both the
  // pointer and the object alive through the removal.
  auto keep = child;
  if (auto old = child->parent_.lock()) old->remove(child.get());
  // Clamped after the removal, so the index counts the list without the child: in A, B, C,
  // inserting A at 2 gives B, C, A.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = std::static_pointer_cast<Group>(shared_from_this());
}

void Group::remove(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const DisplayObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  (*it)->parent_.reset();
  // The parent link is cleared first because this erase may destroy the child.
  children_.erase(it);
}

void Group::removeAll() {
  for (auto& c : children_) c->parent_.reset();
  children_.clear();
}

int Group::indexOf(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

void Group::toFront(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return;
  auto keep = children_[i];
  children_.erase(children_.begin() + i);
  children_.push_back(keep);
}

void Group::toBack(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return;
  auto keep = children_[i];
  children_.erase(children_.begin() + i);
  children_.insert(children_.begin(), keep);
}

DisplayObjectPtr Group::findByName(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->name() == name) return c;
    if (auto g = std::dynamic_pointer_cast<Group>(c)) {
      if (auto found = g->findByName(name)) return found;
    }
  }
  return nullptr;
}

Bounds Group::localBounds() const {
  Bounds b;
  for (const auto& c : children_) b.add(c->parentBounds());
  return b;
}

Bounds Group::contentBounds() const {
  Bounds b;
  for (const auto& c : children_) b.add(c->contentBounds());
  return b;
}

void Group::render(Renderer& r, const Affine& world, float alpha) {
  // Copy so a child removed while drawing (a render hook of an actor) cannot break iteration.
  auto kids = children_;
  // The children under the last one that covers the whole output are drawn hidden: none of
  // their pixels will show, so none of their pictures is decoded for them on the game thread.
  std::size_t cover = 0;
  // Stops before index 0, as nothing lies under the first child; a cover of 0 therefore means none
  // was found.
  for (std::size_t i = kids.size(); i-- > 1;) {
    const DisplayObjectPtr& c = kids[i];
    if (!c->isVisible() || c->alpha() < 1) continue;
    if (c->covers(r, world * c->localTransform(), alpha * static_cast<float>(c->alpha()))) {
      cover = i;
      break;
    }
  }
  const bool wasKeeping = keepsPictures_ ? r.setKeeping(true) : false;
  const bool wasHidden = cover > 0 ? r.setHidden(true) : false;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    // With four children and a cover at 2, children 0 and 1 draw hidden and 2 and 3 do not.
    // Restoring the earlier state keeps a group hidden when its own parent hid it.
    if (cover > 0 && i == cover) r.setHidden(wasHidden);
    const DisplayObjectPtr& c = kids[i];
    if (!c->isVisible() || c->alpha() <= 0) continue;
    c->render(r, world * c->localTransform(), alpha * static_cast<float>(c->alpha()));
  }
  if (keepsPictures_) r.setKeeping(wasKeeping);
}

void toFront(DisplayObject& obj) {
  if (auto p = obj.parent()) p->toFront(&obj);
}

void toBack(DisplayObject& obj) {
  if (auto p = obj.parent()) p->toBack(&obj);
}

}  // namespace eng
