#include "update/net/download/index.h"

#include <charconv>

#include "platform/support/strings.h"
#include "update/net/http/http_message.h"
#include "update/net/trace.h"

namespace {

constexpr size_t kMostEntries = 20;
constexpr size_t kLongestPath = 99;
constexpr uint64_t kFirstYear = 2000;
constexpr std::string_view kVersionTag = "<version>";

// Moves `text` behind the next such tag, and gives the rest of that line.
std::optional<std::string_view> TakeValue(std::string_view& text, std::string_view tag) {
  const size_t start = text.find(tag);
  if (start == text.npos) {
    NET_Debug_Print("can't find %a\n", tag);
    return std::nullopt;
  }
  text.remove_prefix(start + tag.size());
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// 0 when there is none, or when it overflows.
uint64_t LeadingNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void GetReleaseDate(std::string_view date, DOWNLOAD_IDX_ENTRY& entry) {
  const size_t first_slash = date.find('/');
  if (first_slash == date.npos) return;
  entry.Day = static_cast<uint8_t>(LeadingNumber(date));
  const size_t second_slash = date.find('/', first_slash + 1);
  if (second_slash == date.npos) return;
  entry.Month = static_cast<uint8_t>(LeadingNumber(date.substr(first_slash + 1)));
  entry.Year = static_cast<uint8_t>(LeadingNumber(date.substr(second_slash + 1)) - kFirstYear);
  NET_Debug_Print("Day=%d    Month=%d    Year=%d\n", entry.Day, entry.Month, entry.Year);
}

bool GetPath(std::string_view line, DOWNLOAD_IDX_ENTRY& entry) {
  const char separator = line.find('\\') != line.npos ? '\\' : '/';
  const size_t first = line.find(separator);
  if (first == line.npos) {
    NET_Debug_Print("GetPath: can't find symbol\n");
    return false;
  }
  const std::string_view path = line.substr(first);
  if (path.size() > kLongestPath || path.ends_with(separator) || !IsRequestText(path)) return false;
  const size_t last = path.rfind(separator);
  entry.ROMPath = AsciiToUnicodeString(path.substr(0, last));
  entry.Name = AsciiToUnicodeString(path.substr(last + 1));
  NET_Debug_Print("Rom path is %s\n", entry.ROMPath);
  NET_Debug_Print("Rom name is %s\n", entry.Name);
  return true;
}

void Summarise(DOWNLOAD_IDX_ENTRY& summary, const DOWNLOAD_IDX_ENTRY& entry) {
  if (entry.Version < summary.Version) return;
  summary.Version = entry.Version;
  summary.ROMPath = entry.ROMPath;
  summary.Name = entry.Name;
  NET_Debug_Print("Now version is :%04d\n", entry.Version);
}

}  // namespace

std::vector<DOWNLOAD_IDX_ENTRY> AnalyzeIdx(std::string_view text) {
  NET_Debug_Print("AnalyzeIdx\n");
  std::vector<DOWNLOAD_IDX_ENTRY> entries;
  for (size_t i = 0; i < kMostEntries; ++i) {
    const auto version = TakeValue(text, kVersionTag);
    if (!version) break;
    // An entry that lacks a tag must not borrow the next one's, or its version would name another's file.
    std::string_view fields = text.substr(0, text.find(kVersionTag));
    const auto date = TakeValue(fields, "<release-date>");
    const auto path = date ? TakeValue(fields, "<path>") : std::nullopt;
    if (!path) continue;

    DOWNLOAD_IDX_ENTRY entry{.Version = LeadingNumber(*version)};
    NET_Debug_Print("Version=%04d\n", entry.Version);
    GetReleaseDate(*date, entry);
    if (!GetPath(*path, entry)) continue;
    entries.push_back(entry);
    Summarise(entries.front(), entry);
  }
  return entries;
}
