/*
 * Feeds known compressed data, ready-made and damaged archives and awkward file names to the
 * decoder, the archive reader and the copier to USB, and compares status and bytes with what is
 * expected. The decoder comes first and on its own, with `Text()` as the common plain text, so
 * that a failure there points at `puff` before the archive tests, which need it for deflated
 * entries. Those compare with `ReleaseImage()`, which has to match the archives in the fixture
 * folder byte for byte. The empty-entry test builds its archives at run time and therefore needs
 * Python 3 and `zip` on the host. The last test works on a simulated stick and checks what is left
 * on it.
 */
#include "update/net/download/unzip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/support/strings.h"
#include "tests/host/drives.h"
#include "tests/support/built_files.h"
#include "tests/support/zip_archive.h"
#include "tools/common/files.h"
#include "update/net/download/inflate.h"
#include "update/net/download/usb_copy.h"

namespace {

using namespace std::literals;

// Raw DEFLATE data as zlib makes them of `Text()`, with its default strategy and with fixed codes only.
const ByteVector kDynamic = {0xED, 0x8F, 0xB1, 0x11, 0xC0, 0x20, 0x0C, 0x03, 0x57, 0x61, 0x04, 0x30, 0x82,
                             0x33, 0xE3, 0xA4, 0x48, 0xEE, 0x52, 0xA4, 0xA1, 0x21, 0xE3, 0xA7, 0xF4, 0x2F,
                             0x90, 0x0E, 0x55, 0xB2, 0x65, 0x4B, 0x76, 0x4E, 0xD7, 0x3D, 0x9F, 0x75, 0xCC,
                             0x33, 0x95, 0xA0, 0x0A, 0x3A, 0x30, 0xD0, 0x83, 0x5B, 0x0B, 0x5E, 0xD1, 0x17,
                             0xE6, 0x3B, 0x6C, 0x1C, 0xEE, 0x25, 0x67, 0x14, 0x46, 0x45, 0x62, 0x1C, 0xB3,
                             0x07, 0xC3, 0x99, 0x6E, 0x8D, 0x8A, 0x63, 0xA7, 0x9A, 0x78, 0x24, 0xFF, 0xE3,
                             0x05, 0x12, 0x15, 0xC7, 0x4E, 0x33, 0xB8, 0xBD, 0x1B, 0x1B, 0x3F, 0xE0, 0x03};
// Both arrays encode the present result of `Text()`. Change one character there and the
// comparisons fail until both arrays are made anew.
const ByteVector kFixed = {0x33, 0x50, 0x48, 0xCB, 0x2C, 0xCA, 0x2D, 0x4F, 0x2C, 0x4A, 0x55, 0x30, 0x44, 0x30,
                           0x4D, 0x10, 0x4C, 0x4B, 0x24, 0x05, 0x66, 0x08, 0xB6, 0x91, 0x29, 0x82, 0x6D, 0x8C,
                           0x24, 0x6E, 0x82, 0xA4, 0xDE, 0x0C, 0xC9, 0x18, 0x0B, 0x24, 0xD3, 0x0D, 0x0D, 0x0C,
                           0x90, 0x38, 0x46, 0xC8, 0x32, 0x26, 0x26, 0xC8, 0xD6, 0x21, 0xDB, 0x6D, 0x89, 0x6C,
                           0x39, 0xB2, 0xED, 0x46, 0xA6, 0xC8, 0x32, 0x16, 0x48, 0x7A, 0x8C, 0x8D, 0x4C, 0x90,
                           0x1D, 0x89, 0xEC, 0x3F, 0x64, 0x17, 0x98, 0x98, 0x20, 0xCB, 0x58, 0x20, 0xE9, 0x31,
                           0x35, 0x42, 0x32, 0xAD, 0x62, 0x14, 0x8C, 0x02, 0x1A, 0x00, 0x00};

// Gives 898 bytes: 24 squares from 0 to 529 with 58 digits in all, 240 bytes of the repeated word
// with its spaces, and 600 times "x". The words give matches at a distance; the run is longer than
// the 258 bytes that one DEFLATE match can copy, and its copies overlap their own output.
ByteVector Text() {
  std::string text;
  for (int i = 0; i < 24; ++i) text += std::to_string(i * i) + " firmware ";
  return ToVector(BytesOfElements(text + std::string(600, 'x')));
}

// `output` goes in as the whole room and comes back narrowed to the bytes written, which is why a
// result made with room to spare can equal the text. Tests that want the status alone leave
// `result` out.
InflateResult Inflate(ByteSpan input, size_t room, ByteVector* result = nullptr) {
  ByteVector bytes(room);
  MutableByteSpan output = bytes;
  const InflateResult status = puff(output, input);
  if (result != nullptr) *result = ToVector(output);
  return status;
}

TEST(Inflate, DecodesEachKindOfBlockAndNoticesEitherBufferEnding) {
  const ByteVector text = Text();
  const auto length = static_cast<uint16_t>(text.size());
  // A final stored block: the byte 1, the length and its complement, then the plain bytes. For 898
  // (0x0382) the complement is 0xFC7D; `~` works on an int, so the write has to cut it to 16 bits.
  const ByteVector stored =
      ByteWriter().Write<uint8_t>(1).Write(length).Write<uint16_t>(~length).Bytes(text).Take();
  for (const ByteVector& data : {stored, kFixed, kDynamic}) {
    ByteVector inflated;
    EXPECT_EQ(Inflate(data, text.size() + 9, &inflated), InflateResult::Done);
    EXPECT_EQ(inflated, text);
    // One byte too little room must be reported as such, and not as success with a shortened text.
    EXPECT_EQ(Inflate(data, text.size() - 1), InflateResult::OutputFull);
    // Every proper prefix has to run out of input, whether the cut falls in a header, a code table
    // or the data. The prefix is copied to a vector of its own, so that a read past its end does
    // not land in the rest of `data`.
    for (size_t size = 0; size < data.size(); ++size)
      ASSERT_EQ(Inflate(ToVector(ByteSpan(data).first(size)), text.size()), InflateResult::InputEnded)
          << size;
  }
}

TEST(Inflate, NamesTheDamage) {
  // Bits are taken from the lowest up. 0x07 is a final block of type 3, which does not exist. In
  // 0xFD the upper five bits are 31, asking for 257 + 31 = 288 literal codes where 286 are
  // allowed. The bytes 0x1B 0x03 spell the fixed code 11000110, symbol 286, which has no meaning.
  // The last case opens with a match of length 3 at distance 1, before any output exists to copy
  // from.
  const std::pair<ByteVector, InflateResult> cases[] = {
      {{0x07}, InflateResult::BadBlockType},
      {{0x01, 0x01, 0x00, 0xFF, 0xFF}, InflateResult::BadStoredLength},
      {{0xFD, 0x00, 0x00}, InflateResult::TooManyCodes},
      {{0x05, 0x00, 0x00, 0x00}, InflateResult::IncompleteCodeLengthCode},
      {{0x05, 0x00, 0x12, 0x00, 0x00}, InflateResult::RepeatWithoutLength},
      {{0x1B, 0x03, 0x00}, InflateResult::BadSymbol},
      {{0x03, 0x02, 0x00}, InflateResult::DistanceTooFar},
  };
  for (const auto& [data, result] : cases) EXPECT_EQ(Inflate(data, 100), result);
}

ByteVector Fixture(std::string_view name) {
  return tools::ReadFile(SourcePath("tests/update/net/zips/" + std::string(name)));
}

// The file that every fixture holds, one way or another.
ByteVector ReleaseImage() {
  // 671 bytes: 9 lines of 16 and 31 of 17. The archives on disk hold this very text, so a change
  // here calls for new archives.
  std::string text;
  for (int line = 1; line <= 40; ++line) text += "firmware line " + std::to_string(line) + "\n";
  return ToVector(BytesOfElements(text));
}

TEST(Unzip, TakesWhatInfoZipAndPythonMakeAndNamesWhatItRefuses) {
  // The defaults describe the usual case, a deflated NEW.CAP. `Method` is checked on success as
  // well as on refusal, so the reader has to report it either way; the encrypted archive is
  // expected to name deflate. A refused archive must leave the name empty.
  struct Case {
    std::string_view Fixture;
    EFI_STATUS Status;
    std::u16string_view Name = u"NEW.CAP";
    uint16_t Method = kZipDeflated;
  };
  const Case cases[] = {
      {"infozip_stored.zip", EFI_SUCCESS, u"NEW.CAP", kZipStored},
      // With an archive comment behind the directory.
      {"infozip_best.zip", EFI_SUCCESS},
      // Read from a pipe: a zip64 local header that leaves the sizes to a data descriptor.
      {"infozip_streamed.zip", EFI_SUCCESS, u"-"},
      {"infozip_zip64.zip", EFI_SUCCESS},
      {"python_streamed_zip64.zip", EFI_SUCCESS, u"NEW.CAP", kZipStored},
      {"python_utf8_name.zip", EFI_SUCCESS, u"\u00DCn\u00EF \U0001F642.CAP"},
      {"infozip_bzip2.zip", EFI_UNSUPPORTED, u"", kZipBzip2},
      {"python_lzma.zip", EFI_UNSUPPORTED, u"", kZipLzma},
      {"infozip_encrypted.zip", EFI_ACCESS_DENIED, u""},
  };
  for (const Case& test : cases) {
    // Fresh for each archive, so that a name or method left from the one before cannot satisfy the
    // checks.
    UnzippedFile file;
    UnzipRefusal refusal;
    ASSERT_EQ(Unzip_ROM(Fixture(test.Fixture), u"NEW.zip", file, &refusal), test.Status) << test.Fixture;
    EXPECT_EQ(refusal.Method, test.Method) << test.Fixture;
    EXPECT_EQ(file.Name, test.Name) << test.Fixture;
    if (test.Status == EFI_SUCCESS) EXPECT_EQ(ToVector(file.Content), ReleaseImage()) << test.Fixture;
  }
}

// Made here by Python's zipfile and Info-ZIP's zip, stored and deflated: an empty file has the checksum 0.
TEST(Unzip, TakesAnEmptyEntry) {
  // `mkdtemp` writes the folder's real name over the X's, so the string must be writable and keeps
  // the result.
  std::string folder = (std::filesystem::path(testing::TempDir()) / "empty-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string script =
      "import sys, zipfile\n"
      "for name, method in (('stored', zipfile.ZIP_STORED), ('deflated', zipfile.ZIP_DEFLATED)):\n"
      "    with zipfile.ZipFile(sys.argv[1] + '/python_' + name + '.zip', 'w', method) as zip:\n"
      "        zip.writestr('NEW.CAP', b'')\n";
  tools::WriteFile(folder + "/make.py", BytesOfElements(script));
  tools::WriteFile(folder + "/NEW.CAP", {});
  // The script gets "." as its folder because the shell has already changed into it. Joined by
  // `&&`, a failure of any step gives a status other than 0.
  const std::string commands =
      "cd '" + folder + "' && /usr/bin/python3 make.py . && zip -q infozip.zip NEW.CAP";
  ASSERT_EQ(std::system(commands.c_str()), 0);
  for (const char* archive : {"python_stored.zip", "python_deflated.zip", "infozip.zip"}) {
    UnzippedFile file;
    EXPECT_EQ(Unzip_ROM(tools::ReadFile(folder + "/" + archive), u"NEW.zip", file), EFI_SUCCESS) << archive;
    EXPECT_EQ(file.Name, u"NEW.CAP") << archive;
    EXPECT_TRUE(file.Content.empty()) << archive;
  }
  std::filesystem::remove_all(folder);
}

TEST(Unzip, PassesOverFoldersToTheFileThatTheReleaseNames) {
  // A folder, a file in it, a README, OTHER.CAP and NEW.CAP, in that order.
  const ByteVector zip = Fixture("infozip_folders.zip");
  // The archive is matched by its name without the extension and without regard to case: new.zip
  // finds NEW.CAP, though OTHER.CAP comes before it. Where nothing matches, or no name is given,
  // the first entry that is a file is taken.
  for (const auto& [release, name] : {std::pair(u"new.zip", u"NEW.CAP"),
                                      {u"OTHER.ZIP", u"OTHER.CAP"},
                                      {u"NONE.zip", u"docs/README.txt"},
                                      {u"", u"docs/README.txt"}}) {
    UnzippedFile file;
    ASSERT_EQ(Unzip_ROM(zip, release, file), EFI_SUCCESS) << UnicodeToAsciiString(release);
    EXPECT_EQ(file.Name, name);
  }
  UnzippedFile file;
  // With nothing but a folder inside there is no file to fall back on.
  EXPECT_EQ(Unzip_ROM(ZipArchive("docs/", {}), u"", file), EFI_NOT_FOUND);
}

TEST(Unzip, TrustsNoFieldOfTheArchive) {
  const ByteVector zip = Fixture("infozip_best.zip");
  UnzippedFile file;
  // This archive ends in a comment, so even a cut that spares the whole directory and loses the
  // comment's last byte has to be an error.
  for (size_t size = 0; size < zip.size(); ++size)
    EXPECT_TRUE(EFI_ERROR(Unzip_ROM(ByteSpan(zip).first(size), u"", file))) << size;

  // Positions in this one fixture: its local header starts at 0 and its directory entry at 147.
  // The distances added to them are the ZIP format's own.
  constexpr size_t kLocalCrc = 14, kCentralOffset = 147, kCentralCrc = kCentralOffset + 16,
                   kCentralSize = kCentralOffset + 24, kCentralHeaderOffset = kCentralOffset + 42;
  // Stops the test if the fixture was made anew with another layout, since the damages below would
  // then hit other fields.
  ASSERT_EQ(zip[kCentralOffset], 'P');
  const std::pair<size_t, EFI_STATUS> damages[] = {
      {kCentralCrc, EFI_CRC_ERROR},
      {kCentralSize + 3, EFI_VOLUME_CORRUPTED},
      {kCentralHeaderOffset, EFI_VOLUME_CORRUPTED},
      {kCentralOffset, EFI_VOLUME_CORRUPTED},
      {0, EFI_VOLUME_CORRUPTED},
  };
  for (const auto& [offset, status] : damages) {
    ByteVector damaged = zip;
    // Flips one bit. In the top byte of the size it adds 1 GiB to 671 bytes; in the header's
    // offset it turns 0 into 64, where no local header begins.
    damaged[offset] ^= 0x40;
    EXPECT_EQ(Unzip_ROM(damaged, u"", file), status) << offset;
  }
  // The local header's checksum gives way to the directory's.
  ByteVector damaged = zip;
  damaged[kLocalCrc] ^= 0x40;
  EXPECT_EQ(Unzip_ROM(damaged, u"", file), EFI_SUCCESS);

  const ByteVector image(200, 'x');
  // The same image under a short name is accepted below, so it is the name of 128 characters that
  // is refused here.
  EXPECT_EQ(Unzip_ROM(ZipArchive(std::string(128, 'a'), image), u"", file), EFI_VOLUME_CORRUPTED);
  // A name that is not UTF-8, and does not claim to be, keeps a character for each byte.
  ASSERT_EQ(Unzip_ROM(ZipArchive("\xC3.CAP", image), u"", file), EFI_SUCCESS);
  EXPECT_EQ(file.Name, u"\u00C3.CAP");
}

TEST(UsbCopy, ReplacesAPlainNameAndNothingElse) {
  host::Drive& stick = host::AttachUsbDrive();
  // Longer than the 898 bytes that replace it: if the file were overwritten without being cut,
  // 1102 old bytes would stay behind the new ones and the comparison would fail.
  const ByteVector old(2000, 1);
  stick.AddFile(u"\\EFI\\BOOT\\BOOTX64.EFI", old);
  stick.AddFile(u"\\NEW.CAP", old);
  // All but the last name must be turned down: paths with either separator, the name of an
  // existing folder, the parent folder, an empty name and one with a line break.
  for (const auto* name :
       {u"\\EFI\\BOOT\\BOOTX64.EFI", u"EFI/BOOT/BOOTX64.EFI", u"EFI", u"..", u"", u"a\nb", u"NEW.CAP"})
    CopyFileToUSB(name, Text());
  EXPECT_EQ(stick.FileContent(u"\\EFI\\BOOT\\BOOTX64.EFI"), old);
  EXPECT_EQ(stick.FileContent(u"\\NEW.CAP"), Text());
  // No refused name may have left a new file behind, and no handle may stay open on any of the
  // ways out.
  EXPECT_EQ(stick.Names().size(), 2u);
  EXPECT_EQ(stick.OpenFiles, 0u);
}

}  // namespace
