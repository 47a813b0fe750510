// Child processes fed through a pipe on Windows, started with CreateProcessW: what
// is written arrives whole, the arguments reach the child as they were given
// (blanks, quotes, backslashes), the exit code is told, a missing program is
// said in words, a child that stops reading makes the write fail, and Stop ends
// a child that would run for ever. The child is pipe_child.exe, found in the
// test program's own folder as an ffmpeg.exe beside vantaris.exe would be.
#include "platform/pipe_process.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

namespace {

std::string Text(const std::filesystem::path& file) {
  const std::vector<unsigned char> bytes = ReadFileBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

TEST(WindowsPipeProcess, DeliversEverythingWrittenAndReportsSuccess) {
  TempDir scratch;
  const std::filesystem::path out = scratch.Path() / "copy";
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"pipe_child", "copy", out.string()}, &error)) << error;
  // More than a pipe holds, so the writer has to wait for the reader.
  const std::string bytes(1 << 20, 'v');
  EXPECT_TRUE(child.Write(bytes.data(), bytes.size()));
  EXPECT_TRUE(child.Finish(&error)) << error;
  EXPECT_EQ(Text(out), bytes);
  EXPECT_FALSE(child.Running());
}

TEST(WindowsPipeProcess, ArgumentsArriveAsTheyWereGiven) {
  TempDir scratch;
  const std::filesystem::path out = scratch.Path() / "arguments";
  const std::vector<std::string> given = {"plain", "two words", "", "a \"quoted\" word", "ends in \\",
                                          "C:\\folder with blanks\\", "back\\\\\"slash", "tab\there"};
  std::vector<std::string> command = {"pipe_child", "arguments", out.string()};
  command.insert(command.end(), given.begin(), given.end());
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start(command, &error)) << error;
  ASSERT_TRUE(child.Finish(&error)) << error;
  std::string expected;
  for (const std::string& argument : given) expected += argument + "\n";
  EXPECT_EQ(Text(out), expected);
}

TEST(WindowsPipeProcess, NamesTheExitCodeOfAFailure) {
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"pipe_child", "exit", "7"}, &error)) << error;
  EXPECT_FALSE(child.Finish(&error));
  EXPECT_EQ(error, "pipe_child failed with exit code 7");
}

TEST(WindowsPipeProcess, SaysWhenTheProgramIsNotOnPath) {
  platform::PipeProcess child;
  std::string error;
  EXPECT_FALSE(child.Start({"vantaris-no-such-program"}, &error));
  EXPECT_EQ(error, "vantaris-no-such-program was not found on PATH");
  EXPECT_FALSE(child.Running());
  EXPECT_FALSE(platform::PipeProcess::OnPath("vantaris-no-such-program"));
  // Found through PATHEXT's endings, with or without one given; cmd.exe on PATH.
  EXPECT_TRUE(platform::PipeProcess::OnPath("pipe_child"));
  EXPECT_TRUE(platform::PipeProcess::OnPath("pipe_child.exe"));
  EXPECT_TRUE(platform::PipeProcess::OnPath("cmd"));
}

TEST(WindowsPipeProcess, AWriteToAChildThatStoppedReadingFails) {
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"pipe_child", "exit", "0"}, &error)) << error;
  const std::string bytes(1 << 20, 'x');
  EXPECT_FALSE(child.Write(bytes.data(), bytes.size()));
  EXPECT_TRUE(child.Finish(&error)) << error;
}

TEST(WindowsPipeProcess, StopEndsAChildThatWouldRunForEver) {
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"pipe_child", "wait"}, &error)) << error;
  EXPECT_TRUE(child.Running());
  child.Stop();
  EXPECT_FALSE(child.Running());
}

}  // namespace
