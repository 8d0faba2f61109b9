/*
 * Drives the setup utility's Internet update with clicks and keystrokes, and judges it by the text
 * on screen, the stored variables and the requests that reach a test web server. ChooseInternet
 * brings the board to the point where the utility either offers to switch the network on or shows
 * the ways to connect. From there the tests go through failed writes, damaged settings, address
 * entry, release indexes, redirects and PPPoE dialling. The PPPoE tests put gDeadLine in place of
 * the adapter's protocol and read the dialled account from gDialled.
 */
#include "platform/protocols/boot_flow.h"
#include "platform/support/pool.h"
#include "platform/support/strings.h"
#include "tests/host/variables.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"
#include "tests/update/web_server.h"
#include "update/net/pppoe/pppoe_link.h"
#include "update/net/protocols.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using host::kEnter;

class InternetUpdate : public SetupFixture {
 protected:
  // StartBoard must come first, since it creates the Setup variable that is read and changed here;
  // StartPost comes last, so that it meets the changed settings. A failed assertion ends this
  // helper but not the test that called it, which is why a test may check the screen again.
  static void ChooseInternet(bool network_enabled) {
    StartBoard();
    // Changes one field of the stored record, so the other settings keep the values that the board
    // gave them.
    auto setup = *ReadRecordVariable<SETUP_VARIABLE>();
    setup.NetworkRom = RomPolicyOption::Uefi;
    UpdateRecordVariable(setup);
    UpdateRecordVariable(NETWORK_STACK_VARIABLE{.Enabled = network_enabled});
    WriteVariable(kEnterQkUpdateName, kEnterQkUpdateGuid, kVariableStoredBootTime, BytesOf(uint8_t{1}));
    StartPost();
    ASSERT_TRUE(host::RunUntil([] { return gShownPageNode && Shows(u"via Internet"); }));
    PressTwice(u"via Internet");
  }

  // The click has to leave the button on screen, and Enter then presses it. Waiting for the
  // animations first keeps the click from aiming at a button that is still moving.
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
  // Fails this one variable and lets others through, so that a Setup variable written on its own
  // would show up in the comparison below.
  host::FailVariableWrites([](std::u16string_view name) { return name == u"NetworkStackVar"; });
  // Taken after ChooseInternet has done its own writes, so any difference comes from the key
  // press.
  const auto before = host::Nvram();
  host::Press(kEnter);
  // Gives a reset that was wrongly scheduled the time to happen before the state is checked.
  host::RunFor(1s);
  EXPECT_EQ(host::State(), host::FirmwareState::Running);
  EXPECT_EQ(host::Nvram(), before);
  EXPECT_TRUE(Shows(u"Some settings could not be saved"));
  // Closes the message; the utility must not go on to the connection page with the network still
  // off.
  host::Press(kEnter);
  EXPECT_FALSE(Shows(u"Network Connection"));
}

// The stored variable of that name and GUID; absent when there is none.
std::optional<host::StoredVariable> Stored(const std::vector<host::StoredVariable>& nvram,
                                           const char16_t* name, const EFI_GUID& guid) {
  const auto found = std::ranges::find_if(nvram, [&](const host::StoredVariable& variable) {
    return variable.Name == name && variable.Guid == guid;
  });
  // Returns a copy, so the result stays valid after the list of variables is gone.
  return found != nvram.end() ? std::optional(*found) : std::nullopt;
}

// Takes the name and GUID from the record type, so that a test cannot pair one record's name with
// another's GUID.
template <PlainData Record>
std::optional<host::StoredVariable> Stored(const std::vector<host::StoredVariable>& nvram) {
  return Stored(nvram, Record::kName, Record::kGuid);
}

// Changes a copy. An offset beyond the end throws, so a variable that is shorter than expected
// fails the test.
ByteVector WithChange(ByteVector bytes, size_t offset, uint8_t value) {
  bytes.at(offset) = value;
  return bytes;
}

