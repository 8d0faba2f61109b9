#include "gui/setup/dialogs/progress_box.h"

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "platform/support/print.h"
#include "platform/support/services.h"

namespace {

enum : NodeId { Title = 1, Message, Percentage, Bar };

constexpr size_t kDone = 100;
constexpr size_t kMostDots = 3;

constexpr LAYOUT_ROW kRows[] = {
    {.Id = Title, .Widget = WIDGET_LABEL, .Look = {kTitleText, Bounds(225, 254, 600, 32)}},
    {.Id = Message, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(225, 304, 600, 96)}},
    {.Id = Percentage, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(300, 414, 400, 24)}},
    {.Id = Bar,
     .Widget = WIDGET_LEVEL_BAR,
     .Look = {kLevelBarStyle, Bounds(300, 450, 400, 30)},
     .ValueType = VALUE_INT64},
};

Weak<LAYOUT_NODE> gProgressBoxTree;
size_t gProgressDotCount = 0;

std::u16string MakePercentageLine(size_t percent) {
  std::u16string line = FormatText(GetText(STR_PROGRESS_PERCENT), std::min(percent, kDone - 1));
  if (percent >= kDone) {
    line.append(gProgressDotCount, u'.');
    gProgressDotCount = (gProgressDotCount + 1) % (kMostDots + 1);
  }
  return line;
}

void Draw(const char16_t* title, const char16_t* message, size_t percent, std::u16string percentage_line) {
  Ref box(gProgressBoxTree.Get());
  if (!box) {
    box = BuildDialog(u"", {}, kRows);
    box->Item.OnClose = [] {};
    gProgressBoxTree = box.Get();
  }
  if (title != nullptr) FindNodeById(*box, Title)->SetText(title);
  if (message != nullptr) FindNodeById(*box, Message)->SetText(message);
  FindNodeById(*box, Percentage)->SetText(std::move(percentage_line));
  FindNodeById(*box, Bar)->Item.Value = [percent] { return ItemValue::FromNumber(percent); };
  ShowOverlay(*box);
  RunOnePass();
}

}  // namespace

void OpenProgressBox(const char16_t* title, const char16_t* message, size_t percent) {
  ShowMouseCursor(false);
  Draw(title, message, percent, u"");
}

void UpdateProgressBox(const char16_t* title, const char16_t* message, size_t percent) {
  Draw(title, message, percent, MakePercentageLine(percent));
}

void CloseProgressBox() {
  ShowMouseCursor(true);
  if (gProgressBoxTree) ClosePage(*gProgressBoxTree.Get());
}

EFI_STATUS GuiDisplayProgress(PROGRESS_BOX_OPERATION operation, const char16_t* title,
                              const char16_t* message, const char16_t*, size_t percent, void** box,
                              POST_HOT_KEY*) {
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  if (operation == PROGRESS_BOX_CREATE) {
    OpenProgressBox(title, message, percent);
  } else if (operation == PROGRESS_BOX_UPDATE) {
    if (box == nullptr) return EFI_UNSUPPORTED;
    UpdateProgressBox(title, message, percent);
  } else if (operation == PROGRESS_BOX_CLOSE) {
    CloseProgressBox();
  }
  return EFI_SUCCESS;
}
