// Track evaluation and spline setup: the pieces of the keyframer that work on one
// track. Scene3DS::SetFrame and Scene3DS::Update (keyframer.cpp) use them to pose a
// whole scene; the reader runs the setups once after reading each track.
//
// Float and vector tracks are Kochanek-Bartels (tension, continuity, bias) Hermite
// splines; rotation tracks are played by squad through control quaternions, or
// by eased shortest-arc slerp. Every segment parameter goes through Ease with the
// ease-from of its first key and the ease-to of its second. Repeat and loop
// tracks wrap the frame by their period (colour and morph tracks never wrap).
//
// Each evaluator gives 0, 6 for a negative frame, or 10 for a null track or one
// without keys; it stores the key it found as the track's search hint.
#pragma once

#include "scene3ds/scene_model.h"

// Float track (field of view, roll).
int EvalFloat(KeyTrack* track, float frame, float* out);
// Vector track with wrapping (positions, scales, targets).
int EvalVector(KeyTrack* track, float frame, Vec3* out);
// Vector track without wrapping (colours).
int EvalVectorDirect(KeyTrack* track, float frame, Vec3* out);
// Rotation track: squad, or eased slerp between neighbouring keys when `useSlerp`.
int EvalRotation(KeyTrack* track, float frame, bool useSlerp, Quat* out);
// Hide track: *out = 1 hidden, 0 shown (also 0 when the track is null or empty).
int EvalHide(KeyTrack* track, float frame, int* out);
// Morph track: the world ids around the frame and the blend between them.
int EvalMorph(KeyTrack* track, float frame, int* from, int* to, float* blend);

// Hermite tangents of a float or vector track; 10 without keys, 12 for one key.
int SetupSpline(KeyTrack* track);
// Control quaternions of a rotation track; 10 without keys, 12 for one key.
int SetupRotation(KeyTrack* track);

// Appends `key` at the end of `track`: its frame becomes the period.
void AppendKey(KeyTrack* track, TrackKey* key);
// Releases every key, then the track (null is fine).
void FreeTrack(KeyTrack* track);
