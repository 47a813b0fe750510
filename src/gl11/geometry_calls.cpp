// glBegin/glEnd with the current vertex attributes, and display lists. Quads and
// quad strips become triangles split along the diagonals Mesa's draw module
// uses (a quad's second to fourth vertex; a strip's first to fourth), so smooth
// shading across them looks the same as through the driver. A list keeps its geometry in vertex buffers and its other
// calls as closures replayed in order.
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "gl11/entry_points.h"
#include "gl11/pipeline.h"
#include "gl11/unsupported.h"

namespace gl11 {
namespace {

// One step of a display list: a stored draw when `call` is empty, otherwise a recorded state call.
struct ListCommand {
  StoredVertices vertices;         // drawn when it has any
  std::function<void()> call;      // otherwise this is replayed
};

struct Lists {
  // Each entry owns the vertex buffers of its commands until ReleaseCommands.
  std::map<GLuint, std::vector<ListCommand>> stored;
  GLuint nextName = 1;
  GLuint compiling = 0;  // 0: not compiling
  // The commands of the list being compiled, moved into `stored` by glEndList.
  std::vector<ListCommand> recording;
};

struct Primitive {
  bool open = false;
  GLenum mode = GL_POINTS;
  // Vertices gathered between glBegin and glEnd, each with the attributes current when it was
  // given.
  std::vector<Vertex> vertices;
};

Lists gLists;
Primitive gPrimitive;

void AddTriangles(const std::vector<Vertex>& in, std::initializer_list<size_t> corners, std::vector<Vertex>* out) {
  for (size_t index : corners) out->push_back(in[index]);
}

// The ES primitive for `mode` and the vertices it needs.
GLenum Convert(GLenum mode, const std::vector<Vertex>& in, std::vector<Vertex>* out) {
  switch (mode) {
    case GL_QUADS:
      // Each quad i..i+3 becomes triangles (i, i+1, i+3) and (i+1, i+2, i+3); with 6 vertices only
      // the first four form a quad and the last two are dropped.
      for (size_t i = 0; i + 3 < in.size(); i += 4) AddTriangles(in, {i, i + 1, i + 3, i + 1, i + 2, i + 3}, out);
      return GL_TRIANGLES;
    case GL_QUAD_STRIP:
      // Each step of two adds the quad i..i+3: for 6 vertices, i = 0 gives (2, 0, 3), (0, 1, 3); a
      // trailing odd vertex is dropped.
      for (size_t i = 0; i + 3 < in.size(); i += 2) AddTriangles(in, {i + 2, i, i + 3, i, i + 1, i + 3}, out);
      return GL_TRIANGLES;
    case GL_POLYGON:
      *out = in;
      return GL_TRIANGLE_FAN;
    default:
      *out = in;
      return mode;
  }
}

bool KnownPrimitive(GLenum mode) {
  switch (mode) {
    case GL_POINTS: case GL_LINES: case GL_LINE_STRIP: case GL_LINE_LOOP: case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP: case GL_TRIANGLE_FAN: case GL_QUADS: case GL_QUAD_STRIP: case GL_POLYGON:
      return true;
    default:
      return false;
  }
}

void ReleaseCommands(std::vector<ListCommand>* commands) {
  for (ListCommand& command : *commands) ReleaseVertices(&command.vertices);
  commands->clear();
}

}  // namespace

bool Recorded(std::function<void()> call) {
  // Calls inside glBegin/glEnd run at once even while compiling, because the vertices of that
  // primitive must take their effect now.
  if (gLists.compiling == 0 || gPrimitive.open) return false;
  gLists.recording.push_back({StoredVertices{}, std::move(call)});
  return true;
}

void ReleaseAllLists() {
  for (auto& [name, commands] : gLists.stored) ReleaseCommands(&commands);
  ReleaseCommands(&gLists.recording);
  // Resetting after release also starts list names from 1 again and drops any half-built
  // primitive.
  gLists = Lists{};
  gPrimitive = Primitive{};
}

void GLAPIENTRY glBegin(GLenum mode) {
  // An unknown mode still opens the primitive, so its vertices are collected and then discarded by
  // glEnd.
  if (!KnownPrimitive(mode)) ReportUnsupported("glBegin", mode);
  gPrimitive.open = true;
  gPrimitive.mode = mode;
  gPrimitive.vertices.clear();
}

void GLAPIENTRY glEnd() {
  if (!gPrimitive.open) return;
  gPrimitive.open = false;
  if (!KnownPrimitive(gPrimitive.mode)) return;
  std::vector<Vertex> converted;
  const GLenum mode = Convert(gPrimitive.mode, gPrimitive.vertices, &converted);
  // While compiling, the converted vertices go into a buffer of their own, drawn only when the
  // list is called.
  if (gLists.compiling != 0) {
    gLists.recording.push_back({StoreVertices(converted, mode), {}});
  } else {
    DrawVertices(converted, mode);
  }
}

void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  if (!gPrimitive.open) return;  // GL ignores a vertex outside glBegin/glEnd
  const AttributeState& s = state.current;
  gPrimitive.vertices.push_back({{x, y, z, 1.0f}, s.normal, s.texCoord, s.colour});
}

