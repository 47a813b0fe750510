// The keyframer: key search, Hermite and quaternion evaluation of single tracks,
// their spline setup, and Scene3DS::SetFrame / Scene3DS::Update, which pose a
// whole scene at one frame (object matrices, hierarchy, camera view matrices).
#include "scene3ds/keyframer.h"

#include <cmath>

// ---- Key search and segments ----

namespace {

bool Wraps(const KeyTrack* track) {
  return (track->mode == TRACK_REPEAT || track->mode == TRACK_LOOP) && track->period > 0.0f;
}

// Repeat and loop tracks run their keys again after each period. A track whose
// period is 0 has nothing to repeat and behaves as a single one.
float WrapFrame(const KeyTrack* track, float frame) {
  return Wraps(track) ? std::fmod(frame, track->period) : frame;
}

// The checks every evaluator starts with.
int CheckTrack(const KeyTrack* track, float frame) {
  if (frame < 0.0f) return SCENE_FRAME_OUT_OF_RANGE;
  if (track == nullptr || track->firstKey == nullptr) return SCENE_NULL_ARGUMENT;
  return SCENE_OK;
}

// The key whose segment holds `frame` (or the last key), starting from the hint
// left by the previous search when the frame has not gone back.
TrackKey* FindKey(KeyTrack* track, float frame) {
  TrackKey* key = track->lastKey;
  if (key == nullptr || frame < key->frame) key = track->firstKey;
  while (key->next != nullptr && frame > key->next->frame) key = key->next;
  track->lastKey = key;
  return key;
}

// Where `frame` lies in the segment that starts at `key`: false when it lies in
// none (before the key, or past the last key).
bool SegmentParameter(const TrackKey* key, float frame, float* u) {
  const TrackKey* next = key->next;
  if (next == nullptr || frame < key->frame) return false;
  const float span = next->frame - key->frame;
  // Two keys on one frame: the segment has no length, so it is already at its end.
  *u = span > 0.0f ? (frame - key->frame) / span : 1.0f;
  return true;
}

float EasedParameter(const TrackKey* key, float u) { return Ease(u, key->easeFrom, key->next->easeTo); }

void CopyValue(const TrackKey* key, int components, float* out) {
  for (int i = 0; i < components; ++i) out[i] = key->value[i];
}

// Hermite interpolation from `key` to its successor at the eased parameter t.
void HermiteValue(const TrackKey* key, float t, int components, float* out) {
  const TrackKey* next = key->next;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h1 = 2 * t3 - 3 * t2 + 1;
  const float h2 = t3 - 2 * t2 + t;
  const float h3 = 3 * t2 - 2 * t3;
  const float h4 = t3 - t2;
  for (int i = 0; i < components; ++i) {
    out[i] = h1 * key->value[i] + h2 * key->outgoing[i] + h3 * next->value[i] + h4 * next->incoming[i];
  }
}

// Float and vector tracks alike: `components` values per key.
int EvalComponents(KeyTrack* track, float frame, bool wrap, int components, float* out) {
  const int check = CheckTrack(track, frame);
  if (check != SCENE_OK) return check;
  if (wrap) frame = WrapFrame(track, frame);
  const TrackKey* key = FindKey(track, frame);
  float u;
  if (SegmentParameter(key, frame, &u)) {
    HermiteValue(key, EasedParameter(key, u), components, out);
  } else {
    CopyValue(key, components, out);
  }
  return SCENE_OK;
}

// Full turns between two rotation keys, counted toward zero.
float SpinsBetween(const TrackKey* key, const TrackKey* next) {
  return std::trunc(static_cast<float>((next->value[0] - key->value[0]) * kInverseTwoPi));
}

Quat Squad(const TrackKey* key, float t) {
  const TrackKey* next = key->next;
  const float spins = SpinsBetween(key, next);
  const Quat a = SlerpSpin(key->rotation, next->rotation, spins, t);
  const Quat b = SlerpSpin(key->controlB, next->controlA, spins, t);
  return SlerpSpin(a, b, 0.0f, 2.0f * t * (1.0f - t));
}

}  // namespace

// ---- Evaluators ----

int EvalFloat(KeyTrack* track, float frame, float* out) {
  return EvalComponents(track, frame, true, 1, out);
}

