// The turning fan: a loop of pictures, or one still picture.
#pragma once

#include "gui/toolkit/widgets/control.h"

enum class AnimationMode {
  ShortLoop = 0,  // six pictures, 33 ms each
  LongLoop = 1,   // ten pictures, 33 ms each
  // These keep the loop and change the pace.
  Fast = 2,    // 33 ms
  Slow = 4,    // 500 ms
  Medium = 5,  // 62 ms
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

  CAnimation frame_animation_;
  Picture still_picture_;
  uint16_t frame_ = 0;
  bool long_loop_ = false;
};
