// "XDA " archives for the `xda` tool, the data-set generator and the tests:
// building an archive from files and folders (each folder becomes a nested
// archive entry with flag bit 0 set), and taking one apart again.
//
// Output is deterministic: entries are sorted by name, the directory follows the
// header, the data follows the directory in entry order, and every field the
// reader does not use is zero. The same items always give the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct XdaItem {
  std::string name;
  bool isFolder = false;
  std::vector<uint8_t> data;      // a file's bytes
  std::vector<XdaItem> children;  // a folder's items
};

// The archive holding `items`, or empty with `*error` set (a name longer than 43
// bytes, empty, holding '\' or '/', two names equal but for case, more than 4 GiB).
std::vector<uint8_t> EncodeXda(const std::vector<XdaItem>& items, std::string* error);

// The items of the archive `bytes`, nested archives as folders; false with
// `*error` set for anything the XF reader would refuse.
bool DecodeXda(const std::vector<uint8_t>& bytes, std::vector<XdaItem>* items, std::string* error);

// The files and folders under `folder` as items (symbolic links followed).
bool ReadXdaFolder(const std::filesystem::path& folder, std::vector<XdaItem>* items, std::string* error);

// Writes `items` under `folder` (made as needed). Names that could leave the
// folder ("." and "..") are refused before anything is written.
bool WriteXdaFolder(const std::filesystem::path& folder, const std::vector<XdaItem>& items,
                    std::string* error);
