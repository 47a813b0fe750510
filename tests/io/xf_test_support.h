// Shared by the XF tests: a fixture that works in a fresh scratch folder with a
// clean XF table, and small builders for archives made the way `xda` makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/xf.h"
#include "support/test_files.h"
#include "writers/xda_writer.h"

inline XdaItem FileItem(const std::string& name, const std::string& content) {
  return XdaItem{name, false, std::vector<uint8_t>(content.begin(), content.end()), {}};
}

inline XdaItem FolderItem(const std::string& name, std::vector<XdaItem> children) {
  return XdaItem{name, true, {}, std::move(children)};
}

inline std::vector<uint8_t> ArchiveBytes(const std::vector<XdaItem>& items) {
  std::string error;
  auto bytes = EncodeXda(items, &error);
  EXPECT_EQ(error, "");
  return bytes;
}

class XfTest : public ::testing::Test {
 protected:
  XfTest() : dir_(true) {}
  void SetUp() override {
    XF_Shutdown();
    XF_SetSearchPath("res");
  }
  void TearDown() override { XF_Shutdown(); }

  void WriteArchive(const std::string& name, const std::vector<XdaItem>& items) {
    dir_.Write(name, ArchiveBytes(items));
  }

  // The whole content of an open file, read from its start.
  static std::string ReadAll(int handle) {
    if (!XF_SeekEnd(handle, 0)) return "<no size>";
    const uint32_t size = XF_Tell(handle);
    std::string text(size, '\0');
    if (!XF_Seek(handle, 0) || (size > 0 && !XF_Read(text.data(), size, handle))) return "<unreadable>";
    return text;
  }

  // The content of `name` found through the search list, or "<none>".
  static std::string Content(const std::string& name) {
    const int handle = XF_Open(name.c_str());
    if (handle == 0) return "<none>";
    std::string text = ReadAll(handle);
    XF_Close(handle);
    return text;
  }

  TempDir dir_;
};
