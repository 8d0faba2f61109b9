#include "update/internet/connection_page.h"

#include "generated/strings.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/pages.h"
#include "platform/support/strings.h"
#include "update/internet/panel.h"
#include "update/internet/release_offer.h"
#include "update/net/ppp/authentication.h"

namespace {

enum : NodeId { DhcpMark = 1, PppoeMark, FixedIpMark };

std::optional<ConnectionType> gConnectionChoice;
std::u16string gPppoeAccount;
// Only from the field's commit to the end of the attempt.
std::u16string gPppoePassword;
FixedAddresses gFixedAddresses;

void ShowConnectionTypes();

// Text that is still being edited counts as entered.
void CommitFields() {
  const Ref panel(gShownPageNode.Get());
  for (const auto& node : panel->Children) {
    if (node->WidgetType == WIDGET_EDIT_BOX) node->View->HandleKey(ACTION_SELECT);
  }
}

template <ConnectionType Type>
void OnConnectionOk() {
  CommitFields();
  ConnectAndCheckForUpdate({Type, gPppoeAccount, gPppoePassword, gFixedAddresses});
  WipeAndFreeString(gPppoePassword);
}

// What was entered waits for the user's return, except the password.
template <ConnectionType Type>
void OnConnectionBack() {
  if (Type == ConnectionType::Pppoe) CommitFields();
  WipeAndFreeString(gPppoePassword);
  ShowConnectionTypes();
}

template <ConnectionType Type>
constexpr LAYOUT_ROW kEntryButtons[] = {
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CONNECTION_BACK,
     .Look = {kLeftPanelButton},
     .OnActivate = OnConnectionBack<Type>},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CONNECTION_OK,
     .Look = {kRightPanelButton},
     .OnActivate = OnConnectionOk<Type>},
};

// PPPoE

// What the login record holds: the field takes no more than the connection can send.
constexpr uint16_t kLongestEntry = PppAccount::kLongestText;
constexpr Style kFieldLabel = {kBodyText, kMiddle, Sized(250, 30)};
constexpr Style kAccountField = {kEditBoxStyle, Sized(330, 31)};

ItemData EntryLimits() {
  return ITEM_TEXT_LIMITS{0, kLongestEntry};
}

void StorePassword(const ItemValue& value) {
  WipeAndFreeString(gPppoePassword);
  gPppoePassword = value.Text();
}

constexpr LAYOUT_ROW kPppoeRows[] = {
    {.Widget = WIDGET_LABEL, .Text = STR_ENTER_PPPOE_ACCOUNT, .Look = {kPanelPrompt}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kPanelRule}},
    {.Widget = WIDGET_LABEL, .Text = STR_PPPOE_ACCOUNT, .Look = {kFieldLabel, Bounds(256, 353, 180, 30)}},
    {.Widget = WIDGET_EDIT_BOX,
     .Look = {kAccountField, At(441, 353)},
     .Value = [] { return ItemValue::FromText(gPppoeAccount); },
     .Data = EntryLimits,
     .OnValue = [](const ItemValue& value) { gPppoeAccount = value.Text(); }},
    {.Widget = WIDGET_LABEL, .Text = STR_PPPOE_PASSWORD, .Look = {kFieldLabel, Bounds(256, 403, 180, 30)}},
    {.Widget = WIDGET_EDIT_BOX,
     .Look = {kAccountField, At(441, 403), ATTR_COMMIT_PASSWORD(true)},
     .ValueType = VALUE_PASSWORD,
     .Value = [] { return ItemValue::FromText(u""); },
     .Data = EntryLimits,
     .OnValue = StorePassword},
};

void ShowPppoePanel() {
  const Ref panel = BuildInternetPanel(STR_CONNECT_PPPOE, kPppoeRows);
  AppendRows(*panel, kEntryButtons<ConnectionType::Pppoe>);
  panel->Item.OnClose = OnConnectionBack<ConnectionType::Pppoe>;
  ShowInternetPanel(*panel);
}

// Fixed IP

// Higher first octets are multicast or reserved.
constexpr uint8_t kLastUnicastOctet = 223;
// What is typed beyond an octet's limit is not refused, but becomes the limit.
constexpr ITEM_RANGE kOctetEntry = {.Minimum = 0, .Maximum = 999, .Step = 1};
constexpr Style kOctetField = {kEditBoxStyle, Sized(54, 31), ATTR_AUTO_COMMIT(true)};
constexpr int32_t kFirstOctetX = 519;
constexpr int32_t kOctetPitch = 66;
constexpr int32_t kFirstAddressY = 324;
constexpr int32_t kAddressPitch = 44;

struct AddressRow {
  EFI_STRING_ID Label;
  EFI_IPv4_ADDRESS* Address;
  uint8_t FirstOctetLimit;
};

constexpr AddressRow kAddressRows[] = {
    {STR_IP_ADDRESS, &gFixedAddresses.Station, kLastUnicastOctet},
    {STR_SUBNET_MASK, &gFixedAddresses.SubnetMask, UINT8_MAX},
    {STR_DEFAULT_GATEWAY, &gFixedAddresses.Gateway, kLastUnicastOctet},
    {STR_PRIMARY_DNS, &gFixedAddresses.DnsServer, kLastUnicastOctet},
};

constexpr LAYOUT_ROW kFixedIpRows[] = {
    {.Widget = WIDGET_LABEL, .Text = STR_ENTER_ADDRESSES, .Look = {kPanelPrompt}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kPanelRule}},
};

