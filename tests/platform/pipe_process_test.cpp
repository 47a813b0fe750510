// Child processes fed through a pipe: what is written arrives whole, the exit
// code is told, a missing program is said in words, a child that stops reading
// makes the write fail instead of ending this process, and Stop ends a child
// that would run for ever.
#include "platform/pipe_process.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

namespace {

TEST(PipeProcess, DeliversEverythingWrittenAndReportsSuccess) {
  TempDir scratch;
  const std::string out = (scratch.Path() / "copy").string();
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"sh", "-c", "cat > \"$0\"", out}, &error)) << error;
  // More than a pipe holds, so the writer has to wait for the reader.
  const std::string bytes(1 << 20, 'v');
  EXPECT_TRUE(child.Write(bytes.data(), bytes.size()));
  EXPECT_TRUE(child.Finish(&error)) << error;
  const std::vector<unsigned char> copied = ReadFileBytes(out);
  EXPECT_EQ(std::string(copied.begin(), copied.end()), bytes);
  EXPECT_FALSE(child.Running());
}

TEST(PipeProcess, NamesTheExitCodeOfAFailure) {
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"sh", "-c", "exit 7"}, &error)) << error;
  EXPECT_FALSE(child.Finish(&error));
  EXPECT_EQ(error, "sh failed with exit code 7");
}

TEST(PipeProcess, SaysWhenTheProgramIsNotOnPath) {
  platform::PipeProcess child;
  std::string error;
  EXPECT_FALSE(child.Start({"vantaris-no-such-program"}, &error));
  EXPECT_EQ(error, "vantaris-no-such-program was not found on PATH");
  EXPECT_FALSE(child.Running());
  EXPECT_FALSE(platform::PipeProcess::OnPath("vantaris-no-such-program"));
  EXPECT_TRUE(platform::PipeProcess::OnPath("sh"));
}

TEST(PipeProcess, AWriteToAChildThatStoppedReadingFails) {
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"sh", "-c", "exit 0"}, &error)) << error;
  const std::string bytes(1 << 20, 'x');
  EXPECT_FALSE(child.Write(bytes.data(), bytes.size()));
  EXPECT_TRUE(child.Finish(&error)) << error;
}

TEST(PipeProcess, StopEndsAChildThatWouldRunForEver) {
  platform::PipeProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"sleep", "1000"}, &error)) << error;
  EXPECT_TRUE(child.Running());
  child.Stop();
  EXPECT_FALSE(child.Running());
}

}  // namespace
