// GLDisplay: turns the application window into the show's OpenGL surface. It
// goes fullscreen in the chosen mode (or over the desktop in its own mode, where
// the mode cannot be changed, keeping the picture's shape with black bars), sets
// the pixel format and the rendering context, warns about software renderers,
// frames and sizes the window, sets viewport and projection, and finds the
// extensions the effects use. Close gives the desktop its mode back.
#pragma once

#include "display/multisample_target.h"
#include "platform/gl_context.h"

// What a viewer may ask for beyond the show's own pictures: anti-aliased edges
// (`-aa N`: N samples a pixel) and anisotropic filtering of the mipmapped
// textures (`-aniso N`). 0 leaves each as the show was made.
struct PictureQuality {
  int antialiasSamples = 0;
  int anisotropy = 0;
};

class GLDisplay {
 public:
  // Open's failures besides the display-change codes (negative).
  static constexpr int kNoPixelFormat = static_cast<int>(0x887602BCu);
  static constexpr int kNoContext = static_cast<int>(0x887602BEu);
  static constexpr int kContextNotCurrent = static_cast<int>(0x887602BFu);

  GLDisplay() = default;
  GLDisplay(const GLDisplay&) = delete;
  GLDisplay& operator=(const GLDisplay&) = delete;

  // 0, a display-change code, or one of the codes above. What was done before a
  // failure stays done; Close undoes it.
  int Open(platform::Window* window, int width, int height, int colourBits, int fullscreen,
           int refresh);
  // Gives the desktop its mode back and releases the context; nothing when
  // never opened. Returns 0.
  int Close();
  // Viewport and projection for a drawing surface of width x height pixels.
  int Resize(int width, int height);
  // Frames the window (caption, or none when fullscreen) and sizes it.
  int SetWindowMode(int width, int height);
  // Switches an open display between fullscreen (over the desktop in its own
  // mode when the chosen one cannot be set, the picture keeping its shape) and
  // the chosen size in a window with its caption. 0 or the display-change code.
  int SetFullscreen(bool on);

  bool IsOpen() const { return context != nullptr; }

  // The show's OpenGL defaults: black clear, depth 1, smooth shading, culling,
  // depth test, dithering, nicest perspective correction.
  void SetShowDefaults();
  // Clears colour and depth.
  void Clear();
  // Drawing between these reaches no pixel: the picture, the GL state and the
  // matrices are as Begin found them. The driver still prepares its programs
  // for the state drawn with, as it does for a picture that is seen.
  void BeginUnseenDrawing();
  void EndUnseenDrawing();
  // Waits for the drawing to finish and shows it (resolved first when
  // anti-aliased), leaving it in the window's buffer for a read-back.
  void Present();
  // Whether the picture is on the screen when Present returns; where it is
  // not (in a browser), it is by the time the next frame begins.
  bool PresentShowsPicture() const { return platform::SwapShowsPicture(); }
  // Frames a picture waits after that before it is on the screen (a browser's).
  int PresentFramesLater() const { return platform::FramesShownLater(); }

  platform::Window* window = nullptr;
  int fullscreen = 0;
  int width = 0;  // the chosen mode's size; its shape is kept on a desktop-mode screen
  int height = 0;
  int colourBits = 0;  // asked for; after opening, what the surface has
  int refresh = 0;
  platform::GLContext context = nullptr;
  platform::PixelFormat pixelFormat;
  bool desktopMode = false;  // fullscreen over the desktop's own mode
  PictureQuality quality;  // asked for before Open; none by default, as the show was made
  MultisampleTarget multisample;

  // Where the picture is drawn on the surface (the viewport).
  int pictureX = 0;
  int pictureY = 0;
  int pictureWidth = 0;
  int pictureHeight = 0;

 private:
  // Draws from now on into a multisampled target of the surface's size.
  void StartMultisampling();
  // Sets the textures' anisotropy where the driver has the extension; says
  // once that it is ignored where not.
  void StartAnisotropicFiltering();
};

// The surface asked for `colourBits`: double-buffered, with a 16-bit depth buffer
// for up to 16 colour bits and a 24-bit one above.
platform::PixelFormat PixelFormatFor(int colourBits);

// True for renderers that draw on the processor (Mesa's llvmpipe, softpipe, swrast).
bool IsSoftwareRenderer(const char* renderer);

struct PictureRect {
  int x;
  int y;
  int width;
  int height;
};

// The largest rectangle of the shape shapeWidth : shapeHeight centred on a
// surface of surfaceWidth x surfaceHeight.
PictureRect FitPicture(int surfaceWidth, int surfaceHeight, int shapeWidth, int shapeHeight);

// Sets the extension flags and entry points from an extension string, looking
// entry points up with `lookup`; warns when point parameters are missing.
void FindExtensions(const char* extensions, void* (*lookup)(const char* name));
