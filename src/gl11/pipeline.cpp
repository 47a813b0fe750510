/*
 * Turns the fixed-function state into GLSL ES programs and draws vertices with them. SwitchesFor
 * reduces the current AttributeState and primitive mode to a ShaderSwitches set, ProgramFor
 * compiles or reuses the program for its key, and BindPipeline makes it current, binds the single
 * vertex array to the stream buffer or a list's buffer and uploads the uniforms. StreamVertices
 * and DrawStoredVertices then issue the draw; DrawPixelRectangle reuses the same path with a
 * textured quad. StartPipeline must run before any draw and creates the shared objects that
 * StopPipeline deletes.
 */
#include "gl11/pipeline.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>

#include "gl11/es3_calls.h"

namespace gl11 {
namespace {

// Point sizes are attenuated by |z| in eye space, as Mesa does, and the fade
// threshold is not applied (Mesa's state tracker ignores it too).
// Lighting follows GL 1.1's equation for one light with no attenuation or spot:
// specular only where the light reaches the front (n.L > 0) and added before
// texturing (there is no separate specular colour in 1.1). The fog distance is
// |z| in eye space, as Mesa computes it by default.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec4 aColour;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uSceneColour;
uniform vec4 uLightPosition;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uLightSpecular;
uniform vec4 uMaterialDiffuse;
uniform float uShininess;
uniform float uPointSize;
uniform vec3 uPointAttenuation;
uniform vec3 uPointLimits;
// Only the varyings a draw uses, so that llvmpipe sees as simple a program as
// the driver's own and can take the same fast paths.
out vec4 vColour;
#if TEX_ENV != 0
out vec2 vTexCoord;
#endif
#if FOG_MODE != 0
out float vFogDistance;
#endif
#if POINTS == 2
out float vPointSize;
#endif

vec4 Lit(vec3 eye, vec3 normal) {
  vec4 colour = uSceneColour;
  if (LIGHT0) {
    vec3 toLight = normalize(uLightPosition.w != 0.0 ? uLightPosition.xyz - eye : uLightPosition.xyz);
    vec3 toViewer = LOCAL_VIEWER ? normalize(-eye) : vec3(0.0, 0.0, 1.0);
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
  vColour = LIGHTING ? Lit(eye.xyz, normal) : aColour;
#if TEX_ENV != 0
  vec3 u = normalize(eye.xyz);
  vec3 r = u - 2.0 * normal * dot(normal, u);
  float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
  vTexCoord = vec2(Generated(TEXGEN.x, r.x / m + 0.5, r.x, aTexCoord.x),
                   Generated(TEXGEN.y, r.y / m + 0.5, r.y, aTexCoord.y));
#endif
#if FOG_MODE != 0
  vFogDistance = abs(eye.z);
#endif
#if POINTS != 0
  float d = abs(eye.z);
  float size = uPointSize * inversesqrt(uPointAttenuation.x + d * (uPointAttenuation.y + d * uPointAttenuation.z));
  size = clamp(size, uPointLimits.x, uPointLimits.y);
  // Square (aliased) points take a whole number of pixels, at least one.
  size = POINTS == 1 ? max(floor(size + 0.5), 1.0) : size;
  gl_PointSize = size;
#endif
#if POINTS == 2
  vPointSize = size;
#endif
  gl_Position = uProjection * eye;
}
)";

// Its inputs are declared under the same #if switches as the vertex shader's outputs, and both get
// the same Defines prefix in LinkProgram, so the two always match when linked.
constexpr const char* kFragmentShader = R"(
precision highp float;
precision highp int;
in vec4 vColour;
#if TEX_ENV != 0
in vec2 vTexCoord;
#endif
#if FOG_MODE != 0
in float vFogDistance;
#endif
#if POINTS == 2
in float vPointSize;
#endif
uniform sampler2D uTexture;
uniform vec3 uFogParameters;
uniform vec4 uFogColour;
out vec4 fragColour;

#if TEX_ENV != 0
// GL_CLAMP: the coordinate is clamped to [0, 1] (the texture wraps mirrored,
// which then reads as clamped to the edge), and linear filtering mixes the
// border into the outermost half texel, by the weight it would give the texel
// beyond the edge.
vec4 Sampled() {
  if (CLAMP_TO_BORDER == ivec2(0)) return texture(uTexture, vTexCoord);
  vec2 coordinate = mix(vTexCoord, clamp(vTexCoord, 0.0, 1.0), vec2(CLAMP_TO_BORDER));
  vec4 texel = texture(uTexture, coordinate);
  if (!BORDER_MIX) return texel;
  vec2 size = vec2(textureSize(uTexture, 0));
  vec2 position = coordinate * size - 0.5;
  vec2 border = (max(-position, 0.0) + max(position - (size - 1.0), 0.0)) * vec2(CLAMP_TO_BORDER);
  float kept = (1.0 - border.x) * (1.0 - border.y);
  return vec4(texel.rgb * kept, OPAQUE_TEXTURE ? texel.a : texel.a * kept);
}

vec4 Textured(vec4 colour) {
  if (TEX_ENV == 0) return colour;
  vec4 texel = Sampled();
  if (TEX_ENV == 1) return colour * texel;
  // Decal over a texture without alpha is the texture's colour itself, as the
  // driver's own program has it (the same sum would round differently).
  if (TEX_ENV == 2 && OPAQUE_TEXTURE) return vec4(texel.rgb, colour.a);
  if (TEX_ENV == 2) return vec4(mix(colour.rgb, texel.rgb, texel.a), colour.a);
  return texel;
}

#endif

#if FOG_MODE != 0
float FogFactor() {
  float z = vFogDistance;
  if (FOG_MODE == 1) return exp(-uFogParameters.x * z);
  if (FOG_MODE == 2) return exp(-(uFogParameters.x * z) * (uFogParameters.x * z));
  return (uFogParameters.z - z) / (uFogParameters.z - uFogParameters.y);
}
#endif

void main() {
#if TEX_ENV != 0
  vec4 colour = Textured(vColour);
#else
  vec4 colour = vColour;
#endif
  // Smooth points as llvmpipe draws them: round, hard-edged, and inside the
  // inner radius (radius - 1) their alpha is multiplied by (1 - d) / (1 - k),
  // which grows above 1 toward the centre (d: squared distance over the squared
  // radius; k: the inner radius squared, likewise).
#if POINTS == 2
  {
    vec2 offset = (gl_PointCoord - vec2(0.5)) * 2.0;
    float d = dot(offset, offset);
    if (d > 1.0) discard;
    float inverseRadius = 2.0 / vPointSize;
    float k = 1.0 - 2.0 * inverseRadius + inverseRadius * inverseRadius;
    if (d <= k) colour.a = min(colour.a * (1.0 - d) / (1.0 - k), 1.0);
  }
#endif
#if FOG_MODE != 0
  colour.rgb = mix(uFogColour.rgb, colour.rgb, clamp(FogFactor(), 0.0, 1.0));
#endif
  fragColour = colour;
}
)";

// The uniforms both shaders name; Uniforms gets one location per name and ProgramFor looks each up
// after linking.
#define VANTARIS_UNIFORMS(X)                                                                          \
  X(uModelView) X(uProjection) X(uNormalMatrix) X(uSceneColour) X(uLightPosition) X(uLightAmbient)    \
  X(uLightDiffuse) X(uLightSpecular) X(uMaterialDiffuse) X(uShininess) X(uPointSize)                  \
  X(uPointAttenuation) X(uPointLimits) X(uTexture) X(uFogParameters) X(uFogColour)

struct Uniforms {
// -1 until looked up; a uniform the compiler dropped from a variant stays -1, and GL ignores
// uploads to location -1.
#define VANTARIS_UNIFORM_FIELD(name) GLint name = -1;
  VANTARIS_UNIFORMS(VANTARIS_UNIFORM_FIELD)
#undef VANTARIS_UNIFORM_FIELD
};

// The switches of the fixed-function state, compiled into each program as
// constants: llvmpipe then runs only the code a draw needs, as the driver's own
// generated shaders do.
struct ShaderSwitches {
  int lighting = 0;
  int light0 = 0;
  int localViewer = 0;
  int texGenS = 0;  // 0 none, 1 sphere map, 2 reflection map
  int texGenT = 0;
  int points = 0;   // 0 not points, 1 square, 2 smooth
  int texEnv = 0;   // 0 no texture, 1 modulate, 2 decal, 3 replace
  int clampS = 0;   // GL_CLAMP to imitate on this axis
  int clampT = 0;
  int borderMix = 0;  // and its border, mixed in by linear filtering
  int opaqueTexture = 0;  // a texture without alpha (RGB, luminance)
  int fogMode = 0;  // 0 none, 1 exp, 2 exp2, 3 linear

