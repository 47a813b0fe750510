// Each feature of the GL layer against the system driver: the same small scene
// drawn once through Mesa's compatibility driver and once through our layer on
// an OpenGL ES 3 context, and the two pictures compared pixel by pixel. The
// driver's picture is the expected value; the goal is the one the whole show
// meets (99% of pixels within 4/255, mean difference at most 1/255).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/gl_display.h"
#include "display/gl_extensions.h"
#include "gl11/gl11.h"
#include "picture_agreement.h"
#include "platform/gl.h"
#include "platform/gl_context.h"
#include "platform/headless_gl.h"

namespace {

// 96 x 72 is 4:3, matching the 0.1333 / 0.1 ratio of the frustum in StartScene.
constexpr int kWidth = 96;
constexpr int kHeight = 72;

// Starts our layer on the current ES context and sends the 1.1 calls to it, for
// the life of the object.
class LayerInstalled {
 public:
  LayerInstalled() {
    std::string error;
    const char* missing = "";
    // && skips installing entry points when Start fails. Both messages end up in error_, joined
    // with nothing between them.
    started_ = gl11::Start(platform::GetDriverProcAddress, &error) &&
               platform::InstallGLEntryPoints(gl11::EntryPoint, &missing);
    error_ = error + missing;
  }
  // Stopping and restoring run even when starting failed, undoing whatever part of the start did
  // happen.
  ~LayerInstalled() {
    gl11::Stop();
    platform::RestoreDriverGLEntryPoints();
  }
  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }

 private:
  bool started_ = false;
  std::string error_;
};

std::vector<uint8_t> ReadBack() {
  // The frame is read as RGBA with pack alignment 1, and only the first three bytes of each pixel
  // are kept, so alpha plays no part in the comparison.
  std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
  return rgb;
}

// The state every scene starts from, as the show's display sets it.
void StartScene() {
  // Each Draw makes a new context, so the extensions and their entry points are looked up again
  // every time.
  FindExtensions(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), platform::GetGLProcAddress);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.1f, 0.15f, 0.2f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The near plane is 0.1 and the far plane 100. The translation below places the scenes 3 units
  // in front of the eye.
  glFrustum(-0.1333, 0.1333, -0.1, 0.1, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -3.0f);
}

using Scene = void (*)();

std::vector<uint8_t> Draw(platform::GLRenderer renderer, Scene scene, std::string* error) {
  // Each picture gets its own headless context, destroyed when Draw returns, so no GL state
  // carries from one render into the other.
  platform::HeadlessGL context(kWidth, kHeight, renderer);
  if (!context.Ok()) {
    *error = context.Error();
    return {};
  }
  // The driver path draws straight to the system driver; the layer path must first install the
  // layer on the ES context.
  if (renderer == platform::GLRenderer::kDriver) {
    StartScene();
    scene();
    return ReadBack();
  }
  LayerInstalled layer;
  if (!layer.Started()) {
    *error = layer.Error();
    return {};
  }
  StartScene();
  scene();
  // ReadBack runs before `layer` goes out of scope, so the pixels are read through the layer, not
  // the restored driver.
  return ReadBack();
}

// A unit sphere of quad strips with outward normals and (u, v) coordinates.
void Sphere(int slices, int stacks) {
  // Each stack is one quad strip between v0 and v1. Phi runs from 0 to pi from pole to pole and
  // theta from 0 to 2 pi around, and the unit normal doubles as the vertex.
  for (int j = 0; j < stacks; ++j) {
    const float v0 = static_cast<float>(j) / stacks;
    const float v1 = static_cast<float>(j + 1) / stacks;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= slices; ++i) {
      const float u = static_cast<float>(i) / slices;
      // Emitting v1 before v0 at each u sets the strip's winding, which decides which faces the
      // culling enabled in StartScene removes.
      for (float v : {v1, v0}) {
        const float theta = u * 2.0f * static_cast<float>(M_PI);
        const float phi = v * static_cast<float>(M_PI);
        const float n[3] = {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
        glNormal3fv(n);
        glTexCoord2f(u, v);
        glVertex3fv(n);
      }
    }
    glEnd();
  }
}

void Light() {
  const GLfloat ambient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
  // w = 0 makes light 0 directional. The local-viewer setting changes how specular highlights are
  // computed, so both renderers must honour it.
  const GLfloat position[4] = {1.0f, 1.5f, 2.0f, 0.0f};
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glEnable(GL_LIGHT0);
}

