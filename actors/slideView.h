// The swipe image viewer: a display group that pages through a list of pictures with a finger,
// showing "n of m" on a bar at the top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/transitions.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

namespace eng {
class App;
}

namespace game {

class SlideView : public eng::Group {
 public:
  // A drag further than this pages; a shorter one snaps back.
  static constexpr double kPageDrag = 40;
  static constexpr double kMargin = 20;
  static constexpr double kSlideMs = 400;

  // The viewer over the pictures (asset paths), on slideBackground when one is given, else on a
  // black backdrop; top and bottom are kept clear of it. Picture 1 shows first.
  static std::shared_ptr<SlideView> create(eng::App& app, std::vector<std::string> imageSet,
                                           const std::string& slideBackground = {}, double top = 0,
                                           double bottom = 0);

  // Shows picture n (from 1) with its neighbours ready at either side.
  void jumpToImage(int n);
  // Ends the viewer's touch handling.
  void cleanUp();
  // The picture shown, from 1.
  int getImgNum() const { return current_ + 1; }

  // For the tests and the screens around it.
  std::size_t imageCount() const { return images_.size(); }
  const std::shared_ptr<eng::Image>& image(std::size_t index) const { return images_[index]; }
  const std::shared_ptr<eng::Text>& caption() const { return caption_; }
  const std::shared_ptr<eng::Image>& bar() const { return bar_; }
  const eng::DisplayObjectPtr& backdrop() const { return backdrop_; }

 protected:
  explicit SlideView(eng::App& app) : app_(app) {}

 private:
  void build(std::vector<std::string> imageSet, const std::string& slideBackground, double top,
             double bottom);
  bool touch(const eng::TouchEvent& e);
  void slide(std::size_t index, double x);
  void stopSlides();
  void placeNeighbours();
  void updateCaption();
  void page(int direction);
  void finishPage();
  void snapBack();

  eng::App& app_;
  double centreX_ = 0;  // where the shown picture stands
  double leftX_ = 0;    // off the screen on the left
  double rightX_ = 0;   // off the screen on the right
  std::vector<std::shared_ptr<eng::Image>> images_;
  eng::DisplayObjectPtr backdrop_;
  std::shared_ptr<eng::Image> bar_;
  std::shared_ptr<eng::Text> caption_, captionShadow_;
  std::size_t current_ = 0;
  double startX_ = 0;
  std::vector<eng::TransitionId> slides_;
  bool pagePending_ = false;  // a page slide whose neighbours are not placed yet
};

}  // namespace game
