/*
 * Opens and runs the OpenGL surface the show draws on, through the platform layer. Open works in a
 * fixed order: pixel format, fullscreen, context, making it current, the optional GL layer,
 * multisampling, window size and projection, extensions, then anisotropic filtering. Close leaves
 * fullscreen and tears down the context. Every size change ends in Resize, which places the
 * picture on the surface (letterboxed when desktopMode is set) and loads a perspective projection.
 * BeginUnseenDrawing and EndUnseenDrawing bracket draws that are clipped away, and Present shows a
 * finished frame.
 */
#include "display/gl_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/error_report.h"
#include "display/gl_extensions.h"
#include "gfx/texture.h"
#include "gfx/view.h"
#include "gl11/gl11.h"
#include "platform/display_mode.h"
#include "platform/gl.h"

namespace {

// Handed to Perspective by Resize on every size change, with the picture's own aspect.
constexpr float kFieldOfView = 45.0f;
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 100.0f;
// The matrix stacks the stages change (the model-view one last: it is current after).
constexpr GLenum kMatrixModes[] = {GL_PROJECTION, GL_MODELVIEW};
// Where unseen drawing goes: below and left of any surface, and well inside the
// viewport bounds a driver keeps (16384 either way in Mesa), which it clamps to.
constexpr GLint kUnseenViewportCorner = -4096;

void WarnAboutSoftwareRenderer() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (IsSoftwareRenderer(renderer)) {
    ErrorReport("No hardware acceleration detected!\n\nThis may degrade performance.", 0, "OpenGL",
                86);
  }
}

// With our layer chosen, the fresh OpenGL ES context gets it before anything is
// drawn, and every 1.1 call goes to it from then on.
bool StartChosenRenderer() {
  // Without the layer chosen, nothing is started and the driver's entry points stay as they are.
  if (platform::SelectedGLRenderer() != platform::GLRenderer::kLayer) return true;
  std::string error;
  const char* missing = nullptr;
  if (!gl11::Start(platform::GetDriverProcAddress, &error)) {
    std::fprintf(stderr, "vantaris: the GL layer cannot start: %s\n", error.c_str());
    return false;
  }
  // Should an entry point be missing, the layer is stopped again, so a failed start leaves nothing
  // running.
  if (!platform::InstallGLEntryPoints(gl11::EntryPoint, &missing)) {
    std::fprintf(stderr, "vantaris: the GL layer has no %s\n", missing);
    gl11::Stop();
    return false;
  }
  return true;
}

void StopChosenRenderer() {
  // A null lookup means no layer was installed, so there is nothing to stop; Close calls this
  // while the context is still current.
  if (platform::InstalledGLLookup() == nullptr) return;
  gl11::Stop();
  platform::RestoreDriverGLEntryPoints();
}

}  // namespace

platform::PixelFormat PixelFormatFor(int colourBits) {
  // Colour above 16 bits gets a 24-bit depth buffer, anything else 16: 32 gives {true, 32, 24}, 16
  // gives {true, 16, 16}.
  return {true, colourBits, colourBits > 16 ? 24 : 16};
}

bool IsSoftwareRenderer(const char* renderer) {
  if (renderer == nullptr) return false;
  // This is a substring match, so any renderer string that merely contains one of these names
  // counts as software.
  for (const char* software : {"llvmpipe", "softpipe", "swrast"}) {
    if (std::strstr(renderer, software) != nullptr) return true;
  }
  return false;
}

