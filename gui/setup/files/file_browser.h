// A list of drives beside the listing of a folder, for the pages on which the user picks a file.
#pragma once

#include "gui/setup/files/file_system.h"
#include "gui/setup/frame/layout_node.h"

class FileBrowser {
 public:
  enum class Drives { All, Usb };

  // Starts in the root of the first drive. `on_file` gets the whole path of the file that is chosen.
  FileBrowser(Drives drives, std::span<const std::u16string_view> extensions,
              std::function<void(const std::u16string&)> on_file);

  // Feeds two list boxes of one page, which must not outlive this object.
  void Bind(LAYOUT_NODE& drive_list, LAYOUT_NODE& file_list);

  // Reads the folder again, and brings the page up to date.
  void ListFolder();

  bool HasDrives() const { return !offered_.empty(); }
  const FILE_SYSTEM_LIST& Volumes() const { return volumes_; }
  // Ends in a backslash.
  const std::u16string& Folder() const { return folder_; }

 private:
  void OpenFolder(std::u16string folder);
  void ChooseEntry(size_t row);

  Drives drives_;
  std::span<const std::u16string_view> extensions_;
  std::function<void(const std::u16string&)> on_file_;
  FILE_SYSTEM_LIST volumes_;
  FILE_SYSTEM_LIST offered_;
  std::u16string folder_;
  DIRECTORY_LISTING listing_;
  Weak<LAYOUT_NODE> file_list_;
};
