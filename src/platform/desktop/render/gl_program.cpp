#include "platform/desktop/render/gl_program.h"

#include <vector>

namespace platform::gl {

namespace {

const char* versionHeader() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string s(text.data());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

GLuint compile(GLenum stage, const char* source, const std::string& defines, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* parts[3] = {versionHeader(), defines.c_str(), source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(const char* label, const char* vertexSource, const char* fragmentSource, std::string& error,
                    const std::string& defines) {
  std::string stageError;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, defines, stageError);
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, defines, stageError) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string(label) + " " + stageError;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(label) + " link: " + infoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace platform::gl
