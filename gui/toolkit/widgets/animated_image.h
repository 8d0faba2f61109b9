// The turning fan: a loop of pictures, or one still picture. It turns only while it lies on the page shown: a
// page beneath a pop-up rests. On an opaque background each picture is laid on it once and then copied.
#pragma once

#include <map>

#include "gui/toolkit/widgets/control.h"

enum class AnimationMode {
  ShortLoop = 0,  // six pictures, 33 ms each
  LongLoop = 1,   // ten pictures, 33 ms each
  // These keep the loop and change the pace.
  Fast = 2,    // 33 ms
  Slow = 4,    // 500 ms
  Medium = 5,  // 62 ms
  Steady = 6,  // 250 ms, for a page that must rest while its fans turn
};

class CAnimatedImage : public CControl {
 public:
  explicit CAnimatedImage(CView& parent);

  void SetMode(AnimationMode mode);
  void SetRunning(bool running);
  // Shown in place of the loop; "no picture" brings the loop back.
  void SetStillPicture(const Picture& picture);
  Picture GetShownPicture() const;

  void Draw(gfx::Canvas& canvas) override;

 private:
  CView* GetPictureView() override { return nullptr; }
  void ShowNextFrame();
  bool LiesOnShownPage() const;
  const gfx::Bitmap* FrameOnBackground(const Picture& picture);

  CAnimation frame_animation_;
  Picture still_picture_;
  uint16_t frame_ = 0;
  bool long_loop_ = false;
  // The pictures of the loop as shown, on the background they were laid on.
  std::map<uint16_t, gfx::Bitmap> frames_;
  gfx::Color frames_background_ = 0;
};
