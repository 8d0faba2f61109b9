#include "post/hooks/post_sign_on.h"

#include "engine/library/hii_strings.h"
#include "engine/text/post_message_area.h"
#include "engine/text/title_strings.h"
#include "generated/build_settings.h"
#include "generated/strings.h"
#include "platform/protocols/cpu_memory_info.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"

namespace {

constexpr bool kNewLine = true;

std::optional<std::u16string> ProcessorLine() {
  auto* names = LocateProtocol<CPU_NAME_PROTOCOL>();
  const CPU_NAME_RECORD* record = nullptr;
  if (names == nullptr || EFI_ERROR(names->GetProcessor(names, 0, &record)) || record == nullptr)
    return std::nullopt;
  // Terminated unless it is full.
  const std::string_view name(record->Name, std::ranges::find(record->Name, '\0'));
  return FormatText(GetText(STR_POST_PROCESSOR), std::u16string(name.begin(), name.end()));
}

std::optional<std::u16string> MemoryLine() {
  const auto* info = LocateProtocol<CPU_MEMORY_INFO_PROTOCOL>();
  if (info == nullptr || info->MemoryMegabytes == 0) return std::nullopt;
  return FormatText(GetText(STR_POST_MEMORY), info->MemoryMegabytes);
}

}  // namespace

void WritePostSignOnHook() {
  WritePostMessage(GetVersionLine(), kNewLine);
  WritePostMessage(FormatText(GetText(STR_BOARD_AND_VERSION), settings::kBoardModel, settings::kVersion),
                   kNewLine);
  for (const auto& line : {ProcessorLine(), MemoryLine()}) {
    if (line) WritePostMessage(*line, kNewLine);
  }
  WritePostMessage(u"", kNewLine);
  WritePostMessage(GetText(STR_POST_KEYS), kNewLine);
}
