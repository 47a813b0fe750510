// The system's OpenGL headers alone: the 1.1 API and the extensions' enums and
// entry-point types, for the few files that must see the real names (the
// dispatch table, our GL layer, the dialogs' own contexts). Everything else
// includes platform/gl.h.
//
// On Windows the GL headers want two calling-convention macros, and include all
// of <windows.h> to get them when they are missing; its macros (near, far,
// PeekMessage, Chord, min, max...) would then clash with our own names. Giving
// the two macros here keeps <windows.h> out of every file that draws.
#pragma once

#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#define WINGDIAPI __declspec(dllimport)
#include <GL/gl.h>
#include <GL/glext.h>
#undef APIENTRY
#undef WINGDIAPI
// Mesa's name for the calling convention, which our GL layer's calls carry.
#define GLAPIENTRY __stdcall
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif
