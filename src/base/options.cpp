#include "base/options.h"

#include <strings.h>

namespace {

// The argument vector as main received it.
int gArgc = 0;
char** gArgv = nullptr;

bool IsOptionPrefix(char c) { return c == '-' || c == '/'; }

}  // namespace

void SetArguments(int argc, char** argv) {
  gArgc = argc;
  gArgv = argv;
}

const char* GetArgument(int index) {
  // Indices are 8-bit: the index wraps before it is compared with argc.
  const int wrapped = static_cast<unsigned char>(index);
  return wrapped < gArgc ? gArgv[wrapped] : nullptr;
}

int FindOption(const char* name, int valueCount) {
  if (gArgc - valueCount <= 1) return 0;
  for (int i = 1; i < gArgc - valueCount && i < 256; ++i) {
    const char* arg = gArgv[i];
    if (IsOptionPrefix(arg[0]) && strcasecmp(arg + 1, name) == 0) return i;
  }
  return 0;
}