PictureRect FitPicture(int surfaceWidth, int surfaceHeight, int shapeWidth, int shapeHeight) {
  // A shape with no positive size fills the whole surface.
  if (shapeWidth <= 0 || shapeHeight <= 0) return {0, 0, surfaceWidth, surfaceHeight};
  // Widths in 64 bits: a product of two screen sizes can pass 2^31.
  int width = surfaceWidth;
  // Surface 1920x1080, shape 640x480: height = 1920*480/640 = 1440, which is more than 1080, so
  // height becomes 1080 and width 1080*640/480 = 1440, giving {240, 0, 1440, 1080}.
  int height = static_cast<int>(static_cast<int64_t>(surfaceWidth) * shapeHeight / shapeWidth);
  if (height > surfaceHeight) {
    height = surfaceHeight;
    width = static_cast<int>(static_cast<int64_t>(surfaceHeight) * shapeWidth / shapeHeight);
  }
  return {(surfaceWidth - width) / 2, (surfaceHeight - height) / 2, width, height};
}

void FindExtensions(const char* extensions, void* (*lookup)(const char* name)) {
  // The flag is cleared again when either function cannot be looked up; a report is made but
  // drawing carries on, and texgen reflection is only recorded.
  hasPointParameters = ExtensionListHas(extensions, "GL_EXT_point_parameters");
  if (hasPointParameters) {
    glPointParameterfEXT =
        reinterpret_cast<PFNGLPOINTPARAMETERFEXTPROC>(lookup("glPointParameterfEXT"));
    glPointParameterfvEXT =
        reinterpret_cast<PFNGLPOINTPARAMETERFVEXTPROC>(lookup("glPointParameterfvEXT"));
    if (glPointParameterfEXT == nullptr || glPointParameterfvEXT == nullptr) hasPointParameters = 0;
  }
  if (!hasPointParameters) ErrorReport("Missing extension: GL_EXT_point_parameters", 0, "OpenGL", 117);
  hasTexgenReflection = ExtensionListHas(extensions, "GL_NV_texgen_reflection");
}

// Returns 0 or a nonzero code. The fields are stored before anything can fail, so Close after a
// failed Open still finds the window and the fullscreen flag.
int GLDisplay::Open(platform::Window* newWindow, int newWidth, int newHeight, int newColourBits,
                    int newFullscreen, int newRefresh) {
  window = newWindow;
  width = newWidth;
  height = newHeight;
  colourBits = newColourBits;
  fullscreen = newFullscreen;
  refresh = newRefresh;
  // The surface's format comes first: a window cannot take a new one once it
  // covers the screen, and a failure here leaves the desktop untouched.
  if (!platform::SetPixelFormat(window, PixelFormatFor(colourBits))) return kNoPixelFormat;
  if (fullscreen) {
    const int changed = platform::EnterFullscreen(window, width, height, refresh, &desktopMode);
    if (changed != 0) return changed;
  }
  context = platform::CreateGLContext(window);
  if (context == nullptr) return kNoContext;
  if (!platform::MakeCurrent(window, context)) return kContextNotCurrent;
  if (!StartChosenRenderer()) return kNoContext;
  pixelFormat = platform::DescribePixelFormat();
  // The requested depth is replaced by what the driver actually gave.
  colourBits = pixelFormat.colourBits;
  WarnAboutSoftwareRenderer();
  platform::EnableVsync();
  // Comes after DescribePixelFormat because Create takes its depthBits.
  if (quality.antialiasSamples > 0) StartMultisampling();
  SetWindowMode(width, height);
  FindExtensions(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                 platform::GetGLProcAddress);
  StartAnisotropicFiltering();
  return 0;
}

int GLDisplay::Close() {
  if (window == nullptr) return 0;
  if (fullscreen) platform::LeaveFullscreen(window);
  if (context != nullptr) {
    multisample.Release();
    StopChosenRenderer();
    platform::MakeCurrent(nullptr, nullptr);
    platform::DeleteGLContext(context);
    context = nullptr;
  }
  window = nullptr;
  return 0;
}

int GLDisplay::SetWindowMode(int newWidth, int newHeight) {
  // The viewport follows the drawable size the platform reports, not the size asked for.
  platform::SetWindowFrame(window, fullscreen != 0, newWidth, newHeight);
  width = newWidth;
  height = newHeight;
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  platform::DrawableSize(window, &surfaceWidth, &surfaceHeight);
  return Resize(surfaceWidth, surfaceHeight);
}

