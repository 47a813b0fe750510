// pfarc: the command-line tool for "PFARC1" music containers.
//
//   pfarc pack MODULE OUT.pfarc     zlib-compresses MODULE, scrambles it (XOR 0xA5)
//                                   and writes it behind the 14-byte header
//   pfarc unpack IN.pfarc MODULE    restores the module, checking its size
//
// Any error prints one line "pfarc: <reason>" and exits with 1.
#include <string>
#include <vector>

#include "writers/pfarc_writer.h"
#include "writers/tool_command.h"
#include "writers/whole_file.h"

namespace {

constexpr const char* kUsage =
    "usage: pfarc pack MODULE OUT.pfarc     pack a tracker module into a music container\n"
    "       pfarc unpack IN.pfarc MODULE    restore the module from a music container\n";

bool Pack(const char* modulePath, const char* containerPath, std::string* error) {
  std::vector<uint8_t> module;
  if (!ReadWholeFile(modulePath, &module, error)) return false;
  if (module.empty()) {
    *error = std::string("empty module: ") + modulePath;
    return false;
  }
  return WriteWholeFile(containerPath, EncodePfarc(module), error);
}

bool Unpack(const char* containerPath, const char* modulePath, std::string* error) {
  std::vector<uint8_t> container, module;
  if (!ReadWholeFile(containerPath, &container, error)) return false;
  if (!DecodePfarc(container, &module, error)) {
    *error = std::string(containerPath) + ": " + *error;
    return false;
  }
  return WriteWholeFile(modulePath, module, error);
}

constexpr ToolCommand kCommands[] = {
    {"pack", 2, [](char** arguments, std::string* error) { return Pack(arguments[0], arguments[1], error); }},
    {"unpack", 2, [](char** arguments, std::string* error) { return Unpack(arguments[0], arguments[1], error); }},
};

}  // namespace

int main(int argc, char** argv) { return RunToolCommand("pfarc", kUsage, kCommands, argc, argv); }
