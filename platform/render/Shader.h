#pragma once
// One linked GLSL program. The sources carry no #version line: the constructor adds
// the one the current context needs (ES 3.00 or desktop 3.30), so a shader is written
// once. Uniforms are set by name; a name the program does not use is ignored, as GL
// does, so a pass can set its full set whatever a variant reads.
#include <string>

#include "platform/Math.h"
#include "platform/render/Gl.h"

namespace sf {

class Shader {
public:
    // Needs a current GL context. `prelude` (#define lines, shared functions) goes
    // after the version line in both stages. Throws std::runtime_error naming the shader, the
    // stage and GL's compile or link log when the program cannot be built.
    Shader(std::string name, const char* vertexSource, const char* fragmentSource, std::string prelude = "");
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const { glUseProgram(program_); }

    // Set on the program in use (call Use() first).
    void Set(const char* uniform, int value) const;
    void Set(const char* uniform, float value) const;
    void Set(const char* uniform, Vec2 value) const;
    void Set(const char* uniform, Vec3 value) const;
    void Set(const char* uniform, const Mat4& value) const;
    void SetArray(const char* uniform, const Vec3* values, int count) const;
    void SetArray(const char* uniform, const Vec4* values, int count) const;

    const std::string& name() const { return name_; }

    // The line every source starts with on the current context.
    static std::string VersionHeader();

private:
    GLuint Compile(GLenum stage, const char* source, const std::string& prelude) const;
    GLint Location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }

    std::string name_;
    GLuint program_ = 0;
};

}  // namespace sf
