#pragma once
// A linked GL shader program. Sources carry no #version line: the right one for the context
// (GLSL 330 core on desktop GL, GLSL ES 300 on GLES) is put in front at compile time, so one
// source serves both. Variants of one source come from `defines` (lines of "#define NAME 1"):
// a software rasteriser runs both sides of every branch, so what a draw never needs is better
// compiled out than skipped by a uniform.

#include <epoxy/gl.h>

#include <string>

namespace platform::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with the compiler's or linker's message (prefixed with `label`). `defines` go in
  // front of both stages.
  bool build(const char* label, const char* vertexSource, const char* fragmentSource, std::string& error,
             const std::string& defines = {});
  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace platform::gl
