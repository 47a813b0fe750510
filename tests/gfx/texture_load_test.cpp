// LoadTexture from JPEG files read through XF, on a real GL context: what was
// uploaded (sizes, formats, levels, alpha), the GL state it leaves, alpha
// pictures, the gamma option, damaged files, and files inside archives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gfx/texture.h"
#include "io/xf.h"
#include "support/test_files.h"
#include "texture_gl.h"
#include "writers/jpeg_writer.h"
#include "writers/xda_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A smooth picture of many colours (smooth, so JPEG keeps it close).
Bytes Gradient(int width, int height) {
  // Each pixel gets three bytes: red rises with x, green with y, and blue falls with x + y, so
  // each channel reaches 0 or 255 at the corners. std::max stops a one-pixel axis from dividing by
  // zero. For 640 x 480, the last pixel (639, 479) is (255, 255, 0), because blue is 255 - 1118 *
  // 255 / 1118.
  Bytes pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.push_back(static_cast<uint8_t>(x * 255 / std::max(width - 1, 1)));
      pixels.push_back(static_cast<uint8_t>(y * 255 / std::max(height - 1, 1)));
      pixels.push_back(static_cast<uint8_t>(255 - (x + y) * 255 / std::max(width + height - 2, 1)));
    }
  }
  return pixels;
}

// One byte per pixel, rising along x + y from 0 at the top left to 255 at the bottom right. For 16
// x 8 the divisor is 22, so pixel (15, 7) gets 255.
Bytes GreyGradient(int width, int height) {
  Bytes pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint8_t>((x + y) * 255 / (width + height - 2)));
  }
  return pixels;
}

// Repeats `colour` once per pixel, so its length sets the component count: three bytes give RGB
// and one byte gives grey.
Bytes Solid(int width, int height, Bytes colour) {
  Bytes pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), colour.begin(), colour.end());
  return pixels;
}

// Quality 100 keeps the decoded picture close to the source. Tests that need exact values compare
// against what was read back, not against these pixels.
Bytes Jpeg(const Bytes& pixels, int width, int height, int components = 3) {
  return EncodeJpeg(pixels.data(), width, height, components, {.quality = 100});
}

// The same picture with the frame header's height set to 0.
Bytes WithZeroHeight(Bytes jpeg) {
  // The bound i + 6 < size keeps both height bytes inside the buffer. Only the first 0xFF 0xC0
  // marker (the baseline frame header) is changed; a file without one comes back unchanged.
  for (size_t i = 0; i + 6 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = 0;  // after marker (2), length (2), precision (1)
      jpeg[i + 6] = 0;
      break;
    }
  }
  return jpeg;
}

// An "XDA " archive of plain files; their data lies in the order of their names.
Bytes Archive(const std::vector<std::pair<std::string, Bytes>>& files) {
  // Items reach EncodeXda in the order given. A non-empty error fails the calling test, but the
  // bytes are still returned.
  std::vector<XdaItem> items;
  for (const auto& [name, data] : files) {
    XdaItem item;
    item.name = name;
    item.data = data;
    items.push_back(item);
  }
  std::string error;
  Bytes archive = EncodeXda(items, &error);
  EXPECT_EQ(error, "");
  return archive;
}

// One GL context and one scratch folder (the current directory, so archives are
// found there) that XF searches.
class LoadTextureTest : public TextureGLTest {
 protected:
  // The base SetUp runs first so the GL context exists before any load. The search path then
  // points XF at the scratch folder, so the names given to Write are the names Load finds.
  void SetUp() override {
    TextureGLTest::SetUp();
    XF_SetSearchPath(dir_.Path().string().c_str());
  }

  void Write(const std::string& name, const Bytes& bytes) { dir_.Write(name, bytes); }

