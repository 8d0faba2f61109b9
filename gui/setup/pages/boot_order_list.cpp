#include "gui/setup/pages/boot_order_list.h"

#include "engine/boot_lists.h"
#include "generated/pictures.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/toolkit/containers/scroll_panel_container.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/legacy_bios.h"

namespace {

constexpr std::pair<uint16_t, uint16_t> kLegacyIcons[] = {
    {BBS_FLOPPY, IMG_DRIVE_FLOPPY}, {BBS_CDROM, IMG_DRIVE_OPTICAL}, {BBS_USB, IMG_DRIVE_USB}};

}  // namespace

uint16_t GetBootOptionIcon(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  if (option == nullptr) return IMG_DRIVE_DISK;
  ByteReader path(option->DevicePath);
  const auto first = path.Read<EFI_DEVICE_PATH_PROTOCOL>();
  if (first.Type == MEDIA_DEVICE_PATH && first.SubType == MEDIA_CDROM_DP) return IMG_DRIVE_OPTICAL;
  if (first.Type != BBS_DEVICE_PATH || first.SubType != BBS_BBS_DP) return IMG_DRIVE_DISK;
  const auto device_type = path.Read<uint16_t>();
  for (const auto& [type, icon] : kLegacyIcons) {
    if (type == device_type) return icon;
  }
  return IMG_DRIVE_DISK;
}

void FillBootOrderList(LAYOUT_NODE& list, std::span<const uint16_t> order, const Style& row_look) {
  RemoveChildNodes(list);
  std::vector<uint16_t> listed;
  for (const uint16_t number : order) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr || option->IsHidden()) continue;
    AppendChildNode(list, {.Widget = WIDGET_BUTTON, .Look = {row_look, ATTR_ICON(GetBootOptionIcon(number))}})
        .SetText(GetBootOptionName(*option));
    listed.push_back(number);
  }
  list.Item.Value = [value = ItemValue::FromIds(order)] { return value; };
  list.Raise(REFRESH_VALUE);
  RefreshNodeTree(list);

  auto* panel = list.WidgetAs<CScrollPanelContainer>();
  if (panel == nullptr) return;
  for (size_t row = 0; row < listed.size(); ++row)
    panel->SetChildId(*list.Children[row]->View.Get(), listed[row]);
  panel->ResetScroll();
}
