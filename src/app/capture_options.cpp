// Reading -capture, -fps, -from and the capture's size from the command line.
#include "app/capture_options.h"

#include <charconv>
#include <cstring>

#include "base/options.h"

namespace {

constexpr int64_t kLargestRateTerm = 1000000;
constexpr int64_t kMostPicturesPerSecond = 1000;
constexpr int kLastOrder = 0xFFFF;
// Larger pictures than 8K exceed what the renderer draws into.
constexpr int kLargestCaptureSide = 8192;

// Reads a whole number from 0 to `limit` at *text, moving past it.
bool ReadCount(const char** text, const char* end, int64_t limit, int64_t* value) {
  // std::from_chars takes no leading '+' or whitespace, and reports overflow as a failure, so "+5"
  // and "99999999999999999999" are both refused.
  const auto [next, failure] = std::from_chars(*text, end, *value);
  if (failure != std::errc() || next == *text || *value < 0 || *value > limit) return false;
  *text = next;
  return true;
}

// The value after option `name`, or null (with `error` set) when it is missing.
const char* OptionValue(const char* name, const char* example, std::string* error) {
  // Only when this lookup fails but the one below finds the option is the error set, so an option
  // that is simply absent gives null with `error` untouched.
  const int index = FindOption(name, 1);
  if (index != 0) return GetArgument(index + 1);
  if (FindOption(name, 0) != 0) *error = std::string("-") + name + " needs a value such as " + example;
  return nullptr;
}

}  // namespace

bool ParseFrameRate(const char* text, FrameRate* rate) {
  const char* end = text + std::strlen(text);
  FrameRate parsed{0, 1};
  // The denominator defaults to 1, so "60" is read as 60/1.
  if (!ReadCount(&text, end, kLargestRateTerm, &parsed.numerator)) return false;
  if (*text == '/') {
    ++text;
    if (!ReadCount(&text, end, kLargestRateTerm, &parsed.denominator)) return false;
  }
  // Trailing text is refused, so "29.97" fails here once ReadCount has read 29 and stopped at '.'.
  if (text != end || parsed.numerator == 0 || parsed.denominator == 0) return false;
  // For "30000/1001": 30000 is at least 1001 and at most 1000 * 1001, so it is accepted at about
  // 29.97 a second. "1/2" fails as half a picture a second, and the product stays at most 1e9 in
  // int64.
  if (parsed.numerator < parsed.denominator ||
      parsed.numerator > kMostPicturesPerSecond * parsed.denominator) {
    return false;
  }
  *rate = parsed;
  return true;
}

CaptureRequest ReadCaptureRequest(const ModeOption& mode) {
  CaptureRequest request;
  const char* output = OptionValue("capture", "show.mp4", &request.error);
  if (output == nullptr) return request;
  request.given = true;
  request.settings.output = output;
  // Processing goes on after an error, and each later error overwrites this one, so only the last
  // one found is reported.
  if (request.settings.output.empty()) request.error = "-capture needs a file or folder name";
  if (mode.given) {
    request.settings.width = mode.mode.width;
    request.settings.height = mode.mode.height;
    if (mode.mode.width > kLargestCaptureSide || mode.mode.height > kLargestCaptureSide) {
      request.error = "a capture is at most " + std::to_string(kLargestCaptureSide) + " pixels wide and high";
    }
  }
  if (const char* rate = OptionValue("fps", "60 or 30000/1001", &request.error)) {
    if (!ParseFrameRate(rate, &request.settings.rate)) {
      request.error = std::string("-fps wants N or N/M pictures a second, from 1 to 1000, not \"") + rate + "\"";
    }
  }
  const FromOption from = ReadFromOption();
  if (!from.error.empty()) request.error = from.error;
  // When -from was wrong, its order stays 0, the start.
  request.settings.fromOrder = from.order;
  request.settings.quality = ReadQualityOption().quality;
  return request;
}

FromOption ReadFromOption() {
  FromOption option;
  const char* text = OptionValue("from", "12", &option.error);
  if (text == nullptr) return option;
  const char* next = text;
  const char* end = text + std::strlen(text);
  int64_t order = 0;
  // `next != end` refuses text after the number, such as "12x".
  if (!ReadCount(&next, end, kLastOrder, &order) || next != end) {
    option.error = std::string("-from wants a music order from 0 to 65535, not \"") + text + "\"";
    return option;
  }
  option.order = static_cast<int>(order);
  return option;
}