  // Loads `colour` with the program's usual clamp and linear filters.
  GLuint Load(const char* colour, int alphaMode = kAlphaNone, int level = 0,
              const char* alpha = nullptr, TextureSize* size = nullptr) {
    // The three GL_ arguments are wrap, minification filter and magnification filter, in the same
    // order the alignment test passes its own.
    return LoadTexture(colour, alpha, level, alphaMode, size, GL_CLAMP, GL_LINEAR, GL_LINEAR);
  }

  // Loads and reads back level 0; an empty level when loading failed.
  TextureLevel LoadLevel0(const char* colour, int alphaMode = kAlphaNone, const char* alpha = nullptr) {
    // Level 0 is read only after a non-zero texture id. A failed load therefore gives a
    // TextureLevel with width 0 and no bytes, not whatever texture was bound before.
    return Load(colour, alphaMode, 0, alpha) != 0 ? ReadTextureLevel(0) : TextureLevel{};
  }

  TempDir dir_{true};
};

// Alpha sits at every fourth byte from index 3. ASSERT stops at the first pixel that is not opaque
// instead of flooding the log.
void ExpectOpaque(const TextureLevel& level) {
  for (size_t i = 3; i < level.rgba.size(); i += 4) ASSERT_EQ(level.rgba[i], 255) << "byte " << i;
}

}  // namespace

// 640 rounds up to 1024 and 480 to 512, the next powers of two. Whenever a mode gives alpha, the
// bits per pixel grow from 24 to 32 and the internal format (a component count) from 3 to 4, even
// with no alpha file.
TEST_F(LoadTextureTest, FitsEachAxisToAPowerOfTwoAndRecordsTheSize) {
  Write("wide.jpg", Jpeg(Gradient(640, 480), 640, 480));
  const struct {
    int alphaMode, bitsPerPixel, internalFormat;
  } cases[] = {{kAlphaNone, 24, 3}, {kAlphaKeyColour, 32, 4}, {kAlphaPicture, 32, 4}};
  for (const auto& c : cases) {
    TextureSize size{};
    ASSERT_NE(Load("wide.jpg", c.alphaMode, 0, nullptr, &size), 0u) << "mode " << c.alphaMode;
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 512);
    EXPECT_EQ(size.bitsPerPixel, c.bitsPerPixel);
    const TextureLevel level = ReadTextureLevel(0);
    EXPECT_EQ(level.width, 1024);
    EXPECT_EQ(level.height, 512);
    EXPECT_EQ(level.internalFormat, c.internalFormat);
  }
}

TEST_F(LoadTextureTest, LeavesTheTextureBoundWithItsParametersAndTheAlignmentsAsTheyWere) {
  Write("pic.jpg", Jpeg(Gradient(33, 7), 33, 7));  // odd rows: alignment matters
  // 33 RGB pixels make 99-byte rows, a multiple of neither 2 nor 8. Any change the loader left in
  // these alignments would therefore show in the checks below.
  glPixelStorei(GL_PACK_ALIGNMENT, 8);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  // The wrap and filter values differ from Load's defaults, so the parameter checks prove they
  // came from these arguments.
  const GLuint id = LoadTexture("pic.jpg", nullptr, 0, kAlphaNone, nullptr, GL_REPEAT,
                                GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST);
  ASSERT_NE(id, 0u);
  GLint value = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
  EXPECT_EQ(static_cast<GLuint>(value), id);
  const struct {
    GLenum name;
    GLint expected;
  } parameters[] = {{GL_TEXTURE_WRAP_S, GL_REPEAT}, {GL_TEXTURE_WRAP_T, GL_REPEAT},
                    {GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR}, {GL_TEXTURE_MAG_FILTER, GL_NEAREST}};
  for (const auto& p : parameters) {
    glGetTexParameteriv(GL_TEXTURE_2D, p.name, &value);
    EXPECT_EQ(value, p.expected) << std::hex << p.name;
  }
  glGetIntegerv(GL_PACK_ALIGNMENT, &value);
  EXPECT_EQ(value, 8);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
  EXPECT_EQ(value, 2);
  // GL_NO_ERROR here means the loader left no GL error pending.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LoadTextureTest, APictureWiderThanTheMaximumIsShrunkToIt) {
  // With a maximum of 64, the width of 100 is shrunk to 64, while the height of 20 still rounds up
  // to 32.
  SetMaxTextureSize(64);
  Write("long.jpg", Jpeg(Gradient(100, 20), 100, 20));
  TextureSize size{};
  ASSERT_NE(Load("long.jpg", kAlphaNone, 0, nullptr, &size), 0u);
  EXPECT_EQ(size.width, 64);
  EXPECT_EQ(size.height, 32);
  EXPECT_EQ(ReadTextureLevel(0).width, 64);
}

