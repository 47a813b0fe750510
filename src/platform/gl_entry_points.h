// The OpenGL 1.1 entry points the show calls, as one list: the dispatch table's
// fields, its default (the system driver) and the lookup of a replacement are all
// made from it, so a call added to the program is added here once.
#pragma once

#define VANTARIS_GL_ENTRY_POINTS(X)                                                                    \
  X(glBegin) X(glEnd) X(glVertex2f) X(glVertex3f) X(glVertex3fv) X(glNormal3fv) X(glTexCoord2f)       \
  X(glColor3f) X(glColor4f) X(glEnable) X(glDisable) X(glDepthMask) X(glColorMask) X(glBlendFunc)     \
  X(glShadeModel) X(glHint) X(glViewport) X(glClear) X(glClearColor) X(glClearDepth) X(glFinish)      \
  X(glMatrixMode) X(glLoadIdentity) X(glPushMatrix) X(glPopMatrix) X(glTranslatef) X(glRotatef)       \
  X(glScalef) X(glMultMatrixf) X(glOrtho) X(glFrustum) X(glMaterialf) X(glMaterialfv) X(glLightfv)    \
  X(glLightModeli) X(glLightModelfv) X(glFogf) X(glFogi) X(glFogfv) X(glTexGeni) X(glTexEnvi)         \
  X(glPointSize) X(glGenTextures) X(glDeleteTextures) X(glBindTexture) X(glTexImage2D)                \
  X(glTexParameteri) X(glTexParameterf) X(glPixelStorei) X(glReadPixels) X(glGetIntegerv)             \
  X(glGetFloatv) X(glGetString) X(glGenLists) X(glNewList) X(glEndList) X(glCallList)                 \
  X(glDeleteLists) X(glPushAttrib) X(glPopAttrib) X(glPushClientAttrib) X(glPopClientAttrib)          \
  X(glRasterPos2i) X(glPixelZoom) X(glDrawPixels)
