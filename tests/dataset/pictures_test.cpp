// Every picture, loaded through LoadTexture exactly as its stage loads it: stored
// at power-of-two sizes, alpha pictures of one component accepted, and the words
// and shapes where the stages cut and key them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "generated_data.h"
#include "gfx/texture.h"
#include "gfx/texture_gl.h"
#include "io/xf.h"
#include "support/test_files.h"

namespace {

// One row per picture: the names and alpha mode passed to LoadTexture, the level argument its
// stage passes, the stored size that both the JPEG header and the loaded TextureSize must match,
// and whether EveryKeyedPicture also checks it.
struct PictureCase {
  const char* colour;
  const char* alpha;  // null: none
  int alphaMode;
  // Passed as LoadTexture's third argument; the table uses 0 or kMipmapAverage.
  int level;
  // In the table, pictures loaded with kNone give 24 bits per pixel and every alpha mode gives 32.
  int width, height, bitsPerPixel;
  bool keyed = false;  // parts of it are transparent
};

// Test names and messages show the picture's file name.
void PrintTo(const PictureCase& picture, std::ostream* out) { *out << picture.colour; }
// Parameterised test names come from the colour path, so each case is named after its picture.
std::string CaseName(const ::testing::TestParamInfo<PictureCase>& info) { return TestNameOf(info.param.colour); }

// Width, height and component count from a JPEG's start-of-frame marker.
struct JpegShape {
  // All zeros means no start-of-frame segment was found.
  int width = 0, height = 0, components = 0;
};

// Walks the segments after the two-byte start-of-image marker. Each segment is 0xFF, a marker byte
// and a big-endian length that counts its own two bytes but not the marker, so the next one starts
// at i + 2 + length (a segment at 2 with length 16 leads to 20). A frame marker from 0xC0 to 0xC2
// gives the shape; a byte other than 0xFF, or running off the end, gives zeros.
JpegShape ShapeOf(const std::vector<unsigned char>& jpeg) {
  // Keeping i + 9 inside the buffer lets every frame field below be read without further checks.
  for (size_t i = 2; i + 9 < jpeg.size();) {
    if (jpeg[i] != 0xFF) return {};
    const int marker = jpeg[i + 1];
    const size_t length = jpeg[i + 2] << 8 | jpeg[i + 3];
    if (marker >= 0xC0 && marker <= 0xC2)
      return {jpeg[i + 7] << 8 | jpeg[i + 8], jpeg[i + 5] << 8 | jpeg[i + 6], jpeg[i + 9]};
    i += 2 + length;
  }
  return {};
}

// Turns an XF name with backslashes into the loose file's path under the generated res folder.
std::string DiskPath(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return (GeneratedFolder() / "res" / name).string();
}

// GL fixture whose XF search path is the generated res folder, so LoadTexture finds each picture
// as a loose file.
class DataSetPictures : public TextureGLTest {
 protected:
  void SetUp() override {
    TextureGLTest::SetUp();
    // Set after the base SetUp, for every test in this fixture and in those derived from it.
    XF_SetSearchPath((GeneratedFolder() / "res").c_str());
  }