TEST_F(LoadTextureTest, TheFirstUploadAsksTheDriverForItsMaximumAndKeepsIt) {
  Write("pic.jpg", Jpeg(Gradient(8, 8), 8, 8));
  // The test requires 0 before any load and the driver's own GL_MAX_TEXTURE_SIZE after one.
  ASSERT_EQ(MaxTextureSize(), 0);
  ASSERT_NE(Load("pic.jpg"), 0u);
  GLint driverMaximum = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverMaximum);
  EXPECT_EQ(MaxTextureSize(), driverMaximum);
  EXPECT_GE(driverMaximum, 64);
}

// Each mode's alpha as the table of modes gives it, worked out apart from the
// loader: the key colour is black and the show's only callback is opaque.
int ExpectedAlpha(int mode, int r, int g, int b) {
  // Worked on (9, 9, 9): the sum is 27 and the squares 243, so mode 4 gives 243, mode 5 gives 121
  // and mode 8 gives floor(sqrt(243)) = 15.
  const int sum = r + g + b;
  const int squares = r * r + g * g + b * b;
  switch (mode) {
    case 0: return r == 0 && g == 0 && b == 0 ? 0 : 255;
    case 1: return std::min(sum, 255);
    case 2: return std::min(sum / 2, 255);
    case 3: return sum / 3;
    case 4: return std::min(squares, 255);
    case 5: return std::min(squares / 2, 255);
    case 6: return std::min(squares / 3, 255);
    case 7: return std::min(squares / 4, 255);
    case 8: return std::min(static_cast<int>(std::floor(std::sqrt(squares))), 255);
    // A mode outside 0 to 8 is expected to leave every pixel opaque.
    default: return 255;
  }
}

// A byte v raised to the power 1 / gamma on the scale 0 to 255, rounded.
uint8_t Brightened(uint8_t v, double gamma) {
  // Zero returns before any logarithm is taken. Worked: v = 128 with gamma 2.2 gives 255 *
  // 0.50196^(1/2.2) ≈ 186.43; adding 0.5 and flooring gives 186.
  if (v == 0) return 0;
  return static_cast<uint8_t>(std::floor(255.0 * std::exp(std::log(v / 255.0) / gamma) + 0.5));
}

TEST_F(LoadTextureTest, SynthesisedAlphaFollowsTheModeOfEveryPixel) {
  Write("colours.jpg", Jpeg(Gradient(32, 16), 32, 16));
  for (int mode = kAlphaCallback; mode <= kAlphaRootSquares + 1; ++mode) {
    // kAlphaNone is skipped because it gives no alpha of its own to check.
    if (mode == kAlphaNone) continue;
    const TextureLevel level = LoadLevel0("colours.jpg", mode);
    ASSERT_EQ(level.width, 32) << "mode " << mode;
    for (int i = 0; i < 32 * 16; ++i) {
      const uint8_t* p = &level.rgba[i * 4];
      // Alpha is checked against the colour actually read back, so JPEG's small colour changes do
      // not matter and only the loader's formula is tested.
      ASSERT_EQ(p[3], ExpectedAlpha(mode, p[0], p[1], p[2]))
          << "mode " << mode << " at pixel " << i << " (" << int{p[0]} << ", " << int{p[1]} << ", " << int{p[2]} << ")";
    }
  }
}

