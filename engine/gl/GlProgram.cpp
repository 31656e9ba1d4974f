/*
 * Turns a pair of GLSL sources into a linked program: each stage is compiled with the context's
 * version line and the caller's defines in front, and the new program replaces the old one only
 * after linking succeeds. A failed build is logged and leaves the earlier program and its
 * locations in use. Uniform locations are looked up by name on first use and kept until the next
 * successful build.
 */
#include "engine/gl/GlProgram.hpp"

#include "engine/core/Log.hpp"

#include <vector>

namespace engine::gl {
namespace {

GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Zero-filled and at least one byte long, so the log is a terminated string even when the
        // driver reports no message.
        std::vector<char> log(std::max(length, 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        LogError("shader '{}' ({}) does not compile: {}", name,
                 stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// GLSL wants #version ahead of everything but comments and white space, so Build puts this before
// the defines.
std::string GlslHeader() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const std::string& defines, const char* vertex,
                      const std::string& fragment) {
    std::string head = GlslHeader() + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program holds on to its attached shaders; deleting them here lets them go together with
    // it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(std::max(length, 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        LogError("shader '{}' does not link: {}", name, log.data());
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    // A location is only valid for the program it was asked from; after a relink the same name may
    // sit elsewhere.
    locations_.clear();
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // A name that is not an active uniform gives -1. That is kept too, and glUniform calls ignore
    // it.
    GLint loc = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace engine::gl
