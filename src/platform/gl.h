// The one place that includes the OpenGL headers: the 1.1 API, and the enums and
// entry-point types of the extensions (GL_EXT_point_parameters,
// GL_NV_texgen_reflection, ...). Extension entry points are looked up at run time
// by the display, never linked, so no extension prototypes are declared here.
// The 1.1 calls go through the dispatch table (gl_dispatch.h): to the system
// driver, or to our layer over OpenGL ES 3 when the program runs with it.
#pragma once

#include "platform/gl_api.h"

#include "platform/gl_dispatch.h"
