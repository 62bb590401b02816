// Stands in for libepoxy's <epoxy/gl.h> in the browser, where WebGL2 is OpenGL ES 3.0 and every
// entry point is linked directly: the ES 3.0 header, and epoxy's two queries answered for it.
#pragma once
#pragma clang system_header
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
// The version as epoxy gives it (30 for "OpenGL ES 3.0 (WebGL 2.0)").
inline int epoxy_gl_version() {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!v) return 0;
  while (*v && (*v < '0' || *v > '9')) ++v;
  if (!v[0] || v[1] != '.' || v[2] < '0' || v[2] > '9') return 0;
  return (v[0] - '0') * 10 + (v[2] - '0');
}
