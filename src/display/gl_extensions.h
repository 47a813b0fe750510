// The two OpenGL extensions the effects use, found when the display opens and
// read by the stages: point parameters (size attenuation of point sprites) and
// the reflection texgen mode (sphere-like environment mapping).
#pragma once

#include "platform/gl.h"

extern int hasPointParameters;
extern PFNGLPOINTPARAMETERFEXTPROC glPointParameterfEXT;
extern PFNGLPOINTPARAMETERFVEXTPROC glPointParameterfvEXT;
extern int hasTexgenReflection;

// 1 when `name` stands as a whole blank-separated word in the current context's
// extension string; 0 for an empty name or one that contains a blank.
int HasExtension(const char* name);

// The word rule of HasExtension over a given extension string.
int ExtensionListHas(const char* extensions, const char* name);
