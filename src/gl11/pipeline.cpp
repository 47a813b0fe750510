#include "gl11/pipeline.h"

#include <cstddef>

#include "gl11/es3_calls.h"

namespace gl11 {
namespace {

// Point sizes are attenuated by |z| in eye space, as Mesa does, and the fade
// threshold is not applied (Mesa's state tracker ignores it too).
// Lighting follows GL 1.1's equation for one light with no attenuation or spot:
// specular only where the light reaches the front (n.L > 0) and added before
// texturing (there is no separate specular colour in 1.1). The fog distance is
// |z| in eye space, as Mesa computes it by default.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec4 aColour;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform bool uLight0;
uniform bool uLocalViewer;
uniform vec4 uSceneColour;
uniform vec4 uLightPosition;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uLightSpecular;
uniform vec4 uMaterialDiffuse;
uniform float uShininess;
uniform ivec2 uTexGen;
uniform float uPointSize;
uniform vec3 uPointAttenuation;
uniform vec3 uPointLimits;
uniform int uPoints;
out vec4 vColour;
out vec2 vTexCoord;
out float vFogDistance;
out float vPointSize;

vec4 Lit(vec3 eye, vec3 normal) {
  vec4 colour = uSceneColour;
  if (uLight0) {
    vec3 toLight = normalize(uLightPosition.w != 0.0 ? uLightPosition.xyz - eye : uLightPosition.xyz);
    vec3 toViewer = uLocalViewer ? normalize(-eye) : vec3(0.0, 0.0, 1.0);
    float facing = dot(normal, toLight);
    colour.rgb += uLightAmbient.rgb;
    if (facing > 0.0) {
      colour.rgb += facing * uLightDiffuse.rgb;
      float highlight = max(dot(normal, normalize(toLight + toViewer)), 0.0);
      colour.rgb += pow(highlight, uShininess) * uLightSpecular.rgb;
    }
  }
  return vec4(clamp(colour.rgb, 0.0, 1.0), clamp(uMaterialDiffuse.a, 0.0, 1.0));
}

float Generated(int mode, float sphere, float reflection, float given) {
  if (mode == 1) return sphere;
  if (mode == 2) return reflection;
  return given;
}

void main() {
  vec4 eye = uModelView * aPosition;
  vec3 normal = uNormalMatrix * aNormal;
  vColour = uLighting ? Lit(eye.xyz, normal) : aColour;
  vec3 u = normalize(eye.xyz);
  vec3 r = u - 2.0 * normal * dot(normal, u);
  float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
  vTexCoord = vec2(Generated(uTexGen.x, r.x / m + 0.5, r.x, aTexCoord.x),
                   Generated(uTexGen.y, r.y / m + 0.5, r.y, aTexCoord.y));
  vFogDistance = abs(eye.z);
  float d = abs(eye.z);
  float size = uPointSize * inversesqrt(uPointAttenuation.x + d * (uPointAttenuation.y + d * uPointAttenuation.z));
  size = clamp(size, uPointLimits.x, uPointLimits.y);
  // Square (aliased) points take a whole number of pixels, at least one.
  vPointSize = uPoints == 1 ? max(floor(size + 0.5), 1.0) : size;
  gl_PointSize = vPointSize;
  gl_Position = uProjection * eye;
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
precision highp int;
in vec4 vColour;
in vec2 vTexCoord;
in float vFogDistance;
in float vPointSize;
uniform sampler2D uTexture;
uniform int uTexEnv;
uniform ivec2 uClampToBorder;
uniform bool uOpaqueBorder;
uniform int uFogMode;
uniform vec3 uFogParameters;
uniform vec4 uFogColour;
uniform int uPoints;
out vec4 fragColour;

// GL_CLAMP: the coordinate is clamped to [0, 1] and linear filtering then
// mixes the border into the outermost half texel, by the weight it would give
// the texel beyond the edge.
vec4 Sampled() {
  vec4 texel = texture(uTexture, vTexCoord);
  if (uClampToBorder == ivec2(0)) return texel;
  vec2 size = vec2(textureSize(uTexture, 0));
  vec2 position = clamp(vTexCoord, 0.0, 1.0) * size - 0.5;
  vec2 border = (max(-position, 0.0) + max(position - (size - 1.0), 0.0)) * vec2(uClampToBorder);
  float kept = (1.0 - border.x) * (1.0 - border.y);
  return vec4(texel.rgb * kept, uOpaqueBorder ? texel.a : texel.a * kept);
}

vec4 Textured(vec4 colour) {
  if (uTexEnv == 0) return colour;
  vec4 texel = Sampled();
  if (uTexEnv == 1) return colour * texel;
  if (uTexEnv == 2) return vec4(mix(colour.rgb, texel.rgb, texel.a), colour.a);
  return texel;
}

float FogFactor() {
  float z = vFogDistance;
  if (uFogMode == 1) return exp(-uFogParameters.x * z);
  if (uFogMode == 2) return exp(-(uFogParameters.x * z) * (uFogParameters.x * z));
  return (uFogParameters.z - z) / (uFogParameters.z - uFogParameters.y);
}

void main() {
  vec4 colour = Textured(vColour);
  // Smooth points as llvmpipe draws them: round, hard-edged, and inside the
  // inner radius (radius - 1) their alpha is multiplied by (1 - d) / (1 - k),
  // which grows above 1 toward the centre (d: squared distance over the squared
  // radius; k: the inner radius squared, likewise).
  if (uPoints == 2) {
    vec2 offset = (gl_PointCoord - vec2(0.5)) * 2.0;
    float d = dot(offset, offset);
    if (d > 1.0) discard;
    float inverseRadius = 2.0 / vPointSize;
    float k = 1.0 - 2.0 * inverseRadius + inverseRadius * inverseRadius;
    if (d <= k) colour.a = min(colour.a * (1.0 - d) / (1.0 - k), 1.0);
  }
  if (uFogMode != 0) colour.rgb = mix(uFogColour.rgb, colour.rgb, clamp(FogFactor(), 0.0, 1.0));
  fragColour = colour;
}
)";

#define VANTARIS_UNIFORMS(X)                                                                          \
  X(uModelView) X(uProjection) X(uNormalMatrix) X(uLighting) X(uLight0) X(uLocalViewer) X(uSceneColour) \
  X(uLightPosition) X(uLightAmbient) X(uLightDiffuse) X(uLightSpecular) X(uMaterialDiffuse)           \
  X(uShininess) X(uTexGen) X(uPointSize) X(uPointAttenuation) X(uPointLimits) X(uTexture) X(uTexEnv)  \
  X(uFogMode) X(uFogParameters) X(uFogColour) X(uPoints) X(uClampToBorder) X(uOpaqueBorder)

struct Uniforms {
#define VANTARIS_UNIFORM_FIELD(name) GLint name = -1;
  VANTARIS_UNIFORMS(VANTARIS_UNIFORM_FIELD)
#undef VANTARIS_UNIFORM_FIELD
};

struct Pipeline {
  GLuint program = 0;
  GLuint vertexArray = 0;
  GLuint streamBuffer = 0;
  GLuint pixelTexture = 0;
  Uniforms uniforms;
};

Pipeline gPipeline;

GLuint CompileShader(GLenum kind, const char* source, std::string* error) {
  const GLuint shader = es.CreateShader(kind);
  es.ShaderSource(shader, 1, &source, nullptr);
  es.CompileShader(shader);
  GLint compiled = 0;
  es.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  char log[1024] = {};
  es.GetShaderInfoLog(shader, sizeof log, nullptr, log);
  *error = std::string("shader compilation failed: ") + log;
  es.DeleteShader(shader);
  return 0;
}

GLuint LinkProgram(std::string* error) {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
  const GLuint fragment = vertex != 0 ? CompileShader(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (fragment == 0) {
    if (vertex != 0) es.DeleteShader(vertex);
    return 0;
  }
  const GLuint program = es.CreateProgram();
  es.AttachShader(program, vertex);
  es.AttachShader(program, fragment);
  es.LinkProgram(program);
  es.DeleteShader(vertex);
  es.DeleteShader(fragment);
  GLint linked = 0;
  es.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  char log[1024] = {};
  es.GetProgramInfoLog(program, sizeof log, nullptr, log);
  *error = std::string("shader link failed: ") + log;
  es.DeleteProgram(program);
  return 0;
}

void DescribeVertexLayout() {
  constexpr GLsizei stride = sizeof(Vertex);
  const struct {
    GLuint location;
    GLint size;
    size_t offset;
  } attributes[] = {{0, 4, offsetof(Vertex, position)},
                    {1, 3, offsetof(Vertex, normal)},
                    {2, 2, offsetof(Vertex, texCoord)},
                    {3, 4, offsetof(Vertex, colour)}};
  for (const auto& attribute : attributes) {
    es.EnableVertexAttribArray(attribute.location);
    es.VertexAttribPointer(attribute.location, attribute.size, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(attribute.offset));
  }
}

Colour Product(const Colour& a, const Colour& b) { return {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]}; }

int TexGenCode(bool enabled, GLenum mode) {
  if (!enabled) return 0;
  return mode == GL_SPHERE_MAP ? 1 : 2;
}

int TexEnvCode(const AttributeState& s) {
  if (!s.switches.texture2D) return 0;
  if (s.texEnvMode == GL_MODULATE) return 1;
  if (s.texEnvMode == GL_DECAL) return 2;
  return 3;
}

int FogCode(const AttributeState& s) {
  if (!s.switches.fog) return 0;
  if (s.fog.mode == GL_EXP) return 1;
  if (s.fog.mode == GL_EXP2) return 2;
  return 3;
}

void SetLighting(const AttributeState& s) {
  const Uniforms& u = gPipeline.uniforms;
  es.Uniform1i(u.uLighting, s.switches.lighting);
  es.Uniform1i(u.uLight0, s.switches.light0);
  es.Uniform1i(u.uLocalViewer, s.localViewer);
  // The terms that do not depend on the vertex, summed once here.
  const Material& m = s.material;
  const Colour scene = Product(m.ambient, s.lightModelAmbient);
  const Colour sceneColour{m.emission[0] + scene[0], m.emission[1] + scene[1], m.emission[2] + scene[2], 1.0f};
  es.Uniform4fv(u.uSceneColour, 1, sceneColour.data());
  es.Uniform4fv(u.uLightPosition, 1, s.light0.eyePosition.data());
  es.Uniform4fv(u.uLightAmbient, 1, Product(m.ambient, s.light0.ambient).data());
  es.Uniform4fv(u.uLightDiffuse, 1, Product(m.diffuse, s.light0.diffuse).data());
  es.Uniform4fv(u.uLightSpecular, 1, Product(m.specular, s.light0.specular).data());
  es.Uniform4fv(u.uMaterialDiffuse, 1, m.diffuse.data());
  es.Uniform1f(u.uShininess, m.shininess);
}

void SetPoints(const AttributeState& s, GLenum mode) {
  const Uniforms& u = gPipeline.uniforms;
  const bool points = mode == GL_POINTS;
  es.Uniform1i(u.uPoints, points ? (s.switches.pointSmooth ? 2 : 1) : 0);
  es.Uniform1f(u.uPointSize, s.point.size);
  es.Uniform3fv(u.uPointAttenuation, 1, s.point.attenuation.data());
  const float limits[3] = {s.point.sizeMin, s.point.sizeMax, s.point.fadeThreshold};
  es.Uniform3fv(u.uPointLimits, 1, limits);
}

void SetBorder(const AttributeState& s) {
  const Uniforms& u = gPipeline.uniforms;
  const auto found = state.textures.find(s.passedOn.boundTexture);
  const bool clamped = s.switches.texture2D && found != state.textures.end() && found->second.linear;
  es.Uniform2i(u.uClampToBorder, clamped && found->second.clampS, clamped && found->second.clampT);
  es.Uniform1i(u.uOpaqueBorder, clamped && found->second.opaqueBorder);
}

void SetUniforms(const Matrix4& modelView, const Matrix4& projection, GLenum mode) {
  const AttributeState& s = state.current;
  const Uniforms& u = gPipeline.uniforms;
  es.UniformMatrix4fv(u.uModelView, 1, GL_FALSE, modelView.data());
  es.UniformMatrix4fv(u.uProjection, 1, GL_FALSE, projection.data());
  es.UniformMatrix3fv(u.uNormalMatrix, 1, GL_FALSE, NormalMatrix(modelView).data());
  SetLighting(s);
  SetPoints(s, mode);
  es.Uniform2i(u.uTexGen, TexGenCode(s.switches.texGenS, s.texGenMode[0]),
               TexGenCode(s.switches.texGenT, s.texGenMode[1]));
  es.Uniform1i(u.uTexEnv, TexEnvCode(s));
  SetBorder(s);
  es.Uniform1i(u.uFogMode, FogCode(s));
  const float fog[3] = {s.fog.density, s.fog.start, s.fog.end};
  es.Uniform3fv(u.uFogParameters, 1, fog);
  es.Uniform4fv(u.uFogColour, 1, s.fog.colour.data());
}

// Others (ImGui's renderer) may have changed the program and bindings since.
void BindPipeline(GLuint buffer) {
  es.UseProgram(gPipeline.program);
  es.BindVertexArray(gPipeline.vertexArray);
  es.BindBuffer(GL_ARRAY_BUFFER, buffer);
  DescribeVertexLayout();
}

}  // namespace

bool StartPipeline(std::string* error) {
  gPipeline.program = LinkProgram(error);
  if (gPipeline.program == 0) return false;
#define VANTARIS_UNIFORM_FIND(name) gPipeline.uniforms.name = es.GetUniformLocation(gPipeline.program, #name);
  VANTARIS_UNIFORMS(VANTARIS_UNIFORM_FIND)
#undef VANTARIS_UNIFORM_FIND
  es.UseProgram(gPipeline.program);
  es.Uniform1i(gPipeline.uniforms.uTexture, 0);
  es.GenVertexArrays(1, &gPipeline.vertexArray);
  es.GenBuffers(1, &gPipeline.streamBuffer);
  es.GenTextures(1, &gPipeline.pixelTexture);
  return true;
}

void StopPipeline() {
  if (gPipeline.program == 0) return;
  es.DeleteTextures(1, &gPipeline.pixelTexture);
  es.DeleteBuffers(1, &gPipeline.streamBuffer);
  es.DeleteVertexArrays(1, &gPipeline.vertexArray);
  es.DeleteProgram(gPipeline.program);
  gPipeline = Pipeline{};
}

StoredVertices StoreVertices(const std::vector<Vertex>& vertices, GLenum mode) {
  StoredVertices stored{0, static_cast<GLsizei>(vertices.size()), mode};
  if (vertices.empty()) return stored;
  es.GenBuffers(1, &stored.buffer);
  es.BindBuffer(GL_ARRAY_BUFFER, stored.buffer);
  es.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                GL_STATIC_DRAW);
  return stored;
}

