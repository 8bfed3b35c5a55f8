// Group: a display object that owns an ordered list of children, drawn first to last.
#pragma once

#include <vector>

#include "engine/display/display_object.h"

namespace eng {

class Group : public DisplayObject {
 public:
  static std::shared_ptr<Group> create();

  // Appends (drawn on top). An object already in another group moves here.
  void insert(const DisplayObjectPtr& child);
  // Inserts at a 0-based index (clamped to the ends).
  void insert(std::size_t index, const DisplayObjectPtr& child);
  void remove(DisplayObject* child);
  void removeAll();
  std::size_t numChildren() const { return children_.size(); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  DisplayObjectPtr child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int indexOf(const DisplayObject* child) const;

  // Moves a child to the top or bottom of the drawing order.
  void toFront(DisplayObject* child);
  void toBack(DisplayObject* child);

  // Depth-first search for a descendant with this name (first in drawing order).
  DisplayObjectPtr findByName(const std::string& name) const;

  Bounds localBounds() const override;
  Bounds contentBounds() const override;
  bool hitTest(Point) const override { return false; }
  void render(Renderer& r, const Affine& world, float alpha) override;

  // The pictures drawn in this group stay in the renderer's file cache once drawn, for a scene
  // the player keeps coming back to.
  void setKeepsPictures(bool keeps) { keepsPictures_ = keeps; }

  // Marks the app's root group; objects reach the stage through it.
  void markAsStage() { isStage_ = true; }
  bool isStage() const { return isStage_; }

 protected:
  Group() = default;

 private:
  std::vector<DisplayObjectPtr> children_;
  bool isStage_ = false;
  bool keepsPictures_ = false;
};

// Helpers shared by every DisplayObject method that needs to reach up the tree.
void toFront(DisplayObject& obj);
void toBack(DisplayObject& obj);

}  // namespace eng