  // Packs the twelve switches two bits each, first switch highest. Example: only texEnv 1 and
  // fogMode 3 give 1 * 4^5 + 3 * 4 = 1036. Keys stay distinct only while each switch is within 0
  // to 3.
  uint32_t Key() const {
    uint32_t key = 0;
    for (int value : {lighting, light0, localViewer, texGenS, texGenT, points, texEnv, clampS, clampT,
                      opaqueTexture, fogMode, borderMix}) {
      key = key * 4 + static_cast<uint32_t>(value);
    }
    return key;
  }

  // The prefix source for both shaders: the #version line must come first, booleans are written as
  // true/false for the shaders' if tests and codes as integers for their comparisons.
  std::string Defines() const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "#version 300 es\n#define LIGHTING %s\n#define LIGHT0 %s\n#define LOCAL_VIEWER %s\n"
                  "#define TEXGEN ivec2(%d, %d)\n#define POINTS %d\n#define TEX_ENV %d\n"
                  "#define CLAMP_TO_BORDER ivec2(%d, %d)\n#define BORDER_MIX %s\n#define OPAQUE_TEXTURE %s\n"
                  "#define FOG_MODE %d\n",
                  lighting ? "true" : "false", light0 ? "true" : "false", localViewer ? "true" : "false", texGenS,
                  texGenT, points, texEnv, clampS, clampT, borderMix ? "true" : "false", opaqueTexture ? "true" : "false",
                  fogMode);
    return text;
  }
};

