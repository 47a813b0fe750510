/*
 * Writes one line to standard error per distinct call and value, keeping each formatted pair in a
 * static set.
 */
#include "gl11/unsupported.h"

#include <cstdio>
#include <set>
#include <string>

namespace gl11 {

void ReportUnsupported(const char* call, unsigned value) {
  static std::set<std::string> reported;
  char what[96];
  std::snprintf(what, sizeof what, "%s(0x%04X)", call, value);
  if (!reported.insert(what).second) return;
  std::fprintf(stderr, "vantaris: the GL layer does not support %s\n", what);
}

}  // namespace gl11
