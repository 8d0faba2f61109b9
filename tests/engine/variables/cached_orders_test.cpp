/*
 * Checks the boot order that setup keeps in gVariableCache while the user edits it, and the names
 * given to boot devices. The fixture stores four boot options, loads them and starts setup; its
 * tests then change the order or its defaults and compare the cached numbers, the stored variables
 * or the option list of a place. A place without an option holds the number in off, and such
 * places stand at the end of the order. The device name test uses no fixture.
 */
#include "engine/data/defaults_records.h"
#include "engine/forms/generated_options.h"
#include "engine/forms/legacy_device_names.h"
#include "engine/library/hii_strings.h"
#include "platform/support/print.h"
#include "post/boot/boot_options.h"
#include "tests/engine/engine_test.h"
#include "tests/host/handles.h"

class CachedOrders : public EngineTest {
 protected:
  using Order = std::vector<uint16_t>;
  static constexpr uint32_t kActive = 1;

  void SetUp() override {
    EngineTest::SetUp();
    const DevicePath path = host::SataPath(0);
    for (const uint16_t number : {1, 2, 3, 4}) {
      // Laid out as a UEFI load option: attributes, length of the device path, description, path.
      // All four must be stored before LoadBootOptions runs.
      ByteWriter option;
      option.Write(kActive)
          .Write<uint16_t>(path.Bytes().size())
          .Utf16String(FormatText(u"Disk %d", number))
          .Bytes(path.Bytes());
      WriteVariable(FormatText(u"Boot%04X", number).c_str(), EFI_GLOBAL_VARIABLE, kVariableStoredRuntime,
                    option.View());
    }
    LoadBootOptions();
    StartSetup();
    off = gNextFreeBootOptionNumber;
  }

  static EFI_STATUS Choose(size_t place, uint16_t number) {
    return WriteQuestionValue(kVariableBootOrder, place * sizeof(number), BytesOf(number));
  }

  static Order Cached() {
    Order order(gVariableCache[kVariableBootOrder].size() / sizeof(uint16_t));
    std::memcpy(order.data(), gVariableCache[kVariableBootOrder].data(), order.size() * sizeof(uint16_t));
    return order;
  }

  uint16_t off = 0;
};

TEST_F(CachedOrders, AChoiceSwapsDisablesOrEnables) {
  // Each step works on the result of the one before, starting from 1, 2, 3, 4. An option chosen
  // for another's place swaps with it; one replaced by off leaves, and the rest move up. In the
  // fourth step 1 trades places with an off, and the gap at the front is closed: 4, 1, off, off.
  const std::tuple<size_t, uint16_t, Order> steps[] = {{0, 3, {3, 2, 1, 4}},
                                                       {1, off, {3, 1, 4, off}},
                                                       {0, off, {1, 4, off, off}},
                                                       {3, 1, {4, 1, off, off}},
                                                       {3, 2, {4, 1, 2, off}}};
  for (const auto& [place, number, expected] : steps) {
    Choose(place, number);
    EXPECT_EQ(Cached(), expected);
  }
  EXPECT_EQ(Choose(4, 1), EFI_INVALID_PARAMETER);
}

TEST_F(CachedOrders, ADisabledOptionIsStoredLastAndInactive) {
  Choose(1, off);
  ASSERT_TRUE(SaveChanges(nullptr));
  // The cache holds 1, 3, 4, off, which no longer names option 2. Saving puts it last and clears
  // its attributes, so that a reload shows its place as off again.
  EXPECT_THAT(ReadVariableArray<uint16_t>(u"BootOrder", EFI_GLOBAL_VARIABLE), ElementsAre(1, 3, 4, 2));
  EXPECT_EQ(ReadVariableAs<uint32_t>(u"Boot0002", EFI_GLOBAL_VARIABLE), 0);
  DiscardChanges(false);
  EXPECT_THAT(Cached(), ElementsAre(1, 3, 4, off));
}

TEST_F(CachedOrders, ADefaultOrderIsFittedToTheOptionsThatExist) {
  // No option 9 exists and the second 3 is a duplicate, so both are dropped; 1, 2 and 4 are then
  // added behind 3.
  WriteVariable(kDefaultBootOrderName, kDefaultBootOrderGuid, kVariableStoredRuntime,
                BytesOfElements(Order{9, 3, 3}));
  BuildDefaultsCaches();
  LoadDefaults(gStdDefaultsCache, nullptr);
  EXPECT_THAT(Cached(), ElementsAre(3, 1, 2, 4));
}

TEST_F(CachedOrders, TheOptionsOfAPlaceAreTheBootOptionsAndKeepTheirStrings) {
  Open({ifr::OneOf({1}, {ifr::Option(0)})});
  CONTROL_INFO row = driver.Control(1);
  BuildBootOptionOptions(row);
  const auto options = GetQuestionOptions(row).Options;
  ASSERT_EQ(options.size(), 5);
  EXPECT_EQ(GetText(row.HiiHandle, options.back().TextId), u"Disabled");
  EXPECT_EQ(options.back().Value, off);

  gBootOptions[0].Description = u"Renamed";
  BuildBootOptionOptions(row);
  // The copy was taken before the renaming, so equality shows that the string ids are reused and
  // only the text changes.
  EXPECT_EQ(GetQuestionOptions(row).Options, options);
  EXPECT_EQ(GetText(row.HiiHandle, options[0].TextId), u"Renamed");
}

TEST(LegacyDeviceNames, ComeFromTheLastNodeThatTells) {
  RegisterDriverStrings();
  HDD_INFO channel{};
  channel.IdentifyDrive[1][76] = 0x0004;
  const auto describe = [&](uint8_t sub_type, ByteVector data, size_t drive = 0) {
    const DevicePath path =
        AppendDevicePathNode(host::UsbPath(3).Bytes(), MESSAGING_DEVICE_PATH, sub_type, data);
    return GetLegacyDevicePathDescription(host::NewDeviceHandle(path), drive, {&channel, 1});
  };
  EXPECT_EQ(describe(MSG_ATAPI_DP, {1, 0, 0, 0}, 1), u"Secondary Master");
  // This node names the slave of the first channel, the drive whose identify word 76 was set
  // above, so it is told as SATA and not by channel and position.
  EXPECT_EQ(describe(MSG_ATAPI_DP, {0, 1, 0, 0}, 2), u"SATA 1");
  EXPECT_EQ(describe(MSG_USB_CLASS_DP, {0, 0, 0, 0, 8, 0, 0}), u"USB 8h - Mass Storage Device");
  EXPECT_EQ(describe(MSG_MAC_ADDR_DP, {0x52, 0x54, 0, 0x12, 0x34, 0xAB, 0, 0}), u"Mac: 5254001234AB");
  // An empty URI node tells nothing, so the name comes from the USB node before it.
  EXPECT_EQ(describe(MSG_URI_DP, {}), u"USB 3");
}