struct Program {
  GLuint name = 0;
  Uniforms uniforms;
};

struct Pipeline {
  // Compiled variants keyed by ShaderSwitches::Key.
  std::map<uint32_t, Program> programs;
  // The program chosen by the latest BindPipeline, read by the uniform setters.
  const Program* current = nullptr;
  // One vertex array serves every draw; its layout is described again whenever the source buffer
  // changes.
  GLuint vertexArray = 0;
  // Refilled by each immediate-mode draw.
  GLuint streamBuffer = 0;
  // Receives each rectangle DrawPixelRectangle draws.
  GLuint pixelTexture = 0;
  // What the context was last given by us; ImGui's renderer puts back what it
  // changes, so these stay true between our draws.
  GLuint usedProgram = 0;
  // The buffer the vertex array's attribute pointers were last set up with; 0 when none.
  GLuint describedBuffer = 0;
  bool failed = false;  // a variant did not compile: said once, nothing drawn
};

Pipeline gPipeline;

// The defines string goes first and the shared body second, as two sources of one shader. On
// failure the log, cut to 1023 characters, becomes the error and 0 is returned.
GLuint CompileShader(GLenum kind, const std::string& defines, const char* body, std::string* error) {
  const GLuint shader = es.CreateShader(kind);
  const char* sources[] = {defines.c_str(), body};
  es.ShaderSource(shader, 2, sources, nullptr);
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

GLuint LinkProgram(const ShaderSwitches& switches, std::string* error) {
  const std::string defines = switches.Defines();
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, defines, kVertexShader, error);
  // The fragment shader is compiled only once the vertex shader succeeded, so `error` holds the
  // first failure.
  const GLuint fragment = vertex != 0 ? CompileShader(GL_FRAGMENT_SHADER, defines, kFragmentShader, error) : 0;
  if (fragment == 0) {
    if (vertex != 0) es.DeleteShader(vertex);
    return 0;
  }
  const GLuint program = es.CreateProgram();
  es.AttachShader(program, vertex);
  es.AttachShader(program, fragment);
  es.LinkProgram(program);
  // Deleting attached shaders only flags them; GL frees them with the program, so neither path
  // leaks them.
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

// Points the four shader inputs at the interleaved Vertex fields, matching the locations declared
// in the vertex shader; the offsets are taken relative to the buffer bound to GL_ARRAY_BUFFER at
// this call.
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

// Component-wise product, used for material times light colours.
Colour Product(const Colour& a, const Colour& b) { return {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]}; }

int TexGenCode(bool enabled, GLenum mode) {
  if (!enabled) return 0;
  // Any enabled mode other than sphere map takes the reflection-map path.
  return mode == GL_SPHERE_MAP ? 1 : 2;
}

