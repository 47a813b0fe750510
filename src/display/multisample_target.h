// MultisampleTarget: the anti-aliased drawing surface of `-aa N`. The show draws
// into a multisampled framebuffer object of the window's size; before the
// picture is shown (or read back by a capture) it is resolved into the window's
// own buffer. A framebuffer object and not a multisampled window surface: Mesa's
// software renderer gives a window surface with samples that are never resolved
// (its pictures read back with hard edges), while a resolved object does smooth
// them, on screen and offscreen alike.
//
// The entry points (OpenGL 3.0 / ARB_framebuffer_object) are looked up at run
// time like every extension; a driver without them, or that refuses the target,
// leaves the show drawing into the window as without `-aa`.
#pragma once

#include "platform/gl.h"

class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;
  ~MultisampleTarget() { Release(); }

  // Makes a target of `samples` samples a pixel (at most what the driver
  // offers: fewer is said once on standard error), width x height pixels and a
  // depth buffer of `depthBits` (16 or 24, as the window's), and draws into it
  // from now on. False, with nothing left bound, when the driver has no such
  // target.
  bool Create(int samples, int width, int height, int depthBits, void* (*lookup)(const char* name));
  // A new size, same samples (the window was resized). False as Create.
  bool Resize(int width, int height);
  // Copies the finished picture into the window's buffer and reads from there,
  // then goes on drawing into the target. Nothing without a target.
  void Resolve();
  // Resolves now and sends what is drawn until the next Resolve (an overlay) to
  // the window's buffer, over the resolved picture: it is shown with it but never
  // becomes part of the target's picture. Nothing without a target.
  void ResolveAndDrawOnWindow();
  // Deletes the target; drawing goes to the window again.
  void Release();

  bool active() const { return framebuffer_ != 0; }
  int samples() const { return samples_; }

 private:
  bool Allocate();

  int samples_ = 0;
  int width_ = 0;
  int height_ = 0;
  GLenum depthFormat_ = GL_DEPTH_COMPONENT16;
  GLuint framebuffer_ = 0;
  GLuint renderbuffers_[2] = {0, 0};  // colour, depth
  bool drawingOnWindow_ = false;      // resolved already: the window holds the picture
};

// The samples a target gets for `wanted`: `wanted` when the driver offers it,
// else the most it offers (`offered`); 0 when it offers none.
int SamplesWithin(int wanted, int offered);
