#include "tools/forms/compiler.h"

#include "tools/common/hii_packages.h"
#include "tools/forms/board_headers.h"
#include "tools/forms/setup_data_writer.h"
#include "tools/forms/variables_header.h"

namespace tools {

std::map<std::string, ByteVector> CompileForms(std::span<const SourceNode> blocks,
                                               const StringTable& strings) {
  Storage storage;
  std::vector<SourceNode> form_blocks;
  for (const SourceNode& block : blocks) {
    if (!storage.Declare(block)) form_blocks.push_back(block);
  }
  const Formset formset = ReadFormset(form_blocks, storage, strings);
  const FormsPackage package = WriteFormsPackage(formset, storage, strings);
  const ByteVector packages = ByteWriter().Bytes(strings.Packages()).Bytes(package.Bytes).Take();
  return {
      {"board_variables.h", ToVector(BytesOfElements(VariablesHeader(storage)))},
      {"board_stores.h", ToVector(BytesOfElements(StoresHeader(storage)))},
      {"form_ids.h", ToVector(BytesOfElements(FormIdsHeader(formset)))},
      {"board_forms.hpk", HiiPackageList(formset.Identity.Guid, packages)},
      {"setup_data.bin", WriteSetupData(formset, package, storage, strings)},
  };
}

}  // namespace tools
