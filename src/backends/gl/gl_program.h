// Building GL shader programs from the shared GLSL subset, for desktop GL 3.3 or GLES 3.0.
#pragma once
#include <epoxy/gl.h>

#include <string>

namespace hf {

// A linked program, or 0 with the compiler's message in `error`.
GLuint buildProgram(const char* vertexBody, const char* fragmentBody, bool gles, std::string& error);

}  // namespace hf