void BindOctet(LAYOUT_NODE& field, uint8_t& octet, uint8_t limit) {
  field.Item.Value = [&octet] { return ItemValue::FromNumber(octet); };
  field.Item.Data = [] { return kOctetEntry; };
  field.Item.OnValue = [&field, &octet, limit](const ItemValue& value) {
    octet = static_cast<uint8_t>(std::min<uint64_t>(value.Number(), limit));
    field.Raise(REFRESH_VALUE);
    RefreshNodeTree(field);
  };
}

void AppendAddressRow(LAYOUT_NODE& panel, const AddressRow& row, int32_t y) {
  AppendChildNode(
      panel, {.Widget = WIDGET_LABEL, .Text = row.Label, .Look = {kFieldLabel, At(kInternetBand.Left, y)}});
  int32_t x = kFirstOctetX;
  for (uint8_t& octet : row.Address->Addr) {
    const bool first = x == kFirstOctetX;
    if (!first)
      AppendChildNode(panel,
                      {.Widget = WIDGET_LABEL, .Look = {kBodyText, kCentered, Bounds(x - 12, y, 12, 30)}})
          .SetText(u".");
    LAYOUT_NODE& field = AppendChildNode(
        panel, {.Widget = WIDGET_EDIT_BOX, .Look = {kOctetField, At(x, y)}, .ValueType = VALUE_INT16});
    BindOctet(field, octet, first ? row.FirstOctetLimit : UINT8_MAX);
    x += kOctetPitch;
  }
}

void ShowFixedIpPanel() {
  const Ref panel = BuildInternetPanel(STR_CONNECT_FIXED_IP, kFixedIpRows);
  for (int32_t y = kFirstAddressY; const AddressRow& row : kAddressRows) {
    AppendAddressRow(*panel, row, y);
    y += kAddressPitch;
  }
  AppendRows(*panel, kEntryButtons<ConnectionType::FixedIp>);
  panel->Item.OnClose = OnConnectionBack<ConnectionType::FixedIp>;
  ShowInternetPanel(*panel);
}

// The kinds of connection

void OnConnectionNext() {
  const auto choice = std::exchange(gConnectionChoice, std::nullopt);
  if (choice == ConnectionType::Cable) ConnectAndCheckForUpdate({.Type = ConnectionType::Cable});
  if (choice == ConnectionType::Pppoe) ShowPppoePanel();
  if (choice == ConnectionType::FixedIp) ShowFixedIpPanel();
}

// The first press chooses, the second goes on.
template <ConnectionType Type>
void OnTypeButton() {
  if (std::exchange(gConnectionChoice, Type) == Type) return OnConnectionNext();
  UpdateAllPageValues();
}

// A small icon and inset leave the longest type name, the Russian one, a margin at the right.
constexpr Style kTypeButton = {kDialogButton, Sized(160, 90), ATTR_ICON_LAYOUT(IconLayout::Left),
                               ATTR_ICON_SIZE(36), ATTR_CONTENT_X(4)};
constexpr Style kMark = {Sized(154, 4), ATTR_BACKGROUND(palette::kAccent)};

constexpr LAYOUT_ROW kTypeRows[] = {
    {.Widget = WIDGET_LABEL, .Text = STR_SELECT_CONNECTION, .Look = {kPanelPrompt}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kPanelRule}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CONNECT_DHCP,
     .Look = {kTypeButton, At(253, 350), ATTR_ICON(IMG_CONNECT_DHCP)},
     .OnActivate = OnTypeButton<ConnectionType::Cable>},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CONNECT_PPPOE,
     .Look = {kTypeButton, At(432, 350), ATTR_ICON(IMG_CONNECT_PPPOE)},
     .OnActivate = OnTypeButton<ConnectionType::Pppoe>},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CONNECT_FIXED_IP,
     .Look = {kTypeButton, At(611, 350), ATTR_ICON(IMG_CONNECT_FIXED_IP)},
     .OnActivate = OnTypeButton<ConnectionType::FixedIp>},
    {.Id = DhcpMark, .Widget = WIDGET_IMAGE_BOX, .Look = {kMark, At(256, 443)}},
    {.Id = PppoeMark, .Widget = WIDGET_IMAGE_BOX, .Look = {kMark, At(435, 443)}},
    {.Id = FixedIpMark, .Widget = WIDGET_IMAGE_BOX, .Look = {kMark, At(614, 443)}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_UPDATE_NEXT,
     .Look = {kLeftPanelButton},
     .OnActivate = OnConnectionNext},
    {.Widget = WIDGET_BUTTON, .Text = STR_CANCEL, .Look = {kRightPanelButton}, .OnActivate = ShowCurrentPage},
};

void BindMark(LAYOUT_NODE& panel, NodeId mark, ConnectionType type) {
  FindNodeById(panel, mark)->Item.State = [type] { return ShownIf(gConnectionChoice == type); };
}

void ShowConnectionTypes() {
  gConnectionChoice.reset();
  const Ref panel = BuildInternetPanel(STR_NETWORK_CONNECTION, kTypeRows);
  BindMark(*panel, DhcpMark, ConnectionType::Cable);
  BindMark(*panel, PppoeMark, ConnectionType::Pppoe);
  BindMark(*panel, FixedIpMark, ConnectionType::FixedIp);
  ShowInternetPanel(*panel);
}

}  // namespace

void ShowConnectionPage() {
  gPppoeAccount.clear();
  ShowConnectionTypes();
}
