// The progress box of a download. The download keeps the main path busy, so a timer moves the box.
#pragma once

#include <string>

#include "platform/protocols/post_manager.h"
#include "platform/support/event.h"

// Open for the life of the object. Without a post manager there is no box.
class DownloadProgressBox {
 public:
  DownloadProgressBox(std::u16string title, std::u16string message);
  DownloadProgressBox(const DownloadProgressBox&) = delete;
  DownloadProgressBox& operator=(const DownloadProgressBox&) = delete;
  ~DownloadProgressBox();

 private:
  void DownloadProgressTimer();
  void Show(PROGRESS_BOX_OPERATION operation);

  POST_MANAGER_PROTOCOL* post_manager_;
  std::u16string title_;
  std::u16string message_;
  size_t percent_ = 0;
  void* box_ = nullptr;
  Event timer_;
};
