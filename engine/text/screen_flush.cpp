// Writing the shadow screen's changes to the console with as few calls as possible.
#include <algorithm>
#include <string>

#include "engine/text/screen_buffer.h"
#include "engine/text/text_layout.h"
#include "platform/support/scope.h"
#include "platform/support/services.h"

namespace {

// Writing this many unchanged cells is no dearer than moving the cursor past them.
constexpr size_t kCheapCells = 10;

// Cells or rows, from Begin to the one before End.
struct Range {
  size_t Begin;
  size_t End;

  size_t Size() const { return End - Begin; }
};

std::optional<Range> gDirtyRows;
bool gFlushing = false;

// A copy of one row, which a notification that draws meanwhile cannot change.
struct Row {
  std::array<uint8_t, kLargeScreenColumns> Attribute{};
  std::array<char16_t, kLargeScreenColumns> Character{};

  Row(const SCREEN_BUFFER& buffer, size_t row) {
    std::copy_n(&buffer.Attribute[row * gScreenColumns], gScreenColumns, Attribute.begin());
    std::copy_n(&buffer.Character[row * gScreenColumns], gScreenColumns, Character.begin());
  }

  void StoreIn(SCREEN_BUFFER& buffer, size_t row) const {
    std::copy_n(Attribute.begin(), gScreenColumns, &buffer.Attribute[row * gScreenColumns]);
    std::copy_n(Character.begin(), gScreenColumns, &buffer.Character[row * gScreenColumns]);
  }

  bool IsWide(size_t column) const { return column < Character.size() && IsWideGlyph(Character[column]); }
  size_t NextGlyph(size_t column) const { return column + (IsWide(column) ? 2 : 1); }

  friend bool operator==(const Row&, const Row&) = default;
};

// The glyphs from `begin` on that share its attribute.
Range FindRun(const Row& row, size_t begin, size_t limit) {
  size_t end = begin;
  while (end < limit && row.Attribute[end] == row.Attribute[begin]) end = row.NextGlyph(end);
  return {begin, std::min(end, limit)};
}

// The part of a run that is worth writing; empty when the console shows it already.
Range ChangedPart(const Row& wanted, const Row& shown, Range run) {
  if (run.Size() <= kCheapCells) return run;
  std::optional<Range> changed;
  for (size_t column = run.Begin; column < run.End; column = wanted.NextGlyph(column)) {
    if (wanted.Attribute[column] != shown.Attribute[column]) return run;
    // A glyph that lay under the right half of a wide one was never shown.
    const bool was_covered = column > 0 && shown.IsWide(column - 1);
    if (wanted.Character[column] == shown.Character[column] && !was_covered) continue;
    changed = Range{changed ? changed->Begin : column, std::min(wanted.NextGlyph(column), run.End)};
  }
  if (!changed) return {run.End, run.End};
  return {changed->Begin - run.Begin > kCheapCells ? changed->Begin : run.Begin,
          run.End - changed->End > kCheapCells ? changed->End : run.End};
}

class ConsoleWriter {
 public:
  void FlushRow(size_t row) {
    const Row wanted(*gScreenBuffer, row);
    const Row shown(*gFlushedScreenBuffer, row);
    if (wanted == shown) return;

    console_->EnableCursor(console_, false);
    cursor_.reset();
    // Writing the bottom-right cell would make the console scroll.
    const size_t limit = gScreenColumns - (row + 1 == gScreenRows ? 1 : 0);
    for (size_t column = 0; column < limit;) {
      const Range run = FindRun(wanted, column, limit);
      const Range part = ChangedPart(wanted, shown, run);
      if (part.Size() != 0) Write(wanted, row, part);
      column = run.End;
    }
    wanted.StoreIn(*gFlushedScreenBuffer, row);
  }

 private:
  void Write(const Row& cells, size_t row, Range part) {
    std::u16string text;
    for (size_t column = part.Begin; column < part.End; column = cells.NextGlyph(column)) {
      const bool printable = cells.Character[column] >= u' ' && cells.NextGlyph(column) <= part.End;
      text += printable ? cells.Character[column] : u' ';
    }
    if (attribute_ != cells.Attribute[part.Begin]) {
      attribute_ = cells.Attribute[part.Begin];
      console_->SetAttribute(console_, *attribute_);
    }
    if (cursor_ != part.Begin) console_->SetCursorPosition(console_, part.Begin, row);
    console_->OutputString(console_, text.c_str());

    // Consoles disagree on how far a wide glyph moves the cursor.
    cursor_.reset();
    if (text.size() == part.Size()) cursor_ = part.End;
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_ = gST->ConOut;
  std::optional<uint8_t> attribute_;
  std::optional<size_t> cursor_;
};

}  // namespace

void AddDirtyRows(size_t first, size_t last) {
  if (first > last) std::swap(first, last);
  const Range rows{first, std::min(last, kLargeScreenRows) + 1};
  const Range before = gDirtyRows.value_or(rows);
  gDirtyRows = Range{std::min(before.Begin, rows.Begin), std::max(before.End, rows.End)};
}

void MarkAllRowsDirty() {
  AddDirtyRows(0, gScreenRows - 1);
}

void FlushScreen() {
  if (gST->ConOut == nullptr || gFlushing) return;
  const ScopedValue flushing(gFlushing, true);
  ConsoleWriter writer;
  // A notification that interrupts the flush leaves its rows for the next round.
  while (const auto rows = std::exchange(gDirtyRows, std::nullopt)) {
    for (size_t row = rows->Begin; row < std::min(rows->End, gScreenRows); ++row) writer.FlushRow(row);
  }
}