  // Loads `colour` as the stage does and reads back level 0 as RGBA.
  TextureLevel Load(const char* colour, const char* alpha, int mode, TextureSize* size = nullptr) {
    const GLuint texture = LoadTexture(colour, alpha, 0, mode, size, GL_CLAMP, GL_LINEAR, GL_LINEAR);
    EXPECT_NE(texture, 0u) << colour;
    TextureLevel level = ReadTextureLevel(0);
    // Each Load deletes its own texture once level 0 has been read, so repeated loads in one test
    // leave nothing bound behind.
    glDeleteTextures(1, &texture);
    return level;
  }
};

// The largest alpha value in rows [top, bottom) of a texture.
int MaxAlpha(const TextureLevel& level, int top, int bottom) {
  // Rows are clamped to [0, height), so a band or cut range that runs past the edges just reads
  // fewer rows.
  int best = 0;
  for (int y = std::max(0, top); y < std::min(bottom, level.height); ++y)
    for (int x = 0; x < level.width; ++x) best = std::max<int>(best, level.Pixel(x, y)[3]);
  return best;
}

// Short alias so the table's columns stay aligned.
constexpr int kNone = kAlphaNone;
// Each picture with the alpha, level and size its stage loads it with.
const PictureCase kPictures[] = {
    {"back\\tlo2_t.jpg", nullptr, kNone, 0, 1024, 512, 24},
    {"back\\tex2_128.jpg", nullptr, kNone, 0, 128, 128, 24},
    {"back\\greets_t.jpg", nullptr, kNone, 0, 1024, 512, 24},
    {"darkdisc.jpg", nullptr, kAlphaRootSquares, 0, 256, 256, 32, true},
    {"vnt2_t.jpg", nullptr, kNone, 0, 512, 512, 24},
    {"env1.jpg", nullptr, kNone, 0, 256, 256, 24},
    {"p\\pict01_t.jpg", nullptr, kNone, kMipmapAverage, 256, 256, 24},
    {"p\\pict02_t.jpg", nullptr, kNone, kMipmapAverage, 256, 256, 24},
    {"p\\pict03_t.jpg", nullptr, kNone, kMipmapAverage, 256, 256, 24},
    {"makai1.jpg", nullptr, kNone, kMipmapAverage, 256, 256, 24},
    {"makai2.jpg", nullptr, kNone, kMipmapAverage, 256, 256, 24},
    {"space.jpg", "space.jpg", kAlphaPicture, kMipmapAverage, 256, 256, 32, true},
    {"styar.jpg", nullptr, kNone, kMipmapAverage, 256, 256, 24},
    {"vnt_logo.jpg", nullptr, kNone, 0, 1024, 512, 24},
    {"circle.jpg", "circle_a.jpg", kAlphaPicture, 0, 256, 256, 32},
    {"g\\1.jpg", nullptr, kAlphaSum, 0, 512, 512, 32, true},
    {"g\\2.jpg", nullptr, kAlphaSum, 0, 512, 512, 32, true},
    {"g\\3.jpg", nullptr, kAlphaSum, 0, 512, 512, 32, true},
    {"back\\tex1_256.jpg", nullptr, kAlphaRootSquares, 0, 256, 256, 32, true},
    {"back\\pas_128.jpg", nullptr, kAlphaMean, 0, 128, 128, 32, true},
    {"back\\lg_pic01.jpg", "back\\lg_pic01_a.jpg", kAlphaPicture, 0, 512, 512, 32, true},
    {"auth\\credit0.jpg", "auth\\credit0-a.jpg", kAlphaPicture, 0, 512, 512, 32, true},
    {"auth\\credit1.jpg", "auth\\credit1-a.jpg", kAlphaPicture, 0, 512, 512, 32, true},
    {"auth\\credit2.jpg", "auth\\credit2-a.jpg", kAlphaPicture, 0, 512, 512, 32, true},
    {"auth\\credit3.jpg", "auth\\credit3-a.jpg", kAlphaPicture, 0, 512, 512, 32, true},
    {"auth\\credit4.jpg", "auth\\credit4-a.jpg", kAlphaPicture, 0, 512, 512, 32, true},
    {"p\\pict01_s.jpg", nullptr, kNone, 0, 1024, 512, 24},
    {"p\\pict02_s.jpg", nullptr, kNone, 0, 1024, 512, 24},
    {"p\\pict03_s.jpg", nullptr, kNone, 0, 1024, 512, 24},
};

// The rows marked keyed, in table order, for the second parameterised suite.
std::vector<PictureCase> KeyedPictures() {
  std::vector<PictureCase> keyed;
  std::copy_if(std::begin(kPictures), std::end(kPictures), std::back_inserter(keyed),
               [](const PictureCase& picture) { return picture.keyed; });
  return keyed;
}

class EveryPicture : public DataSetPictures, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(EveryPicture, LoadsAsItsStageAsksAtItsStoredSize) {
  const PictureCase& picture = GetParam();
  const JpegShape shape = ShapeOf(ReadFileBytes(DiskPath(picture.colour)));
  EXPECT_EQ(shape.width, picture.width);
  EXPECT_EQ(shape.height, picture.height);
  if (picture.alpha != nullptr) {
    const JpegShape alpha = ShapeOf(ReadFileBytes(DiskPath(picture.alpha)));
    EXPECT_EQ(alpha.components, 1) << picture.alpha;
    EXPECT_EQ(alpha.width, picture.width);
    EXPECT_EQ(alpha.height, picture.height);
  }
  // First load repeats the stage's own call: its level and repeat wrapping.
  const GLuint texture = LoadTexture(picture.colour, picture.alpha, picture.level, picture.alphaMode, nullptr,
                                     GL_REPEAT, GL_LINEAR, GL_LINEAR);
  ASSERT_NE(texture, 0u);
  TextureSize size{};
  // Second load, at level 0 with clamping, only to have TextureSize filled in for the size checks.
  Load(picture.colour, picture.alpha, picture.alphaMode, &size);
  EXPECT_EQ(size.width, picture.width);
  EXPECT_EQ(size.height, picture.height);
  EXPECT_EQ(size.bitsPerPixel, picture.bitsPerPixel);
  glDeleteTextures(1, &texture);
  // Both loads and both deletions must leave no GL error pending.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(DataSet, EveryPicture, ::testing::ValuesIn(kPictures), CaseName);

class EveryKeyedPicture : public EveryPicture {};

// Transparency that takes shape: some texels clear, some solid.
TEST_P(EveryKeyedPicture, HasClearAndSolidTexels) {
  const PictureCase& picture = GetParam();
  const TextureLevel level = Load(picture.colour, picture.alpha, picture.alphaMode);
  int clear = 0, solid = 0;
  // Texels are four bytes, so the alpha bytes sit at 3, 7, 11 and so on.
  for (size_t i = 3; i < level.rgba.size(); i += 4) {
    // Margins of 16 and 240 count texels as clear or solid despite JPEG noise near 0 and 255.
    clear += level.rgba[i] < 16;
    solid += level.rgba[i] > 240;
  }
  EXPECT_GT(clear, 0) << picture.colour;
  EXPECT_GT(solid, 0) << picture.colour;
}

INSTANTIATE_TEST_SUITE_P(DataSet, EveryKeyedPicture, ::testing::ValuesIn(KeyedPictures()), CaseName);

// A picture cut into bands at `cuts` (fractions of its height): each band holds
// something solid, and the rows where it is cut stay clear, so no letter is split.
void ExpectBands(const TextureLevel& level, const std::vector<float>& cuts, const std::string& name) {
  // Band b covers rows from cuts[b] * height to cuts[b + 1] * height, truncated; at height 512,
  // cuts 100/512 and 200/512 give rows 100 to 199. Every band needs alpha above 200 somewhere.
  // Each cut except the top edge must stay below 48 across the row above it, the row itself and
  // the row after it.
  for (size_t band = 0; band + 1 < cuts.size(); ++band) {
    const int top = static_cast<int>(cuts[band] * level.height), bottom = static_cast<int>(cuts[band + 1] * level.height);
    EXPECT_GT(MaxAlpha(level, top, bottom), 200) << name << " band " << band;
    if (band > 0) {
      EXPECT_LT(MaxAlpha(level, top - 1, top + 2), 48) << name << " cut at row " << top;
    }
  }
}

TEST_F(DataSetPictures, TextLinesSitInBandsOfAHundredRows) {
  // On a 512-row picture the five bands start at rows 0, 100, 200, 300 and 400, and the last one
  // ends at row 500.
  const std::vector<float> five = {0, 100 / 512.0f, 200 / 512.0f, 300 / 512.0f, 400 / 512.0f, 500 / 512.0f};
  ExpectBands(Load("g\\1.jpg", nullptr, kAlphaSum), five, "g\\1.jpg");
  ExpectBands(Load("g\\2.jpg", nullptr, kAlphaSum), five, "g\\2.jpg");
  const TextureLevel third = Load("g\\3.jpg", nullptr, kAlphaSum);
  // Dropping the last cut leaves four bands; the next line checks that rows 400 to 511 hold
  // nothing.
  ExpectBands(third, {five.begin(), five.end() - 1}, "g\\3.jpg");
  EXPECT_LT(MaxAlpha(third, 400, 512), 16) << "the third picture has four lines";
}

TEST_F(DataSetPictures, CreditsKeepTheirWordsBetweenTheStagesCuts) {
  // credit0 is cut into six bands; on 512 rows, 0.16 puts the first cut at row 81.
  ExpectBands(Load("auth\\credit0.jpg", "auth\\credit0-a.jpg", kAlphaPicture), {0, 0.16f, 0.322f, 0.494f, 0.6667f, 0.82f, 1},
              "credit0");
  const std::vector<std::vector<float>> cuts = {
      {0, 0.21875f, 0.46875f, 1}, {0, 0.234375f, 0.5078125f, 1}, {0, 0.21875f, 0.44921875f, 1}, {0, 0.1953125f, 0.46875f, 1}};
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "auth\\credit" + std::to_string(i);
    ExpectBands(Load((name + ".jpg").c_str(), (name + "-a.jpg").c_str(), kAlphaPicture), cuts[i - 1], name);
  }
}

TEST_F(DataSetPictures, KeyedPicturesAreClearWhereTheyAreDark) {
  const TextureLevel disc = Load("darkdisc.jpg", nullptr, kAlphaRootSquares);
  // With kAlphaRootSquares, the dark corner of the disc must come out clear.
  EXPECT_LT(disc.Pixel(0, 0)[3], 16) << "the disc's corner";
  const TextureLevel frame = Load("back\\tex1_256.jpg", nullptr, kAlphaRootSquares);
  // On the frame picture the centre texel (128, 128) is clear while its top 16 rows hold solid
  // texels.
  EXPECT_LT(frame.Pixel(128, 128)[3], 16) << "the frame's centre";
  EXPECT_GT(MaxAlpha(frame, 0, 16), 200) << "the frame's top edge";
}

// The logo stage multiplies the screen by (1 + the circle's colour where its
// alpha is solid): solid and black outside the ring leaves the logo untouched.
TEST_F(DataSetPictures, CircleIsSolidAndBlackOutsideItsRing) {
  const TextureLevel circle = Load("circle.jpg", "circle_a.jpg", kAlphaPicture);
  int brightest = 0;
  for (size_t i = 0; i < circle.rgba.size(); i += 4) {
    // The alpha picture must be solid everywhere, so the whole circle texture multiplies the
    // screen.
    EXPECT_GT(circle.rgba[i + 3], 240) << "texel " << i / 4;
    brightest = std::max<int>(brightest, circle.rgba[i]);
  }
  // Both corners lie on the diagonal, which works because the picture is square; their red must be
  // near black.
  for (int corner : {0, circle.width - 1}) EXPECT_LT(circle.Pixel(corner, corner)[0], 12);
  // Some red above 100 shows that the ring itself is bright.
  EXPECT_GT(brightest, 100);
}

}  // namespace