TEST_F(LoadTextureTest, AlphaOfExactColoursThroughTheFile) {
  const struct {
    Bytes colour;
    int mode;
    uint8_t alpha;
  } cases[] = {{{0, 0, 0}, kAlphaKeyColour, 0},       {{255, 255, 255}, kAlphaKeyColour, 255},
               {{148, 148, 148}, kAlphaSquares, 255}, {{255, 255, 255}, kAlphaMean, 255},
               {{9, 9, 9}, kAlphaSquares, 243},       {{0, 0, 0}, kAlphaCallback, 255}};
  // A flat colour survives quality-100 JPEG exactly, which the RGB check confirms before alpha is
  // compared. Under kAlphaSquares, (148, 148, 148) gives 65712, capped to 255, while (9, 9, 9)
  // gives 243, just under the cap.
  for (const auto& c : cases) {
    Write("solid.jpg", Jpeg(Solid(8, 8, c.colour), 8, 8));
    const TextureLevel level = LoadLevel0("solid.jpg", c.mode);
    ASSERT_EQ(level.width, 8);
    EXPECT_EQ(Bytes(level.rgba.begin(), level.rgba.begin() + 3), c.colour);
    EXPECT_EQ(level.rgba[3], c.alpha) << "mode " << c.mode;
  }
}

TEST_F(LoadTextureTest, MipmapChainsFromAFile) {
  // 4 x 2 is already a power of two on each axis, so the chain is 4 x 2, 2 x 1 and 1 x 1, and
  // level 3 must not exist.
  Write("small.jpg", Jpeg(Gradient(4, 2), 4, 2));
  ASSERT_NE(Load("small.jpg", kAlphaNone, kMipmapAverage), 0u);
  const TextureLevel level0 = ReadTextureLevel(0);
  const TextureLevel level1 = ReadTextureLevel(1);
  const TextureLevel level2 = ReadTextureLevel(2);
  ASSERT_EQ(level1.width, 2);
  ASSERT_EQ(level1.height, 1);
  ASSERT_EQ(level2.width, 1);
  EXPECT_EQ(ReadTextureLevel(3).width, 0);
  for (int c = 0; c < 3; ++c) {
    // Level 1's right pixel is the mean of level 0's right 2 x 2 block, truncated by the shift.
    // Level 2 is then the mean of level 1's two pixels.
    const int block = level0.Pixel(2, 0)[c] + level0.Pixel(3, 0)[c] + level0.Pixel(2, 1)[c] + level0.Pixel(3, 1)[c];
    EXPECT_EQ(level1.Pixel(1, 0)[c], block >> 2);
    EXPECT_EQ(level2.Pixel(0, 0)[c], (level1.Pixel(0, 0)[c] + level1.Pixel(1, 0)[c]) >> 1);
  }

  // Decimation instead keeps the top-left pixel of each block, here level 0's (0, 0) and (2, 0).
  // Alpha reads back as 255 because the texture has none.
  ASSERT_NE(Load("small.jpg", kAlphaNone, kMipmapDecimate), 0u);
  const TextureLevel top = ReadTextureLevel(0);
  EXPECT_EQ(Bytes(ReadTextureLevel(1).rgba), Bytes({top.Pixel(0, 0)[0], top.Pixel(0, 0)[1], top.Pixel(0, 0)[2], 255,
                                                   top.Pixel(2, 0)[0], top.Pixel(2, 0)[1], top.Pixel(2, 0)[2], 255}));
}

TEST_F(LoadTextureTest, AGivenLevelIsTheOnlyOneUploaded) {
  Write("pic.jpg", Jpeg(Gradient(20, 10), 20, 10));
  // The level argument only chooses where the picture goes. 20 x 10 is still padded to 32 x 16 and
  // placed at level 3, and level 0 stays empty.
  ASSERT_NE(Load("pic.jpg", kAlphaNone, 3), 0u);
  EXPECT_EQ(ReadTextureLevel(0).width, 0);
  const TextureLevel level3 = ReadTextureLevel(3);
  EXPECT_EQ(level3.width, 32);
  EXPECT_EQ(level3.height, 16);
}

