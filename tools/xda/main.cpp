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
#include <string>
#include <vector>

#include "writers/tool_command.h"
#include "writers/whole_file.h"
#include "writers/xda_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: xda pack OUT.vnt DIR       pack DIR (folders become nested archives)\n"
    "       xda list ARCHIVE           list the entries with their sizes\n"
    "       xda extract ARCHIVE DIR    extract the entries under DIR\n";

bool Pack(const char* out, const char* folder, std::string* error) {
  std::vector<XdaItem> items;
  if (!ReadXdaFolder(folder, &items, error)) return false;
  const std::vector<uint8_t> bytes = EncodeXda(items, error);
  if (!error->empty()) return false;
  return WriteWholeFile(out, bytes, error);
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

bool List(const char* archive, std::string* error) {
  std::vector<XdaItem> items;
  if (!Decode(archive, &items, error)) return false;
  const uint64_t total = PrintItems(items, "");
  std::printf("%12" PRIu64 "  bytes in files\n", total);
  return true;
}

bool Extract(const char* archive, const char* folder, std::string* error) {
  std::vector<XdaItem> items;
  return Decode(archive, &items, error) && WriteXdaFolder(folder, items, error);
}

constexpr ToolCommand kCommands[] = {
    {"pack", 2, [](char** arguments, std::string* error) { return Pack(arguments[0], arguments[1], error); }},
    {"list", 1, [](char** arguments, std::string* error) { return List(arguments[0], error); }},
    {"extract", 2, [](char** arguments, std::string* error) { return Extract(arguments[0], arguments[1], error); }},
};

}  // namespace

int main(int argc, char** argv) { return RunToolCommand("xda", kUsage, kCommands, argc, argv); }