int TexEnvCode(const AttributeState& s) {
  if (!s.switches.texture2D) return 0;
  if (s.texEnvMode == GL_MODULATE) return 1;
  if (s.texEnvMode == GL_DECAL) return 2;
  // Every other environment mode, GL_REPLACE among them, returns the texel as it is.
  return 3;
}

int FogCode(const AttributeState& s) {
  if (!s.switches.fog) return 0;
  if (s.fog.mode == GL_EXP) return 1;
  if (s.fog.mode == GL_EXP2) return 2;
  // Any mode besides exp and exp2 uses the linear formula.
  return 3;
}

ShaderSwitches SwitchesFor(const AttributeState& s, GLenum mode) {
  ShaderSwitches switches;
  switches.lighting = s.switches.lighting;
  switches.light0 = s.switches.light0;
  switches.localViewer = s.localViewer;
  switches.texGenS = TexGenCode(s.switches.texGenS, s.texGenMode[0]);
  switches.texGenT = TexGenCode(s.switches.texGenT, s.texGenMode[1]);
  // Point switches apply only to GL_POINTS draws, so other modes never compile the point code.
  switches.points = mode != GL_POINTS ? 0 : s.switches.pointSmooth ? 2 : 1;
  switches.texEnv = TexEnvCode(s);
  // Clamp, border and alpha switches come from the bound texture's record only when texturing is
  // on and that texture is known; otherwise they stay 0.
  const auto found = state.textures.find(s.passedOn.boundTexture);
  if (switches.texEnv != 0 && found != state.textures.end()) {
    switches.opaqueTexture = !found->second.hasAlpha;
    switches.clampS = found->second.clampS;
    switches.clampT = found->second.clampT;
    switches.borderMix = found->second.linear;
  }
  switches.fogMode = FogCode(s);
  return switches;
}

// The program for `switches`, compiled the first time it is wanted.
const Program* ProgramFor(const ShaderSwitches& switches) {
  // Variants are cached by key; one that fails to compile is not stored, so later draws wanting it
  // try again.
  const auto found = gPipeline.programs.find(switches.Key());
  if (found != gPipeline.programs.end()) return &found->second;
  std::string error;
  Program program;
  program.name = LinkProgram(switches, &error);
  if (program.name == 0) {
    // Only the first failure is printed.
    if (!gPipeline.failed) std::fprintf(stderr, "vantaris: the GL layer cannot draw: %s\n", error.c_str());
    gPipeline.failed = true;
    return nullptr;
  }
#define VANTARIS_UNIFORM_FIND(uniform) program.uniforms.uniform = es.GetUniformLocation(program.name, #uniform);
  VANTARIS_UNIFORMS(VANTARIS_UNIFORM_FIND)
#undef VANTARIS_UNIFORM_FIND
  es.UseProgram(program.name);
  gPipeline.usedProgram = program.name;
  es.Uniform1i(program.uniforms.uTexture, 0);
  // std::map keeps element addresses stable across inserts, so the returned pointer stays valid
  // until StopPipeline clears the map.
  return &gPipeline.programs.emplace(switches.Key(), program).first->second;
}

void SetLighting(const AttributeState& s) {
  const Uniforms& u = gPipeline.current->uniforms;
  // The terms that do not depend on the vertex, summed once here.
  const Material& m = s.material;
  // Emission plus material ambient times the light-model ambient does not depend on the light, so
  // it is summed here once per draw; its alpha is unused, as Lit takes alpha from the material
  // diffuse.
  const Colour scene = Product(m.ambient, s.lightModelAmbient);
  const Colour sceneColour{m.emission[0] + scene[0], m.emission[1] + scene[1], m.emission[2] + scene[2], 1.0f};
  es.Uniform4fv(u.uSceneColour, 1, sceneColour.data());
  // The shader compares it with eye-space positions, so it is sent without transforming.
  es.Uniform4fv(u.uLightPosition, 1, s.light0.eyePosition.data());
  es.Uniform4fv(u.uLightAmbient, 1, Product(m.ambient, s.light0.ambient).data());
  es.Uniform4fv(u.uLightDiffuse, 1, Product(m.diffuse, s.light0.diffuse).data());
  es.Uniform4fv(u.uLightSpecular, 1, Product(m.specular, s.light0.specular).data());
  es.Uniform4fv(u.uMaterialDiffuse, 1, m.diffuse.data());
  es.Uniform1f(u.uShininess, m.shininess);
}

