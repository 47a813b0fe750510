// Fuzz target for the .3ds reader: the input is a scene file read through XF by
// Scene3DS::Load with normals; a scene that loads is then posed at a few frames,
// scaled and normalised, and freed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "io/xf.h"
#include "scene3ds/scene_model.h"

namespace {

constexpr char kFileName[] = "input.3ds";

// A folder of our own for the input file, searched by XF, removed at exit.
struct InputFolder {
  InputFolder()
      : path(std::filesystem::temp_directory_path() / ("vantaris-fuzz-3ds-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
    XF_SetSearchPath(path.c_str());
  }
  ~InputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

bool WriteInput(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// What the stages do with a scene after loading it.
void Exercise(Scene3DS& library, SceneData* scene) {
  library.SetScene(scene);
  for (float frame : {0.0f, 0.5f, 7.0f, 33.3f, 1000.0f}) {
    library.SetFrame(frame);
    library.Update();
  }
  WorldNode* camera = nullptr;
  library.FindByName("Camera01", &camera);
  library.ScaleScene(0.01f, true);
  library.NormalizeExtent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFolder folder;
  if (!WriteInput(folder.path / kFileName, data, size)) return 0;
  for (int flags : {SCENE_HIERARCHY | SCENE_NORMALS, SCENE_HIERARCHY | SCENE_NORMALS | SCENE_SLERP}) {
    Scene3DS library(flags);
    SceneData* scene = nullptr;
    if (library.AllocScene(&scene) != SCENE_OK) return 0;
    if (library.Load(kFileName, scene) == SCENE_OK) Exercise(library, scene);
    library.FreeScene(scene);
    delete scene;
  }
  return 0;
}
