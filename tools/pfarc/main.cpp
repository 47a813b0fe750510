// pfarc: the command-line tool for "PFARC1" music containers.
//
//   pfarc pack MODULE OUT.pfarc     zlib-compresses MODULE, scrambles it (XOR 0xA5)
//                                   and writes it behind the 14-byte header
//   pfarc unpack IN.pfarc MODULE    restores the module, checking its size
//
// Any error prints one line "pfarc: <reason>" and exits with 1.
#include <cstdio>
#include <string>
#include <vector>

#include "writers/pfarc_writer.h"
#include "writers/whole_file.h"

namespace {

constexpr const char* kUsage =
    "usage: pfarc pack MODULE OUT.pfarc     pack a tracker module into a music container\n"
    "       pfarc unpack IN.pfarc MODULE    restore the module from a music container\n";

int Fail(const std::string& reason) {
  std::fprintf(stderr, "pfarc: %s\n", reason.c_str());
  return 1;
}

int Pack(const char* modulePath, const char* containerPath) {
  std::vector<uint8_t> module;
  std::string error;
  if (!ReadWholeFile(modulePath, &module, &error)) return Fail(error);
  if (module.empty()) return Fail(std::string("empty module: ") + modulePath);
  return WriteWholeFile(containerPath, EncodePfarc(module), &error) ? 0 : Fail(error);
}

int Unpack(const char* containerPath, const char* modulePath) {
  std::vector<uint8_t> container, module;
  std::string error;
  if (!ReadWholeFile(containerPath, &container, &error)) return Fail(error);
  if (!DecodePfarc(container, &module, &error)) return Fail(std::string(containerPath) + ": " + error);
  return WriteWholeFile(modulePath, module, &error) ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
  if (command == "unpack" && argc == 4) return Unpack(argv[2], argv[3]);
  return Fail(command.empty() ? "no command given (see pfarc --help)"
                              : "wrong command or arguments: " + command + " (see pfarc --help)");
}
