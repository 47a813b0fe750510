// Whether dialogs may be shown at all, the same on every system.
#include <cstdlib>
#include <cstring>

#include "platform/dialogs.h"

namespace platform {
namespace {

bool gForbidden = false;

bool ForbiddenByEnvironment() {
  const char* value = std::getenv("VANTARIS_NO_DIALOGS");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

void ForbidDialogs() { gForbidden = true; }

bool DialogsForbidden() { return gForbidden || ForbiddenByEnvironment(); }

}  // namespace platform
