#include "gui/setup/files/file_browser.h"

#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/pages.h"
#include "platform/support/print.h"

namespace {

std::u16string RowOf(const FileDetails& entry) {
  const EFI_TIME& time = entry.ModificationTime;
  const std::u16string date =
      FormatText(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour, time.Minute);
  return entry.IsDirectory() ? FormatText(u"%s          %s        %s", date, u"<DIR>", entry.Name)
                             : FormatText(u"%s     %10ld        %s", date, entry.Size, entry.Name);
}

template <typename Elements, typename ToRow>
ItemData RowsOf(const Elements& elements, ToRow to_row) {
  ITEM_OPTION_LIST rows;
  for (const auto& element : elements) rows.Options.push_back(std::invoke(to_row, element));
  return rows;
}

}  // namespace

FileBrowser::FileBrowser(Drives drives, std::span<const std::u16string_view> extensions,
                         std::function<void(const std::u16string&)> on_file)
    : drives_(drives),
      extensions_(extensions),
      on_file_(std::move(on_file)),
      volumes_(EnumerateFileSystems()),
      offered_(drives == Drives::Usb ? UsbVolumesOf(volumes_) : volumes_),
      folder_(offered_.empty() ? u"fs0:\\" : offered_.front().Name) {
  ListFolder();
}

void FileBrowser::Bind(LAYOUT_NODE& drive_list, LAYOUT_NODE& file_list) {
  file_list_ = &file_list;
  drive_list.ValueType = file_list.ValueType = VALUE_OPTION;
  drive_list.Item.State = file_list.Item.State = [this] { return ShownIf(HasDrives()); };
  drive_list.Item.Data = [this] {
    return RowsOf(offered_,
                  drives_ == Drives::Usb ? &FileSystemVolume::Name : &FileSystemVolume::NameWithSize);
  };
  drive_list.Item.OnValue = [this](const ItemValue& row) { OpenFolder(offered_[row.Number()].Name); };
  file_list.Item.Data = [this] { return RowsOf(listing_, RowOf); };
  file_list.Item.OnValue = [this](const ItemValue& row) { ChooseEntry(row.Number()); };
}

void FileBrowser::ListFolder() {
  if (HasDrives()) listing_ = ListDirectory(volumes_, folder_, extensions_);
  if (file_list_) UpdateAndRefresh(file_list_->Root());
}

void FileBrowser::OpenFolder(std::u16string folder) {
  folder_ = std::move(folder);
  ListFolder();
  file_list_->Widget()->SetValue(ItemValue::FromNumber(0));
  FocusNode(*file_list_.Get());
}

void FileBrowser::ChooseEntry(size_t row) {
  if (row >= listing_.size()) return;
  const FileDetails& entry = listing_[row];
  if (!entry.IsDirectory()) return std::function(on_file_)(folder_ + entry.Name);
  if (entry.Name != u"..") return OpenFolder(folder_ + entry.Name + u'\\');
  const size_t parent_end = folder_.rfind(u'\\', folder_.size() - 2);
  if (parent_end != folder_.npos) OpenFolder(folder_.substr(0, parent_end + 1));
}
