#pragma once
// A linked GL shader program. Sources carry no #version line: the right one for the context
// (GLSL 330 core on desktop GL, GLSL ES 300 on GLES) is put in front at compile time, so one
// source serves both.

#include <epoxy/gl.h>

#include <string>

namespace platform::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with the compiler's or linker's message (prefixed with `label`).
  bool build(const char* label, const char* vertexSource, const char* fragmentSource, std::string& error);
  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace platform::gl