void Material(float red, float green, float blue, float alpha) {
  const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
  const GLfloat diffuse[4] = {red, green, blue, alpha};
  const GLfloat specular[4] = {0.9f, 0.9f, 0.9f, 1.0f};
  // Front and back faces get the same material, so culling alone decides which side is seen.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 24.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
}

// A 32 x 32 RGB texture of coloured checks, mipmapped or not, wrapping as asked.
GLuint CheckTexture(GLint wrap, bool mipmapped) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Level sizes halve from 32 down to 1; without mipmapping the loop stops after level 0.
  for (int level = 0, size = 32; size >= 1; ++level, size /= 2) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // x * 32 / size / 4 maps a texel back to level-0 coordinates and into checks of four
        // level-0 texels. At size 32, texel (5, 9) lies in check (1, 2); 1 + 2 is odd, so it gets
        // red 40 and blue 200.
        const bool check = ((x * 32 / size / 4) + (y * 32 / size / 4)) % 2 == 0;
        pixels.insert(pixels.end(), {static_cast<uint8_t>(check ? 230 : 40), static_cast<uint8_t>(x * 255 / size),
                                     static_cast<uint8_t>(check ? 60 : 200)});
      }
    }
    // Internal format 3 is the component count, not a GL_ enum.
    glTexImage2D(GL_TEXTURE_2D, level, 3, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (!mipmapped) break;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A mipmap minification filter is used only when every level exists; without them the texture
  // would be incomplete and would not sample.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  return texture;
}

void TexturedQuad(float size) {
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(-size, -size);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(size, -size);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(size, size);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(-size, size);
  glEnd();
}

void LitSphere() {
  Light();
  Material(0.8f, 0.3f, 0.2f, 1.0f);
  Sphere(24, 16);
}

void FoggedSpheres() {
  const GLfloat fogColour[4] = {0.5f, 0.6f, 0.7f, 1.0f};
  Light();
  Material(0.2f, 0.7f, 0.3f, 1.0f);
  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogf(GL_FOG_DENSITY, 0.25f);
  glFogfv(GL_FOG_COLOR, fogColour);
  glEnable(GL_FOG);
  for (int i = 0; i < 3; ++i) {
    glPushMatrix();
    glTranslatef(-1.2f + 1.2f * i, 0.0f, -2.0f * i);
    glScalef(0.6f, 0.6f, 0.6f);
    Sphere(16, 12);
    glPopMatrix();
  }
}

void SphereMapped(GLint mode) {
  Light();
  Material(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_TEXTURE_2D);
  // Texture generation replaces the sphere's own coordinates with ones computed per vertex in the
  // chosen mode.
  glBindTexture(GL_TEXTURE_2D, CheckTexture(GL_REPEAT, true));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glRotatef(30.0f, 1.0f, 0.5f, 0.0f);
  Sphere(24, 16);
}

void SphereMap() { SphereMapped(GL_SPHERE_MAP); }
void ReflectionMap() { SphereMapped(GL_REFLECTION_MAP_NV); }

// A waving chain of soft points as the show draws them: attenuated with
// distance, translucent, overlapping.
void AttenuatedPoints(bool smooth) {
  const GLfloat attenuation[3] = {346.5625f, -360.0f, 93.75f};
  // With the depth test off, every point blends in drawing order whatever its depth.
  glDisable(GL_DEPTH_TEST);
  glPointParameterfvEXT(GL_DISTANCE_ATTENUATION_EXT, attenuation);
  glPointParameterfEXT(GL_POINT_FADE_THRESHOLD_SIZE_EXT, 10.0f);
  glPointSize(20.0f);
  if (smooth) glEnable(GL_POINT_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // glLoadIdentity drops StartScene's translation of -3, and the chain is placed at -2 instead.
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -2.0f);
  glColor4f(1.0f, 0.9f, 0.7f, 0.3f);
  glBegin(GL_POINTS);
  // About 126 points, 1/75 apart in u, along a wave: x = 0.6 sin 6u + u, y = 0.5u, z = 0.3 cos 6u.
  for (float u = -0.84f; u < 0.84f; u += 0.013333334f) {
    glVertex3f(0.6f * std::sin(6.0f * u) + u, 0.5f * u, 0.3f * std::cos(6.0f * u));
  }
  glEnd();
}

