/*
 * Lays out a backdrop, a row of pictures and a caption bar, then moves the pictures by touch. A
 * drag shifts the current picture and its neighbours together, and the offset at release decides
 * between a page slide and a slide back to rest. current_ changes as soon as a page slide begins,
 * while neighbours and caption catch up in finishPage, guarded by pagePending_. Dragging, paging,
 * snapping back and jumping each call stopSlides first, so no running slide overwrites the
 * positions they set.
 */
#include "actors/slideView.h"

#include <algorithm>
#include <utility>

#include "engine/app/app.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"

namespace game {

namespace {

constexpr double kBarShowMs = 200;
constexpr double kBarHideMs = 400;

}  // namespace

std::shared_ptr<SlideView> SlideView::create(eng::App& app, std::vector<std::string> imageSet,
                                             const std::string& slideBackground, double top,
                                             double bottom) {
  auto view = std::shared_ptr<SlideView>(new SlideView(app));
  view->build(std::move(imageSet), slideBackground, top, bottom);
  return view;
}

void SlideView::build(std::vector<std::string> imageSet, const std::string& slideBackground,
                      double top, double bottom) {
  const double cw = eng::App::kContentWidth;
  // The viewable part of the content area: the letterbox bars beside it are not part of it.
  const double viewW = std::min(cw, app_.actualContentWidth());
  const double h = std::min(eng::App::kContentHeight, app_.actualContentHeight()) - top - bottom;
  centreX_ = cw / 2;
  // With a content width of 480 the centre is 240, left is -260 and right is 740. Both lie 500
  // from the centre, one width plus the margin, so full-width neighbours keep a gap of 20 while
  // dragged.
  leftX_ = -(cw / 2 + kMargin);
  rightX_ = cw * 1.5 + kMargin;

  if (!slideBackground.empty()) {
    backdrop_ = eng::Image::create(slideBackground);
  } else {
    auto black = eng::Rect::create(0, 0, cw, eng::App::kContentHeight - top - bottom);
    black->setFillColor(eng::Color{0, 0, 0, 255});
    backdrop_ = black;
  }
  backdrop_->setAnchor(0, 0);
  insert(backdrop_);

  for (std::size_t i = 0; i < imageSet.size(); ++i) {
    auto picture = eng::Image::create(imageSet[i]);
    // Pictures larger than the screen shrink to fit, by the side that overflows most.
    double w = picture->width(), ph = picture->height();
    if (w > viewW || ph > h) {
      // In a 480 by 300 view, a 960 by 450 picture overflows by 2 and 1.5, so the width decides:
      // scale 0.5, shown at 480 by 225.
      double s = (w / viewW > ph / h) ? viewW / w : h / ph;
      picture->setScale(s, s);
    }
    picture->setPosition(i == 0 ? centreX_ : rightX_, h / 2);
    insert(picture);
    images_.push_back(std::move(picture));
  }

  bar_ = eng::Image::create("navBar.png");
  bar_->setPosition(cw / 2, bar_->height() / 2);
  insert(bar_);
  eng::TextDef def{.font = "UnitedSansRgHv", .size = 14, .color = eng::Color{0, 0, 0, 255}};
  captionShadow_ = eng::Text::create(def);
  captionShadow_->setPosition(cw / 2 - 1, bar_->height() / 2 - 1);
  insert(captionShadow_);
  def.color = eng::Color{255, 255, 255, 255};
  caption_ = eng::Text::create(def);
  caption_->setPosition(cw / 2, bar_->height() / 2);
  insert(caption_);
  updateCaption();

  setY(top + app_.screenOriginY());
  backdrop_->setTouchHandler([this](const eng::TouchEvent& e) { return touch(e); });
}

void SlideView::updateCaption() {
  std::string text = std::to_string(getImgNum()) + " of " + std::to_string(images_.size());
  captionShadow_->setText(text);
  caption_->setText(std::move(text));
}

bool SlideView::touch(const eng::TouchEvent& e) {
  auto& tweens = app_.service<eng::Transitions>();
  const double dx = e.x - startX_;
  switch (e.phase) {
    case eng::TouchPhase::Began:
      // The finger stays with the viewer until it lifts, wherever it goes.
      app_.service<eng::Input>().setFocus(backdrop_.get(), e.id);
      startX_ = e.x;
      tweens.cancelTarget(bar_.get());
      // A touch toggles the bar: from alpha 0 it fades to 1, from 1 to 0.
      tweens.to(bar_, {.time = kBarShowMs, .alpha = 1 - bar_->alpha()});
      break;
    case eng::TouchPhase::Moved:
      tweens.cancelTarget(bar_.get());
      tweens.to(bar_, {.time = kBarHideMs, .alpha = 0});
      // This must precede the moves below, since finishing a pending page puts the neighbours back
      // at their resting places.
      stopSlides();
      if (images_.empty()) break;
      images_[current_]->setX(centreX_ + dx);
      if (current_ > 0) images_[current_ - 1]->setX(leftX_ + dx);
      if (current_ + 1 < images_.size()) images_[current_ + 1]->setX(rightX_ + dx);
      break;
    case eng::TouchPhase::Ended:
      // An offset of exactly 40 still snaps back, as does a long drag past the first or last
      // picture. Adding 1 to current_ avoids the unsigned wrap of size() - 1 on an empty list.
      if (dx < -kPageDrag && current_ + 1 < images_.size()) {
        page(1);
      } else if (dx > kPageDrag && current_ > 0) {
        page(-1);
      } else {
        snapBack();
      }
      break;
    case eng::TouchPhase::Cancelled:
      snapBack();
      break;
  }
  return true;
}

void SlideView::slide(std::size_t index, double x) {
  slides_.push_back(app_.service<eng::Transitions>().to(
      images_[index], {.time = kSlideMs, .easing = eng::easing::outExpo, .x = x}));
}

void SlideView::stopSlides() {
  auto& tweens = app_.service<eng::Transitions>();
  for (eng::TransitionId id : slides_) tweens.cancel(id);
  slides_.clear();
  // Cancelling may cut a page slide short, so its remaining work is done here.
  finishPage();
}

void SlideView::page(int direction) {
  // A pending page has to finish against the old current_, before the index changes. The caller
  // has already checked that a picture exists in this direction.
  stopSlides();
  std::size_t from = current_;
  current_ = direction > 0 ? current_ + 1 : current_ - 1;
  slide(from, direction > 0 ? leftX_ : rightX_);
  // The neighbours and the caption follow when the slide is over, or at once when a new drag
  // stops it early, so the caption never lags behind the picture shown.
  pagePending_ = true;
  slides_.push_back(app_.service<eng::Transitions>().to(
      images_[current_], {.time = kSlideMs,
                          .easing = eng::easing::outExpo,
                          .x = centreX_,
                          .onComplete = [this](eng::DisplayObject&) { finishPage(); }}));
}

void SlideView::finishPage() {
  // Reached both from the slide's completion and from stopSlides; the flag lets the work run once
  // per page.
  if (!pagePending_) return;
  pagePending_ = false;
  placeNeighbours();
  updateCaption();
}

void SlideView::snapBack() {
  stopSlides();
  if (images_.empty()) return;
  slide(current_, centreX_);
  if (current_ > 0) slide(current_ - 1, leftX_);
  if (current_ + 1 < images_.size()) slide(current_ + 1, rightX_);
}

void SlideView::placeNeighbours() {
  if (current_ > 0) images_[current_ - 1]->setX(leftX_);
  if (current_ + 1 < images_.size()) images_[current_ + 1]->setX(rightX_);
}

void SlideView::jumpToImage(int n) {
  if (images_.empty()) return;
  stopSlides();
  // n is clamped, so with 5 pictures 0 gives index 0 and 9 gives index 4. The empty check above
  // keeps the upper bound from falling below 1.
  current_ = static_cast<std::size_t>(std::clamp(n, 1, static_cast<int>(images_.size())) - 1);
  for (std::size_t i = 0; i < images_.size(); ++i) {
    if (i < current_) images_[i]->setX(-eng::App::kContentWidth / 2);
    if (i > current_) images_[i]->setX(rightX_);
  }
  images_[current_]->setX(centreX_ - kMargin);
  placeNeighbours();
  updateCaption();
}

void SlideView::cleanUp() {
  stopSlides();
  backdrop_->setTouchHandler(nullptr);
}

}  // namespace game
