// Every OpenGL 1.1 call named in gl_entry_points.h, made anywhere that includes
// platform/gl.h, goes through the dispatch table (gl_dispatch_table.h).
#pragma once

#include "platform/gl_dispatch_table.h"

// From here on a call such as glBegin(mode) is gGL.glBegin(mode): the inner name
// is not expanded again, so it names the table's field.
#define glBegin gGL.glBegin
// Every name here must be a field made by VANTARIS_GL_ENTRY_POINTS, or the expansion fails to
// compile; a listed entry point without a define here would call the system's function directly
// instead of the table's.
#define glEnd gGL.glEnd
#define glVertex2f gGL.glVertex2f
#define glVertex3f gGL.glVertex3f
#define glVertex3fv gGL.glVertex3fv
#define glNormal3fv gGL.glNormal3fv
#define glTexCoord2f gGL.glTexCoord2f
#define glColor3f gGL.glColor3f
#define glColor4f gGL.glColor4f
// glEnable and glDisable, including the overlay's restore loop, go through here too, so they reach
// whichever implementation is installed.
#define glEnable gGL.glEnable
#define glDisable gGL.glDisable
#define glDepthMask gGL.glDepthMask
#define glColorMask gGL.glColorMask
#define glBlendFunc gGL.glBlendFunc
#define glShadeModel gGL.glShadeModel
#define glHint gGL.glHint
#define glViewport gGL.glViewport
#define glClear gGL.glClear
#define glClearColor gGL.glClearColor
#define glClearDepth gGL.glClearDepth
#define glFinish gGL.glFinish
// gGL is read at each call, so InstallGLEntryPoints or RestoreDriverGLEntryPoints takes effect
// from the next call on; a name used without a call copies the pointer held at that moment.
#define glMatrixMode gGL.glMatrixMode
#define glLoadIdentity gGL.glLoadIdentity
#define glPushMatrix gGL.glPushMatrix
#define glPopMatrix gGL.glPopMatrix
#define glTranslatef gGL.glTranslatef
#define glRotatef gGL.glRotatef
#define glScalef gGL.glScalef
#define glMultMatrixf gGL.glMultMatrixf
#define glOrtho gGL.glOrtho
#define glFrustum gGL.glFrustum
#define glMaterialf gGL.glMaterialf
#define glMaterialfv gGL.glMaterialfv
#define glLightfv gGL.glLightfv
#define glLightModeli gGL.glLightModeli
#define glLightModelfv gGL.glLightModelfv
#define glFogf gGL.glFogf
#define glFogi gGL.glFogi
#define glFogfv gGL.glFogfv
#define glTexGeni gGL.glTexGeni
#define glTexEnvi gGL.glTexEnvi
#define glPointSize gGL.glPointSize
#define glGenTextures gGL.glGenTextures
#define glDeleteTextures gGL.glDeleteTextures
#define glBindTexture gGL.glBindTexture
#define glTexImage2D gGL.glTexImage2D
#define glTexParameteri gGL.glTexParameteri
#define glTexParameterf gGL.glTexParameterf
#define glPixelStorei gGL.glPixelStorei
#define glReadPixels gGL.glReadPixels
#define glGetIntegerv gGL.glGetIntegerv
#define glGetFloatv gGL.glGetFloatv
#define glGetString gGL.glGetString
// The display-list and attribute-stack calls are routed like the rest, so a replacement lookup
// must supply them as well.
#define glGenLists gGL.glGenLists
#define glNewList gGL.glNewList
#define glEndList gGL.glEndList
#define glCallList gGL.glCallList
#define glDeleteLists gGL.glDeleteLists
#define glPushAttrib gGL.glPushAttrib
#define glPopAttrib gGL.glPopAttrib
#define glPushClientAttrib gGL.glPushClientAttrib
#define glPopClientAttrib gGL.glPopClientAttrib
// The overlay's saving and putting back of the show's pixels uses these three together with
// glReadPixels.
#define glRasterPos2i gGL.glRasterPos2i
#define glPixelZoom gGL.glPixelZoom
#define glDrawPixels gGL.glDrawPixels
