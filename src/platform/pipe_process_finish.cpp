// The end of a piped child, the same on every system: its pipe closed, its exit
// waited for and told in words.
#include <string>

#include "platform/pipe_process.h"

namespace platform {

bool PipeProcess::Finish(std::string* error) {
  ClosePipe();
  if (child_ == nullptr) {
    *error = name_ + " is not running";
    return false;
  }
  std::string how;
  const int code = Wait(&how);
  if (code == 0) return true;
  *error = code > 0 ? name_ + " failed with exit code " + std::to_string(code) : name_ + " " + how;
  return false;
}

}  // namespace platform
