// Textures, pixel transfers, queries and the attribute stacks. Textures go to
// OpenGL ES nearly as they are: GL 1.1's component counts become the matching
// unsized formats, and GL_CLAMP (which ES lacks) is imitated by the shaders
// (TextureInfo).
#include <cmath>
#include <string>

#include "gl11/entry_points.h"
#include "gl11/es3_calls.h"
#include "gl11/pipeline.h"
#include "gl11/unsupported.h"

namespace gl11 {
namespace {

// The shaders clamp GL_CLAMP's coordinates themselves; mirrored wrapping then
// reads the edge texel where the filter reaches past the edge, as clamping to
// the edge would, and keeps llvmpipe on the same (floating-point) filtering
// path that its GL_CLAMP takes.
GLint EsWrapMode(GLint mode) { return mode == GL_CLAMP ? GL_MIRRORED_REPEAT : mode; }

// Picks out the two wrap parameters, the only ones whose value glTexParameteri rewrites before
// passing it on.
bool IsWrap(GLenum name) { return name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T; }

// The pixel formats glTexImage2D accepts; each of these enums also serves as the unsized ES
// internal format sent with it.
bool KnownFormat(GLenum format) {
  return format == GL_LUMINANCE || format == GL_LUMINANCE_ALPHA || format == GL_RGB || format == GL_RGBA;
}

// Answers the integer queries the layer keeps itself; false for the others.
bool OwnInteger(GLenum name, GLint* values) {
  // Every case but GL_VIEWPORT writes one value; GL_VIEWPORT writes four, so the caller's array
  // must hold four. Stack depths are the vector sizes, so a stack holding only its starting
  // identity reports 1.
  switch (name) {
    case GL_MODELVIEW_STACK_DEPTH: *values = static_cast<GLint>(state.modelView.size()); return true;
    case GL_PROJECTION_STACK_DEPTH: *values = static_cast<GLint>(state.projection.size()); return true;
    case GL_MAX_MODELVIEW_STACK_DEPTH: *values = static_cast<GLint>(kModelViewStackDepth); return true;
    case GL_MAX_PROJECTION_STACK_DEPTH: *values = static_cast<GLint>(kProjectionStackDepth); return true;
    case GL_MATRIX_MODE: *values = static_cast<GLint>(state.current.matrixMode); return true;
    case GL_PACK_ALIGNMENT: *values = state.pixelStore.packAlignment; return true;
    case GL_UNPACK_ALIGNMENT: *values = state.pixelStore.unpackAlignment; return true;
    case GL_TEXTURE_BINDING_2D: *values = static_cast<GLint>(state.current.passedOn.boundTexture); return true;
    case GL_VIEWPORT:
      for (int i = 0; i < 4; ++i) values[i] = state.current.passedOn.viewport[i];
      return true;
    default: return false;
  }
}

bool OwnFloat(GLenum name, GLfloat* values) {
  switch (name) {
    case GL_FOG_DENSITY: *values = state.current.fog.density; return true;
    case GL_POINT_SIZE: *values = state.current.point.size; return true;
    // Each matrix query copies the top of its stack, the matrix current for drawing.
    case GL_MODELVIEW_MATRIX: std::copy(state.modelView.back().begin(), state.modelView.back().end(), values); return true;
    case GL_PROJECTION_MATRIX: std::copy(state.projection.back().begin(), state.projection.back().end(), values); return true;
    case GL_CURRENT_COLOR: std::copy(state.current.colour.begin(), state.current.colour.end(), values); return true;
    default: return false;
  }
}

// What ES itself answers the same way as the driver.
bool AskedOfEs(GLenum name) {
  // These go to the ES query unchanged; a name answered neither by the layer nor here is reported
  // as unsupported.
  return name == GL_MAX_TEXTURE_SIZE || name == GL_MAX_SAMPLES || name == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT;
}

// The pointer stays valid only while `text` is unchanged, so callers pass strings that outlive the
// return.
const GLubyte* Text(const std::string& text) { return reinterpret_cast<const GLubyte*>(text.c_str()); }

}  // namespace

void GLAPIENTRY glGenTextures(GLsizei count, GLuint* names) { es.GenTextures(count, names); }

void GLAPIENTRY glDeleteTextures(GLsizei count, const GLuint* names) {
  // Deleting the bound texture leaves the binding at 0, and the name's TextureInfo is dropped so a
  // name given out again starts with the defaults.
  for (GLsizei i = 0; i < count; ++i) {
    if (names[i] == state.current.passedOn.boundTexture) state.current.passedOn.boundTexture = 0;
    state.textures.erase(names[i]);
  }
  es.DeleteTextures(count, names);
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture) {
  // The lambda captures the arguments by value so the same call can be made again from it; when
  // Recorded returns true nothing is bound now.
  if (Recorded([=] { glBindTexture(target, texture); })) return;
  if (target != GL_TEXTURE_2D) return ReportUnsupported("glBindTexture", target);
  state.current.passedOn.boundTexture = texture;
  // Unit 0 is made active first so the binding lands there whatever unit was active, the same unit
  // ApplyPassedOnState binds on.
  es.ActiveTexture(GL_TEXTURE0);
  es.BindTexture(GL_TEXTURE_2D, texture);
}

void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  if (target != GL_TEXTURE_2D || border != 0 || type != GL_UNSIGNED_BYTE || !KnownFormat(format)) {
    // The enum reported is the target if that is wrong, else the type, else the format.
    return ReportUnsupported("glTexImage2D", target != GL_TEXTURE_2D ? target : type != GL_UNSIGNED_BYTE ? type : format);
  }
  // ES wants the internal format to be the pixels' own; 1.1's component counts
  // and base formats all mean just that here.
  const bool sized = internalFormat == GL_RGB8 || internalFormat == GL_RGBA8;
  if (level == 0) {
    // Only the base level decides hasAlpha; operator[] creates the bound name's TextureInfo with
    // its defaults if none exists yet. Example: GL_LUMINANCE_ALPHA sets it true, GL_RGB false.
    state.textures[state.current.passedOn.boundTexture].hasAlpha = format == GL_RGBA || format == GL_LUMINANCE_ALPHA;
  }
  // Example: internalFormat 3 with GL_RGB sends GL_RGB as the internal format, while GL_RGBA8 is
  // sent as it is.
  es.TexImage2D(target, level, sized ? internalFormat : static_cast<GLint>(format), width, height, 0, format,
                type, pixels);
}

