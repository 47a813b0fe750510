// The layer's GL 1.1 functions, one for each entry point the show calls, with
// the driver's signatures so that the dispatch table can hold them unchanged.
#pragma once

#include "platform/gl_api.h"

#include <functional>

#include "gl11/state.h"

namespace gl11 {

// Immediate mode and display lists. As GL 1.1 defines them, glEnd closes the primitive that
// glBegin opened, and each glNewList is closed by glEndList. Because these functions sit inside
// gl11, an unqualified call from code in this namespace finds them before the driver's functions
// of the same name.
void GLAPIENTRY glBegin(GLenum mode);
void GLAPIENTRY glEnd();
void GLAPIENTRY glVertex2f(GLfloat x, GLfloat y);
void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z);
// The vector forms read three floats from the pointer they are given.
void GLAPIENTRY glVertex3fv(const GLfloat* v);
void GLAPIENTRY glNormal3fv(const GLfloat* v);
void GLAPIENTRY glTexCoord2f(GLfloat s, GLfloat t);
void GLAPIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b);
void GLAPIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
// In GL 1.1, glGenLists returns the first of `range` consecutive unused list names, or 0 when it
// cannot give them.
GLuint GLAPIENTRY glGenLists(GLsizei range);
void GLAPIENTRY glNewList(GLuint list, GLenum mode);
void GLAPIENTRY glEndList();
void GLAPIENTRY glCallList(GLuint list);
// Deletes the names from `list` to `list + range - 1`.
void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range);

// glMatrixMode chooses the stack that the calls after it change. ResetView selects GL_PROJECTION
// for its glFrustum, then selects GL_MODELVIEW again.
void GLAPIENTRY glMatrixMode(GLenum mode);
void GLAPIENTRY glLoadIdentity();
void GLAPIENTRY glPushMatrix();
void GLAPIENTRY glPopMatrix();
void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void GLAPIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z);
// Takes 16 floats in column order, as LookAt builds them.
void GLAPIENTRY glMultMatrixf(const GLfloat* m);
void GLAPIENTRY glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near, GLdouble far);
void GLAPIENTRY glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near, GLdouble far);

void GLAPIENTRY glEnable(GLenum capability);
void GLAPIENTRY glDisable(GLenum capability);
void GLAPIENTRY glDepthMask(GLboolean flag);
void GLAPIENTRY glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
void GLAPIENTRY glBlendFunc(GLenum source, GLenum destination);
void GLAPIENTRY glShadeModel(GLenum mode);
void GLAPIENTRY glHint(GLenum target, GLenum mode);
void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void GLAPIENTRY glClear(GLbitfield mask);
void GLAPIENTRY glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
// GLclampd: GL 1.1 clamps the depth to the range 0 to 1.
void GLAPIENTRY glClearDepth(GLclampd depth);
void GLAPIENTRY glFinish();
void GLAPIENTRY glMaterialf(GLenum face, GLenum name, GLfloat value);
void GLAPIENTRY glMaterialfv(GLenum face, GLenum name, const GLfloat* values);
void GLAPIENTRY glLightfv(GLenum light, GLenum name, const GLfloat* values);
void GLAPIENTRY glLightModeli(GLenum name, GLint value);
void GLAPIENTRY glLightModelfv(GLenum name, const GLfloat* values);
void GLAPIENTRY glFogf(GLenum name, GLfloat value);
void GLAPIENTRY glFogi(GLenum name, GLint value);
void GLAPIENTRY glFogfv(GLenum name, const GLfloat* values);
void GLAPIENTRY glTexGeni(GLenum coordinate, GLenum name, GLint value);
void GLAPIENTRY glTexEnvi(GLenum target, GLenum name, GLint value);
void GLAPIENTRY glPointSize(GLfloat size);
// These two come from the EXT_point_parameters extension rather than from core GL 1.1.
void GLAPIENTRY glPointParameterfEXT(GLenum name, GLfloat value);
void GLAPIENTRY glPointParameterfvEXT(GLenum name, const GLfloat* values);

// These are the texture calls made by LoadTexture's layers. CreateTextureObject generates, binds
// and sets parameters, LoadTexture deletes the name again when the upload fails, and UploadLevel
// passes the component count as the internal format.
void GLAPIENTRY glGenTextures(GLsizei count, GLuint* names);
void GLAPIENTRY glDeleteTextures(GLsizei count, const GLuint* names);
void GLAPIENTRY glBindTexture(GLenum target, GLuint texture);
void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void GLAPIENTRY glTexParameteri(GLenum target, GLenum name, GLint value);
// Used for GL_TEXTURE_MAX_ANISOTROPY_EXT when a texture is mipmapped and the anisotropy degree is
// above 1.
void GLAPIENTRY glTexParameterf(GLenum target, GLenum name, GLfloat value);
// ByteAlignedRows reads the pack and unpack alignments through glGetIntegerv, sets both to 1 and
// later restores them with this call.
void GLAPIENTRY glPixelStorei(GLenum name, GLint value);
void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           GLvoid* pixels);
// UploadTexture asks for GL_MAX_TEXTURE_SIZE through this call only while its kept value is 0.
void GLAPIENTRY glGetIntegerv(GLenum name, GLint* values);
void GLAPIENTRY glGetFloatv(GLenum name, GLfloat* values);
const GLubyte* GLAPIENTRY glGetString(GLenum name);
void GLAPIENTRY glPushAttrib(GLbitfield mask);
void GLAPIENTRY glPopAttrib();
void GLAPIENTRY glPushClientAttrib(GLbitfield mask);
void GLAPIENTRY glPopClientAttrib();
void GLAPIENTRY glRasterPos2i(GLint x, GLint y);
void GLAPIENTRY glPixelZoom(GLfloat x, GLfloat y);
void GLAPIENTRY glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels);

// While a display list is being compiled (and no glBegin is open), keeps `call`
// in the list and answers true: the caller then does nothing now.
bool Recorded(std::function<void()> call);

// Forgets every display list and open primitive (when the layer stops).
void ReleaseAllLists();

// Sends every mirrored ES state to the context again (after a start or a pop).
void ApplyPassedOnState();

}  // namespace gl11