TEST_F(LoadTextureTest, AGreyFileIsItsOwnColourAndAlpha) {
  Write("grey.jpg", Jpeg(GreyGradient(16, 8), 16, 8, 1));
  // The same one-component file serves as both colour and alpha picture, so each pixel read back
  // must have equal R, G, B and A.
  const TextureLevel level = LoadLevel0("grey.jpg", kAlphaPicture, "grey.jpg");
  ASSERT_EQ(level.width, 16);
  EXPECT_EQ(level.internalFormat, 4);
  bool varied = false;
  for (int i = 0; i < 16 * 8; ++i) {
    const uint8_t* p = &level.rgba[i * 4];
    ASSERT_EQ(p[1], p[0]);
    ASSERT_EQ(p[2], p[0]);
    ASSERT_EQ(p[3], p[0]) << "pixel " << i;
    // `varied` rules out a uniform picture, where equal channels would prove little.
    varied = varied || p[0] != level.rgba[0];
  }
  EXPECT_TRUE(varied);
}

TEST_F(LoadTextureTest, AnUnfitAlphaPictureIsIgnoredQuietly) {
  Write("colour.jpg", Jpeg(Gradient(16, 8), 16, 8));
  Write("small_grey.jpg", Jpeg(GreyGradient(8, 8), 8, 8, 1));
  Write("rgb.jpg", Jpeg(Gradient(16, 8), 16, 8));
  // Each alpha candidate fails in its own way: the wrong size (8 x 8 against 16 x 8), three
  // components instead of one, or no file. All three must still give opaque RGBA and print
  // nothing.
  for (const char* alpha : {"small_grey.jpg", "rgb.jpg", "absent.jpg"}) {
    ::testing::internal::CaptureStderr();
    const TextureLevel level = LoadLevel0("colour.jpg", kAlphaPicture, alpha);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << alpha;
    ASSERT_EQ(level.width, 16) << alpha;
    EXPECT_EQ(level.internalFormat, 4) << alpha;
    ExpectOpaque(level);
  }
}

TEST_F(LoadTextureTest, TheAlphaFileIsReadOnlyForTheAlphaPictureMode) {
  Write("colour.jpg", Jpeg(Solid(8, 8, {200, 0, 0}), 8, 8));
  Write("grey.jpg", Jpeg(Solid(8, 8, {7}), 8, 8, 1));
  // With kAlphaNone the texture is RGB, and with kAlphaSum the alpha is 200 + 0 + 0 = 200 rather
  // than the file's 7. Only kAlphaPicture reads the grey file.
  EXPECT_EQ(LoadLevel0("colour.jpg", kAlphaNone, "grey.jpg").internalFormat, 3);
  EXPECT_EQ(LoadLevel0("colour.jpg", kAlphaSum, "grey.jpg").rgba[3], 200);
  EXPECT_EQ(LoadLevel0("colour.jpg", kAlphaPicture, "grey.jpg").rgba[3], 7);
}

