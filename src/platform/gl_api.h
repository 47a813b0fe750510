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
// Spelled as <windows.h> spells them, so that it may still come later.
#ifndef WINAPI
#define WINAPI __stdcall
#endif
#ifndef DECLSPEC_IMPORT
#define DECLSPEC_IMPORT __declspec (dllimport)
#endif
#define APIENTRY WINAPI
#define WINGDIAPI DECLSPEC_IMPORT
// Mesa's name for the calling convention, which our GL layer's calls carry.
#define GLAPIENTRY APIENTRY
#endif

#include <GL/gl.h>
#include <GL/glext.h>