void GLAPIENTRY glTexParameteri(GLenum target, GLenum name, GLint value) {
  // The flags go to the TextureInfo of whatever name is bound, created on first use. Example:
  // GL_CLAMP on S sets clampS and ES gets GL_MIRRORED_REPEAT; GL_REPEAT clears clampS and goes
  // unchanged; GL_NEAREST magnification clears linear.
  TextureInfo& info = state.textures[state.current.passedOn.boundTexture];
  if (name == GL_TEXTURE_WRAP_S) info.clampS = value == GL_CLAMP;
  if (name == GL_TEXTURE_WRAP_T) info.clampT = value == GL_CLAMP;
  if (name == GL_TEXTURE_MAG_FILTER) info.linear = value == GL_LINEAR;
  es.TexParameteri(target, name, IsWrap(name) ? EsWrapMode(value) : value);
}

void GLAPIENTRY glTexParameterf(GLenum target, GLenum name, GLfloat value) {
  // Wrap modes go through the integer version so the clamp flags stay in step with what ES was
  // told.
  if (IsWrap(name)) return glTexParameteri(target, name, static_cast<GLint>(value));
  es.TexParameterf(target, name, value);
}

void GLAPIENTRY glPixelStorei(GLenum name, GLint value) {
  // Only the two alignments are mirrored, for queries and glPopClientAttrib; any other name is
  // reported and never reaches ES.
  if (name == GL_PACK_ALIGNMENT) {
    state.pixelStore.packAlignment = value;
  } else if (name == GL_UNPACK_ALIGNMENT) {
    state.pixelStore.unpackAlignment = value;
  } else {
    return ReportUnsupported("glPixelStorei", name);
  }
  es.PixelStorei(name, value);
}

void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           GLvoid* pixels) {
  // Only RGBA unsigned bytes are read back; any other request leaves `pixels` untouched.
  if (format != GL_RGBA || type != GL_UNSIGNED_BYTE) return ReportUnsupported("glReadPixels", format);
  es.ReadPixels(x, y, width, height, format, type, pixels);
}

void GLAPIENTRY glGetIntegerv(GLenum name, GLint* values) {
  if (OwnInteger(name, values)) return;
  if (AskedOfEs(name)) return es.GetIntegerv(name, values);
  ReportUnsupported("glGetIntegerv", name);
}