TEST_F(LoadTextureTest, AMissingFileGivesZeroWithoutAMessage) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Load("nothing.jpg"), 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LoadTextureTest, ADamagedFileGivesZeroWithOneLineNamingItAndTheShowGoesOn) {
  // Four ways to fail before any picture exists: bytes with no JPEG structure, an empty file, a
  // header cut after 100 bytes, and a frame height of 0.
  const Bytes good = Jpeg(Gradient(64, 64), 64, 64);
  Write("garbage.jpg", Bytes(3000, 0x5A));
  Write("empty.jpg", Bytes{});
  Write("header_cut.jpg", Bytes(good.begin(), good.begin() + 100));
  Write("no_height.jpg", WithZeroHeight(good));
  Write("good.jpg", good);
  for (const char* name : {"garbage.jpg", "empty.jpg", "header_cut.jpg", "no_height.jpg"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Load(name, kAlphaKeyColour, kMipmapAverage), 0u) << name;
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The name check also catches empty output. There, find('\n') and size() - 1 would both be
    // npos, and the one-line check alone would pass.
    EXPECT_NE(err.find(name), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line for " << name << ":\n" << err;
    // Loading good.jpg after each failure shows that the failure left no state that stops the next
    // load.
    EXPECT_NE(Load("good.jpg"), 0u) << "after " << name;
  }
}

// What a renewed show reads to tell a whole picture from one being rewritten:
// every picture that was missing, damaged or cut short, by name, once per load.
TEST_F(LoadTextureTest, ThePicturesNotReadWholeAreGivenByName) {
  const Bytes whole = Jpeg(Gradient(64, 64), 64, 64);
  Write("good.jpg", whole);
  Write("cut.jpg", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
  Write("garbage.jpg", Bytes(3000, 0x5A));
  Write("grey.jpg", Jpeg(GreyGradient(64, 64), 64, 64, 1));
  Write("bad_alpha.jpg", Bytes(500, 0xFF));
  const struct {
    const char* colour;
    const char* alpha;
    std::vector<std::string> unread;
  } cases[] = {
      {"good.jpg", nullptr, {}},
      {"good.jpg", "grey.jpg", {}},
      {"good.jpg", "absent.jpg", {}},  // no alpha picture is no fault
      {"absent.jpg", nullptr, {"absent.jpg"}},
      {"cut.jpg", nullptr, {"cut.jpg"}},
      {"garbage.jpg", nullptr, {"garbage.jpg"}},
      {"good.jpg", "bad_alpha.jpg", {"bad_alpha.jpg"}},
  };
  // One call before the loop empties whatever earlier loads left, so each later call returns only
  // the names from its own load.
  TakeUnreadPictures();
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    // The alpha mode follows whether an alpha file is given. Stderr is captured only to keep the
    // expected warnings out of the log.
    Load(c.colour, c.alpha != nullptr ? kAlphaPicture : kAlphaNone, 0, c.alpha);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(TakeUnreadPictures(), c.unread) << c.colour << " with " << (c.alpha ? c.alpha : "no alpha");
  }
}

// Counts the texture names in use among the first thousands.
static int TexturesAlive() {
  int alive = 0;
  // glIsTexture is true only for names created and not yet deleted, so this count rises if a load
  // creates a texture and keeps it.
  for (GLuint name = 1; name <= 4096; ++name) alive += glIsTexture(name) ? 1 : 0;
  return alive;
}

TEST_F(LoadTextureTest, AFailedLoadLeavesNoTextureBehind) {
  Write("garbage.jpg", Bytes(3000, 0x5A));
  // Ten failed loads, five missing and five damaged, must leave this count where it was.
  const int before = TexturesAlive();
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Load("absent.jpg"), 0u);
    EXPECT_EQ(Load("garbage.jpg"), 0u);
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(TexturesAlive(), before);
}

