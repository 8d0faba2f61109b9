#include "update/update_method_page.h"

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "update/flash_page.h"
#include "update/internet_update.h"

namespace {

enum : NodeId { StorageMark = 1, InternetMark };
enum class UpdateMethod { None, Storage, Internet };

// What the accent mark under an option shows, and Next carries out. The dialog opens with the option that
// holds the focus chosen, so that what looks chosen is.
UpdateMethod gUpdateMethodChoice;
// The first press of an option chooses it, the second goes on.
UpdateMethod gPressedMethod;

void OnUpdateMethodNext() {
  if (gUpdateMethodChoice == UpdateMethod::Storage) {
    FocusDriveList();
  } else if (gUpdateMethodChoice == UpdateMethod::Internet && EnableNetworkStack()) {
    ShowQkFlashPage();
    EnterInternetUpdate();
  }
}

void Choose(UpdateMethod method) {
  if (std::exchange(gUpdateMethodChoice, method) != method) UpdateAllPageValues();
}

template <UpdateMethod Method>
void OnMethodButton() {
  if (std::exchange(gPressedMethod, Method) == Method) return OnUpdateMethodNext();
  Choose(Method);
}

constexpr DialogBand kBand = {.Y = 229, .Height = 340, .Left = 256};
constexpr Style kMethodButton = {kDialogButton, Sized(250, 90), ATTR_ICON_LAYOUT(IconLayout::Left),
                                 ATTR_ICON_SIZE(48), ATTR_CONTENT_X(14)};
constexpr Style kMark = {Sized(244, 4), ATTR_BACKGROUND(palette::kAccent)};

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_LABEL,
     .Text = STR_SELECT_UPDATE_METHOD,
     .Look = {kBodyText, Bounds(256, 281, 512, 44)}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_VIA_STORAGE,
     .Look = {kMethodButton, At(253, 345), ATTR_ICON(IMG_METHOD_STORAGE)},
     .OnActivate = OnMethodButton<UpdateMethod::Storage>},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_VIA_INTERNET,
     .Look = {kMethodButton, At(521, 345), ATTR_ICON(IMG_METHOD_INTERNET)},
     .OnActivate = OnMethodButton<UpdateMethod::Internet>},
    {.Id = StorageMark, .Widget = WIDGET_IMAGE_BOX, .Look = {kMark, At(256, 438)}},
    {.Id = InternetMark, .Widget = WIDGET_IMAGE_BOX, .Look = {kMark, At(524, 438)}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_UPDATE_NEXT,
     .Look = {kDialogButton, At(641, 520)},
     .OnActivate = OnUpdateMethodNext},
};

}  // namespace

void ShowUpdateMethodPage() {
  // The storage option comes first, and so holds the focus.
  gUpdateMethodChoice = UpdateMethod::Storage;
  gPressedMethod = UpdateMethod::None;
  const Ref page = BuildDialog(GetText(STR_UPDATE_METHOD_TITLE), kBand, kRows);
  FindNodeById(*page, StorageMark)->Item.State = [] {
    return ShownIf(gUpdateMethodChoice == UpdateMethod::Storage);
  };
  FindNodeById(*page, InternetMark)->Item.State = [] {
    return ShownIf(gUpdateMethodChoice == UpdateMethod::Internet);
  };
  ShowOverlay(*page);
}