void GLAPIENTRY glVertex2f(GLfloat x, GLfloat y) { glVertex3f(x, y, 0.0f); }
void GLAPIENTRY glVertex3fv(const GLfloat* v) { glVertex3f(v[0], v[1], v[2]); }

void GLAPIENTRY glNormal3fv(const GLfloat* v) {
  const std::array<float, 3> normal{v[0], v[1], v[2]};
  if (Recorded([normal] { state.current.normal = normal; })) return;
  state.current.normal = normal;
}

void GLAPIENTRY glTexCoord2f(GLfloat s, GLfloat t) {
  if (Recorded([s, t] { glTexCoord2f(s, t); })) return;
  state.current.texCoord = {s, t};
}

void GLAPIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  if (Recorded([=] { glColor4f(r, g, b, a); })) return;
  state.current.colour = {r, g, b, a};
}

void GLAPIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) { glColor4f(r, g, b, 1.0f); }

GLuint GLAPIENTRY glGenLists(GLsizei range) {
  if (range <= 0) return 0;
  // For example, with nextName 1 and range 3, names 1 to 3 get empty lists, 1 is returned and
  // nextName becomes 4.
  const GLuint first = gLists.nextName;
  gLists.nextName += static_cast<GLuint>(range);
  for (GLuint name = first; name < gLists.nextName; ++name) gLists.stored[name];
  return first;
}

void GLAPIENTRY glNewList(GLuint list, GLenum mode) {
  // Any other mode is reported but still compiled only, without executing.
  if (mode != GL_COMPILE) ReportUnsupported("glNewList", mode);
  // A glNewList while another list is compiling is ignored, so lists never nest.
  if (list == 0 || gLists.compiling != 0) return;
  gLists.compiling = list;
  gLists.recording.clear();
}

void GLAPIENTRY glEndList() {
  if (gLists.compiling == 0) return;
  // operator[] also creates the list if its name was never generated; its previous commands'
  // buffers are released before being replaced.
  std::vector<ListCommand>& kept = gLists.stored[gLists.compiling];
  ReleaseCommands(&kept);
  kept = std::move(gLists.recording);
  gLists.recording.clear();
  gLists.compiling = 0;
}

void GLAPIENTRY glCallList(GLuint list) {
  // Recorded by name, so replay draws whatever the called list holds at that time.
  if (Recorded([list] { glCallList(list); })) return;
  const auto found = gLists.stored.find(list);
  if (found == gLists.stored.end()) return;
  for (const ListCommand& command : found->second) {
    if (command.call) {
      command.call();
    } else {
      DrawStoredVertices(command.vertices);
    }
  }
}

void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range) {
  // A range of 0 or less deletes nothing; names without a list are skipped.
  for (GLuint name = list; range > 0 && name < list + static_cast<GLuint>(range); ++name) {
    const auto found = gLists.stored.find(name);
    if (found == gLists.stored.end()) continue;
    ReleaseCommands(&found->second);
    gLists.stored.erase(found);
  }
}

}  // namespace gl11
