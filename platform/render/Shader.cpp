/*
 * Builds a program in one go: both stages compile, link and then drop their shader objects, and a
 * failure at either step becomes an exception carrying GL's log. The setters look a location up by
 * name in this program on each call, but glUniform writes to whichever program is current, so the
 * two must be the same one.
 */
#include "platform/render/Shader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace sf {
namespace {

bool ContextIsEs() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString gives null when no context is current; that counts as desktop here.
    return version && std::strstr(version, "OpenGL ES") != nullptr;
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the terminator and is 0 when there is no log. One zeroed byte at least
    // keeps text.data() a valid C string, so that case returns "".
    std::vector<char> text(size_t(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

}  // namespace

std::string Shader::VersionHeader() {
    if (ContextIsEs())
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

Shader::Shader(std::string name, const char* vertexSource, const char* fragmentSource, std::string prelude)
        : name_(std::move(name)) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, prelude);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, prelude);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion, so it lives on until the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        // The log has to be copied before the program is deleted. A throwing constructor never
        // reaches ~Shader, so the program is freed here.
        std::string log = InfoLog(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error("shader '" + name_ + "': link failed: " + log);
    }
}

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

// Reads only name_, which is set by the time the constructor's body calls this; program_ is still
// 0 then.
GLuint Shader::Compile(GLenum stage, const char* source, const std::string& prelude) const {
    std::string text = VersionHeader() + prelude + source;
    const char* sources[] = {text.c_str()};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        throw std::runtime_error("shader '" + name_ + "': " + stageName + " stage does not compile: " + log);
    }
    return shader;
}

void Shader::Set(const char* uniform, int value) const { glUniform1i(Location(uniform), value); }
void Shader::Set(const char* uniform, float value) const { glUniform1f(Location(uniform), value); }
void Shader::Set(const char* uniform, Vec2 value) const { glUniform2f(Location(uniform), value.x, value.y); }
void Shader::Set(const char* uniform, Vec3 value) const { glUniform3f(Location(uniform), value.x, value.y, value.z); }
void Shader::Set(const char* uniform, const Mat4& value) const {
    // GL_FALSE means no transpose: glm stores columns first, as GL expects.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
// The count check comes before values[0] is touched, so an empty list may pass a null pointer.
void Shader::SetArray(const char* uniform, const Vec3* values, int count) const {
    if (count > 0) glUniform3fv(Location(uniform), count, glm::value_ptr(values[0]));
}
void Shader::SetArray(const char* uniform, const Vec4* values, int count) const {
    if (count > 0) glUniform4fv(Location(uniform), count, glm::value_ptr(values[0]));
}

}  // namespace sf
