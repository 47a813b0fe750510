// The program's folder on Windows: the folder this test program was built into,
// in the system's spelling (a drive letter, backslashes), ending in '\'.
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(WindowsProgramFolder, IsTheFolderOfTheRunningProgram) {
  const std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(folder[1], ':') << folder;
  const std::filesystem::path built = std::filesystem::absolute(VANTARIS_TEST_PROGRAM_FOLDER) / "";
  EXPECT_EQ(folder, built.lexically_normal().string());
}

}  // namespace
