/*
 * Keeps the extension flags and entry points the stages read, and tests names against an extension
 * string; HasExtension passes the current context's extension string to ExtensionListHas.
 */
#include "display/gl_extensions.h"

#include <cstring>

int hasPointParameters = 0;
PFNGLPOINTPARAMETERFEXTPROC glPointParameterfEXT = nullptr;
PFNGLPOINTPARAMETERFVEXTPROC glPointParameterfvEXT = nullptr;
int hasTexgenReflection = 0;

int ExtensionListHas(const char* extensions, const char* name) {
  if (name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr) return 0;
  if (extensions == nullptr) return 0;
  const size_t length = std::strlen(name);
  const char* searchStart = extensions;
  for (;;) {
    const char* found = std::strstr(searchStart, name);
    if (found == nullptr) return 0;
    const char* end = found + length;
    const bool startsWord = found == searchStart || found[-1] == ' ';
    const bool endsWord = *end == ' ' || *end == '\0';
    if (startsWord && endsWord) return 1;
    // A hit that is only part of a longer name is not accepted; the search goes on just past it.
    searchStart = end;
  }
}

int HasExtension(const char* name) {
  return ExtensionListHas(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}