int EvalVector(KeyTrack* track, float frame, Vec3* out) {
  float value[3];
  const int result = EvalComponents(track, frame, true, 3, value);
  if (result == SCENE_OK) *out = {value[0], value[1], value[2]};
  return result;
}

int EvalVectorDirect(KeyTrack* track, float frame, Vec3* out) {
  float value[3];
  const int result = EvalComponents(track, frame, false, 3, value);
  if (result == SCENE_OK) *out = {value[0], value[1], value[2]};
  return result;
}

int EvalRotation(KeyTrack* track, float frame, bool useSlerp, Quat* out) {
  const int check = CheckTrack(track, frame);
  if (check != SCENE_OK) return check;
  frame = WrapFrame(track, frame);
  const TrackKey* key = FindKey(track, frame);
  float u;
  if (!SegmentParameter(key, frame, &u)) {
    *out = key->rotation;
  } else if (useSlerp) {
    *out = Slerp(key->rotation, key->next->rotation, EasedParameter(key, u));
  } else {
    *out = Squad(key, EasedParameter(key, u));
  }
  return SCENE_OK;
}

int EvalHide(KeyTrack* track, float frame, int* out) {
  const int check = CheckTrack(track, frame);
  if (check != SCENE_OK) {
    if (check == SCENE_NULL_ARGUMENT) *out = 0;
    return check;
  }
  frame = WrapFrame(track, frame);
  *out = frame >= track->firstKey->frame ? FindKey(track, frame)->intValue : 0;
  return SCENE_OK;
}

int EvalMorph(KeyTrack* track, float frame, int* from, int* to, float* blend) {
  const int check = CheckTrack(track, frame);
  if (check != SCENE_OK) return check;
  const TrackKey* key = FindKey(track, frame);
  float u;
  if (SegmentParameter(key, frame, &u)) {
    *from = key->intValue;
    *to = key->next->intValue;
    *blend = EasedParameter(key, u);
    return SCENE_OK;
  }
  // Before the first key, or past the last: the key itself, fully blended in.
  const bool pastLastKey = frame >= key->frame && key->prev != nullptr;
  *from = pastLastKey ? key->prev->intValue : key->intValue;
  *to = key->intValue;
  *blend = 1.0f;
  return SCENE_OK;
}

// ---- Spline setup ----

