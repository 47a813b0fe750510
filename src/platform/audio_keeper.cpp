// The device keeper's thread: a loss, then tries until an output opens again.
#include "platform/audio_keeper.h"

#include <cstdio>

namespace platform::audio {

namespace {

double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DeviceKeeper::DeviceKeeper(Actions actions, std::chrono::milliseconds retryEvery)
    : actions_(std::move(actions)), retryEvery_(retryEvery) {}

void DeviceKeeper::ReportLost() {
  const double now = SecondsNow();
  std::lock_guard guard(mutex_);
  if (ending_) return;
  if (!lost_) std::fputs("Vantaris: the sound device was lost; the show goes on without sound\n", stderr);
  lost_ = true;
  if (!reported_) reportedAt_ = now;
  reported_ = true;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_all();
}

void DeviceKeeper::End() {
  {
    std::lock_guard guard(mutex_);
    ending_ = true;
    wake_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  std::lock_guard guard(mutex_);
  thread_ = std::thread();
  ending_ = false;
  reported_ = false;
  lost_ = false;
}

bool DeviceKeeper::WaitForRetry(std::unique_lock<std::mutex>& wait) {
  return !wake_.wait_for(wait, retryEvery_, [this] { return ending_; });
}

void DeviceKeeper::Run() {
  std::unique_lock wait(mutex_);
  for (;;) {
    wake_.wait(wait, [this] { return ending_ || reported_; });
    if (ending_) return;
    const double lostAt = reportedAt_;
    reported_ = false;
    wait.unlock();
    actions_.goSilent(lostAt);
    wait.lock();
    // The first try a whole wait after the loss: by then every frame the lost
    // output held would have been heard, so the music rejoins exactly where the
    // silent clock stands.
    bool back = false;
    while (!back && WaitForRetry(wait)) {
      // What was said before this try was said of an output already closed
      // (some say it more than once).
      reported_ = false;
      wait.unlock();
      back = actions_.rejoin();
      wait.lock();
      // The new output failed as it opened: it counts as a try that failed.
      if (back && reported_) {
        reported_ = false;
        wait.unlock();
        actions_.goSilent(SecondsNow());
        wait.lock();
        back = false;
      }
    }
    if (!back) return;
    lost_ = false;
    std::fputs("Vantaris: the sound device is back; the music plays on where the show stands\n", stderr);
  }
}

}  // namespace platform::audio
