#include "platform/protocols/boot_flow.h"
#include "platform/support/pool.h"
#include "tests/host/variables.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"
#include "update/net/pppoe/pppoe_link.h"
#include "update/net/protocols.h"

namespace {

using namespace std::chrono_literals;
using host::kEnter;

class InternetUpdate : public SetupFixture {
 protected:
  static void ChooseInternet(bool network_enabled) {
    StartBoard();
    auto setup = *ReadRecordVariable<SETUP_VARIABLE>();
    setup.NetworkRom = RomPolicyOption::Uefi;
    UpdateRecordVariable(setup);
    UpdateRecordVariable(NETWORK_STACK_VARIABLE{.Enabled = network_enabled});
    WriteVariable(kEnterQkUpdateName, kEnterQkUpdateGuid, kVariableStoredBootTime, BytesOf(uint8_t{1}));
    StartPost();
    ASSERT_TRUE(host::RunUntil([] { return gShownPageNode && Shows(u"via Internet"); }));
    PressTwice(u"via Internet");
  }

  static void PressTwice(std::u16string_view button) {
    WaitForAnimations();
    ClickText(button);
    ASSERT_TRUE(Shows(button));
    host::Press(kEnter);
  }
};

TEST_F(InternetUpdate, AFailedWriteNeitherResetsNorAsksForTheUtility) {
  ChooseInternet(false);
  ASSERT_TRUE(Shows(u"Updating the BIOS via the Internet"));
  host::FailVariableWrites([](std::u16string_view name) { return name == u"NetworkStackVar"; });
  const auto before = host::Nvram();
  host::Press(kEnter);
  host::RunFor(1s);
  EXPECT_EQ(host::State(), host::FirmwareState::Running);
  EXPECT_EQ(host::Nvram(), before);
  EXPECT_TRUE(Shows(u"Some settings could not be saved"));
  host::Press(kEnter);
  EXPECT_FALSE(Shows(u"Network Connection"));
}

TEST_F(InternetUpdate, OctetsAreLimitedAndAMachineWithoutAdapterFailsToConnect) {
  ChooseInternet(true);
  PressTwice(u"Fixed IP");
  host::Type(u"224\t300\t");
  std::vector<uint64_t> octets;
  for (const auto& node : gShownPageNode->Children) {
    if (node->WidgetType == WIDGET_EDIT_BOX) octets.push_back(node->Item.ShownValue.Number());
  }
  ASSERT_EQ(octets.size(), 16u);
  EXPECT_EQ(octets[0], 223u);
  EXPECT_EQ(octets[1], 255u);

  ClickText(u"OK");
  EXPECT_TRUE(Shows(u"Connection Failed."));
  host::Press(kEnter);
  EXPECT_TRUE(Shows(u"Internet (Offline)"));
}

PppAccount gDialled;

// One adapter, on which dialling gets as far as naming the account.
VEMO_PPPOE_PROTOCOL gDeadLine{
    .DeviceHandle =
        [](auto, auto count, auto handles) {
          *count = 1;
          *handles = static_cast<EFI_HANDLE*>(CopyToPool(ByteVector(sizeof(EFI_HANDLE))));
          return EFI_SUCCESS;
        },
    .PPPOEInit =
        [](auto, auto, auto, auto config) {
          gDialled = config->Account;
          return EFI_NO_MEDIA;
        },
};

TEST_F(InternetUpdate, DialsWithAnAccountKeptOverBackAndAPasswordEndedByEnter) {
  ChooseInternet(true);
  gPppoeProtocol = &gDeadLine;
  PressTwice(u"PPPoE");
  host::Type(u"me");
  ClickText(u"Back");
  PressTwice(u"PPPoE");
  host::Type(u"\tsecret");
  host::Press(kEnter);
  host::RunFor(2s);
  ClickText(u"OK");
  EXPECT_TRUE(Shows(u"Connection Failed."));
  EXPECT_STREQ(gDialled.Login_Name, "me");
  EXPECT_STREQ(gDialled.Login_Password, "secret");
}

}  // namespace