namespace {

// Tension, continuity and bias weights of one key between two neighbours.
struct TcbWeights {
  float tm;  // (1 - tension) / 2
  float fp;  // time-adjusted weight of the incoming side
  float fn;  // time-adjusted weight of the outgoing side
};

// `previousFrame` and `nextFrame` may lie outside the key list (loop ends).
TcbWeights Weights(const TrackKey* key, float previousFrame, float nextFrame) {
  TcbWeights weights = {(1.0f - key->tension) * 0.5f, 1.0f, 1.0f};
  const float half = (nextFrame - previousFrame) * 0.5f;
  if (half > 0.0f) {
    weights.fp = (key->frame - previousFrame) / half;
    weights.fn = (nextFrame - key->frame) / half;
  }
  const float ac = std::fabs(key->continuity);
  weights.fp = weights.fp + ac - ac * weights.fp;
  weights.fn = weights.fn + ac - ac * weights.fn;
  return weights;
}

void MiddleTangents(TrackKey* key, const TrackKey* previous, float previousFrame,
                    const TrackKey* next, float nextFrame) {
  const TcbWeights w = Weights(key, previousFrame, nextFrame);
  const float c = key->continuity;
  const float b = key->bias;
  const float inFromPrevious = w.tm * (1 - c) * (1 + b) * w.fp;
  const float inFromNext = w.tm * (1 + c) * (1 - b) * w.fp;
  const float outFromPrevious = w.tm * (1 + c) * (1 + b) * w.fn;
  const float outFromNext = w.tm * (1 - c) * (1 - b) * w.fn;
  for (int i = 0; i < 4; ++i) {
    const float before = key->value[i] - previous->value[i];
    const float after = next->value[i] - key->value[i];
    key->incoming[i] = inFromPrevious * before + inFromNext * after;
    key->outgoing[i] = outFromPrevious * before + outFromNext * after;
  }
}

float SafeRatio(float numerator, float denominator) {
  return denominator != 0.0f ? numerator / denominator : 0.0f;
}

void TwoKeyTangents(TrackKey* key, TrackKey* next) {
  for (int i = 0; i < 4; ++i) {
    const float delta = next->value[i] - key->value[i];
    key->incoming[i] = 0.0f;
    key->outgoing[i] = (1.0f - key->tension) * delta;
    next->incoming[i] = (1.0f - next->tension) * delta;
    next->outgoing[i] = 0.0f;
  }
}

// Ends of an open track: a tangent that follows the curve through the first (or
// last) three keys.
void OpenEndTangents(TrackKey* first, TrackKey* last) {
  const TrackKey* f = first->next;
  const TrackKey* g = f->next;
  const float firstRatio = SafeRatio(f->frame - first->frame, g->frame - first->frame);
  const TrackKey* y = last->prev;
  const TrackKey* x = y->prev;
  const float lastRatio = SafeRatio(last->frame - y->frame, last->frame - x->frame);
  for (int i = 0; i < 4; ++i) {
    first->outgoing[i] = (1.0f - first->tension) *
        (1.5f * (f->value[i] - first->value[i]) - 0.5f * firstRatio * (g->value[i] - first->value[i]));
    last->incoming[i] = (1.0f - last->tension) *
        (1.5f * (last->value[i] - y->value[i]) - 0.5f * lastRatio * (last->value[i] - x->value[i]));
  }
}

// Ends of a loop track: each end sees the keys across the seam, one period away.
void LoopEndTangents(TrackKey* first, TrackKey* last, float period) {
  const TrackKey* beforeLast = last->prev;
  const TrackKey* second = first->next;
  MiddleTangents(first, beforeLast, beforeLast->frame - period, second, second->frame);
  MiddleTangents(last, beforeLast, beforeLast->frame, second, second->frame + period);
}

TrackKey* LastKey(const KeyTrack* track) {
  TrackKey* key = track->firstKey;
  while (key->next != nullptr) key = key->next;
  return key;
}

int CheckKeys(const KeyTrack* track) {
  if (track == nullptr || track->firstKey == nullptr) return SCENE_NULL_ARGUMENT;
  if (track->firstKey->next == nullptr) return SCENE_SINGLE_KEY;
  return SCENE_OK;
}

// The logarithm of the step between a rotation key and one neighbour (gp for the
// predecessor, gn for the successor). Keys a full turn or more apart give the
// half-turn along the later key's axis instead, since their orientations alone
// cannot tell how far to turn.
Quat NeighbourLog(const TrackKey* key, const TrackKey* neighbour, bool isPredecessor) {
  const TrackKey* later = isPredecessor ? key : neighbour;
  if (std::fabs(key->value[0] - neighbour->value[0]) > kFullTurn) {
    return QuatLn({0.0f, later->value[1], later->value[2], later->value[3]});
  }
  // q and -q are one orientation: take the neighbour's sign that lies on the key's
  // side, so the step between them is the short one. (Its conjugate would be the
  // inverse rotation, and the curve would overshoot next to such a key.)
  Quat other = neighbour->rotation;
  if (QuatDot(other, key->rotation) < 0.0f) other = other * -1.0f;
  return isPredecessor ? QuatLnDiff(other, key->rotation) : QuatLnDiff(key->rotation, other);
}

void RotationControls(TrackKey* key) {
  const TrackKey* previous = key->prev;
  const TrackKey* next = key->next;
  Quat gp{}, gn{};
  if (previous != nullptr) gp = NeighbourLog(key, previous, true);
  if (next != nullptr) gn = NeighbourLog(key, next, false);
  if (previous == nullptr) gp = gn;
  if (next == nullptr) gn = gp;

  TcbWeights w = {(1.0f - key->tension) * 0.5f, 1.0f, 1.0f};
  if (previous != nullptr && next != nullptr) w = Weights(key, previous->frame, next->frame);
  const float c = key->continuity;
  const float b = key->bias;
  const float ksm = w.tm * (1 - c) * (1 + b) * w.fp;
  const float ksp = w.tm * (1 + c) * (1 - b) * w.fp;
  const float kdm = w.tm * (1 + c) * (1 + b) * w.fn;
  const float kdp = w.tm * (1 - c) * (1 - b) * w.fn;

  const Quat& q = key->rotation;
  key->controlA = q * QuatExp((gn * (kdp - 1.0f) + gp * kdm) * 0.5f);
  key->controlB = q * QuatExp((gp * (1.0f - ksm) + gn * -ksp) * 0.5f);
}

}  // namespace

