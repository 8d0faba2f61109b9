#include "tools/forms/setup_data_writer.h"

#include "engine/data/variable_indexes.h"

namespace tools {
namespace {

// The driver's own formset comes first in the table, as its root page does among the pages.
constexpr EFI_GUID kOwnFormsetGuid = "A4D07E19-52B8-4C63-9E2F-0D8B61C7F35A"_guid;
constexpr uint16_t kBoardFormsetIndex = 1;
constexpr uint16_t kFirstFormPage = 1;

constexpr size_t kAlignment = 8;
// One second.
constexpr uint32_t kClockRefreshInterval = 5;

using Records = std::vector<ByteVector>;

// `base` is the table's own offset from whatever its offsets count from.
ByteVector OffsetTable(const Records& records, size_t base = 0) {
  ByteWriter table;
  table.Write(OFFSET_TABLE{static_cast<uint32_t>(records.size())});
  size_t offset = base + table.Size() + records.size() * sizeof(uint32_t);
  for (const ByteVector& record : records) {
    table.Write<uint32_t>(offset);
    offset += record.size();
  }
  for (const ByteVector& record : records) table.Bytes(record);
  return table.Take();
}

uint16_t PageOf(const Formset& formset, const std::string& form) {
  return kFirstFormPage + (std::ranges::find(formset.Forms, form, &Form::Name) - formset.Forms.begin());
}

// A form lies below the last other form that leads to it.
std::map<uint16_t, uint16_t> ParentPages(const Formset& formset, const FormsPackage& package) {
  std::map<uint16_t, uint16_t> parents{{kFirstFormPage, 0}};
  for (uint16_t page = kFirstFormPage; const auto& controls : package.Controls) {
    for (const PlacedControl& control : controls) {
      if (control.Type != CONTROL_TYPE_REF) continue;
      const uint16_t target = PageOf(formset, control.Source->TargetForm);
      if (target != page && target != kFirstFormPage) parents[target] = page;
    }
    ++page;
  }
  for (const Form& form : formset.Forms) {
    if (!parents.contains(PageOf(formset, form.Name))) Fail(form.Name, "no goto leads to this form");
  }
  return parents;
}

uint32_t ControlFlags(const Statement& statement) {
  const bool clock =
      (statement.Type == CONTROL_TYPE_DATE || statement.Type == CONTROL_TYPE_TIME) && !statement.Value;
  const auto when = [&](uint8_t flag, uint32_t result) {
    return (statement.QuestionFlags & flag) != 0 ? result : 0;
  };
  return CONTROL_FLAG_VALID | when(EFI_IFR_FLAG_RESET_REQUIRED, CONTROL_FLAG_RESET_REQUIRED) |
         when(EFI_IFR_FLAG_READ_ONLY, CONTROL_FLAG_READ_ONLY) |
         when(EFI_IFR_FLAG_CALLBACK, CONTROL_FLAG_INTERACTIVE) |
         (statement.KeepsValue ? CONTROL_FLAG_DEFAULT_EXPRESSION : 0) |
         (clock ? kClockRefreshInterval << kControlRefreshShift : 0);
}

// Texts and times have their defaults in the defaults images alone.
size_t DefaultWidth(const Statement& statement) {
  const bool text = statement.Type == CONTROL_TYPE_STRING || statement.Type == CONTROL_TYPE_PASSWORD;
  return statement.Value && !text && statement.Type != CONTROL_TYPE_TIME ? statement.Value->Size : 0;
}

void WriteDefaults(ByteWriter& area, const PlacedControl& control, size_t width) {
  if (const auto& value = control.Source->Value) {
    area.Bytes(ByteSpan(value->Owner->Layout.FailSafe).subspan(value->Offset, width));
    area.Bytes(ByteSpan(value->Owner->Layout.Standard).subspan(value->Offset, width));
  }
  for (const auto& [id, value] : control.Defaults) area.Write(id).Bytes(BytesOf(value).first(width));
}

void WriteControl(ByteWriter& area, const Formset& formset, const PlacedControl& control, uint16_t page) {
  const Statement& source = *control.Source;
  STORED_CONTROL_INFO record{.QuestionId = source.QuestionId,
                             .Type = control.Type,
                             .PageId = page,
                             .TargetPageId = kNoPage,
                             .Flags = CONTROL_FLAG_VALID,
                             .Key = control.NumberInForm,
                             .OpcodeOffset = control.OpcodeOffset};
  if (control.ConditionOffset != 0) record.ConditionOffset = control.ConditionOffset - control.OpcodeOffset;
  if (control.OpcodeOffset != 0) {
    record.VariableIndex = source.Value ? *source.Value->Owner->Index : 0;
    record.DefaultCount = control.Defaults.size();
    record.Flags = ControlFlags(source);
    record.HelpId = source.Help;
    record.PromptId = source.Prompt;
    record.QuestionWidth = record.DefaultWidth = DefaultWidth(source);
  }
  if (control.Type == CONTROL_TYPE_REF) record.TargetPageId = PageOf(formset, source.TargetForm);
  area.Write(record);
  WriteDefaults(area, control, record.DefaultWidth);
  area.Align(kAlignment);
}

Records PageRecords(const Formset& formset, const FormsPackage& package, const StringTable& strings,
                    ByteWriter& control_area) {
  const std::map<uint16_t, uint16_t> parents = ParentPages(formset, package);
  Records pages{ToVector(BytesOf(STORED_PAGE_INFO{}))};
  for (const Form& form : formset.Forms) {
    const auto page = static_cast<uint16_t>(pages.size());
    const std::vector<PlacedControl>& controls = package.Controls[page - kFirstFormPage];
    ByteWriter record;
    record.Write(STORED_PAGE_INFO{.FormsetIndex = kBoardFormsetIndex,
                                  .FormId = form.Id,
                                  .TitleId = strings.Id(form.Name, form.TitleKey),
                                  .PageId = page,
                                  .ParentPageId = parents.at(page),
                                  .ControlCount = static_cast<uint32_t>(controls.size())});
    for (const PlacedControl& control : controls) {
      record.Write<uint32_t>(control_area.Size());
      WriteControl(control_area, formset, control, page);
    }
    pages.push_back(record.Take());
  }
  return pages;
}

STORED_VARIABLE_INFO VariableRecord(const Variable& variable) {
  STORED_VARIABLE_INFO record{.Guid = variable.Guid,
                              .Attributes = variable.Attributes,
                              .VarStoreId = variable.StoreId,
                              .Flags = (variable.BufferStore ? 0 : VARIABLE_FLAG_EFI) |
                                       (variable.NeverSaved ? VARIABLE_FLAG_NEVER_WRITTEN : 0),
                              .Size = static_cast<uint16_t>(variable.Layout.Size())};
  for (size_t i = 0; i < variable.StoredName.size(); ++i) record.Name[i] = variable.StoredName[i];
  return record;
}

// Unused indexes are filled, so that no other driver's store lands on one with a fixed role.
Records VariableRecords(const Storage& storage) {
  const ByteVector unused = ToVector(
      BytesOf(STORED_VARIABLE_INFO{.Flags = VARIABLE_FLAG_CACHE_ONLY | VARIABLE_FLAG_NEVER_WRITTEN}));
  Records records(kFixedVariableCount, unused);
  for (const Variable& variable : storage.Variables()) {
    if (!variable.Index) continue;
    if (*variable.Index >= records.size()) records.resize(*variable.Index + 1, unused);
    records[*variable.Index] = ToVector(BytesOf(VariableRecord(variable)));
  }
  return records;
}

Records SpecialRecords(const Storage& storage) {
  Records records;
  for (const Variable& variable : storage.Variables()) {
    if (!variable.Special) continue;
    const auto& [kind, paths] = *variable.Special;
    constexpr uint8_t kLaunch = SPECIAL_FLAG_LAUNCH_FIRMWARE_FILE | SPECIAL_FLAG_LAUNCH_PATHS;
    SPECIAL_CONTROL_ENTRY entry{.Guid = variable.Guid,
                                .Flags = kind == SPECIAL_KIND_NONE ? kLaunch : SPECIAL_FLAG_RUN_KIND,
                                .Kind = kind};
    if (paths.size() * sizeof(char16_t) >= sizeof(entry.Paths)) Fail(variable.Name, "the paths are too long");
    for (size_t i = 0; i < paths.size(); ++i) entry.Paths[i] = paths[i];
    records.push_back(ToVector(BytesOf(entry)));
  }
  return records;
}

}  // namespace

ByteVector WriteSetupData(const Formset& formset, const FormsPackage& package, const Storage& storage,
                          const StringTable& strings) {
  ByteWriter data;
  SETUP_DATA_HEADER header{.OwnFormsetGuid = kOwnFormsetGuid};
  data.Write(header).Align(kAlignment);
  const auto append = [&data](ByteSpan part) {
    const auto offset = static_cast<uint32_t>(data.Size());
    data.Bytes(part).Align(kAlignment);
    return offset;
  };

  ByteWriter control_area;
  header.TitleInfo = append(BytesOf(SETUP_TITLE_INFO{}));
  header.PageTable = append(OffsetTable(PageRecords(formset, package, strings, control_area), data.Size()));
  header.ControlArea = append(control_area.View());
  header.VariableTable = append(OffsetTable(VariableRecords(storage)));
  header.PackageLengths = append(BytesOf(FORMS_PACKAGE_LENGTH{static_cast<uint32_t>(package.Bytes.size())}));
  header.SpecialControlTable = append(OffsetTable(SpecialRecords(storage)));
  header.FormsetGuidTable = append(OffsetTable(
      {ToVector(BytesOf(FORMSET_GUID_ENTRY{kOwnFormsetGuid})), ToVector(BytesOf(formset.Identity))}));
  data.Patch(0, header);
  return data.Take();
}

}  // namespace tools
