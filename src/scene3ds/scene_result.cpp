// The scene library's load results in words.
#include "scene3ds/scene_result.h"

#include "scene3ds/scene_model.h"

// Each result code maps to a string literal, so the returned pointer stays valid after the call
// and needs no freeing.
const char* SceneLoadProblem(int result) {
  switch (result) {
    case SCENE_OK: return "";
    case SCENE_OUT_OF_MEMORY: return "not enough memory for the scene";
    case SCENE_CANNOT_OPEN: return "cannot be opened";
    case SCENE_READ_FAILED: return "not a readable 3D Studio scene (cut short or malformed)";
    case SCENE_BAD_VERSION: return "a 3D Studio scene of a version older than 2";
    case SCENE_BAD_TYPE: return "not named as a 3D Studio scene (.3ds)";
    case SCENE_NO_SCENE: return "a 3D Studio file without a world or keyframer part";
    case SCENE_UNKNOWN_NAME: return "its keyframer names an object that does not exist";
    // Any code not named above, including unknown values, gets the animation phrase, so no input
    // yields null.
    default: return "its animation cannot be set up (cut short or malformed)";
  }
}
