#include "tools/forms/board_headers.h"

#include "engine/data/defaults_records.h"
#include "platform/uefi/system_table.h"
#include "tools/forms/cpp_text.h"

namespace tools {
namespace {

using std::to_string;

bool HoldsSettings(const Variable& variable) {
  return variable.CreatedByBoard && variable.Index && !variable.NeverSaved &&
         (variable.Attributes & EFI_VARIABLE_NON_VOLATILE) != 0;
}

// One NVAR record for each variable.
ByteVector DefaultsImage(const Storage& storage, ByteVector Record::* defaults) {
  ByteWriter image;
  for (const Variable& variable : storage.Variables()) {
    if (!HoldsSettings(variable)) continue;
    ByteWriter body;
    body.Write(variable.Guid).AsciiString(variable.StoredName).Bytes(variable.Layout.*defaults);
    image.Write(NVAR_RECORD{kNvarSignature, static_cast<uint16_t>(sizeof(NVAR_RECORD) + body.Size()),
                            kNvarNoNext,
                            NVAR_ATTRIBUTE_VALID | NVAR_ATTRIBUTE_INLINE_GUID | NVAR_ATTRIBUTE_ASCII_NAME});
    image.Bytes(body.View());
  }
  return image.Take();
}

std::string StoreRow(const std::string& name, const EFI_GUID& guid, uint32_t attributes,
                     const std::string& value) {
  return "{u\"" + name + "\", " + GuidLiteral(guid) + ", " + to_string(attributes) + ", " + value + "}";
}

std::string ImageStore(const std::string& constant, std::u16string_view name, ByteSpan image) {
  return ByteArray(constant + "Bytes", image) +
         Constant("Store", constant,
                  StoreRow({name.begin(), name.end()}, kDefaultsImageGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                           constant + "Bytes"));
}

}  // namespace

std::string FormIdsHeader(const Formset& formset) {
  std::string text = HeaderOpening("platform/uefi/ifr.h");
  text += Constant("EFI_GUID", "kSetupFormsetGuid", GuidLiteral(formset.Identity.Guid)) + "\n";
  for (const Form& form : formset.Forms)
    text += Constant("EFI_FORM_ID", "kForm" + form.Name, to_string(form.Id));
  text += "\nnamespace board {\n";
  for (const auto& [name, id] : formset.Callbacks)
    text += Constant("EFI_QUESTION_ID", "kQuestion" + name, to_string(id));
  return text + "}\n";
}

std::string StoresHeader(const Storage& storage) {
  std::string text = HeaderOpening("board/setup/store.h") + "namespace board {\n";
  std::string created;
  std::string saved;
  std::string buffers;
  for (const Variable& variable : storage.Variables()) {
    if (!variable.CreatedByBoard) continue;
    const std::string defaults = "k" + variable.Name + "Defaults";
    text += ByteArray(defaults, variable.Layout.Standard);
    const std::string row =
        "  " + StoreRow(variable.StoredName, variable.Guid, variable.Attributes, defaults) + ",\n";
    created += row;
    if (!HoldsSettings(variable)) continue;
    saved += row;
    if (variable.BufferStore) buffers += row;
  }
  text += Constant("std::initializer_list<Store>", "kCreatedStores", "{\n" + created + "}");
  text += Constant("std::initializer_list<Store>", "kSavedStores", "{\n" + saved + "}");
  text += Constant("std::initializer_list<Store>", "kBufferStores", "{\n" + buffers + "}");
  text += ImageStore("kStandardDefaultsImage", kStdDefaultsName, DefaultsImage(storage, &Record::Standard));
  text += ImageStore("kFailSafeDefaultsImage", kMfgDefaultsName, DefaultsImage(storage, &Record::FailSafe));
  return text + "}\n";
}

}  // namespace tools
