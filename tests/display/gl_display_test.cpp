// The display: pixel format requests, software renderers, the picture's place on
// a desktop-mode screen, viewport and projection read back from the context, and
// opening and closing on a real window of the offscreen driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "display/gl_display.h"
#include "platform/window.h"
#include "support/gl_test_context.h"

namespace {

TEST(PixelFormatFor, DepthFollowsColourBits) {
  struct Case {
    int colourBits;
    int depthBits;
  };
  for (const Case c : {Case{16, 16}, Case{15, 16}, Case{24, 24}, Case{32, 24}}) {
    const platform::PixelFormat format = PixelFormatFor(c.colourBits);
    EXPECT_EQ(format.depthBits, c.depthBits) << c.colourBits;
    EXPECT_EQ(format.colourBits, c.colourBits);
    EXPECT_TRUE(format.doubleBuffer);
  }
}

TEST(IsSoftwareRenderer, KnowsMesasProcessorRenderers) {
  EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(IsSoftwareRenderer("Gallium 0.4 on softpipe"));
  EXPECT_TRUE(IsSoftwareRenderer("Software Rasterizer (swrast)"));
  EXPECT_FALSE(IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23)"));
  EXPECT_FALSE(IsSoftwareRenderer(nullptr));
}

TEST(FitPicture, KeepsTheShapeCentredWithBars) {
  struct Case {
    int surfaceWidth, surfaceHeight, shapeWidth, shapeHeight;
    PictureRect expected;
  };
  const Case cases[] = {
      {1920, 1080, 640, 480, {240, 0, 1440, 1080}},  // bars left and right
      {1280, 1024, 640, 480, {0, 32, 1280, 960}},    // bars above and below
      {800, 600, 640, 480, {0, 0, 800, 600}},        // same shape: no bars
      {800, 600, 0, 480, {0, 0, 800, 600}},          // no shape: the whole surface
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.surfaceWidth, c.surfaceHeight, c.shapeWidth, c.shapeHeight);
    EXPECT_EQ(r.x, c.expected.x) << c.surfaceWidth << "x" << c.surfaceHeight;
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

class ResizeTest : public GLTest {
 protected:
  std::array<int, 4> Viewport() const {
    std::array<int, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
  }
  // Perspective(45, aspect, ...) puts f / aspect at [0] and f at [5].
  static float FocalLength() { return 1.0f / std::tan(22.5f * 3.14159265f / 180.0f); }

  GLDisplay display_;
};

TEST_F(ResizeTest, HeightZeroCountsAsOne) {
  display_.Resize(640, 0);
  const auto m = ReadMatrix(GL_PROJECTION_MATRIX);
  EXPECT_NEAR(m[5], FocalLength(), 1e-4f);
  EXPECT_NEAR(m[0], FocalLength() / 640.0f, 1e-6f);
  const auto modelView = ReadMatrix(GL_MODELVIEW_MATRIX);
  EXPECT_EQ(modelView[0], 1.0f);
  EXPECT_EQ(modelView[14], 0.0f);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(ResizeTest, FillsTheSurfaceInTheChosenMode) {
  display_.Resize(64, 48);
  EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, 64, 48}));
  EXPECT_NEAR(ReadMatrix(GL_PROJECTION_MATRIX)[0], FocalLength() * 48 / 64, 1e-5f);
}

TEST_F(ResizeTest, DesktopModeKeepsTheChosenShape) {
  display_.width = 640;
  display_.height = 480;
  display_.desktopMode = true;
  display_.Resize(1920, 1080);
  EXPECT_EQ(Viewport(), (std::array<int, 4>{240, 0, 1440, 1080}));
  EXPECT_NEAR(ReadMatrix(GL_PROJECTION_MATRIX)[0], FocalLength() * 3 / 4, 1e-5f);
}

// Opens the display on an application window of the offscreen driver.
class OpenDisplayTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    window_ = platform::CreateAppWindow("display", kWidth, kHeight, platform::ImageView{},
                                        [](platform::Window*, uint32_t, uint64_t, int64_t) {
                                          return int64_t{0};
                                        });
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    display_.Close();
    platform::DestroyAppWindow(window_);
    GLTest::TearDown();
  }

  platform::Window* window_ = nullptr;
  GLDisplay display_;
};

