// An update read from a drive, and one downloaded, while the pool fails one allocation after another.
#include "tests/support/failed_allocations.h"
#include "board/boot/boot_manager.h"
#include "platform/protocols/boot_flow.h"
#include "platform/support/variables.h"
#include "tests/host/drives.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"
#include "tests/support/zip_archive.h"
#include "tests/update/firmware_images.h"
#include "update/net/download/unzip.h"
#include "update/net/download/usb_copy.h"
#include "update/net/http/http_message.h"

namespace {

using namespace std::chrono_literals;
using host::kEnter;

class FailedAllocations : public SetupFixture, public testing::WithParamInterface<Refusal> {
 protected:
  bool FlashRuns(const tools::CapsuleContents& contents) const {
    return RunsFirmware(flash_, contents.Firmware, contents.Version);
  }

  // Waits for the text as long as the firmware runs.
  static bool Await(std::u16string_view text) {
    return host::RunUntil([&] {
             return host::State() != host::FirmwareState::Running || (gShownPageNode && Shows(text));
           }) &&
           host::State() == host::FirmwareState::Running;
  }

  TestFlash& flash_ = AttachFlash();
  host::Drive& stick_ = host::AttachUsbDrive();
};

TEST_P(FailedAllocations, AnUpdateReadFromADrive) {
  stick_.AddFile(u"\\NEW.CAP", SignedCapsule());
  WriteVariable(kEnterQkUpdateName, kEnterQkUpdateGuid, kVariableStoredBootTime, BytesOf(uint8_t{1}));
  // Made before the allocations fail.
  const ByteVector old_firmware = OldFirmware();
  const tools::CapsuleContents new_firmware = NewFirmware();
  const auto road = [&] {
    host::Start([] {
      if (!EFI_ERROR(StartDriver())) board::RunBootManager();
    });
    if (!Await(u"Please select the BIOS update method.")) return;
    host::RunFor(100ms);
    host::Press({kEnter, kEnter, kEnter, kEnter});
    if (Shows(u"Important Notice")) host::Press(kEnter);
    if (!Await(u"Do you want to read this file?")) return;
    host::Press(kEnter);
    if (Await(u"BIOS information:")) host::Press(kEnter);
    host::RunToEnd(10s);
    EXPECT_TRUE(RunsFirmware(flash_, old_firmware, "1201") || FlashRuns(new_firmware))
        << "a flash half written";
    EXPECT_EQ(stick_.OpenFiles, 0u);
  };
  EXPECT_GT(FailEachPoolAllocation(road, GetParam()), 0u);
  road();
  EXPECT_TRUE(FlashRuns(new_firmware));
}

TEST_P(FailedAllocations, AZipDownloadedAndCopiedToTheStick) {
  const ByteVector content(3000, 0x5A);
  const ByteVector zip = ZipArchive("NEW.CAP", content);
  const std::string response =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(zip.size()) + "\r\n\r\n";
  const auto road = [&] {
    RunOnFirmware([&] {
      HttpResponse http(1 << 20);
      if (EFI_ERROR(http.Append(BytesOfElements(response))) || EFI_ERROR(http.Append(zip))) return;
      ASSERT_TRUE(http.IsComplete());
      UnzippedFile file;
      if (EFI_ERROR(Unzip_ROM(http.TakeBody(), u"NEW.zip", file))) return;
      CopyFileToUSB(file.Name, file.Content);
    });
    const auto copy = stick_.FileContent(u"\\NEW.CAP");
    EXPECT_TRUE(!copy || copy == content) << "a copy half written";
    EXPECT_EQ(stick_.OpenFiles, 0u);
  };
  EXPECT_GT(FailEachPoolAllocation(road, GetParam()), 0u);
  road();
  EXPECT_EQ(stick_.FileContent(u"\\NEW.CAP"), content);
}

INSTANTIATE_TEST_SUITE_P(, FailedAllocations,
                         testing::Values(Refusal::OnlyThatOne, Refusal::ThatAndEveryLater));

}  // namespace
