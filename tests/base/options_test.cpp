/*
 * FindOption looks for an argument spelled as one '/' or '-' followed by the name, in any case,
 * and returns the index of the first match or 0 when there is none. When the second argument is 1,
 * the option needs a value after it, so a match in last place is ignored. GetArgument reads an
 * argument by an index taken modulo 256 and gives null past the end. Each test sets the command
 * line through an Arguments object.
 */
#include "base/options.h"

#include <gtest/gtest.h>

#include "support/test_arguments.h"

TEST(FindOption, AcceptsOnePrefixAndAnyCase) {
  for (const char* spelling : {"/NOFS", "-nofs", "-NoFs"}) {
    Arguments args({"vantaris", spelling});
    EXPECT_EQ(FindOption("nofs", 0), 1) << spelling;
  }
  // A missing prefix, a doubled dash and an attached "=1" all fail to match, so each gives 0.
  for (const char* spelling : {"nofs", "--nofs", "-nofs=1"}) {
    Arguments args({"vantaris", spelling});
    EXPECT_EQ(FindOption("nofs", 0), 0) << spelling;
  }
}

TEST(FindOption, OptionWithValueIsNotFoundInLastPosition) {
  Arguments args({"vantaris", "-nofs", "-rootpath"});
  // "-rootpath" is last, so no value can follow it and it is not found, while "-nofs" needs no
  // value and is found at 1.
  EXPECT_EQ(FindOption("rootpath", 1), 0);
  EXPECT_EQ(FindOption("nofs", 0), 1);
}

TEST(FindOption, FirstMatchWinsAndValueFollows) {
  Arguments args({"vantaris", "-gamma", "1.8", "-gamma", "2.2"});
  const int index = FindOption("gamma", 1);
  ASSERT_EQ(index, 1);
  EXPECT_STREQ(GetArgument(index + 1), "1.8");
}

TEST(GetArgument, IndexWrapsAtEightBits) {
  Arguments args({"vantaris", "-nofs"});
  // 257 wraps to 1, which is "-nofs"; 2 is one past the last argument.
  EXPECT_STREQ(GetArgument(257), "-nofs");
  EXPECT_EQ(GetArgument(2), nullptr);
}
