#include "update/internet/download_progress.h"

#include "platform/support/protocols.h"
#include "update/net/protocols.h"

namespace {

constexpr uint64_t kRedrawPause = TimerMilliseconds(100);
constexpr uint64_t kWhole = 100;

}  // namespace

DownloadProgressBox::DownloadProgressBox(std::u16string title, std::u16string message)
    : post_manager_(LocateProtocol<POST_MANAGER_PROTOCOL>()),
      title_(std::move(title)),
      message_(std::move(message)) {
  if (post_manager_ == nullptr) return;
  Show(PROGRESS_BOX_CREATE);
  const auto notify = [](EFI_EVENT, void* self) {
    static_cast<DownloadProgressBox*>(self)->DownloadProgressTimer();
  };
  CreateTimerEvent(timer_, notify, this, TimerRelative, kRedrawPause);
}

DownloadProgressBox::~DownloadProgressBox() {
  timer_.Close();
  if (post_manager_ != nullptr) Show(PROGRESS_BOX_CLOSE);
}

// The network stack stands still during a redraw. So there is none without news, and the pause counts from
// the end of the last one: however slow the screen, the download gets its turn.
void DownloadProgressBox::DownloadProgressTimer() {
  uint64_t total = 0;
  uint64_t received = 0;
  gDownloadProtocol->GetDownloadProgress(gDownloadProtocol, &total, &received);
  const size_t percent = total != 0 ? received * kWhole / total : percent_;
  if (std::exchange(percent_, percent) != percent) Show(PROGRESS_BOX_UPDATE);
  gBS->SetTimer(timer_.Get(), TimerRelative, kRedrawPause);
}

void DownloadProgressBox::Show(PROGRESS_BOX_OPERATION operation) {
  POST_HOT_KEY key{};
  post_manager_->ShowProgressMessageBox(operation, title_.c_str(), message_.c_str(), nullptr, percent_, &box_,
                                        &key);
}
