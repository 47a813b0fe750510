// Keeps the device output playing through its losses. An output that can play
// no more (its sound server died, its device was unplugged or invalidated) says
// so with ReportLost, from whatever thread noticed it; the keeper's own thread
// then has the audio layer go on silently on its clock and close what was lost,
// and tries to open an output again about once a second until one opens and
// the music rejoins the show. Neither the show's thread nor an output's thread
// ever waits for a try: a sound server that takes its time to answer delays
// nothing but the keeper.
//
// The thread starts with the first loss (an output that is never lost costs no
// thread) and ends with End.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::audio {

class DeviceKeeper {
 public:
  struct Actions {
    // Goes on silently on the clock from what was heard at `lostAt` (seconds
    // on the steady clock), and closes the lost output.
    std::function<void(double lostAt)> goSilent;
    // Opens an output again and joins the music to it; false when none opens.
    std::function<bool()> rejoin;
  };

  DeviceKeeper(Actions actions, std::chrono::milliseconds retryEvery);
  ~DeviceKeeper() { End(); }
  DeviceKeeper(const DeviceKeeper&) = delete;
  DeviceKeeper& operator=(const DeviceKeeper&) = delete;

  // The open output can play no more. Any thread, any lock of the output's own
  // held: it never waits for the keeper. Standard error hears of it once a loss.
  void ReportLost();
  // Stops trying and waits for the keeper's thread; a try under way finishes
  // first. The keeper can be used again after it.
  void End();

 private:
  void Run();
  // Waits for the next try's time; false when End came meanwhile. `wait` held.
  bool WaitForRetry(std::unique_lock<std::mutex>& wait);

  const Actions actions_;
  const std::chrono::milliseconds retryEvery_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool reported_ = false;  // a loss not yet handled by the thread
  double reportedAt_ = 0.0;
  bool ending_ = false;
  bool lost_ = false;       // said on standard error, and not yet back
};

}  // namespace platform::audio
