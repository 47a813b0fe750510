// Capabilities, lighting, fog, texture generation and environment, points, and
// the state OpenGL ES keeps for us (blending, depth, masks, clear values,
// viewport), mirrored so that glPopAttrib can restore it.
#include <algorithm>

#include "gl11/entry_points.h"
#include "gl11/es3_calls.h"
#include "gl11/unsupported.h"

namespace gl11 {
namespace {

// The switch the layer implements itself for `capability`, or null.
bool* OwnSwitch(GLenum capability) {
  // Capabilities the shaders implement are only recorded here; nothing about them reaches ES.
  Switches& s = state.current.switches;
  switch (capability) {
    case GL_LIGHTING: return &s.lighting;
    case GL_LIGHT0: return &s.light0;
    case GL_FOG: return &s.fog;
    case GL_TEXTURE_2D: return &s.texture2D;
    case GL_TEXTURE_GEN_S: return &s.texGenS;
    case GL_TEXTURE_GEN_T: return &s.texGenT;
    case GL_POINT_SMOOTH: return &s.pointSmooth;
    // ES cannot switch multisampling off; the show turns it off only around
    // smooth points, which the layer draws with their own coverage anyway.
    case GL_MULTISAMPLE: return &s.multisample;
    default: return nullptr;
  }
}

// The mirrored switch ES keeps for `capability`, or null.
bool* PassedOnSwitch(GLenum capability) {
  // Each switch found here is both mirrored and forwarded to ES by SetCapability.
  PassedOn& p = state.current.passedOn;
  switch (capability) {
    case GL_BLEND: return &p.blend;
    case GL_DEPTH_TEST: return &p.depthTest;
    case GL_CULL_FACE: return &p.cullFace;
    case GL_DITHER: return &p.dither;
    case GL_SCISSOR_TEST: return &p.scissorTest;
    case GL_STENCIL_TEST: return &p.stencilTest;
    default: return nullptr;
  }
}

// The layer's own switches are looked up first, then the mirrored ES ones; anything else is
// reported. Example: glDisable(GL_ALPHA_TEST) passes silently, while glEnable(GL_ALPHA_TEST) is
// reported.
void SetCapability(GLenum capability, bool on) {
  if (bool* own = OwnSwitch(capability)) {
    *own = on;
  } else if (bool* passed = PassedOnSwitch(capability)) {
    *passed = on;
    // The mirror changes together with ES, or a later glPopAttrib would restore a stale value.
    on ? es.Enable(capability) : es.Disable(capability);
  } else if (on || (capability != GL_ALPHA_TEST && capability != GL_COLOR_LOGIC_OP)) {
    // Alpha test and logic op are never on here, so turning them off is kept.
    ReportUnsupported(on ? "glEnable" : "glDisable", capability);
  }
}

// Reads four floats, so callers must supply at least four; single-value names never reach it.
Colour FourValues(const GLfloat* values) { return {values[0], values[1], values[2], values[3]}; }

void SetMaterial(GLenum name, const GLfloat* values) {
  Material& m = state.current.material;
  switch (name) {
    case GL_AMBIENT: m.ambient = FourValues(values); break;
    case GL_DIFFUSE: m.diffuse = FourValues(values); break;
    // One call sets both colours to the same values.
    case GL_AMBIENT_AND_DIFFUSE: m.ambient = m.diffuse = FourValues(values); break;
    case GL_SPECULAR: m.specular = FourValues(values); break;
    case GL_EMISSION: m.emission = FourValues(values); break;
    case GL_SHININESS: m.shininess = values[0]; break;
    default: ReportUnsupported("glMaterial", name);
  }
}

}  // namespace

// Sends every mirrored value to ES in one pass, so after glPopAttrib ES matches the restored
// mirror however much changed since the push.
void ApplyPassedOnState() {
  const PassedOn& p = state.current.passedOn;
  const std::pair<GLenum, bool> switches[] = {{GL_BLEND, p.blend},     {GL_DEPTH_TEST, p.depthTest},
                                              {GL_CULL_FACE, p.cullFace}, {GL_DITHER, p.dither},
                                              {GL_SCISSOR_TEST, p.scissorTest}, {GL_STENCIL_TEST, p.stencilTest}};
  for (const auto& [capability, on] : switches) on ? es.Enable(capability) : es.Disable(capability);
  es.BlendFunc(p.blendSource, p.blendDestination);
  es.DepthMask(p.depthMask);
  es.ColorMask(p.colourMask[0], p.colourMask[1], p.colourMask[2], p.colourMask[3]);
  es.ClearColor(p.clearColour[0], p.clearColour[1], p.clearColour[2], p.clearColour[3]);
  es.ClearDepthf(p.clearDepth);
  es.Viewport(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
  // Unit 0 is made active first so the texture binding lands where glBindTexture puts it.
  es.ActiveTexture(GL_TEXTURE0);
  es.BindTexture(GL_TEXTURE_2D, p.boundTexture);
}

void GLAPIENTRY glEnable(GLenum capability) {
  // When Recorded returns true the capability stays as it is; the lambda holds a copy of the
  // argument so the call can be made again from it.
  if (Recorded([capability] { glEnable(capability); })) return;
  SetCapability(capability, true);
}

void GLAPIENTRY glDisable(GLenum capability) {
  if (Recorded([capability] { glDisable(capability); })) return;
  SetCapability(capability, false);
}

void GLAPIENTRY glDepthMask(GLboolean flag) {
  if (Recorded([flag] { glDepthMask(flag); })) return;
  // Any nonzero GLboolean counts as true in the mirror.
  state.current.passedOn.depthMask = flag != 0;
  es.DepthMask(flag);
}

void GLAPIENTRY glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  if (Recorded([=] { glColorMask(r, g, b, a); })) return;
  state.current.passedOn.colourMask = {r != 0, g != 0, b != 0, a != 0};
  es.ColorMask(r, g, b, a);
}

void GLAPIENTRY glBlendFunc(GLenum source, GLenum destination) {
  if (Recorded([=] { glBlendFunc(source, destination); })) return;
  state.current.passedOn.blendSource = source;
  state.current.passedOn.blendDestination = destination;
  es.BlendFunc(source, destination);
}

void GLAPIENTRY glShadeModel(GLenum mode) {
  // Only smooth shading is drawn; flat shading is reported and otherwise ignored.
  if (mode != GL_SMOOTH) ReportUnsupported("glShadeModel", mode);
}

void GLAPIENTRY glHint(GLenum target, GLenum) {
  // Perspective-correct interpolation is what shaders always do.
  if (target != GL_PERSPECTIVE_CORRECTION_HINT) ReportUnsupported("glHint", target);
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  // The mirrored viewport is also what glRasterPos2i reads to map clip coordinates to window ones.
  state.current.passedOn.viewport = {x, y, width, height};
  es.Viewport(x, y, width, height);
}

void GLAPIENTRY glClear(GLbitfield mask) {
  if (Recorded([mask] { glClear(mask); })) return;
  es.Clear(mask);
}

void GLAPIENTRY glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  state.current.passedOn.clearColour = {r, g, b, a};
  es.ClearColor(r, g, b, a);
}