// A board whose network settings are missing or damaged gets them made whole, with the network on.
TEST_F(InternetUpdate, SettingsThatCannotBeReadAreCreatedWithTheNetworkOn) {
  // The expected values start from what an undamaged board creates and differ in the bytes set
  // below, so a repair that loses any other default fails too.
  const auto created = host::NvramLeftBy(StartBoard);
  const ByteVector network = Stored<NETWORK_STACK_VARIABLE>(created)->Value;
  const ByteVector setup = Stored<SETUP_VARIABLE>(created)->Value;
  const ByteVector network_on = WithChange(network, 0, SwitchOption::Enabled);
  const ByteVector setup_on = WithChange(setup, offsetof(SETUP_VARIABLE, NetworkRom), RomPolicyOption::Uefi);
  // An earlier firmware's shorter value keeps what it holds.
  const ByteVector short_network = {SwitchOption::Disabled, SwitchOption::Disabled};
  // Byte 0 is switched on, byte 1 keeps the Disabled of the short value, and the bytes after it
  // come from the defaults.
  const ByteVector short_network_on = WithChange(network_on, 1, SwitchOption::Disabled);

  struct Case {
    const char* Name;
    std::function<void()> Spoil;
    // Refers to one of the vectors above, which outlive the table. The expected Setup value is the
    // same in every case and so has no field here.
    const ByteVector& Network;
  };
  const Case cases[] = {
      {"no NetworkStackVar",
       [] { DeleteVariable(NETWORK_STACK_VARIABLE::kName, NETWORK_STACK_VARIABLE::kGuid); }, network_on},
      {"no Setup", [] { DeleteVariable(SETUP_VARIABLE::kName, SETUP_VARIABLE::kGuid); }, network_on},
      {"NetworkStackVar unreadable",
       [] { host::FailVariableReads([](std::u16string_view name) { return name == u"NetworkStackVar"; }); },
       network_on},
      {"NetworkStackVar short",
       [&] {
         WriteVariable(NETWORK_STACK_VARIABLE::kName, NETWORK_STACK_VARIABLE::kGuid,
                       NETWORK_STACK_VARIABLE::kAttributes, short_network);
       },
       short_network_on},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    const auto nvram = host::NvramLeftBy([&] {
      StartBoard();
      WriteVariable(kEnterQkUpdateName, kEnterQkUpdateGuid, kVariableStoredBootTime, BytesOf(uint8_t{1}));
      // The damage has to come after StartBoard, which creates the variables, and before
      // StartPost, which must find them spoilt.
      test.Spoil();
      StartPost();
      ASSERT_TRUE(host::RunUntil([] { return gShownPageNode && Shows(u"via Internet"); }));
      PressTwice(u"via Internet");
      ASSERT_TRUE(Shows(u"Updating the BIOS via the Internet"));
      host::Press(kEnter);
      EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
      // Lifts the read failure that one of the cases sets up; the others have nothing to lift.
      host::FailVariableReads(nullptr);
    });
    const auto written_network = Stored<NETWORK_STACK_VARIABLE>(nvram);
    const auto written_setup = Stored<SETUP_VARIABLE>(nvram);
    ASSERT_TRUE(written_network && written_setup);
    EXPECT_EQ(written_network->Value, test.Network);
    EXPECT_EQ(written_network->Attributes, NETWORK_STACK_VARIABLE::kAttributes);
    EXPECT_EQ(written_setup->Value, setup_on);
    EXPECT_EQ(written_setup->Attributes, SETUP_VARIABLE::kAttributes);
    // The flag must outlast the reset, so that the next start can lead back to the update utility.
    EXPECT_EQ(Stored(nvram, kEnterQkUpdateName, kEnterQkUpdateGuid)->Value, ByteVector{1});
  }
}