void GLAPIENTRY glGetFloatv(GLenum name, GLfloat* values) {
  if (OwnFloat(name, values)) return;
  if (AskedOfEs(name)) return es.GetFloatv(name, values);
  ReportUnsupported("glGetFloatv", name);
}

const GLubyte* GLAPIENTRY glGetString(GLenum name) {
  // Static strings keep the returned pointers valid after return; each query rebuilds its string,
  // so a pointer kept from an earlier call shows the new contents.
  static std::string version;
  static std::string extensions;
  switch (name) {
    case GL_VENDOR:
    case GL_RENDERER:
      return es.GetString(name);
    case GL_VERSION:
      // The string starts with 1.1 so callers parsing the version see the level the layer offers,
      // with the ES version after it.
      version = std::string("1.1 Vantaris layer over ") + reinterpret_cast<const char*>(es.GetString(GL_VERSION));
      return Text(version);
    case GL_EXTENSIONS: {
      const std::string esExtensions = reinterpret_cast<const char*>(es.GetString(GL_EXTENSIONS));
      // The two extensions implemented by the layer are always listed; anisotropic filtering is
      // listed only when ES offers it, as glTexParameterf hands that parameter straight to ES.
      extensions = "GL_EXT_point_parameters GL_NV_texgen_reflection";
      if (esExtensions.find("GL_EXT_texture_filter_anisotropic") != std::string::npos) {
        extensions += " GL_EXT_texture_filter_anisotropic";
      }
      return Text(extensions);
    }
    default:
      ReportUnsupported("glGetString", name);
      return nullptr;
  }
}

// Every attribute group is kept whatever the mask: the layer's state is small,
// and the program asks only for all of it.
void GLAPIENTRY glPushAttrib(GLbitfield) { state.attributeStack.push_back(state.current); }

void GLAPIENTRY glPopAttrib() {
  // Popping an empty stack changes nothing.
  if (state.attributeStack.empty()) return;
  state.current = state.attributeStack.back();
  state.attributeStack.pop_back();
  // ES still holds whatever was set after the push, so the restored mirror is sent to it again in
  // full.
  ApplyPassedOnState();
}

void GLAPIENTRY glPushClientAttrib(GLbitfield) { state.clientAttributeStack.push_back(state.pixelStore); }

void GLAPIENTRY glPopClientAttrib() {
  if (state.clientAttributeStack.empty()) return;
  state.pixelStore = state.clientAttributeStack.back();
  state.clientAttributeStack.pop_back();
  // Both alignments are re-sent because ES still holds the values set since the push.
  es.PixelStorei(GL_PACK_ALIGNMENT, state.pixelStore.packAlignment);
  es.PixelStorei(GL_UNPACK_ALIGNMENT, state.pixelStore.unpackAlignment);
}

void GLAPIENTRY glRasterPos2i(GLint x, GLint y) {
  // The point goes from object to eye to clip coordinates with the tops of both stacks, then
  // through the viewport. Example: identity matrices and viewport (0, 0, 640, 480) take (0, 0) to
  // window (320, 240).
  const std::array<float, 4> eye =
      Transform(state.modelView.back(), {static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f});
  const std::array<float, 4> clip = Transform(state.projection.back(), eye);
  const std::array<int, 4>& viewport = state.current.passedOn.viewport;
  // A w of zero is taken as 1 so the division stays finite.
  const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
  state.current.rasterPosition = {viewport[0] + (clip[0] / w + 1.0f) * 0.5f * viewport[2],
                                  viewport[1] + (clip[1] / w + 1.0f) * 0.5f * viewport[3], 0.0f, 1.0f};
}

void GLAPIENTRY glPixelZoom(GLfloat x, GLfloat y) {
  // Factors other than 1 are reported as unsupported but are still stored.
  if (x != 1.0f || y != 1.0f) ReportUnsupported("glPixelZoom", 0);
  state.current.pixelZoom = {x, y};
}

void GLAPIENTRY glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  if (format != GL_RGBA || type != GL_UNSIGNED_BYTE) return ReportUnsupported("glDrawPixels", format);
  const std::array<float, 4>& at = state.current.rasterPosition;
  // The raster position is rounded to the nearest pixel, so 10.5 becomes 11 and 10.4 becomes 10;
  // the unpack alignment goes along so rows are stepped as the client packed them.
  DrawPixelRectangle(static_cast<int>(std::floor(at[0] + 0.5f)), static_cast<int>(std::floor(at[1] + 0.5f)),
                     width, height, pixels, state.pixelStore.unpackAlignment);
}

}  // namespace gl11