void GLAPIENTRY glClearDepth(GLclampd depth) {
  // The double is narrowed to float, the only depth type ES takes.
  state.current.passedOn.clearDepth = static_cast<float>(depth);
  es.ClearDepthf(static_cast<float>(depth));
}

void GLAPIENTRY glFinish() { es.Finish(); }

void GLAPIENTRY glMaterialfv(GLenum face, GLenum name, const GLfloat* values) {
  // The values are copied because the caller's array need not outlive the call; for shininess only
  // the first is read, so a single float is never read past. Example: shininess 32 is kept as (32,
  // 0, 0, 0).
  const Colour kept = name == GL_SHININESS ? Colour{values[0], 0.0f, 0.0f, 0.0f} : FourValues(values);
  if (Recorded([=] { glMaterialfv(face, name, kept.data()); })) return;
  // Faces other than both are reported, yet the values still go to the one material the layer
  // keeps.
  if (face != GL_FRONT_AND_BACK) ReportUnsupported("glMaterial face", face);
  SetMaterial(name, values);
}

void GLAPIENTRY glMaterialf(GLenum face, GLenum name, GLfloat value) {
  // One value names the shininess only; the colours take four.
  if (name != GL_SHININESS) return ReportUnsupported("glMaterialf", name);
  // The value goes first, the only place SetMaterial reads for shininess.
  const Colour padded{value, 0.0f, 0.0f, 0.0f};
  glMaterialfv(face, name, padded.data());
}

void GLAPIENTRY glLightfv(GLenum light, GLenum name, const GLfloat* values) {
  // Four values are read and copied whatever the name, so the lambda does not rely on the caller's
  // array.
  const Colour kept = FourValues(values);
  if (Recorded([=] { glLightfv(light, name, kept.data()); })) return;
  if (light != GL_LIGHT0) return ReportUnsupported("glLightfv light", light);
  Light& l = state.current.light0;
  switch (name) {
    // The position is carried to eye space with the modelview current at this call. Example: after
    // a translation by (0, 0, -5), the point (0, 0, 0, 1) becomes (0, 0, -5, 1), while the
    // direction (0, 0, 1, 0) is unchanged because its w is 0.
    case GL_POSITION: l.eyePosition = Transform(state.modelView.back(), kept); break;
    case GL_AMBIENT: l.ambient = kept; break;
    case GL_DIFFUSE: l.diffuse = kept; break;
    case GL_SPECULAR: l.specular = kept; break;
    default: ReportUnsupported("glLightfv", name);
  }
}

