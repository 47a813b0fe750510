// The program's folder from the system's own record of the running module,
// which names it in UTF-16 whatever the folder's characters are.
#include "platform/program_folder.h"

#include <windows.h>

#include <vector>

namespace platform {
namespace {

std::wstring ModuleFileName() {
  // A path may be longer than MAX_PATH: the buffer grows until the name fits.
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return std::wstring(name.data(), length);
    name.resize(name.size() * 2);
  }
}

std::string Utf8(const std::wstring& wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}

}  // namespace

std::string ProgramFolder() {
  const std::wstring file = ModuleFileName();
  const size_t separator = file.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  return Utf8(file.substr(0, separator + 1));
}

}  // namespace platform