TEST_F(OpenDisplayTest, WindowedOpeningGivesAContextAndWarnsAboutSoftware) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(display_.Open(window_, kWidth, kHeight, 16, 0, 0), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(display_.IsOpen());
  EXPECT_FALSE(display_.desktopMode);
  EXPECT_GE(display_.pixelFormat.depthBits, 16);
  EXPECT_EQ(display_.colourBits, display_.pixelFormat.colourBits);
  if (IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
    EXPECT_NE(err.find("WARNING: File: OpenGL, line #86: No hardware acceleration detected!"),
              std::string::npos)
        << err;
  }
  std::array<int, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  EXPECT_EQ(viewport, (std::array<int, 4>{0, 0, kWidth, kHeight}));
}

TEST_F(OpenDisplayTest, MoreColourBitsAskForTheDeeperDepthBuffer) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(display_.Open(window_, kWidth, kHeight, 32, 0, 0), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_GE(display_.pixelFormat.depthBits, 24);
}

TEST_F(OpenDisplayTest, ShowsBlackAfterTheDefaults) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(display_.Open(window_, kWidth, kHeight, 16, 0, 0), 0);
  testing::internal::GetCapturedStderr();
  glClearColor(1, 1, 1, 1);
  display_.SetShowDefaults();
  display_.Clear();
  glReadBuffer(GL_BACK);
  const auto pixel = ReadPixel(kWidth / 2, kHeight / 2);
  EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << "the surface may have no alpha: RGB only";
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

// What a stage may do to the state and the picture while drawing unseen: white
// over the whole picture with blending on and other matrices.
void DrawLikeAStage() {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.25f, 0.0f, 0.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glVertex2f(-2.0f, -2.0f);
  glVertex2f(2.0f, -2.0f);
  glVertex2f(2.0f, 2.0f);
  glVertex2f(-2.0f, 2.0f);
  glEnd();
}

// The whole picture as glReadPixels gives it, RGBA rows bottom first.
std::vector<unsigned char> ReadPicture(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Unseen drawing happens in the middle of the show, over a picture the next
// one paints on: no pixel of it may change, not even at the corners.
TEST_F(OpenDisplayTest, UnseenDrawingLeavesTheStateAndThePicture) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(display_.Open(window_, kWidth, kHeight, 16, 0, 0), 0);
  testing::internal::GetCapturedStderr();
  display_.SetShowDefaults();
  display_.Clear();
  // A picture that is not black: a grey half on the left.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kWidth / 2, kHeight);
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  const std::vector<unsigned char> before = ReadPicture(kWidth, kHeight);
  // The corner where the surface begins, where a one-pixel viewport would draw.
  ASSERT_GT(ReadPixel(0, 0)[0], 0) << "the picture drawn before must not be black there";
  const auto projection = ReadMatrix(GL_PROJECTION_MATRIX);
  const auto modelView = ReadMatrix(GL_MODELVIEW_MATRIX);

  display_.BeginUnseenDrawing();
  DrawLikeAStage();
  display_.EndUnseenDrawing();

  EXPECT_TRUE(ReadPicture(kWidth, kHeight) == before) << "unseen drawing changed the picture";
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(ReadMatrix(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(ReadMatrix(GL_MODELVIEW_MATRIX), modelView);
  std::array<int, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  EXPECT_EQ(viewport, (std::array<int, 4>{0, 0, kWidth, kHeight}));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(OpenDisplayTest, ClosingTwiceOrNeverOpenedDoesNothing) {
  GLDisplay neverOpened;
  EXPECT_EQ(neverOpened.Close(), 0);
  testing::internal::CaptureStderr();
  ASSERT_EQ(display_.Open(window_, kWidth, kHeight, 16, 0, 0), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(display_.Close(), 0);
  EXPECT_FALSE(display_.IsOpen());
  EXPECT_EQ(display_.Close(), 0);
}

}  // namespace