TEST_F(LoadTextureTest, AFileCutInItsPictureDataLoadsWithOneWarning) {
  const Bytes whole = Jpeg(Gradient(64, 64), 64, 64);
  Write("cut.jpg", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
  ::testing::internal::CaptureStderr();
  // A file cut inside its picture data still gives a texture, with one warning line that names the
  // file.
  EXPECT_NE(Load("cut.jpg"), 0u);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cut.jpg"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

// A picture whose frame header claims another size, the rest of the file unchanged.
static Bytes Forged(Bytes jpeg, int width, int height) {
  // EXPECT_TRUE records a failed forge, but the bytes are returned anyway.
  EXPECT_TRUE(ForgeFrameSize(&jpeg, width, height));
  return jpeg;
}

// Sizes that no texture could have, or that a file of a few kilobytes cannot
// hold, are refused from the frame header, before anything is decoded, in one
// line that names the file and says why; the next picture loads as usual.
TEST_F(LoadTextureTest, APictureThatLiesAboutItsSizeIsRefusedInOneLine) {
  const Bytes small = Jpeg(Gradient(40, 30), 40, 30);
  // The file must stay under 4096 bytes so that 16384 x 16384 is refused on file size; its exact
  // length is part of the expected message.
  ASSERT_LT(small.size(), 4096u);
  const std::string bytes = std::to_string(small.size());
  Write("good.jpg", small);
  const struct {
    int width, height;
    std::string line;
  } cases[] = {
      {65500, 65500, "back\\tlo2_t.jpg: 65500x65500 pixels is larger than any texture\n"},
      {16385, 1, "back\\tlo2_t.jpg: 16385x1 pixels is larger than any texture\n"},
      {1, 65500, "back\\tlo2_t.jpg: 1x65500 pixels is larger than any texture\n"},
      {16384, 16384, "back\\tlo2_t.jpg: 16384x16384 pixels cannot come from a file of " + bytes + " bytes\n"},
  };
  // 16385 is one past the 16384 that a later test loads, so each axis is refused on its own. 16384
  // x 16384 passes the per-axis check and fails only against the byte count. The message names the
  // file as passed to Load, backslash included.
  for (const auto& c : cases) {
    Write("back/tlo2_t.jpg", Forged(small, c.width, c.height));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Load("back\\tlo2_t.jpg", kAlphaKeyColour, kMipmapAverage), 0u) << c.width << "x" << c.height;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    EXPECT_NE(Load("good.jpg"), 0u) << "after " << c.width << "x" << c.height;
  }
}

// Within the limits a lying header is only a damaged picture: its data runs out
// early, and it loads with the one warning of a cut file.
TEST_F(LoadTextureTest, APictureAsLongAsTheLargestTextureStillLoads) {
  const Bytes small = Jpeg(Gradient(40, 30), 40, 30);
  // 16384 x 2 is within every limit, so decoding goes ahead, runs out of data and is treated as a
  // cut file. The size message, with its word "pixels", must not appear.
  Write("wide.jpg", Forged(small, 16384, 2));
  ::testing::internal::CaptureStderr();
  TextureSize size{};
  EXPECT_NE(Load("wide.jpg", kAlphaNone, 0, nullptr, &size), 0u);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("pixels"), std::string::npos) << err;
  EXPECT_EQ(size.height, 2);
}

TEST_F(LoadTextureTest, AnAlphaPictureThatLiesAboutItsSizeIsDroppedAndNamed) {
  Write("colour.jpg", Jpeg(Gradient(16, 8), 16, 8));
  // The alpha file claims 40000 x 8. It is refused with the same one-line message a colour picture
  // would get, and the colour picture still loads, opaque.
  Write("alpha.jpg", Forged(Jpeg(GreyGradient(16, 8), 16, 8, 1), 40000, 8));
  ::testing::internal::CaptureStderr();
  const TextureLevel level = LoadLevel0("colour.jpg", kAlphaPicture, "alpha.jpg");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "alpha.jpg: 40000x8 pixels is larger than any texture\n");
  ASSERT_EQ(level.width, 16);
  ExpectOpaque(level);
}

TEST_F(LoadTextureTest, ADamagedAlphaPictureIsDroppedAndNamed) {
  Write("colour.jpg", Jpeg(Gradient(16, 8), 16, 8));
  // 500 bytes of 0xFF hold no JPEG structure. Unlike a missing alpha file, this one is reported by
  // name.
  Write("alpha.jpg", Bytes(500, 0xFF));
  ::testing::internal::CaptureStderr();
  const TextureLevel level = LoadLevel0("colour.jpg", kAlphaPicture, "alpha.jpg");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("alpha.jpg"), std::string::npos) << err;
  ASSERT_EQ(level.width, 16);
  ExpectOpaque(level);
}

