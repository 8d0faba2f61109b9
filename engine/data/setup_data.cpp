#include "engine/data/setup_data.h"

#include "platform/support/device_path.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/loaded_image.h"

SetupData gSetupData;
SETUP_TITLE_INFO gSetupTitleInfo;

namespace {

// Reads records at any offset, and remembers whether one of them lay outside the blob.
class BlobReader {
 public:
  explicit BlobReader(ByteSpan blob) : reader_(blob) {}

  bool Ok() const { return reader_.Ok(); }

  template <PlainData Record>
  Record At(size_t offset) {
    reader_.Seek(offset);
    return reader_.Read<Record>();
  }

  // The `count` offsets behind the record read last, as distances from the start of the blob.
  std::vector<size_t> Offsets(size_t count, size_t base) {
    std::vector<size_t> offsets;
    ByteReader list(reader_.Bytes(count * sizeof(uint32_t)));
    while (!list.AtEnd()) offsets.push_back(base + list.Read<uint32_t>());
    return offsets;
  }

  std::vector<size_t> Table(size_t table, size_t base) {
    return Offsets(At<OFFSET_TABLE>(table).Count, base);
  }

  template <PlainData Record>
  std::vector<Record> Records(const std::vector<size_t>& offsets) {
    std::vector<Record> records;
    for (const size_t offset : offsets) records.push_back(At<Record>(offset));
    return records;
  }

  template <PlainData Record>
  std::vector<Record> TableRecords(size_t table) {
    return Records<Record>(Table(table, table));
  }

 private:
  ByteReader reader_;
};

std::vector<BuildTimePage> ReadPages(BlobReader& blob, const SETUP_DATA_HEADER& header) {
  std::vector<BuildTimePage> pages;
  for (const size_t offset : blob.Table(header.PageTable, 0)) {
    const auto page = blob.At<STORED_PAGE_INFO>(offset);
    pages.push_back(
        {page, blob.Records<STORED_CONTROL_INFO>(blob.Offsets(page.ControlCount, header.ControlArea))});
  }
  return pages;
}

std::vector<BuildTimeFormset> ReadFormsets(BlobReader& blob, const SETUP_DATA_HEADER& header) {
  std::vector<BuildTimeFormset> formsets;
  size_t next_length = header.PackageLengths;
  for (const FORMSET_GUID_ENTRY& identity : blob.TableRecords<FORMSET_GUID_ENTRY>(header.FormsetGuidTable)) {
    BuildTimeFormset formset{identity};
    if (!formsets.empty() && next_length + sizeof(FORMS_PACKAGE_LENGTH) <= header.SpecialControlTable) {
      formset.PackageLength = uint32_t{blob.At<FORMS_PACKAGE_LENGTH>(next_length).Length};
      next_length += sizeof(FORMS_PACKAGE_LENGTH);
    }
    formsets.push_back(formset);
  }
  return formsets;
}

PAGE_INFO PageFromRecord(const STORED_PAGE_INFO& record, size_t page_id) {
  return {.FormsetIndex = record.FormsetIndex,
          .FormId = record.FormId,
          .TitleLineId = record.TitleLineId,
          .TitleId = record.TitleId,
          .PageId = static_cast<uint16_t>(page_id),
          .ParentPageId = record.ParentPageId,
          .Flags = record.Flags};
}

VARIABLE_INFO VariableFromRecord(const STORED_VARIABLE_INFO& record) {
  return {.Guid = record.Guid,
          .Name = TextFromBytes(
              BytesOf(record).subspan(offsetof(STORED_VARIABLE_INFO, Name), sizeof(record.Name))),
          .Attributes = record.Attributes,
          .VarStoreId = record.VarStoreId,
          .Flags = record.Flags,
          .NameId = record.NameId,
          .Size = record.Size};
}

}  // namespace

EFI_STATUS LoadSetupDataBlob(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  auto* volume =
      loaded != nullptr ? HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(loaded->DeviceHandle) : nullptr;
  if (volume == nullptr) return EFI_UNSUPPORTED;
  // The driver's file in its volume.
  const auto nodes = DevicePathNodes(DevicePathBytes(loaded->FilePath));
  const auto file = !nodes.empty() && nodes.front().Is(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP)
                        ? nodes.front().As<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>()
                        : std::nullopt;
  if (!file) return EFI_NOT_FOUND;

  for (size_t instance = 0;; ++instance) {
    Buffer section;
    const EFI_STATUS status =
        ReadFvSection(*volume, file->FvFileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, section);
    if (EFI_ERROR(status)) return status;
    ByteReader reader(section);
    if (reader.Read<EFI_GUID>() == SETUP_DATA_SECTION_GUID) return IndexSetupData(reader.Rest());
  }
}

EFI_STATUS IndexSetupData(ByteSpan bytes) {
  BlobReader blob(bytes);
  const auto header = blob.At<SETUP_DATA_HEADER>(0);
  const auto titles = blob.At<SETUP_TITLE_INFO>(header.TitleInfo);
  SetupData data{.OwnFormsetGuid = header.OwnFormsetGuid,
                 .Pages = ReadPages(blob, header),
                 .Variables = blob.TableRecords<STORED_VARIABLE_INFO>(header.VariableTable),
                 .Formsets = ReadFormsets(blob, header),
                 .SpecialControls = blob.TableRecords<SPECIAL_CONTROL_ENTRY>(header.SpecialControlTable)};
  if (!blob.Ok()) return EFI_VOLUME_CORRUPTED;
  gSetupData = std::move(data);
  gSetupTitleInfo = titles;
  ResetTablesToSetupData();
  return EFI_SUCCESS;
}

void ResetTablesToSetupData() {
  ClearSetupTables();
  for (const BuildTimePage& page : gSetupData.Pages) {
    gPageTable.push_back(PageFromRecord(page.Record, gPageTable.size()));
  }
  for (const STORED_VARIABLE_INFO& record : gSetupData.Variables)
    gVariableTable.push_back(VariableFromRecord(record));
  for (const BuildTimeFormset& formset : gSetupData.Formsets) gFormsetGuidTable.push_back(formset.Identity);
}

bool IsBuildTimeFormset(const EFI_GUID& guid) {
  return std::ranges::any_of(gSetupData.Pages, [&guid](const BuildTimePage& page) {
    const size_t index = page.Record.FormsetIndex;
    return index < gSetupData.Formsets.size() && gSetupData.Formsets[index].Identity.Guid == guid;
  });
}

void FreeSetupData() {
  gSetupData = {};
  ClearSetupTables();
}
