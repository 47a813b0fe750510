/*
 * Fills the shared `es` table by asking the loader for each listed call under its "gl" name.
 */
#include "gl11/es3_calls.h"

namespace gl11 {

Es3Calls es;

bool LoadEs3Calls(void* (*loader)(const char* name), const char** missing) {
  Es3Calls loaded;
#define VANTARIS_ES3_LOAD(type, name)                                \
  loaded.name = reinterpret_cast<type>(loader("gl" #name));          \
  if (loaded.name == nullptr) {                                      \
    *missing = "gl" #name;                                           \
    return false;                                                    \
  }
  VANTARIS_ES3_CALLS(VANTARIS_ES3_LOAD)
#undef VANTARIS_ES3_LOAD
  es = loaded;
  return true;
}

}  // namespace gl11
