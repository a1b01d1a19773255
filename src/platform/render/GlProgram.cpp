#include "platform/render/GlProgram.h"

#include "platform/render/GlApi.h"

#include "platform/DevLog.h"

namespace sky {

namespace {
GLuint CompileStage(GLenum type, const std::string& source, std::string_view label) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    DevLog::Write(std::string(label) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                  " shader did not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

unsigned GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, std::string_view label) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, label);
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, label);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    DevLog::Write(std::string(label) + " shaders did not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace sky