void SetPoints(const AttributeState& s) {
  const Uniforms& u = gPipeline.current->uniforms;
  es.Uniform1f(u.uPointSize, s.point.size);
  es.Uniform3fv(u.uPointAttenuation, 1, s.point.attenuation.data());
  // The third value is the fade threshold, which the vertex shader does not read.
  const float limits[3] = {s.point.sizeMin, s.point.sizeMax, s.point.fadeThreshold};
  es.Uniform3fv(u.uPointLimits, 1, limits);
}

// Uploaded on every draw, since one program serves draws with different state; groups are skipped
// when the variant does not read them.
void SetUniforms(const Matrix4& modelView, const Matrix4& projection, const ShaderSwitches& switches) {
  const AttributeState& s = state.current;
  const Uniforms& u = gPipeline.current->uniforms;
  es.UniformMatrix4fv(u.uModelView, 1, GL_FALSE, modelView.data());
  es.UniformMatrix4fv(u.uProjection, 1, GL_FALSE, projection.data());
  // The normal matrix feeds lighting and the reflection used by texture-coordinate generation.
  if (switches.lighting || switches.texGenS || switches.texGenT) {
    es.UniformMatrix3fv(u.uNormalMatrix, 1, GL_FALSE, NormalMatrix(modelView).data());
  }
  if (switches.lighting) SetLighting(s);
  if (switches.points) SetPoints(s);
  if (switches.fogMode == 0) return;
  const float fog[3] = {s.fog.density, s.fog.start, s.fog.end};
  es.Uniform3fv(u.uFogParameters, 1, fog);
  es.Uniform4fv(u.uFogColour, 1, s.fog.colour.data());
}

// Chooses the program for the current state and `mode`, and binds it with the
// vertices of `buffer`: others (ImGui's renderer) may have changed the program
// and bindings since. False when no program can draw.
bool BindPipeline(GLuint buffer, GLenum mode, const Matrix4& modelView, const Matrix4& projection) {
  // Program choice depends on `mode` too: the same state compiles a point variant for GL_POINTS
  // and a plain one otherwise.
  const ShaderSwitches switches = SwitchesFor(state.current, mode);
  gPipeline.current = ProgramFor(switches);
  if (gPipeline.current == nullptr) return false;
  // glUseProgram is skipped when the program is already the one last given.
  if (gPipeline.usedProgram != gPipeline.current->name) {
    es.UseProgram(gPipeline.current->name);
    gPipeline.usedProgram = gPipeline.current->name;
  }
  es.BindVertexArray(gPipeline.vertexArray);
  // The array buffer binding is not part of vertex-array state, so it is bound every time for
  // BufferData and the layout.
  es.BindBuffer(GL_ARRAY_BUFFER, buffer);
  // The vertex array keeps its layout, tied to the buffer it was described with.
  if (gPipeline.describedBuffer != buffer) {
    DescribeVertexLayout();
    gPipeline.describedBuffer = buffer;
  }
  SetUniforms(modelView, projection, switches);
  return true;
}

void StreamVertices(const std::vector<Vertex>& vertices, GLenum mode, const Matrix4& modelView,
                    const Matrix4& projection) {
  // Empty input draws nothing and leaves the pipeline bindings untouched.
  if (vertices.empty()) return;
  if (!BindPipeline(gPipeline.streamBuffer, mode, modelView, projection)) return;
  // A fresh store each time: the driver need not wait for the previous draw.
  es.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                GL_STREAM_DRAW);
  es.DrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

}  // namespace

// Must run on a current context before any draw; creates the vertex array, stream buffer and pixel
// texture used by every later draw.
bool StartPipeline(std::string* error) {
  // The plainest program first: a context that cannot compile it cannot serve.
  const GLuint plain = LinkProgram(ShaderSwitches{}, error);
  if (plain == 0) return false;
  // The probe program is not cached, so the first all-off draw compiles it again.
  es.DeleteProgram(plain);
  es.GenVertexArrays(1, &gPipeline.vertexArray);
  es.GenBuffers(1, &gPipeline.streamBuffer);
  es.GenTextures(1, &gPipeline.pixelTexture);
  return true;
}

