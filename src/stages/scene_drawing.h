// Drawing helpers shared by the 3D scene stages: frame wrapping, placing a mesh
// at its keyframed position and rotation, sending its triangles, the display
// lists of a scene's meshes, the rule for which meshes are drawn, the scene
// camera "Camera01", and the walk down the keyframer hierarchy on the matrix
// stack.
//
// Scene coordinates are Y-up already; the rotation is applied as
// glRotatef(-angle, x, y, -z), which is how the scenes' keyframed rotations turn
// objects in OpenGL's frame.
#pragma once

#include <functional>

class Scene3DS;
struct SceneData;
struct SceneMesh;
struct WorldNode;

// The scene camera every camera-driven stage looks through.
constexpr const char* kSceneCameraName = "Camera01";

// Reduces `frame` by whole periods while it is above `period`: the animation
// loops over (0, period]. Values at or below `period` are kept exactly.
float WrapFrame(float frame, float period);

// Turns the current matrix by the mesh's keyframed rotation.
void RotateLikeMesh(const SceneMesh& mesh);
// Moves the current matrix to `unit` x the mesh's keyframed position, then turns it.
void PlaceMesh(const SceneMesh& mesh, float unit);

// One GL_TRIANGLES batch of every face's three vertices, each as texture
// coordinate, normal and position. Faces with a missing vertex are left out.
void SendMeshTriangles(const SceneMesh& mesh);

// The mesh a world node holds when it has vertices (a mesh with a display list),
// else null.
SceneMesh* MeshWithVertices(const WorldNode& node);

// One display list per mesh that has vertices, its name kept in the mesh's id
// word: a GL_TRIANGLES batch of every face's three vertices (texture coordinate,
// normal, position). Meshes without vertices (dummies) get none.
void BuildMeshLists(SceneData* scene);
// Deletes the lists made by BuildMeshLists.
void DeleteMeshLists(SceneData* scene);

// Whether a mesh shows geometry: not hidden, keyframer-hidden or a dummy alone
// (flags exactly 1, 2 or 4), and with vertices, faces and a first face that
// points at its vertices.
bool HasDrawableGeometry(const SceneMesh& mesh);

// Multiplies the current matrix by the view of the scene's "Camera01", its
// positions scaled by `unit`. A scene without that camera is drawn without a
// camera transform; the first time (*warned still false) a warning naming
// `sceneFile` goes to standard error, so a broken data file is noticed without a
// message every frame.
void LookThroughSceneCamera(Scene3DS& library, float unit, const char* sceneFile, bool* warned);

// Walks the keyframer node list from every root down through children and
// siblings, nesting the matrix stack so each node inherits its ancestors'
// transforms. Every mesh node is placed (PlaceMesh with `unit`) even when it
// draws nothing, so its children sit under it; `drawMesh` is then called for the
// meshes with drawable geometry. A branch deeper than the model-view stack has
// room for is cut off there: pushing past the stack's end would fail, and the
// pops that follow would unbalance every matrix above it.
void DrawMeshHierarchy(const SceneData& scene, float unit,
                       const std::function<void(const SceneMesh&)>& drawMesh);
