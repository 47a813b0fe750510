// xda: the command-line archive tool for "XDA " archives.
//
//   xda pack OUT.vnt DIR        every file of DIR becomes an entry, every folder a
//                               nested archive (flag bit 0); the same folder always
//                               gives the same bytes
//   xda list ARCHIVE            one line per entry: size and path ('/' ends folders)
//   xda extract ARCHIVE DIR     writes the entries under DIR, nested archives as folders
//
// Any error prints one line "xda: <reason>" and exits with 1.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "writers/whole_file.h"
#include "writers/xda_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: xda pack OUT.vnt DIR       pack DIR (folders become nested archives)\n"
    "       xda list ARCHIVE           list the entries with their sizes\n"
    "       xda extract ARCHIVE DIR    extract the entries under DIR\n";

int Fail(const std::string& reason) {
  std::fprintf(stderr, "xda: %s\n", reason.c_str());
  return 1;
}

int Pack(const char* out, const char* folder) {
  std::vector<XdaItem> items;
  std::string error;
  if (!ReadXdaFolder(folder, &items, &error)) return Fail(error);
  const std::vector<uint8_t> bytes = EncodeXda(items, &error);
  if (!error.empty()) return Fail(error);
  return WriteWholeFile(out, bytes, &error) ? 0 : Fail(error);
}

bool Decode(const char* archive, std::vector<XdaItem>* items, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(archive, &bytes, error)) return false;
  if (DecodeXda(bytes, items, error)) return true;
  *error = std::string(archive) + ": " + *error;
  return false;
}

// Prints one line per entry, depth first; returns the bytes of the files.
uint64_t PrintItems(const std::vector<XdaItem>& items, const std::string& prefix) {
  uint64_t total = 0;
  for (const XdaItem& item : items) {
    const std::string path = prefix + item.name;
    if (item.isFolder) {
      std::printf("%12s  %s/\n", "", path.c_str());
      total += PrintItems(item.children, path + "/");
    } else {
      std::printf("%12zu  %s\n", item.data.size(), path.c_str());
      total += item.data.size();
    }
  }
  return total;
}

int List(const char* archive) {
  std::vector<XdaItem> items;
  std::string error;
  if (!Decode(archive, &items, &error)) return Fail(error);
  const uint64_t total = PrintItems(items, "");
  std::printf("%12" PRIu64 "  bytes in files\n", total);
  return 0;
}

int Extract(const char* archive, const char* folder) {
  std::vector<XdaItem> items;
  std::string error;
  if (!Decode(archive, &items, &error) || !WriteXdaFolder(folder, items, &error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
  return Fail(command.empty() ? "no command given (see xda --help)"
                              : "wrong command or arguments: " + command + " (see xda --help)");
}