TEST_F(InternetUpdate, OctetsAreLimitedAndAMachineWithoutAdapterFailsToConnect) {
  ChooseInternet(true);
  PressTwice(u"Fixed IP");
  // Each tab ends an octet and moves on to the next. The first octet stops at 223, because 224
  // begins the multicast addresses; the second stops at 255, the most that a byte holds.
  host::Type(u"224\t300\t");
  std::vector<uint64_t> octets;
  // The edit boxes are collected in page order, so the first two entries are the octets typed
  // above.
  for (const auto& node : gShownPageNode->Children) {
    if (node->WidgetType == WIDGET_EDIT_BOX) octets.push_back(node->Item.ShownValue.Number());
  }
  ASSERT_EQ(octets.size(), 16u);
  EXPECT_EQ(octets[0], 223u);
  EXPECT_EQ(octets[1], 255u);

  // No adapter has been set up for this test, so connecting has to fail even with the limited
  // address.
  ClickText(u"OK");
  EXPECT_TRUE(Shows(u"Connection Failed."));
  host::Press(kEnter);
  EXPECT_TRUE(Shows(u"Internet (Offline)"));
}

// Gives every entry the same release date, so that entries differ in version and path alone.
std::string IndexEntry(std::string_view version, std::string_view path) {
  return "<version> "s.append(version) + "\r\n<release-date> 15/03/2019\r\n<path> " + std::string(path) +
         "\r\n";
}

// An index that offers nothing for this firmware keeps the connection, which the next visit uses at once.
TEST_F(InternetUpdate, AnIndexWithoutANewerUsableReleaseLeavesTheFirmwareAsItIs) {
  // The third index does list newer versions, but one path lacks the leading slash and the other
  // contains a space. The fourth has well-formed paths, but no version above 1201.
  const std::string indexes[] = {
      "",
      "<html><body>Nothing for this board yet</body></html>\r\n",
      IndexEntry("1203", "no-folder.zip") + IndexEntry("1300", "/pub/a space.zip"),
      IndexEntry("1201", "/pub/SAME.zip") + IndexEntry("1101", "/pub/OLD.zip"),
  };
  ChooseInternet(true);
  WebServer server;
  for (const std::string& index : indexes) {
    SCOPED_TRACE(index);
    server.Publish(index);
    // The first round has to connect by DHCP. Later rounds find the connection still up and go
    // straight to the index.
    if (Shows(u"Internet (Online)")) {
      ClickText(u"Internet (Online)");
    } else {
      PressTwice(u"DHCP");
    }
    ASSERT_TRUE(host::RunUntil([] { return Shows(u"BIOS version is already up to date!"); }));
    EXPECT_TRUE(Shows(u":)"));
    host::Press(kEnter);
    ASSERT_TRUE(host::RunUntil([] { return Shows(u"Internet (Online)"); }));
  }
  // The same version 1203 as in the third index, now with a usable path, so it was the path that
  // ruled it out before.
  server.Publish(IndexEntry("1203", "/pub/bios/NEW.zip"));
  ClickText(u"Internet (Online)");
  EXPECT_TRUE(host::RunUntil([] { return Shows(u"NEW.zip"); }));
  const std::string request = "GET /pub/VEMO/mb/idx/AM4/private/VYX-Q200X-LTD-SERIES.idx HTTP/1.1\r\n";
  size_t requests = 0;
  for (size_t at = 0; (at = server.Requests().find(request, at)) != std::string::npos; at += request.size())
    ++requests;
  // Four indexes and the final one make 5 requests: each visit fetches the index anew, and exactly
  // once.
  EXPECT_EQ(requests, std::size(indexes) + 1);
}

constexpr std::string_view kIndexPath = "/pub/VEMO/mb/idx/AM4/private/VYX-Q200X-LTD-SERIES.idx";

// The body "moved" has the 5 bytes that Content-Length announces, so the response is complete and
// the redirect itself is what gets tested.
std::string Redirect(uint32_t status, std::string_view location) {
  return "HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + std::string(location) +
         "\r\nContent-Length: 5\r\n\r\nmoved";
}