int SetupSpline(KeyTrack* track) {
  const int check = CheckKeys(track);
  if (check != SCENE_OK) return check;
  TrackKey* first = track->firstKey;
  if (first->next->next == nullptr) {
    TwoKeyTangents(first, first->next);
    return SCENE_OK;
  }
  for (TrackKey* key = first->next; key->next != nullptr; key = key->next) {
    MiddleTangents(key, key->prev, key->prev->frame, key->next, key->next->frame);
  }
  TrackKey* last = LastKey(track);
  if (track->mode == TRACK_LOOP) {
    LoopEndTangents(first, last, track->period);
  } else {
    OpenEndTangents(first, last);
  }
  return SCENE_OK;
}

int SetupRotation(KeyTrack* track) {
  const int check = CheckKeys(track);
  if (check != SCENE_OK) return check;
  for (TrackKey* key = track->firstKey; key != nullptr; key = key->next) RotationControls(key);
  return SCENE_OK;
}

// ---- Track ownership ----

void AppendKey(KeyTrack* track, TrackKey* key) {
  key->next = nullptr;
  key->prev = track->lastKey;
  if (track->lastKey != nullptr) {
    track->lastKey->next = key;
  } else {
    track->firstKey = key;
  }
  track->lastKey = key;
  track->period = key->frame;
  ++track->keyCount;
}

void FreeTrack(KeyTrack* track) {
  if (track == nullptr) return;
  TrackKey* key = track->firstKey;
  while (key != nullptr) {
    TrackKey* next = key->next;
    delete key;
    key = next;
  }
  delete track;
}

// ---- Posing a scene ----