void SmoothPoints() { AttenuatedPoints(true); }
void SquarePoints() { AttenuatedPoints(false); }

void DisplayListReplay() {
  Light();
  const GLuint list = glGenLists(1);
  // GL_COMPILE records the material, the translation and the triangle without drawing them.
  glNewList(list, GL_COMPILE);
  Material(0.3f, 0.4f, 0.9f, 1.0f);
  glTranslatef(0.5f, 0.0f, 0.0f);
  glBegin(GL_TRIANGLES);
  const GLfloat normal[3] = {0.0f, 0.0f, 1.0f};
  glNormal3fv(normal);
  glVertex3f(-0.4f, -0.4f, 0.0f);
  glVertex3f(0.4f, -0.4f, 0.0f);
  glVertex3f(0.0f, 0.5f, 0.0f);
  glEnd();
  glEndList();
  // The list's translation is recorded too, so each call shifts the next by 0.5. After the shift
  // of -1.5, triangles land at x = -1.0, -0.5 and 0.0.
  glTranslatef(-1.5f, 0.0f, 0.0f);
  glCallList(list);  // nothing drawn while compiling; both calls draw now
  glCallList(list);
  glCallList(list);
  glDeleteLists(list, 1);
  glCallList(list);  // a deleted list draws nothing
}

void DeepMatrixStack() {
  glColor3f(0.9f, 0.8f, 0.1f);
  // More pushes than the stack holds: the extra ones change nothing, and the
  // pops that follow bring back the matrix of the deepest push.
  for (int i = 0; i < 40; ++i) {
    glPushMatrix();
    glTranslatef(0.02f, 0.0f, 0.0f);
  }
  GLint depth = 0;
  // Both depths are queried while all 40 pushes are still in place.
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  GLint most = 0;
  glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &most);
  for (int i = 0; i < 40; ++i) glPopMatrix();
  glBegin(GL_QUADS);
  glVertex2f(-0.3f, -0.3f);
  glVertex2f(0.3f, -0.3f);
  glVertex2f(0.3f, 0.3f);
  glVertex2f(-0.3f, 0.3f);
  glEnd();
  // The depths themselves, drawn as bar lengths, so the pictures compare them.
  glLoadIdentity();
  glTranslatef(-1.0f, -1.0f, -3.0f);
  glBegin(GL_QUADS);
  glVertex2f(0.0f, 0.0f);
  // The bar's width grows with the depth reached and its height with the stack limit, so a
  // difference in either changes the picture.
  glVertex2f(depth * 0.02f, 0.0f);
  glVertex2f(depth * 0.02f, 0.1f + most * 0.002f);
  glVertex2f(0.0f, 0.1f + most * 0.002f);
  glEnd();
}

void BlendingModes() {
  glDisable(GL_DEPTH_TEST);
  // Five source and destination factor pairs, one per small quad, placed at x = -1, -0.5, 0, 0.5
  // and 1.
  const GLenum modes[][2] = {{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_ONE, GL_ONE}, {GL_ZERO, GL_SRC_COLOR},
                             {GL_DST_COLOR, GL_SRC_ALPHA},           {GL_SRC_ALPHA, GL_ONE}};
  glColor4f(0.6f, 0.5f, 0.2f, 1.0f);
  // A full-size quad drawn first gives every blend a destination colour. With texturing off,
  // TexturedQuad uses only the current colour.
  TexturedQuad(1.0f);
  glEnable(GL_BLEND);
  float x = -1.0f;
  for (const auto& mode : modes) {
    glBlendFunc(mode[0], mode[1]);
    glColor4f(0.2f, 0.7f, 0.9f, 0.6f);
    glPushMatrix();
    glTranslatef(x, 0.0f, 0.0f);
    TexturedQuad(0.22f);
    glPopMatrix();
    x += 0.5f;
  }
}

void DecalAndClampedTextures() {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glColor4f(0.3f, 0.8f, 0.4f, 1.0f);
  // The left quad is clamped, single-level and decal. The right one repeats with mipmaps, uses
  // modulate, and is tilted 60 degrees about x, so its far part is minified across levels.
  glBindTexture(GL_TEXTURE_2D, CheckTexture(GL_CLAMP, false));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glPushMatrix();
  glTranslatef(-0.55f, 0.0f, 0.0f);
  TexturedQuad(0.5f);
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, CheckTexture(GL_REPEAT, true));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTranslatef(0.55f, 0.0f, 0.0f);
  glRotatef(60.0f, 1.0f, 0.0f, 0.0f);
  TexturedQuad(0.5f);
}

