// Containers for whole pages and parts of pages. Their children keep the positions that they were given.
#pragma once

#include "gui/toolkit/containers/container.h"
#include "gui/toolkit/core/timer.h"

inline constexpr CLASS_DESCRIPTOR gPageContainerClass{u"CPageContainer"};
inline constexpr CLASS_DESCRIPTOR gVemoSetupPageContainerClass{u"CVemoSetupPageContainer"};

// Moves the focus by its navigation mode, and reports its timer and the keys that it cannot use.
class CPageContainer : public CContainer {
 public:
  explicit CPageContainer(CView& parent);
  ~CPageContainer() override;

  // The next StartSlideIn fades this page out and hides it.
  void SetFadeOut() { fade_out_ = true; }
  // Brings the page in from the right, to where it lay at the first call.
  void StartSlideIn();
  // Takes a slide or a fade that is under way to its end.
  void FinishSlide();

  void ApplyAttributes(const AttributeList& attributes) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnEvent(GUI_EVENT_CODE code) override;
  void OnTimer() override { Report({CONTROL_EVENT_TICK}); }

 private:
  // What a navigation event does in the present mode.
  enum class Response { Ignore, PassUp, Move, MoveOrPassUp, MoveAndWrap };

  Response RespondTo(GUI_EVENT_CODE code) const;
  bool IsTopLevel() const;
  bool MoveAlongChain(ENGINE_ACTION action);
  bool FocusLastItem();
  void StepSlide(double progress);
  void EndSlide();

  NavigationMode mode_ = NavigationMode::WrapAtTopLevel;
  Timer timer_;
  CAnimation slide_;
  std::optional<gfx::Point> home_;
  bool fade_out_ = false;
};

// A dialog: the arrow keys and Tab take the focus round its children in a ring.
class CSlidingPageContainer : public CPageContainer {
 public:
  using CPageContainer::CPageContainer;

  void OnEvent(GUI_EVENT_CODE code) override;
};

// Holds the menu tabs and the form pages. Left and Right switch tabs from anywhere inside it.
class CVemoSetupPageContainer : public CPageContainer {
 public:
  explicit CVemoSetupPageContainer(CView& parent);

  bool OnKey(ENGINE_ACTION) override { return false; }
  void OnEvent(GUI_EVENT_CODE code) override;

 private:
  CView* FindTabs() const;
  void ReportPageFocus();
};
