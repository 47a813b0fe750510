// Why a scene could not be loaded, in words for the user: the scene library's
// result codes as one short phrase each.
#pragma once

// The phrase for a result of Scene3DS::Load (never null; "" for SCENE_OK).
const char* SceneLoadProblem(int result);