namespace {

KeyTrack* Slot(const KeyNode* node, int slot) { return node->tracks != nullptr ? node->tracks->slot[slot] : nullptr; }

void EvaluateObject(const KeyNode* node, float frame, bool useSlerp) {
  auto* mesh = static_cast<SceneMesh*>(node->object);
  EvalVector(Slot(node, SLOT_POSITION), frame, &mesh->position);
  EvalVector(Slot(node, SLOT_OBJECT_SCALE), frame, &mesh->scale);
  EvalRotation(Slot(node, SLOT_OBJECT_ROTATION), frame, useSlerp, &mesh->rotation);
  int hidden = 0;
  EvalHide(Slot(node, SLOT_OBJECT_HIDE), frame, &hidden);
  const int morph = EvalMorph(Slot(node, SLOT_OBJECT_MORPH), frame, &mesh->morphFrom, &mesh->morphTo,
                              &mesh->morphBlend);
  mesh->flags = morph == SCENE_OK ? mesh->flags | MESH_MORPHED : mesh->flags & ~MESH_MORPHED;
  mesh->flags = hidden != 0 ? mesh->flags | MESH_HIDDEN : mesh->flags & ~MESH_HIDDEN;
  // Scale first, then rotation (turned as the stages turn it), then translation.
  Matrix34 placed = ObjectRotationMatrix(mesh->rotation);
  placed.m[0][3] = mesh->position.x;
  placed.m[1][3] = mesh->position.y;
  placed.m[2][3] = mesh->position.z;
  mesh->matrix = placed * ScaleMatrix(mesh->scale);
}

void EvaluateNode(const KeyNode* node, float frame, bool useSlerp) {
  switch (node->kind) {
    case NODE_CAMERA: {
      auto* camera = static_cast<SceneCamera*>(node->object);
      EvalVector(Slot(node, SLOT_POSITION), frame, &camera->position);
      EvalFloat(Slot(node, SLOT_CAMERA_FOV), frame, &camera->fieldOfView);
      EvalFloat(Slot(node, SLOT_CAMERA_ROLL), frame, &camera->roll);
      break;
    }
    case NODE_CAMERA_TARGET:
      EvalVector(Slot(node, SLOT_POSITION), frame, &static_cast<SceneCamera*>(node->object)->target);
      break;
    case NODE_OMNI_LIGHT:
    case NODE_SPOT_LIGHT: {
      auto* light = static_cast<SceneLight*>(node->object);
      EvalVector(Slot(node, SLOT_POSITION), frame, &light->position);
      EvalVectorDirect(Slot(node, SLOT_LIGHT_COLOUR), frame, &light->colour);
      if (node->kind == NODE_SPOT_LIGHT) EvalFloat(Slot(node, SLOT_SPOT_ROLL), frame, &light->roll);
      break;
    }
    case NODE_SPOT_TARGET:
      EvalVector(Slot(node, SLOT_POSITION), frame, &static_cast<SceneLight*>(node->object)->target);
      break;
    case NODE_OBJECT:
      EvaluateObject(node, frame, useSlerp);
      break;
    case NODE_AMBIENT:
      EvalVectorDirect(Slot(node, SLOT_AMBIENT_COLOUR), frame,
                       &static_cast<SceneAmbient*>(node->object)->colour);
      break;
    default:
      break;
  }
}

// Places one child under its parent's (already final) matrix: an object's, or the
// frame a camera carries objects in.
void ComposeChild(const Matrix34& parent, const KeyNode* child) {
  switch (child->kind) {
    case NODE_OBJECT: {
      auto* mesh = static_cast<SceneMesh*>(child->object);
      mesh->matrix = parent * mesh->matrix;
      break;
    }
    case NODE_CAMERA: {
      auto* camera = static_cast<SceneCamera*>(child->object);
      camera->position = Transform(parent, camera->position);
      break;
    }
    case NODE_CAMERA_TARGET: {
      auto* camera = static_cast<SceneCamera*>(child->object);
      camera->target = Transform(parent, camera->target);
      break;
    }
    case NODE_OMNI_LIGHT:
    case NODE_SPOT_LIGHT: {
      auto* light = static_cast<SceneLight*>(child->object);
      light->position = Transform(parent, light->position);
      break;
    }
    case NODE_SPOT_TARGET: {
      auto* light = static_cast<SceneLight*>(child->object);
      light->target = Transform(parent, light->target);
      break;
    }
    default:
      break;
  }
}

float ProjectionScale(float size, float divisor) { return divisor != 0.0f ? size * 0.5f / divisor : 0.0f; }

// The world-to-camera turn from the camera's heading, pitch and roll: rows are
// the camera's left, up and forward directions.
Matrix34 CameraRotation(const SceneCamera& camera) {
  const Vec3 d = camera.target - camera.position;
  const float length = Length(d);
  const float sine = length > 0.0f ? d.y / length : 0.0f;
  const double pitch = std::asin(sine > 1.0f ? 1.0f : (sine < -1.0f ? -1.0f : sine));
  const double heading = -std::atan2(d.x, d.z);
  const double roll = camera.roll * -kDegreesToRadians;
  const float sh = std::sin(heading), ch = std::cos(heading);
  const float sp = std::sin(pitch), cp = std::cos(pitch);
  const float sr = std::sin(roll), cr = std::cos(roll);
  return {{{sh * sp * sr + cr * ch, sr * cp, sh * cr - sp * sr * ch, 0},
           {sh * sp * cr - sr * ch, cr * cp, -ch * sp * cr - sh * sr, 0},
           {-sh * cp, sp, ch * cp, 0}}};
}

// The frame a camera carries its child objects in. 3D Studio keys them in the
// camera's own space (x right, y up, looking down -z), and the reader turned those
// numbers from Z-up to Y-up like any file point; the frame undoes that turn, so a
// carried child's x runs right, its y backward and its z down from the eye.
Matrix34 CarrierFrame(const SceneCamera& camera) {
  const Matrix34 rotation = CameraRotation(camera);
  const float* left = rotation.m[0];
  const float* up = rotation.m[1];
  const float* forward = rotation.m[2];
  const Vec3& eye = camera.position;
  return {{{-left[0], -forward[0], -up[0], eye.x},
           {-left[1], -forward[1], -up[1], eye.y},
           {-left[2], -forward[2], -up[2], eye.z}}};
}

// Objects carried by a camera take its whole frame: they stay where they are in
// its view as it moves and turns.
void ComposeCarriedObjects(const KeyNode* cameraNode) {
  const Matrix34 frame = CarrierFrame(*static_cast<SceneCamera*>(cameraNode->object));
  for (const KeyNode* child = cameraNode->child; child != nullptr; child = child->sibling) {
    if (child->kind == NODE_OBJECT) ComposeChild(frame, child);
  }
}

// Parents precede their children in the list, so one pass composes any depth.
// A camera's frame is taken when the pass reaches it: its eye is final then (its
// parent came earlier), its target too unless the target hangs under an object
// that comes later in the list.
void ComposeHierarchy(const SceneData* scene) {
  for (const KeyNode* node = scene->nodeHead; node != nullptr; node = node->next) {
    if (node->kind == NODE_OBJECT) {
      const Matrix34& matrix = static_cast<SceneMesh*>(node->object)->matrix;
      for (const KeyNode* child = node->child; child != nullptr; child = child->sibling) ComposeChild(matrix, child);
    } else if (node->kind == NODE_CAMERA) {
      ComposeCarriedObjects(node);
    }
  }
  // Lights carried by a camera move with it (translation only).
  for (const KeyNode* node = scene->nodeHead; node != nullptr; node = node->next) {
    if (node->kind != NODE_CAMERA) continue;
    const Vec3 eye = static_cast<SceneCamera*>(node->object)->position;
    for (const KeyNode* child = node->child; child != nullptr; child = child->sibling) {
      if (child->kind == NODE_OMNI_LIGHT || child->kind == NODE_SPOT_LIGHT) {
        auto* light = static_cast<SceneLight*>(child->object);
        light->position = light->position + eye;
      }
    }
  }
}

// A mesh stored in a mirrored frame under keys that do not mirror it (or the
// other way round) was mirrored in its own x about its pivot before the file
// stored it, as 3D Studio stores a mirrored object: the pose mirrors it back
// there, so that its points land where the file stored them. (lib3ds does the
// same by mirroring the stored points of every mesh with a mirrored frame.)
// Done once every matrix is composed: the mirror belongs to the mesh's own
// points, not to the frame its children hang in.
void MatchStoredHandedness(const SceneData* scene) {
  for (const KeyNode* node = scene->nodeHead; node != nullptr; node = node->next) {
    if (node->kind != NODE_OBJECT || node->object == nullptr) continue;
    auto* mesh = static_cast<SceneMesh*>(node->object);
    const int posedHandedness = Determinant(mesh->matrix) < 0.0 ? -1 : 1;
    if (mesh->frameHandedness == 0 || mesh->frameHandedness == posedHandedness) continue;
    Matrix34 mirror = IdentityMatrix();
    mirror.m[0][0] = -1.0f;
    mirror.m[0][3] = -2.0f * mesh->pivot.x;
    mesh->matrix = mesh->matrix * mirror;
  }
}

void BuildCameraView(SceneCamera* camera) {
  camera->viewMatrix = AffineMatrix(CameraRotation(*camera), camera->position * -1.0f);

  const float g = std::tan(camera->fieldOfView * 0.5f * static_cast<float>(kPi) * kInverse180);
  camera->projectionScaleX = ProjectionScale(camera->projectionWidth, g);
  const float height = camera->projectionAspect != 0.0f ? camera->projectionHeight / camera->projectionAspect : 0.0f;
  camera->projectionScaleY = ProjectionScale(height, g);
}

}  // namespace

