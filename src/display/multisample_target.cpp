// The multisampled framebuffer object, its entry points and the resolve into
// the window's buffer.
#include "display/multisample_target.h"

#include <algorithm>
#include <cstdio>

namespace {

// The framebuffer-object entry points, found once a context exists.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

// Shared by every target: Create refills it through FindFramebufferCalls, and Allocate, Resolve,
// Release and DrawInto call through it.
FramebufferCalls gCalls;

// Stores whatever the lookup returns for the name, null included, and tells whether it found one.
template <typename Entry>
bool Find(Entry* entry, const char* name, void* (*lookup)(const char* name)) {
  *entry = reinterpret_cast<Entry>(lookup(name));
  return *entry != nullptr;
}

bool FindFramebufferCalls(void* (*lookup)(const char* name)) {
  // The && chain stops at the first name the lookup lacks; the entries after it are not looked up
  // and keep what they held.
  return Find(&gCalls.genFramebuffers, "glGenFramebuffers", lookup) &&
         Find(&gCalls.deleteFramebuffers, "glDeleteFramebuffers", lookup) &&
         Find(&gCalls.bindFramebuffer, "glBindFramebuffer", lookup) &&
         Find(&gCalls.genRenderbuffers, "glGenRenderbuffers", lookup) &&
         Find(&gCalls.deleteRenderbuffers, "glDeleteRenderbuffers", lookup) &&
         Find(&gCalls.bindRenderbuffer, "glBindRenderbuffer", lookup) &&
         Find(&gCalls.renderbufferStorageMultisample, "glRenderbufferStorageMultisample", lookup) &&
         Find(&gCalls.framebufferRenderbuffer, "glFramebufferRenderbuffer", lookup) &&
         Find(&gCalls.checkFramebufferStatus, "glCheckFramebufferStatus", lookup) &&
         Find(&gCalls.blitFramebuffer, "glBlitFramebuffer", lookup);
}

// Reads go to the window's buffer (a capture reads the resolved picture there),
// drawing to `framebuffer`.
void DrawInto(GLuint framebuffer) {
  gCalls.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gCalls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}

}  // namespace

// For example, wanted 8 with 4 offered gives 4, wanted 4 with 16 offered gives 4, and a negative
// offer gives 0.
int SamplesWithin(int wanted, int offered) { return std::max(0, std::min(wanted, offered)); }

bool MultisampleTarget::Create(int samples, int width, int height, int depthBits,
                               void* (*lookup)(const char* name)) {
  // Any earlier target is deleted first, so a Create that fails leaves none, and drawing goes to
  // the window.
  Release();
  // Follows the window's depth buffer: above 16 bits gives a 24-bit depth attachment, and 16 or
  // fewer a 16-bit one.
  depthFormat_ = depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
  if (!FindFramebufferCalls(lookup)) {
    std::fprintf(stderr, "vantaris: -aa %d: the driver has no framebuffer objects; drawing without it\n",
                 samples);
    return false;
  }
  GLint offered = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &offered);
  samples_ = SamplesWithin(samples, offered);
  if (samples_ != samples) {
    std::fprintf(stderr, "vantaris: -aa %d: the driver offers at most %d samples; using %d\n", samples,
                 offered, samples_);
  }
  // One sample is no anti-aliasing, so no target is made below 2; for example, -aa 8 on a driver
  // offering 0 ends here with false.
  if (samples_ < 2) return false;
  width_ = width;
  height_ = height;
  return Allocate();
}

bool MultisampleTarget::Resize(int width, int height) {
  // Without a target there is nothing to resize and false comes back; an unchanged size keeps the
  // target as it is and returns true.
  if (!active() || (width == width_ && height == height_)) return active();
  width_ = width;
  height_ = height;
  return Allocate();
}

bool MultisampleTarget::Allocate() {
  // samples_ is carried across Release so the new storage gets the count Create settled on.
  const int samples = samples_;
  Release();
  samples_ = samples;
  gCalls.genFramebuffers(1, &framebuffer_);
  gCalls.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gCalls.genRenderbuffers(2, renderbuffers_);
  const GLenum formats[2] = {GL_RGBA8, depthFormat_};
  const GLenum attachments[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  for (int i = 0; i < 2; ++i) {
    gCalls.bindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[i]);
    // A zero width or height is stored as 1, so each attachment always gets some storage.
    gCalls.renderbufferStorageMultisample(GL_RENDERBUFFER, samples_, formats[i], std::max(width_, 1),
                                          std::max(height_, 1));
    gCalls.framebufferRenderbuffer(GL_FRAMEBUFFER, attachments[i], GL_RENDERBUFFER, renderbuffers_[i]);
  }
  gCalls.bindRenderbuffer(GL_RENDERBUFFER, 0);
  if (gCalls.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "vantaris: -aa %d: the driver refuses a %dx%d target; drawing without it\n",
                 samples_, width_, height_);
    Release();
    return false;
  }
  // Reads stay on the window while drawing goes into the target, so the stages draw anti-aliased
  // without knowing of it.
  DrawInto(framebuffer_);
  return true;
}

void MultisampleTarget::Resolve() {
  if (!active()) return;
  // Drawn on the window after a resolve: that is the picture to show.
  if (!drawingOnWindow_) {
    // Copying at the same size from the multisampled target into the window's buffer resolves the
    // samples into single pixels there.
    gCalls.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gCalls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gCalls.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Either way, the next frame draws into the target again.
  drawingOnWindow_ = false;
  DrawInto(framebuffer_);
}

void MultisampleTarget::ResolveAndDrawOnWindow() {
  if (!active()) return;
  Resolve();
  // The overlay goes straight into the window's buffer; the next Resolve skips its copy, so the
  // overlay is not painted over.
  DrawInto(0);
  drawingOnWindow_ = true;
}

void MultisampleTarget::Release() {
  // Nothing was made, or it was deleted already, so there is nothing to delete.
  if (framebuffer_ == 0) return;
  // Unbinding first returns drawing and reading to the window's own buffer once the target is
  // gone.
  gCalls.bindFramebuffer(GL_FRAMEBUFFER, 0);
  gCalls.deleteFramebuffers(1, &framebuffer_);
  gCalls.deleteRenderbuffers(2, renderbuffers_);
  framebuffer_ = 0;
  renderbuffers_[0] = renderbuffers_[1] = 0;
}
