// Fuzz target for the .3ds reader: the input is a scene file read through XF by
// Scene3DS::Load with normals; a scene that loads is then posed at a few frames,
// scaled and normalised, and freed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scene3ds/scene_model.h"
#include "support/scratch_folder.h"
#include "writers/whole_file.h"

namespace {

constexpr char kFileName[] = "input.3ds";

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
  static const ScratchFolder folder("3ds", ScratchFolder::kOnXfSearchPath);
  std::string error;
  if (!WriteWholeFile(folder.Path() / kFileName, std::vector<uint8_t>(data, data + size), &error)) return 0;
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