int GLDisplay::SetFullscreen(bool on) {
  // Does nothing on a closed display or when the mode is already the one asked for.
  if (!IsOpen() || on == (fullscreen != 0)) return 0;
  if (on) {
    const int changed = platform::EnterFullscreen(window, width, height, refresh, &desktopMode);
    if (changed != 0) return changed;
    fullscreen = 1;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    platform::DrawableSize(window, &surfaceWidth, &surfaceHeight);
    return Resize(surfaceWidth, surfaceHeight);
  }
  platform::LeaveFullscreen(window);
  fullscreen = 0;
  // Cleared so that SetWindowMode's Resize fills the whole window again instead of letterboxing.
  desktopMode = false;
  return SetWindowMode(width, height);
}

int GLDisplay::Resize(int surfaceWidth, int surfaceHeight) {
  // EnterFullscreen sets desktopMode; when it is set, the width x height picture is centred in the
  // surface at its own aspect.
  const PictureRect picture = desktopMode ? FitPicture(surfaceWidth, surfaceHeight, width, height)
                                          : PictureRect{0, 0, surfaceWidth, surfaceHeight};
  pictureX = picture.x;
  pictureY = picture.y;
  pictureWidth = picture.width;
  pictureHeight = picture.height;
  multisample.Resize(surfaceWidth, surfaceHeight);
  glViewport(pictureX, pictureY, pictureWidth, pictureHeight);
  // A zero height would divide by zero, so 1 takes its place.
  const float aspect = static_cast<float>(pictureWidth) / (pictureHeight == 0 ? 1 : pictureHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  Perspective(kFieldOfView, aspect, kNearPlane, kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  return 0;
}

void GLDisplay::SetShowDefaults() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_DITHER);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void GLDisplay::Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void GLDisplay::BeginUnseenDrawing() {
  // GL_ALL_ATTRIB_BITS includes the viewport, so the one set below comes back with glPopAttrib in
  // EndUnseenDrawing; each Begin needs exactly one End.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  for (const GLenum mode : kMatrixModes) {
    glMatrixMode(mode);
    glPushMatrix();
  }
  // A one-pixel viewport far outside the surface: every primitive is clipped
  // away, while the driver still prepares its programs for the state when the
  // draw is made (measured with Mesa's llvmpipe: a later draw of the same
  // state in sight costs no more than any other).
  glViewport(kUnseenViewportCorner, kUnseenViewportCorner, 1, 1);
}

void GLDisplay::EndUnseenDrawing() {
  for (const GLenum mode : kMatrixModes) {
    glMatrixMode(mode);
    glPopMatrix();
  }
  glPopAttrib();
}

void GLDisplay::StartMultisampling() {
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  platform::DrawableSize(window, &surfaceWidth, &surfaceHeight);
  // The buffers are sized to the whole drawable surface, not to the picture rectangle.
  multisample.Create(quality.antialiasSamples, surfaceWidth, surfaceHeight, pixelFormat.depthBits,
                     platform::GetGLProcAddress);
}

void GLDisplay::StartAnisotropicFiltering() {
  // 0 is set first, so every early return below leaves anisotropy at 0.
  SetTextureAnisotropy(0.0f);
  if (quality.anisotropy <= 0) return;
  if (!HasExtension("GL_EXT_texture_filter_anisotropic")) {
    std::fprintf(stderr, "vantaris: -aniso %d ignored: the driver has no anisotropic filtering\n",
                 quality.anisotropy);
    return;
  }
  GLfloat most = 1.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
  // The request is clamped to the driver's maximum: -aniso 16 on a driver reporting 8 gives 8.
  SetTextureAnisotropy(std::min(static_cast<GLfloat>(quality.anisotropy), most));
}

void GLDisplay::Present() {
  // The multisampled picture is resolved before the swap so that it is the one shown; glFinish
  // waits until all drawing is done.
  multisample.Resolve();
  glFinish();
  platform::SwapBuffers(window);
}
