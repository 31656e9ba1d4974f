#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <string>
#include <unordered_map>

namespace engine::gl {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles with the version line for this context (330 core or 300 es) and the defines.
    // Returns false and logs the compiler's message on failure.
    bool Build(const std::string& name, const std::string& defines, const char* vertex,
               const std::string& fragment);

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Location(const char* uniform);

    void Set(const char* u, float v) { glUniform1f(Location(u), v); }
    void Set(const char* u, int v) { glUniform1i(Location(u), v); }
    void Set(const char* u, const glm::vec2& v) { glUniform2f(Location(u), v.x, v.y); }
    void Set(const char* u, const glm::vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const char* u, const glm::vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const glm::mat3& m) {
        glUniformMatrix3fv(Location(u), 1, GL_FALSE, &m[0][0]);
    }
    void Set(const char* u, const glm::mat4& m) {
        glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]);
    }

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// "#version 330 core" on desktop GL, "#version 300 es" with precisions on GLES.
std::string GlslHeader();

}  // namespace engine::gl
