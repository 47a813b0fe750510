// Extension names match only as whole blank-separated words; the flags and entry
// points follow what the driver lists and gives, with a warning when point
// parameters are missing.
#include <gtest/gtest.h>

#include <string>

#include "display/gl_display.h"
#include "display/gl_extensions.h"

namespace {

// expected is the 1 or 0 that ExtensionListHas must return.
struct WordCase {
  const char* extensions;
  const char* name;
  int expected;
};

TEST(HasExtension, MatchesWholeWordsOnly) {
  // The cases cover a prefix of a longer word, a match after a longer word ending in the name, a
  // trailing blank, a name containing a blank, and an empty name or an empty list.
  const WordCase cases[] = {
      {"GL_EXT_point_parameters_x GL_ARB_multitexture", "GL_EXT_point_parameters", 0},
      {"GL_ARB_multitexture GL_EXT_point_parameters", "GL_EXT_point_parameters", 1},
      {"GL_EXT_point_parameters", "GL_EXT_point_parameters", 1},
      {"GL_EXT_point_parameters ", "GL_EXT_point_parameters", 1},
      {"GL_EXT_point_parameters", "GL_EXT_point", 0},
      {"XGL_EXT_point GL_EXT_point", "GL_EXT_point", 1},
      {"GL_A GL_B", "GL_A GL_B", 0},
      {"GL_A", "", 0},
      {"", "GL_A", 0},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(ExtensionListHas(c.extensions, c.name), c.expected)
        << '"' << c.name << "\" in \"" << c.extensions << '"';
  }
}

// Returns its own address, a non-null entry point for any name; FoundNothing resolves nothing.
void* FoundEverything(const char*) { return reinterpret_cast<void*>(&FoundEverything); }
void* FoundNothing(const char*) { return nullptr; }

TEST(FindExtensions, ListedAndFoundGivesTheFlagsAndNoWarning) {
  testing::internal::CaptureStderr();
  FindExtensions("GL_EXT_point_parameters GL_NV_texgen_reflection", FoundEverything);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(hasPointParameters, 1);
  EXPECT_NE(glPointParameterfEXT, nullptr);
  EXPECT_NE(glPointParameterfvEXT, nullptr);
  EXPECT_EQ(hasTexgenReflection, 1);
}

TEST(FindExtensions, ListedWithoutEntryPointsIsMissingAndWarns) {
  testing::internal::CaptureStderr();
  FindExtensions("GL_EXT_point_parameters", FoundNothing);
  const std::string err = testing::internal::GetCapturedStderr();
  // The flags are globals, so this case needs FindExtensions to set them to 0 rather than keep the
  // 1s set by the previous test; texgen reflection is not listed here at all.
  EXPECT_EQ(hasPointParameters, 0);
  EXPECT_EQ(hasTexgenReflection, 0);
  EXPECT_NE(err.find("WARNING: File: OpenGL, line #117: Missing extension: GL_EXT_point_parameters"),
            std::string::npos)
      << err;
}

}  // namespace
