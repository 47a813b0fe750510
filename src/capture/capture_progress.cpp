// Formatting the capture's progress and final lines, and when to print them.
#include "capture/capture_progress.h"

#include <cmath>

namespace {

// A terminal's line is rewritten at most this often.
constexpr std::chrono::milliseconds kTerminalInterval{250};

// snprintf truncates anything longer than 159 characters and always terminates, so the returned
// text is at most that long.
std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

std::string ClockText(double seconds, bool hundredths) {
  // Written as a negated test, so that NaN is caught along with negative values; both show as
  // 0:00.
  if (!(seconds >= 0.0)) seconds = 0.0;
  // Without hundredths the seconds are rounded (65.6 gives 66, "1:06"); with them they are
  // floored, so that the fraction carries the rest (65.4 gives "1:05" and then ".40").
  const auto whole = static_cast<long long>(hundredths ? std::floor(seconds) : std::lround(seconds));
  const std::string minutes = Format("%lld:%02lld", whole / 60, whole % 60);
  if (!hundredths) return minutes;
  const auto fraction = static_cast<int>(std::lround((seconds - std::floor(seconds)) * 100.0));
  // 65.996 would round to 100 and print ".100", so the fraction is capped at 99 instead of
  // carrying into the seconds.
  return minutes + Format(".%02d", fraction > 99 ? 99 : fraction);
}

std::string ProgressLine(int64_t done, int64_t total, double elapsedSeconds) {
  // With no total, the capture counts as complete.
  const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  const double rate = elapsedSeconds > 0.0 ? static_cast<double>(done) / elapsedSeconds : 0.0;
  // 3640 of 9840 done in 88.3 s gives 41.2 a second, and 6200/41.2 is about 150 s, so "2:30 left";
  // with no rate yet the time left is unknown.
  const std::string left =
      rate > 0.0 ? ClockText(static_cast<double>(total - done) / rate, false) + " left" : "time left unknown";
  // The int cast truncates the percentage, so 99.9% still shows 99 until the last picture.
  return Format("capture: %d%% (%lld of %lld pictures), %.1f pictures/s, %s",
                static_cast<int>(share * 100.0), static_cast<long long>(done), static_cast<long long>(total),
                rate, left.c_str());
}

std::string FinalLine(int64_t pictures, const FrameRate& rate, int width, int height, const std::string& where) {
  // 60/1 shows as "60"; any other denominator keeps the fraction, as "30000/1001".
  const std::string fps = rate.denominator == 1
                              ? std::to_string(rate.numerator)
                              : std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator);
  return Format("captured %lld pictures (%s at %s fps, %dx%d) into ", static_cast<long long>(pictures),
                ClockText(rate.TimeAt(pictures), true).c_str(), fps.c_str(), width, height) +
         where;
}

CaptureProgress::CaptureProgress(std::FILE* out, int64_t total, bool terminal)
    : out_(out), total_(total), terminal_(terminal) {}

void CaptureProgress::Update(int64_t done) {
  const Clock::time_point now = Clock::now();
  const int64_t tenth = total_ > 0 ? done * 10 / total_ : 10;
  // On a terminal, a line is printed at most every 250 ms, but the last picture always prints.
  // Otherwise a line is printed only on entering a new tenth: with 9840 in total, 984 done gives
  // tenth 1 and prints, while 1000 is still tenth 1 and is skipped.
  const bool due = terminal_ ? now - lastPrinted_ >= kTerminalInterval || done == total_ : tenth > lastTenth_;
  if (!due) return;
  const std::string line = ProgressLine(done, total_, std::chrono::duration<double>(now - start_).count());
  // On a terminal the line is rewritten in place; the escape clears what a longer one left.
  std::fprintf(out_, terminal_ ? "\r%s\x1b[K" : "%s\n", line.c_str());
  std::fflush(out_);
  lastPrinted_ = now;
  lastTenth_ = tenth;
  printed_ = true;
}

void CaptureProgress::End() {
  // Lines printed off a terminal already end in a newline; only a rewritten terminal line needs
  // one to end it.
  if (terminal_ && printed_) std::fputc('\n', out_);
}