void StopPipeline() {
  // A zero vertex array means StartPipeline never got that far, so there is nothing to delete.
  if (gPipeline.vertexArray == 0) return;
  es.DeleteTextures(1, &gPipeline.pixelTexture);
  es.DeleteBuffers(1, &gPipeline.streamBuffer);
  es.DeleteVertexArrays(1, &gPipeline.vertexArray);
  for (const auto& [key, program] : gPipeline.programs) es.DeleteProgram(program.name);
  // Resetting also clears `failed`, so a restarted layer reports a failure again.
  gPipeline = Pipeline{};
}

StoredVertices StoreVertices(const std::vector<Vertex>& vertices, GLenum mode) {
  // Empty input keeps buffer 0 and count 0, which DrawStoredVertices skips.
  StoredVertices stored{0, static_cast<GLsizei>(vertices.size()), mode};
  if (vertices.empty()) return stored;
  es.GenBuffers(1, &stored.buffer);
  // Leaves the new buffer bound to GL_ARRAY_BUFFER; BindPipeline rebinds what it needs before
  // drawing.
  es.BindBuffer(GL_ARRAY_BUFFER, stored.buffer);
  es.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                GL_STATIC_DRAW);
  return stored;
}

void ReleaseVertices(StoredVertices* stored) {
  // A new buffer may get the same name: the layout must then be described anew.
  if (stored->buffer == gPipeline.describedBuffer) gPipeline.describedBuffer = 0;
  // Buffer 0 means no buffer was made, as for empty vertices.
  if (stored->buffer != 0) es.DeleteBuffers(1, &stored->buffer);
  *stored = StoredVertices{};
}

// Draws with the tops of both matrix stacks.
void DrawVertices(const std::vector<Vertex>& vertices, GLenum mode) {
  StreamVertices(vertices, mode, state.modelView.back(), state.projection.back());
}

void DrawStoredVertices(const StoredVertices& stored) {
  if (stored.count == 0) return;
  if (!BindPipeline(stored.buffer, stored.mode, state.modelView.back(), state.projection.back())) return;
  es.DrawArrays(stored.mode, 0, stored.count);
}

// Draws an RGBA image with its lower-left corner at window position (x, y) as a textured quad,
// bypassing the matrices; `unpackAlignment` applies to this upload only.
void DrawPixelRectangle(int x, int y, int width, int height, const void* rgba, GLint unpackAlignment) {
  const std::array<int, 4>& viewport = state.current.passedOn.viewport;
  // An empty rectangle or viewport draws nothing; a zero viewport size would otherwise divide by
  // zero below.
  if (width <= 0 || height <= 0 || viewport[2] <= 0 || viewport[3] <= 0) return;
  // Unit 0 is where every program's sampler points.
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
  // Texture coordinate (0, 0) at the bottom-left puts the first row of `rgba` at the bottom, as GL
  // keeps image rows.
  const std::vector<Vertex> quad = {{{left, bottom, 0, 1}, {0, 0, 1}, {0, 0}, white},
                                    {{right, bottom, 0, 1}, {0, 0, 1}, {1, 0}, white},
                                    {{right, top, 0, 1}, {0, 0, 1}, {1, 1}, white},
                                    {{left, bottom, 0, 1}, {0, 0, 1}, {0, 0}, white},
                                    {{right, top, 0, 1}, {0, 0, 1}, {1, 1}, white},
                                    {{left, top, 0, 1}, {0, 0, 1}, {0, 1}, white}};
  // The draw needs texturing in replace mode with every other switch off; the caller's attribute
  // state is saved and put back afterwards.
  const AttributeState kept = state.current;
  state.current.switches = Switches{};
  state.current.switches.texture2D = true;
  state.current.texEnvMode = GL_REPLACE;
  state.current.passedOn.boundTexture = gPipeline.pixelTexture;
  // Identity matrices, because the corners are already in clip coordinates.
  StreamVertices(quad, GL_TRIANGLES, Identity(), Identity());
  state.current = kept;
  // Restores the application's texture binding and unpack alignment that this upload replaced on
  // the context.
  es.BindTexture(GL_TEXTURE_2D, kept.passedOn.boundTexture);
  es.PixelStorei(GL_UNPACK_ALIGNMENT, state.pixelStore.unpackAlignment);
}

}  // namespace gl11