TEST_F(LoadTextureTest, GammaOptionBrightensColourButNotTheAlphaPicture) {
  Write("colour.jpg", Jpeg(Gradient(16, 8), 16, 8));
  Write("grey.jpg", Jpeg(GreyGradient(16, 8), 16, 8, 1));
  const TextureLevel plain = LoadLevel0("colour.jpg", kAlphaPicture, "grey.jpg");
  // SetArguments passes the option as a command line would. The first load comes before it, so
  // `plain` has no gamma.
  std::string program = "vantaris", option = "-gamma", value = "2.2";
  char* argv[] = {program.data(), option.data(), value.data()};
  SetArguments(3, argv);
  const TextureLevel bright = LoadLevel0("colour.jpg", kAlphaPicture, "grey.jpg");
  ASSERT_EQ(plain.rgba.size(), bright.rgba.size());
  Bytes expected = plain.rgba;
  // Only the first three bytes of each pixel are brightened; alpha, taken from the grey file, must
  // stay as it was.
  for (size_t i = 0; i < expected.size(); i += 4) {
    for (size_t c = i; c < i + 3; ++c) expected[c] = Brightened(expected[c], 2.2);
  }
  EXPECT_EQ(bright.rgba, expected);
  // A picture whose colours were all 0 or 255 would be unchanged by gamma, so this check shows the
  // option took effect.
  EXPECT_NE(bright.rgba, plain.rgba);
}

// XF keeps every archive it has read for the whole run, so each test names its own.
TEST_F(LoadTextureTest, AFileInsideAnArchiveDecodesExactlyAsOnDisk) {
  const Bytes picture = Jpeg(Gradient(40, 30), 40, 30);
  const Bytes next = Jpeg(Gradient(8, 8), 8, 8);
  Write("pic.jpg", picture);
  // The archive holds pic.jpg followed by then.jpg, so a read that ran past the first entry would
  // meet other JPEG data.
  Write("whole.vnt", Archive({{"pic.jpg", picture}, {"then.jpg", next}}));
  const TextureLevel onDisk = LoadLevel0("pic.jpg");
  // With the search path set to the archive's name instead of the folder, pic.jpg is read from
  // whole.vnt.
  XF_SetSearchPath("whole");
  ::testing::internal::CaptureStderr();
  const TextureLevel inArchive = LoadLevel0("pic.jpg");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // A width of 40 rounds up to 64.
  EXPECT_EQ(inArchive.width, 64);
  EXPECT_EQ(inArchive.rgba, onDisk.rgba);
}

TEST_F(LoadTextureTest, ReadingStopsAtTheEndOfTheArchiveEntry) {
  // The entry holds the first half of a picture and the next entry the rest: a
  // reader that ran on into the next entry would see the whole picture.
  const Bytes whole = Jpeg(Gradient(64, 64), 64, 64);
  // `half` splits the file at its middle byte. The same first half goes to disk as half.jpg and
  // into the archive as a.jpg, so their decodes can be compared.
  const auto half = whole.begin() + static_cast<long>(whole.size() / 2);
  Write("whole.jpg", whole);
  Write("half.jpg", Bytes(whole.begin(), half));
  Write("halves.vnt", Archive({{"a.jpg", Bytes(whole.begin(), half)}, {"b.jpg", Bytes(half, whole.end())}}));
  const TextureLevel complete = LoadLevel0("whole.jpg");
  ::testing::internal::CaptureStderr();
  const TextureLevel cut = LoadLevel0("half.jpg");
  XF_SetSearchPath("halves");
  const TextureLevel inArchive = LoadLevel0("a.jpg");
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(inArchive.width, 64);
  // Matching the decode of half.jpg, and differing from the whole picture, shows the archive
  // reader stopped at the end of a.jpg.
  EXPECT_EQ(inArchive.rgba, cut.rgba);
  EXPECT_NE(inArchive.rgba, complete.rgba);
  EXPECT_NE(err.find("a.jpg"), std::string::npos) << err;
}