void ReleaseVertices(StoredVertices* stored) {
  if (stored->buffer != 0) es.DeleteBuffers(1, &stored->buffer);
  *stored = StoredVertices{};
}

void DrawVertices(const std::vector<Vertex>& vertices, GLenum mode) {
  if (vertices.empty()) return;
  BindPipeline(gPipeline.streamBuffer);
  // A fresh store each time: the driver need not wait for the previous draw.
  es.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                GL_STREAM_DRAW);
  SetUniforms(state.modelView.back(), state.projection.back(), mode);
  es.DrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

void DrawStoredVertices(const StoredVertices& stored) {
  if (stored.count == 0) return;
  BindPipeline(stored.buffer);
  SetUniforms(state.modelView.back(), state.projection.back(), stored.mode);
  es.DrawArrays(stored.mode, 0, stored.count);
}

void DrawPixelRectangle(int x, int y, int width, int height, const void* rgba, GLint unpackAlignment) {
  const std::array<int, 4>& viewport = state.current.passedOn.viewport;
  if (width <= 0 || height <= 0 || viewport[2] <= 0 || viewport[3] <= 0) return;
  es.ActiveTexture(GL_TEXTURE0);
  es.BindTexture(GL_TEXTURE_2D, gPipeline.pixelTexture);
  es.PixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  es.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Window corners in normalised device coordinates of the current viewport.
  const float left = 2.0f * (x - viewport[0]) / viewport[2] - 1.0f;
  const float right = 2.0f * (x + width - viewport[0]) / viewport[2] - 1.0f;
  const float bottom = 2.0f * (y - viewport[1]) / viewport[3] - 1.0f;
  const float top = 2.0f * (y + height - viewport[1]) / viewport[3] - 1.0f;
  const Colour white{1.0f, 1.0f, 1.0f, 1.0f};
  const std::vector<Vertex> quad = {{{left, bottom, 0, 1}, {0, 0, 1}, {0, 0}, white},
                                    {{right, bottom, 0, 1}, {0, 0, 1}, {1, 0}, white},
                                    {{right, top, 0, 1}, {0, 0, 1}, {1, 1}, white},
                                    {{left, bottom, 0, 1}, {0, 0, 1}, {0, 0}, white},
                                    {{right, top, 0, 1}, {0, 0, 1}, {1, 1}, white},
                                    {{left, top, 0, 1}, {0, 0, 1}, {0, 1}, white}};
  const AttributeState kept = state.current;
  state.current.switches = Switches{};
  state.current.switches.texture2D = true;
  state.current.texEnvMode = GL_REPLACE;
  BindPipeline(gPipeline.streamBuffer);
  es.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.size() * sizeof(Vertex)), quad.data(), GL_STREAM_DRAW);
  SetUniforms(Identity(), Identity(), GL_TRIANGLES);
  es.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quad.size()));
  state.current = kept;
  es.BindTexture(GL_TEXTURE_2D, kept.passedOn.boundTexture);
  es.PixelStorei(GL_UNPACK_ALIGNMENT, state.pixelStore.unpackAlignment);
}

}  // namespace gl11
