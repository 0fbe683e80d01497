#pragma once
// GL objects the OpenGL renderer keeps between frames (internal to platform/render):
// shader programs by name, picture textures by name, text textures by content.
#include <filesystem>
#include <glm/glm.hpp>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/render/sdl_assets.h"
#include "platform/render/shader_source.h"

namespace cs {

class Material;

struct GlTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// A texture of the RGBA surface, with mipmaps when asked.
GlTexture UploadTexture(SDL_Surface* rgba, bool mipmaps);
// Frees the texture and empties the handle.
void DeleteTexture(GlTexture& t);

// A linked program with its uniforms. Float and vec4 uniforms that a material does not set are
// restored to their defaults (shaders/uniform_defaults.json), so materials sharing a program
// never leak values into each other.
struct GlProgram {
    struct Param {
        std::string name;
        GLint location = -1;
        GLenum type = GL_FLOAT;
        glm::vec4 initial{0.0f};
    };
    GLuint id = 0;
    GLint mvp = -1, time = -1, mainTex = -1;
    std::vector<Param> params;    // float / vec4 uniforms other than the built-ins
    std::vector<Param> samplers;  // sampler2D uniforms other than _MainTex
};

class ShaderLibrary {
  public:
    // Programs read from `shaderDir` in `dialect`, with the uniform defaults there.
    explicit ShaderLibrary(std::filesystem::path shaderDir, ShaderDialect dialect = NativeShaderDialect());
    ~ShaderLibrary();
    // The program of that name, or the plain sprite program (with one logged error) when the
    // name is unknown or does not compile. Null only if even the sprite program fails.
    GlProgram* Get(const std::string& name);
    // The sprite program, which draws a material without a shader of its own.
    GlProgram* Sprite() { return Get("sprite"); }
    // Every program of shaderDir compiled now; the names that fail, with reasons.
    std::vector<std::string> CompileAll();
    // Why the last program failed to build.
    std::string lastError() const { return lastError_; }

  private:
    GlProgram* Build(const std::string& name, std::string* error);
    std::filesystem::path dir_;
    ShaderDialect dialect_;
    UniformDefaults defaults_;
    std::unordered_map<std::string, std::unique_ptr<GlProgram>> programs_;
    std::set<std::string> failed_;
    std::string lastError_;
};

// Pictures by name; a picture that fails to load is reported once and drawn plain white.
class TextureCache {
  public:
    // Pictures read from `contentDir` (emoji glyphs from `fonts`), uploaded once.
    TextureCache(std::filesystem::path contentDir, FontLibrary& fonts);
    ~TextureCache();
    // The texture of a picture name; plain white (logged once) when it cannot be read, and for no name.
    const GlTexture& Get(const std::string& name);
    // Whether the picture was asked for already (uploaded, or white because it could not be read).
    bool Has(const std::string& name) const { return textures_.count(name) > 0; }
    // A one-pixel white texture.
    const GlTexture& White() const { return white_; }
    // How many pictures are uploaded.
    size_t size() const { return textures_.size(); }

  private:
    std::filesystem::path contentDir_;
    FontLibrary& fonts_;
    GlTexture white_;
    std::unordered_map<std::string, GlTexture> textures_;
};

// Rendered text by (text, size, weight, wrap width, alignment); entries unused for a while are freed.
class TextCache {
  public:
    // Text textures drawn with `fonts`.
    explicit TextCache(FontLibrary& fonts) : fonts_(fonts) {}
    ~TextCache();
    // Null texture (id 0) for empty text or when rendering fails.
    const GlTexture& Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align);
    // Frees, every 60 frames, the texts not drawn for 120 frames.
    void EndFrame();
    // How many text textures are kept.
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        GlTexture texture;
        long long lastUsed = 0;
    };
    FontLibrary& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    long long frame_ = 0;
    GlTexture none_;
};

}  // namespace cs
