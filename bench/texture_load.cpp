// How fast LoadTexture turns a 1024 x 1024 JPEG into a texture: decoding through
// XF, fitting and uploading, once with a full mipmap chain made by averaging and
// once as a single level. Reports megapixels of the picture per second.
//
// Figures texture_vs_stb and texture_vs_turbojpeg: that picture and every picture
// of the data set, each to a texture with an averaged mipmap chain (glFinish
// included), by LoadTexture and by each peer decoder followed by
// gluBuild2DMipmaps, taken in turn (processor time).
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data_set.h"
#include "figures.h"
#include "gfx/texture.h"
#include "io/xf.h"
#include "platform/headless_gl.h"
#include "support/test_files.h"
#include "writers/jpeg_writer.h"

namespace {

constexpr int kSide = 1024;
constexpr char kPictureName[] = "bench.jpg";

// A picture with both smooth areas and fine detail, as the show's pictures have.
std::vector<uint8_t> DetailedPicture() {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(kSide) * kSide * 3);
  uint32_t noise = 12345;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const uint8_t grain = static_cast<uint8_t>((noise >> 24) & 0x1F);
      pixels.push_back(static_cast<uint8_t>(x / 4 + grain));
      pixels.push_back(static_cast<uint8_t>(y / 4 + grain));
      pixels.push_back(static_cast<uint8_t>(((x ^ y) & 0x40) != 0 ? 200 : 40));
    }
  }
  return pixels;
}

// The GL context and the picture on disk, made once for every benchmark; the
// data set comes after the picture's folder on the search list.
struct Setting {
  Setting() {
    const std::vector<uint8_t> pixels = DetailedPicture();
    folder.Write(kPictureName, EncodeJpeg(pixels.data(), kSide, kSide, 3));
    XF_SetSearchPath((folder.Path().string() + ";" + DataFolder()).c_str());
  }
  platform::HeadlessGL gl{64, 64};
  TempDir folder;
};

Setting& TheSetting() {
  static Setting setting;
  return setting;
}

void LoadPicture(benchmark::State& state, int level) {
  const Setting& setting = TheSetting();
  if (!setting.gl.Ok()) {
    state.SkipWithError(setting.gl.Error().c_str());
    return;
  }
  for (auto _ : state) {
    GLuint id = LoadTexture(kPictureName, nullptr, level, kAlphaNone, nullptr, GL_CLAMP,
                            GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    if (id == 0) {
      state.SkipWithError("the picture did not load");
      return;
    }
    glFinish();
    glDeleteTextures(1, &id);
  }
  state.counters["Mpixels"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSide * kSide / 1e6, benchmark::Counter::kIsRate);
}

void BM_LoadTextureAveragedMipmapChain(benchmark::State& state) { LoadPicture(state, kMipmapAverage); }
void BM_LoadTextureOneLevel(benchmark::State& state) { LoadPicture(state, 0); }

// What a peer decoder gives for a picture's path on disk: RGB rows top first,
// freed by the peer's own call.
using PeerDecoder = unsigned char* (*)(const std::string& path, int* width, int* height);

unsigned char* DecodeWithStb(const std::string& path, int* width, int* height) {
  int components = 0;
  return stbi_load(path.c_str(), width, height, &components, 3);
}

unsigned char* DecodeWithTurboJpeg(const std::string& path, int* width, int* height) {
  // The file is read from disk each time, as stbi_load and LoadTexture do.
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  tjhandle decoder = tjInitDecompress();
  int subsampling = 0;
  int colourspace = 0;
  unsigned char* pixels = nullptr;
  if (tjDecompressHeader3(decoder, bytes.data(), bytes.size(), width, height, &subsampling, &colourspace) == 0) {
    pixels = tjAlloc(*width * *height * 3);
    if (tjDecompress2(decoder, bytes.data(), bytes.size(), pixels, *width, 0, *height, TJPF_RGB, 0) != 0) {
      tjFree(pixels);
      pixels = nullptr;
    }
  }
  tjDestroy(decoder);
  return pixels;
}

void FreeStb(unsigned char* pixels) { stbi_image_free(pixels); }
void FreeTurboJpeg(unsigned char* pixels) { tjFree(pixels); }

// A peer's way to the same texture: decode, then gluBuild2DMipmaps (which fits
// the picture to powers of two and averages the chain itself).
void LoadWithPeer(const std::string& path, PeerDecoder decode, void (*release)(unsigned char*)) {
  int width = 0;
  int height = 0;
  unsigned char* pixels = decode(path, &width, &height);
  if (pixels == nullptr) {
    std::fprintf(stderr, "a peer could not decode %s\n", path.c_str());
    std::exit(1);
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  glFinish();
  glDeleteTextures(1, &id);
  release(pixels);
}

void LoadWithUs(const std::string& name) {
  GLuint id = LoadTexture(name.c_str(), nullptr, kMipmapAverage, kAlphaNone, nullptr, GL_CLAMP,
                          GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
  if (id == 0) {
    std::fprintf(stderr, "LoadTexture could not load %s\n", name.c_str());
    std::exit(1);
  }
  glFinish();
  glDeleteTextures(1, &id);
}

constexpr int kFigureRounds = 25;

void MeasureTextureFigures() {
  const Setting& setting = TheSetting();
  if (!setting.gl.Ok()) {
    std::fprintf(stderr, "no GL context for the texture figures: %s\n", setting.gl.Error().c_str());
    std::exit(1);
  }
  std::vector<std::string> names = {kPictureName};
  const std::vector<std::string> dataPictures = DataFiles(".jpg");
  names.insert(names.end(), dataPictures.begin(), dataPictures.end());
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    paths.push_back(name == kPictureName ? (setting.folder.Path() / name).string() : DataPath(name));
  }
  const std::vector<double> seconds = MedianCpuSecondsInTurn(
      kFigureRounds,
      {[&names] { for (const std::string& name : names) LoadWithUs(name); },
       [&paths] { for (const std::string& path : paths) LoadWithPeer(path, DecodeWithStb, FreeStb); },
       [&paths] { for (const std::string& path : paths) LoadWithPeer(path, DecodeWithTurboJpeg, FreeTurboJpeg); }});
  std::printf("(%zu pictures: a %dx%d photo-like one and the data set's)\n", names.size(), kSide, kSide);
  ReportComparison("texture_vs_stb", seconds[0] * 1e3, "stb", seconds[1] * 1e3, "ms");
  ReportComparison("texture_vs_turbojpeg", seconds[0] * 1e3, "turbojpeg", seconds[2] * 1e3, "ms");
}

const bool kFigures = RegisterFigures(MeasureTextureFigures);

}  // namespace

BENCHMARK(BM_LoadTextureAveragedMipmapChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTextureOneLevel)->Unit(benchmark::kMillisecond);
