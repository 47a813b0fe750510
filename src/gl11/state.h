// Everything the layer remembers between calls: the fixed-function state that
// its shaders turn into pictures, the state it passes on to OpenGL ES (kept here
// too, so glPushAttrib/glPopAttrib can put it back), and the matrix stacks.
#pragma once

#include "platform/gl_api.h"

#include <array>
#include <map>
#include <vector>

#include "gl11/matrix4.h"

namespace gl11 {

using Colour = std::array<float, 4>;

// One vertex as the shaders read it: position, normal, texture coordinate, colour.
struct Vertex {
  std::array<float, 4> position;
  std::array<float, 3> normal;
  std::array<float, 2> texCoord;
  Colour colour;
};

struct Material {
  Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};
  Colour diffuse{0.8f, 0.8f, 0.8f, 1.0f};
  Colour specular{0.0f, 0.0f, 0.0f, 1.0f};
  Colour emission{0.0f, 0.0f, 0.0f, 1.0f};
  float shininess = 0.0f;
};

struct Light {
  std::array<float, 4> eyePosition{0.0f, 0.0f, 1.0f, 0.0f};  // carried to eye space when set
  Colour ambient{0.0f, 0.0f, 0.0f, 1.0f};
  Colour diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  Colour specular{1.0f, 1.0f, 1.0f, 1.0f};
};

struct Fog {
  GLenum mode = GL_EXP;
  float density = 1.0f;
  float start = 0.0f;
  float end = 1.0f;
  Colour colour{0.0f, 0.0f, 0.0f, 0.0f};
};

struct PointParameters {
  float size = 1.0f;
  std::array<float, 3> attenuation{1.0f, 0.0f, 0.0f};
  float sizeMin = 0.0f;
  float sizeMax = 255.0f;
  float fadeThreshold = 1.0f;
};

// The capabilities the layer implements itself.
struct Switches {
  bool lighting = false;
  bool light0 = false;
  bool fog = false;
  bool texture2D = false;
  bool texGenS = false;
  bool texGenT = false;
  bool pointSmooth = false;
  bool multisample = true;
};

// What OpenGL ES keeps for us; mirrored so that an attribute pop can restore it.
struct PassedOn {
  bool blend = false;
  bool depthTest = false;
  bool cullFace = false;
  bool dither = true;
  bool scissorTest = false;
  bool stencilTest = false;
  GLenum blendSource = GL_ONE;
  GLenum blendDestination = GL_ZERO;
  bool depthMask = true;
  std::array<bool, 4> colourMask{true, true, true, true};
  std::array<float, 4> clearColour{0.0f, 0.0f, 0.0f, 0.0f};
  float clearDepth = 1.0f;
  std::array<int, 4> viewport{0, 0, 0, 0};
  GLuint boundTexture = 0;
};

struct AttributeState {
  Switches switches;
  PassedOn passedOn;
  Material material;
  Light light0;
  Colour lightModelAmbient{0.2f, 0.2f, 0.2f, 1.0f};
  bool localViewer = false;
  Fog fog;
  PointParameters point;
  GLenum texEnvMode = GL_MODULATE;
  std::array<GLenum, 2> texGenMode{GL_EYE_LINEAR, GL_EYE_LINEAR};  // S, T
  GLenum matrixMode = GL_MODELVIEW;
  // The current vertex attributes (GL_CURRENT_BIT).
  Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
  std::array<float, 3> normal{0.0f, 0.0f, 1.0f};
  std::array<float, 2> texCoord{0.0f, 0.0f};
  std::array<float, 4> rasterPosition{0.0f, 0.0f, 0.0f, 1.0f};  // window coordinates
  std::array<float, 2> pixelZoom{1.0f, 1.0f};
};

struct PixelStore {
  GLint packAlignment = 4;
  GLint unpackAlignment = 4;
};

// The depths GL 1.1 promises at least, and what Mesa offers.
constexpr size_t kModelViewStackDepth = 32;
constexpr size_t kProjectionStackDepth = 32;

// What the shaders must know of a texture: whether it has alpha (the decal
// environment depends on it), and how to imitate GL_CLAMP, which ES lacks: with
// linear filtering GL_CLAMP mixes the (black, transparent) border into the
// outermost half texel; a texture without alpha keeps its alpha of 1 there.
struct TextureInfo {
  bool clampS = false;
  bool clampT = false;
  bool linear = true;  // magnified with GL_LINEAR
  bool hasAlpha = true;
};

struct LayerState {
  AttributeState current;
  std::vector<AttributeState> attributeStack;
  PixelStore pixelStore;
  std::vector<PixelStore> clientAttributeStack;
  std::vector<Matrix4> modelView{Identity()};
  std::vector<Matrix4> projection{Identity()};
  std::map<GLuint, TextureInfo> textures;
};

extern LayerState state;

// The stack glMatrixMode chose.
std::vector<Matrix4>& CurrentStack();

}  // namespace gl11
