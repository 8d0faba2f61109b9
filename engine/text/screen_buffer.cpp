#include "engine/text/screen_buffer.h"

#include "engine/text/post_message_area.h"
#include "engine/text/post_services.h"
#include "platform/support/services.h"
#include "platform/uefi/graphics_output.h"

std::unique_ptr<SCREEN_BUFFER> gScreenBuffer;
std::unique_ptr<SCREEN_BUFFER> gFlushedScreenBuffer;
size_t gScreenColumns = kLargeScreenColumns;
size_t gScreenRows = kLargeScreenRows;

namespace {

void Blank(SCREEN_BUFFER& buffer, uint8_t attribute) {
  buffer.Signature = SCREEN_BUFFER_SIGNATURE;
  buffer.Attribute.fill(attribute);
  buffer.Character.fill(u' ');
}

std::optional<TextModeSize> QueryModeSize(int32_t mode) {
  TextModeSize size{};
  if (EFI_ERROR(gST->ConOut->QueryMode(gST->ConOut, mode, &size.Columns, &size.Rows))) return std::nullopt;
  return size;
}

std::optional<int32_t> FindModeOfScreenSize() {
  for (int32_t mode = 0; mode < gST->ConOut->Mode->MaxMode; ++mode) {
    const auto size = QueryModeSize(mode);
    if (size && size->Columns == gScreenColumns && size->Rows == gScreenRows) return mode;
  }
  return std::nullopt;
}

}  // namespace

void AllocateScreenBuffers() {
  // For the size that POST prefers, with no message placed or written yet.
  UseLargeScreen();
  gPostMessageArea = {};
  gPostMessageAttribute = EFI_WHITE;
  gFlushedScreenBuffer = std::make_unique<SCREEN_BUFFER>();
  gScreenBuffer = std::make_unique<SCREEN_BUFFER>();
  ClearScreenBuffer();
}

void ClearScreenBuffer() {
  Blank(*gScreenBuffer, EFI_LIGHTGRAY);
}

void InvalidateFlushedScreen() {
  if (gFlushedScreenBuffer) *gFlushedScreenBuffer = {};
}

void ClearConsole(uint8_t attribute) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (console == nullptr) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, attribute);
  console->ClearScreen(console);
  // Known blanks need no flush, which spares a picture drawn over them.
  Blank(*gFlushedScreenBuffer, attribute);
}

void ClearScreen() {
  ClearScreenBuffer();
  ClearConsole();
  MarkAllRowsDirty();
}

void ClearGraphicsScreen() {
  if (gGraphicsOutput == nullptr) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gGraphicsOutput->Mode->Info;
  gGraphicsOutput->Blt(gGraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
                       mode.VerticalResolution, 0);
  InvalidateFlushedScreen();
}

std::unique_ptr<SCREEN_BUFFER> SaveScreen() {
  auto copy = std::make_unique<SCREEN_BUFFER>(*gScreenBuffer);
  copy->Signature = SAVED_SCREEN_SIGNATURE;
  return copy;
}

void RestoreScreen(std::unique_ptr<SCREEN_BUFFER> saved) {
  if (!saved || saved->Signature != SAVED_SCREEN_SIGNATURE) return;
  *gScreenBuffer = *saved;
  gScreenBuffer->Signature = SCREEN_BUFFER_SIGNATURE;
  InvalidateFlushedScreen();
  MarkAllRowsDirty();
  FlushScreen();
}

std::optional<TextModeSize> QueryConsoleSize() {
  if (gST->ConOut == nullptr) return std::nullopt;
  return QueryModeSize(gST->ConOut->Mode->Mode);
}

void UseSmallScreen() {
  ReflowScreenBufferWidth(kSmallScreenColumns);
  gScreenColumns = kSmallScreenColumns;
  gScreenRows = kSmallScreenRows;
}

EFI_STATUS SetTextModeForScreenSize() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (console == nullptr) return EFI_NOT_READY;
  console->Reset(console, false);
  InvalidateFlushedScreen();
  const auto mode = FindModeOfScreenSize();
  if (mode && !EFI_ERROR(console->SetMode(console, *mode))) return EFI_SUCCESS;
  UseSmallScreen();
  return console->SetMode(console, 0);
}