int Scene3DS::SetFrame(float frame) {
  if (currentScene == nullptr || currentScene->nodeHead == nullptr) return SCENE_NO_SCENE;
  if (currentScene->frameEnd == currentScene->frameStart) return SCENE_EMPTY_RANGE;
  // Written so that a frame that is not a number is refused too.
  if (!(frame >= currentScene->frameStart && frame < currentScene->frameEnd)) return SCENE_FRAME_OUT_OF_RANGE;
  currentScene->currentFrame = frame;
  return SCENE_OK;
}

int Scene3DS::Update() {
  if (currentScene == nullptr || currentScene->worldHead == nullptr || currentScene->nodeHead == nullptr) {
    return SCENE_NO_SCENE;
  }
  const float frame = currentScene->currentFrame;
  const bool useSlerp = (flags & SCENE_SLERP) != 0;
  for (const KeyNode* node = currentScene->nodeHead; node != nullptr; node = node->next) {
    if (node->object != nullptr) EvaluateNode(node, frame, useSlerp);
  }
  if ((flags & SCENE_HIERARCHY) != 0) ComposeHierarchy(currentScene);
  MatchStoredHandedness(currentScene);
  for (const KeyNode* node = currentScene->nodeHead; node != nullptr; node = node->next) {
    if (node->kind == NODE_CAMERA && node->object != nullptr) BuildCameraView(static_cast<SceneCamera*>(node->object));
  }
  return SCENE_OK;
}
