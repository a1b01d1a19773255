#pragma once
// The GL entry points for every GL file of the platform. The desktop goes through epoxy, which
// finds the driver's functions at run time; the web links OpenGL ES 3.0 (WebGL 2) directly.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <webgl/webgl2.h>  // glGetBufferSubData: WebGL 2 reads buffers back by copy
// Desktop-only names that the shared code tests for at run time (never enabled on OpenGL ES).
#ifndef GL_PROGRAM_POINT_SIZE
#define GL_PROGRAM_POINT_SIZE 0x8642
#endif
#ifndef GL_POINT_SIZE_RANGE
#define GL_POINT_SIZE_RANGE 0x0B12
#endif
#else
#include <epoxy/gl.h>
#endif

namespace sky {

// The context that is current: desktop OpenGL (else OpenGL ES), and its version as 10 * major
// + minor (33 for 3.3).
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
  return 30;  // WebGL 2 is OpenGL ES 3.0
#else
  return epoxy_gl_version();
#endif
}

}  // namespace sky
