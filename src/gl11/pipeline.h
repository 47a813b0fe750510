// The fixed-function pipeline of OpenGL 1.1 as one GLSL ES 3.00 program: per-vertex
// lighting with one light, sphere-map and reflection texture generation, point
// size attenuation, texture environments, fog and smooth points. Draw calls take
// vertices already in ES primitives (quads were split before).
#pragma once

#include <string>
#include <vector>

#include "gl11/state.h"

namespace gl11 {

// Compiles the program and makes the vertex buffers. False with `error` when the
// context refuses the shaders.
bool StartPipeline(std::string* error);
void StopPipeline();

// A buffer of vertices that stays, as a display list keeps its geometry.
struct StoredVertices {
  GLuint buffer = 0;
  GLsizei count = 0;
  GLenum mode = GL_TRIANGLES;
};

StoredVertices StoreVertices(const std::vector<Vertex>& vertices, GLenum mode);
void ReleaseVertices(StoredVertices* stored);

// Draws with the current state: vertices streamed now, or stored earlier.
void DrawVertices(const std::vector<Vertex>& vertices, GLenum mode);
void DrawStoredVertices(const StoredVertices& stored);

// Draws `width` x `height` RGBA pixels with their lower left corner at window
// position (x, y), one texel a pixel, untouched by lighting, texturing or fog.
void DrawPixelRectangle(int x, int y, int width, int height, const void* rgba, GLint unpackAlignment);

}  // namespace gl11