// A texture of random bytes: every difference in filtering shows on it.
GLuint NoiseTexture(int size, int components, GLint wrap) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * components);
  // A fixed seed gives both renderers identical bytes; each step keeps only the top byte of the
  // state.
  uint32_t seed = 12345;
  for (uint8_t& byte : pixels) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  // Four components upload as RGBA and any other count as RGB.
  glTexImage2D(GL_TEXTURE_2D, 0, components, size, size, 0, components == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
               pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  return texture;
}

// The title's layering: a clamped picture, then clamped translucent discs
// magnified over it and multiplied into it one after another.
void LayeredClampedDiscs() {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, NoiseTexture(128, 3, GL_CLAMP));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  TexturedQuad(1.2f);
  // The 16 x 16 disc texture is stretched over quads whose half-size grows from 0.5 to 2.8, so it
  // is heavily magnified. The GL_DECAL mode set above stays in force.
  glBindTexture(GL_TEXTURE_2D, NoiseTexture(16, 4, GL_CLAMP));
  glEnable(GL_BLEND);
  // GL_DST_COLOR with GL_SRC_ALPHA makes each layer multiply the picture below by its colour and
  // add that picture scaled by alpha, so any difference compounds over 24 layers.
  glBlendFunc(GL_DST_COLOR, GL_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < 24; ++i) {
    glPushMatrix();
    glTranslatef(0.3f * std::sin(i * 1.3f), 0.2f * std::cos(i * 2.1f), 0.0f);
    TexturedQuad(0.5f + 0.1f * i);
    glPopMatrix();
  }
}

struct SceneCase {
  const char* name;
  Scene scene;
};

class LayerAgainstDriver : public ::testing::TestWithParam<SceneCase> {};

TEST_P(LayerAgainstDriver, DrawsWhatTheDriverDraws) {
  std::string error;
  // The driver's picture is drawn first and serves as the expected value. An empty vector signals
  // that the context or the layer failed, and `error` says why.
  const std::vector<uint8_t> driver = Draw(platform::GLRenderer::kDriver, GetParam().scene, &error);
  ASSERT_FALSE(driver.empty()) << error;
  const std::vector<uint8_t> layer = Draw(platform::GLRenderer::kLayer, GetParam().scene, &error);
  ASSERT_FALSE(layer.empty()) << error;
  // Three channels per pixel are compared within kLayerTolerance. DescribeAgreement explains any
  // miss of the goal.
  const Agreement agreement = CompareChannels(driver, layer, 3, kLayerTolerance);
  EXPECT_TRUE(MeetsLayerGoal(agreement)) << DescribeAgreement(agreement);
  // A scene that drew nothing would agree trivially: each must leave a mark.
  const std::vector<uint8_t> cleared(driver.size(), driver[0]);
  // Every byte of `cleared` equals driver[0]. A flat picture like this must miss the goal against
  // the driver's, so the scene must have drawn something visible.
  EXPECT_FALSE(MeetsLayerGoal(CompareChannels(driver, cleared, 3, kLayerTolerance)));
}

// Each case's name becomes its test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Features, LayerAgainstDriver,
                         ::testing::Values(SceneCase{"LitSphereWithSpecular", LitSphere},
                                           SceneCase{"ExponentialSquaredFog", FoggedSpheres},
                                           SceneCase{"SphereMappedTexture", SphereMap},
                                           SceneCase{"ReflectionMappedTexture", ReflectionMap},
                                           SceneCase{"AttenuatedSmoothPoints", SmoothPoints},
                                           SceneCase{"AttenuatedSquarePoints", SquarePoints},
                                           SceneCase{"DisplayListReplay", DisplayListReplay},
                                           SceneCase{"MatrixStackDepth", DeepMatrixStack},
                                           SceneCase{"BlendingModes", BlendingModes},
                                           SceneCase{"DecalAndClampedTextures", DecalAndClampedTextures},
                                           SceneCase{"LayeredClampedDiscs", LayeredClampedDiscs}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

}  // namespace