// Vendors' servers send their files on from one address to the next; only a secure one is out of reach.
TEST_F(InternetUpdate, FollowsRedirectsToPlainHttpAndSaysWhatWentWrong) {
  ChooseInternet(true);
  WebServer server;
  const std::string index = IndexEntry("1203", "/pub/bios/NEW.zip");
  // The length is taken from the index itself, so this answer counts as a whole download.
  const std::string found = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(index.size()) + "\r\n\r\n";
  const std::string loop = Redirect(307, std::string(kIndexPath));
  struct Case {
    std::vector<std::pair<std::string_view, std::string>> Answers;
    std::u16string_view Shown;
  };
  // 4294967296 is 2 to the power of 32, which would read as 0 if cut to 32 bits. The broken
  // download promises 100 bytes and delivers the 14 of "<version> 1203". In the last case "b.idx"
  // is relative to /moved/a.idx and so leads to /moved/b.idx.
  const Case cases[] = {
      {{{kIndexPath, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"}},
       u"The server answered with HTTP status 500."},
      {{{kIndexPath, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}},
       u"The server answered with HTTP status 404."},
      {{{kIndexPath, Redirect(302, "https://dl.cdn.test/a.idx")}},
       u"The server asks for a secure connection"},
      {{{kIndexPath, "HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\n"}},
       u"The file is larger than an update can be."},
      {{{kIndexPath, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<version> 1203"}},
       u"The download broke off."},
      {{{kIndexPath, loop}}, u"The server answered with HTTP status 307."},
      {{{kIndexPath, Redirect(302, "http://dl.cdn.test/moved/a.idx")},
        {"/moved/a.idx", Redirect(301, "b.idx")},
        {"/moved/b.idx", found + index}},
       u"NEW.zip"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(UnicodeToAsciiString(test.Shown));
    for (const auto& [path, response] : test.Answers) server.Answer(path, response);
    // The first case already starts on the connection page; after a failure the way back there
    // leads through the offline entry.
    if (Shows(u"Internet (Offline)")) {
      ClickText(u"Internet (Offline)");
      ASSERT_TRUE(host::RunUntil([] { return Shows(u"Network Connection"); }));
    }
    PressTwice(u"DHCP");
    ASSERT_TRUE(host::RunUntil([&] { return Shows(test.Shown); }));
    host::Press(kEnter);
  }
  // Six requests of the loop, the first and five redirects, before it ends.
  size_t looped = 0;
  for (size_t at = 0; (at = server.Requests().find(kIndexPath, at)) != std::string::npos;
       at += kIndexPath.size())
    ++looped;
  // Two error statuses, one secure redirect, two bad lengths, six rounds of the loop and one
  // successful case make 12. Requests under /moved/ do not contain the index path and are not
  // counted.
  EXPECT_EQ(looped, 2u + 1 + 2 + 6 + 1);
  // The relative redirect names no host, so the request must carry the one from the redirect
  // before it.
  EXPECT_NE(server.Requests().find("GET /moved/b.idx HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
                                   "Host: dl.cdn.test\r\n"),
            std::string::npos);
}

// Global, because the protocol's callbacks are plain functions without captures; each dial
// overwrites the account.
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
          // The account is copied before the call fails, so a test can inspect it without any
          // server answering.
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
  // The tab skips the name field, which must still hold "me" from before Back was pressed.
  host::Type(u"\tsecret");
  // If Enter went into the password as a character, the exact comparison below would fail.
  host::Press(kEnter);
  host::RunFor(2s);
  ClickText(u"OK");
  EXPECT_TRUE(Shows(u"Connection Failed."));
  EXPECT_STREQ(gDialled.Login_Name, "me");
  EXPECT_STREQ(gDialled.Login_Password, "secret");
}

TEST_F(InternetUpdate, TheAccountFieldsTakeWhatTheLoginCanCarry) {
  ChooseInternet(true);
  gPppoeProtocol = &gDeadLine;
  PressTwice(u"PPPoE");
  const std::string longest(PppAccount::kLongestText, 'n');
  // The surplus "xy" and "z" must be dropped, while the tab after a full field must still move on
  // to the password.
  host::Type(AsciiToUnicodeString(longest) + u"xy\t" + AsciiToUnicodeString(longest) + u"z");
  ClickText(u"OK");
  EXPECT_TRUE(Shows(u"Connection Failed."));
  // The comparison reads up to the terminating zero, so the field needs room for one after
  // kLongestText characters.
  EXPECT_EQ(gDialled.Login_Name, longest);
  EXPECT_EQ(gDialled.Login_Password, longest);
}

}  // namespace
