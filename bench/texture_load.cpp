// How fast LoadTexture turns a 1024 x 1024 JPEG into a texture: decoding through
// XF, fitting and uploading, once with a full mipmap chain made by averaging and
// once as a single level. Reports megapixels of the picture per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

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

// Run straight from a shell, the benchmark still needs no display.
struct OffscreenUnlessChosen {
  OffscreenUnlessChosen() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
};

// The GL context and the picture on disk, made once for every benchmark.
struct Setting {
  Setting() {
    const std::vector<uint8_t> pixels = DetailedPicture();
    folder.Write(kPictureName, EncodeJpeg(pixels.data(), kSide, kSide, 3));
    XF_SetSearchPath(folder.Path().c_str());
  }
  OffscreenUnlessChosen video;
  platform::HeadlessGL gl{64, 64};
  TempDir folder;
};

void LoadPicture(benchmark::State& state, int level) {
  static Setting setting;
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

}  // namespace

BENCHMARK(BM_LoadTextureAveragedMipmapChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTextureOneLevel)->Unit(benchmark::kMillisecond);
