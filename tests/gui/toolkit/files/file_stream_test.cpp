/*
 * Opens files by URL, by volume name and by the built-in font's name, on drives attached for the
 * test, and checks which drive answers and how reads near the end behave. The drives are told
 * apart by their content: each file \a holds its drive's number.
 */
#include "gui/toolkit/files/file_stream.h"

#include <gtest/gtest.h>

#include "platform/support/strings.h"
#include "tests/host/drives.h"

namespace {

// Reads the whole file in one call; "none" stands for a path that could not be opened.
std::string ContentOf(std::string_view path) {
  std::optional<FILE_STREAM> stream = FileStreamOpenForRead(path);
  if (!stream) return "none";
  ByteVector bytes(stream->Size);
  FileStreamRead(*stream, bytes);
  return AsciiFromBytes(bytes);
}

TEST(FileStream, UrlsAreLookedForOnEveryVolumeInOrder) {
  std::vector<host::Drive*> drives;
  for (int i = 0; i < 12; ++i) {
    drives.push_back(&host::AttachUsbDrive());
    if (i != 0) drives[i]->AddFile(u"\\a", BytesOfElements(std::to_string(i)));
  }
  drives[11]->AddFile(u"\\dir\\b", BytesOf("last"));
  drives[3]->Label = u"fs0data";
  drives[4]->Label = u"My Stick";
  const std::pair<const char*, const char*> cases[] = {
      {"file://a", "1"},          {"FILE://dir\\b", "last"},   {"file://FS10:\\a", "10"},
      {"file://fs0:\\a", "none"}, {"file://fs12:\\a", "none"}, {"file://fs1:\\", "none"},
      {"file:a", "none"},         {"droidsans.ttf", "none"}};
  for (const auto& [path, content] : cases) EXPECT_EQ(ContentOf(path), content) << path;
  // The start of a label is enough, with an underscore for its space, but the case has to match.
  EXPECT_TRUE(EfiFileOpen("My_St:\\a", File::kRead));
  EXPECT_FALSE(EfiFileOpen("my_st:\\a", File::kRead));
  for (const host::Drive* drive : drives) EXPECT_EQ(drive->OpenFiles, 0u);
}

TEST(FileStream, ReadsAreAllOrNothing) {
  host::AttachUsbDrive().AddFile(u"\\a", ByteVector(100));
  for (const std::string_view path : {std::string_view("file://a"), kBuiltinFontName}) {
    FILE_STREAM stream = *FileStreamOpenForRead(path);
    ByteVector buffer(stream.Size - 10);
    ASSERT_EQ(FileStreamRead(stream, buffer), buffer.size());
    // Of 100 bytes 90 are read, so asking for 11 gives 0 and must not move the position: the last
    // 10 can still be read after it.
    buffer.resize(11);
    EXPECT_EQ(FileStreamRead(stream, buffer), 0u);
    EXPECT_EQ(FileStreamRead(stream, std::span(buffer).first(10)), 10u);
    EXPECT_EQ(FileStreamRead(stream, std::span(buffer).first(1)), 0u);
  }
}

}  // namespace
