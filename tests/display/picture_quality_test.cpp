// Anti-aliasing (-aa) and anisotropic filtering (-aniso) on a real display of
// the offscreen driver (Mesa's llvmpipe): a triangle's slanted edge gets
// in-between colours only when multisampled, the driver's limit on samples is
// said once, and mipmapped textures take the asked anisotropy.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/gl_display.h"
#include "gfx/texture.h"
#include "gfx/texture_layers.h"
#include "platform/capture_surface.h"
#include "platform/window.h"

namespace {

constexpr int kSide = 64;

class PictureQualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* why = "";
    ASSERT_TRUE(platform::StartOffscreenVideo(&why)) << why;
    window_ = platform::CreateAppWindow("quality", kSide, kSide, platform::ImageView{},
                                        [](platform::Window*, uint32_t, uint64_t, int64_t) {
                                          return int64_t{0};
                                        });
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    display_.Close();
    platform::DestroyAppWindow(window_);
    SetTextureAnisotropy(0.0f);
  }

  // Opens the display with `quality`; what it said on standard error.
  std::string Open(const PictureQuality& quality) {
    display_.quality = quality;
    testing::internal::CaptureStderr();
    EXPECT_EQ(display_.Open(window_, kSide, kSide, 16, 0, 0), 0);
    return testing::internal::GetCapturedStderr();
  }

  // A white triangle with a slanted edge on black, shown, then read back as a
  // capture reads it; the number of pixels that are neither black nor white.
  int InBetweenPixelsOfATriangle() {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -0.7f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    display_.Present();
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    platform::ReadPicture(kSide, kSide, rgba.data());
    int inBetween = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) inBetween += rgba[i] > 0 && rgba[i] < 255;
    return inBetween;
  }

  platform::Window* window_ = nullptr;
  GLDisplay display_;
};

TEST_F(PictureQualityTest, PlainDrawingHasHardEdges) {
  Open({});
  EXPECT_FALSE(display_.multisample.active());
  EXPECT_EQ(InBetweenPixelsOfATriangle(), 0);
}

TEST_F(PictureQualityTest, MultisamplingSmoothsTheEdge) {
  const std::string said = Open({4, 0});
  ASSERT_TRUE(display_.multisample.active()) << said;
  EXPECT_EQ(display_.multisample.samples(), 4);
  // The slanted edge crosses every one of the 64 columns.
  EXPECT_GE(InBetweenPixelsOfATriangle(), kSide);
}

TEST_F(PictureQualityTest, MoreSamplesThanOfferedTakeTheMostAndSaySo) {
  GLint offered = 0;
  Open({});
  glGetIntegerv(GL_MAX_SAMPLES, &offered);
  display_.Close();
  const std::string said = Open({offered * 2, 0});
  EXPECT_EQ(display_.multisample.samples(), offered);
  EXPECT_NE(said.find("offers at most " + std::to_string(offered) + " samples"), std::string::npos)
      << said;
}

TEST_F(PictureQualityTest, ClosingGoesBackToTheWindowsBuffer) {
  Open({4, 0});
  ASSERT_TRUE(display_.multisample.active());
  display_.Close();
  EXPECT_FALSE(display_.multisample.active());
}

TEST_F(PictureQualityTest, MipmappedTexturesTakeTheAnisotropy) {
  Open({0, 8});
  GLfloat most = 0.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
  ASSERT_GE(most, 8.0f) << "llvmpipe offers 16";
  struct Case {
    GLint minFilter;
    float anisotropy;
  };
  for (const Case c : {Case{GL_LINEAR_MIPMAP_LINEAR, 8.0f}, Case{GL_NEAREST_MIPMAP_NEAREST, 8.0f},
                       Case{GL_LINEAR, 1.0f}}) {
    const GLuint id = CreateTextureObject(GL_REPEAT, GL_LINEAR, c.minFilter);
    GLfloat anisotropy = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_EQ(anisotropy, c.anisotropy) << std::hex << c.minFilter;
    glDeleteTextures(1, &id);
  }
}

TEST_F(PictureQualityTest, WithoutTheOptionTexturesKeepTheDriversDefault) {
  Open({});
  const GLuint id = CreateTextureObject(GL_REPEAT, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR);
  GLfloat anisotropy = 0.0f;
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
  EXPECT_EQ(anisotropy, 1.0f);
  glDeleteTextures(1, &id);
}

TEST(SamplesWithin, TakesWhatIsWantedUpToWhatIsOffered) {
  struct Case {
    int wanted, offered, expected;
  };
  for (const Case c : {Case{4, 4, 4}, Case{2, 8, 2}, Case{8, 4, 4}, Case{4, 0, 0}}) {
    EXPECT_EQ(SamplesWithin(c.wanted, c.offered), c.expected) << c.wanted << " of " << c.offered;
  }
}

}  // namespace