void GLAPIENTRY glLightModeli(GLenum name, GLint value) {
  if (name != GL_LIGHT_MODEL_LOCAL_VIEWER) return ReportUnsupported("glLightModeli", name);
  // Any nonzero value selects a local viewer.
  state.current.localViewer = value != 0;
}

void GLAPIENTRY glLightModelfv(GLenum name, const GLfloat* values) {
  if (name != GL_LIGHT_MODEL_AMBIENT) return ReportUnsupported("glLightModelfv", name);
  state.current.lightModelAmbient = FourValues(values);
}

void GLAPIENTRY glFogfv(GLenum name, const GLfloat* values) {
  Fog& fog = state.current.fog;
  switch (name) {
    case GL_FOG_MODE: {
      // The mode arrives as a float and is turned back into its enum; any other mode is reported
      // and the previous one kept.
      const auto mode = static_cast<GLenum>(values[0]);
      if (mode == GL_EXP || mode == GL_EXP2 || mode == GL_LINEAR) {
        fog.mode = mode;
      } else {
        ReportUnsupported("glFog mode", mode);
      }
      break;
    }
    case GL_FOG_DENSITY: fog.density = values[0]; break;
    case GL_FOG_START: fog.start = values[0]; break;
    case GL_FOG_END: fog.end = values[0]; break;
    case GL_FOG_COLOR: fog.colour = FourValues(values); break;
    default: ReportUnsupported("glFog", name);
  }
}

void GLAPIENTRY glFogf(GLenum name, GLfloat value) {
  // The colour needs four values, which one float cannot supply, so it is refused before glFogfv
  // would read past `value`.
  if (name == GL_FOG_COLOR) return ReportUnsupported("glFogf", name);
  glFogfv(name, &value);
}

// The integer becomes a float and glFogfv turns it back into an enum, so modes such as GL_LINEAR
// pass through unchanged.
void GLAPIENTRY glFogi(GLenum name, GLint value) { glFogf(name, static_cast<GLfloat>(value)); }

void GLAPIENTRY glTexGeni(GLenum coordinate, GLenum name, GLint value) {
  const auto mode = static_cast<GLenum>(value);
  // Only sphere-map and reflection generation are accepted; any other mode, name or coordinate is
  // reported and changes nothing.
  const bool known = mode == GL_SPHERE_MAP || mode == GL_REFLECTION_MAP_NV;
  if (name != GL_TEXTURE_GEN_MODE || !known || (coordinate != GL_S && coordinate != GL_T)) {
    return ReportUnsupported("glTexGeni", name != GL_TEXTURE_GEN_MODE ? name : mode);
  }
  // Index 0 holds S and 1 holds T.
  state.current.texGenMode[coordinate == GL_S ? 0 : 1] = mode;
}

void GLAPIENTRY glTexEnvi(GLenum target, GLenum name, GLint value) {
  // Recording comes before the checks, so a recorded call is checked only when it is made again.
  if (Recorded([=] { glTexEnvi(target, name, value); })) return;
  const auto mode = static_cast<GLenum>(value);
  if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE ||
      (mode != GL_MODULATE && mode != GL_DECAL && mode != GL_REPLACE)) {
    return ReportUnsupported("glTexEnvi", name != GL_TEXTURE_ENV_MODE ? name : mode);
  }
  state.current.texEnvMode = mode;
}

// The size is stored as given, with no range check here.
void GLAPIENTRY glPointSize(GLfloat size) { state.current.point.size = size; }

void GLAPIENTRY glPointParameterfvEXT(GLenum name, const GLfloat* values) {
  PointParameters& point = state.current.point;
  switch (name) {
    // Three coefficients are read, so this name needs an array of three.
    case GL_DISTANCE_ATTENUATION_EXT: point.attenuation = {values[0], values[1], values[2]}; break;
    case GL_POINT_SIZE_MIN_EXT: point.sizeMin = values[0]; break;
    case GL_POINT_SIZE_MAX_EXT: point.sizeMax = values[0]; break;
    case GL_POINT_FADE_THRESHOLD_SIZE_EXT: point.fadeThreshold = values[0]; break;
    default: ReportUnsupported("glPointParameterfvEXT", name);
  }
}

void GLAPIENTRY glPointParameterfEXT(GLenum name, GLfloat value) {
  // Attenuation needs three values, so one float is refused before glPointParameterfvEXT would
  // read past it.
  if (name == GL_DISTANCE_ATTENUATION_EXT) return ReportUnsupported("glPointParameterfEXT", name);
  glPointParameterfvEXT(name, &value);
}

}  // namespace gl11
