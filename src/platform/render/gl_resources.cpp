/*
 * Turns shader files, pictures and strings into OpenGL objects and keeps them by key, so repeated
 * requests return the stored object. Shader lookups build a program on first use and fall back to
 * the sprite program on failure; picture lookups fall back to a shared white texture. Pictures and
 * rendered text both pass through one upload routine that also scales the mipmaps. Text entries
 * carry the frame of their last use, which the end-of-frame call needs for its sweep.
 * Constructors, lookups and destructors issue GL calls, so they need a current context.
 */
#include "platform/render/gl_resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace cs {
namespace {

// An empty file still counts as read and gives an empty string; false means that it could not be
// opened.
bool ReadFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Names become paths under the shader folder, so "fx/glow" passes while "/glow", "../glow" and
// "glow.frag" are refused.
bool ValidShaderName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/')) return false;
    return true;
}

// Returns 0 on failure, after writing the compiler log to error, which must not be null. On
// success the caller owns the shader and has to delete it.
GLuint Compile(GLenum kind, const std::string& source, const std::string& what, std::string* error) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *error = what + " does not compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Expects four bytes per pixel in R, G, B, A order. A null surface gives an empty handle with id
// 0. The surface stays with the caller, and the new texture is left bound to GL_TEXTURE_2D.
GlTexture UploadTexture(SDL_Surface* rgba, bool mipmaps) {
    GlTexture t;
    if (!rgba) return t;
    t.width = rgba->w;
    t.height = rgba->h;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels and SDL's pitch is in bytes, hence the division by 4.
    // This keeps padded rows from skewing the picture.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    // Unpack settings are context-wide, so a row length left here would garble later uploads that
    // expect tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Levels are scaled on the CPU: a software GL compiles a blit program the first time
        // glGenerateMipmap runs, which costs hundreds of milliseconds at start-up.
        SurfacePtr level;
        SDL_Surface* prev = rgba;
        int w = rgba->w, h = rgba->h, lod = 0;
        // Each side halves, rounding down but not below 1: a 6x4 picture gets levels of 3x2 and
        // 1x1, so lod ends at 2.
        while (w > 1 || h > 1) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            SurfacePtr next(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
            if (!next || SDL_SoftStretchLinear(prev, nullptr, next.get(), nullptr) != 0) break;
            ++lod;
            glPixelStorei(GL_UNPACK_ROW_LENGTH, next->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next->pixels);
            // The previous level is freed only here, after the new one has been scaled from it.
            level = std::move(next);
            prev = level.get();
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Capping at the last level uploaded keeps the texture complete even when the loop stopped
        // early; otherwise GL would expect levels down to 1x1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, lod);
        // Bilinear within the nearest level: a software GL (the browser's without a GPU) shades
        // a trilinear sample at nearly twice the cost, for every picture, also when magnified.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

void DeleteTexture(GlTexture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    // Clearing the id makes a second call on the same handle harmless.
    t = GlTexture{};
}

// --- shaders ---

ShaderLibrary::ShaderLibrary(std::filesystem::path shaderDir, ShaderDialect dialect)
    : dir_(std::move(shaderDir)), dialect_(dialect) {
    LoadReport report;
    defaults_ = UniformDefaults::Load(dir_, report);
    report.LogErrors();
}

ShaderLibrary::~ShaderLibrary() {
    for (auto& [name, p] : programs_)
        if (p->id) glDeleteProgram(p->id);
}

GlProgram* ShaderLibrary::Get(const std::string& name) {
    // Content names shaders by their path in the content folder ("shaders/shine") or bare ("shine").
    std::string_view bare = name;
    if (bare.substr(0, 8) == "shaders/") bare.remove_prefix(8);
    // Both "" and "shaders/" end up as "sprite", and "shaders/shine" shares its entry with
    // "shine".
    const std::string key = bare.empty() ? std::string("sprite") : std::string(bare);
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    // A failed name is not built again. The sprite itself returns null here, since falling back to
    // Sprite() would call Get without end.
    if (failed_.count(key)) return key == "sprite" ? nullptr : Sprite();
    std::string error;
    GlProgram* p = Build(key, &error);
    if (p) return p;
    failed_.insert(key);
    lastError_ = error;
    Log::Error(fmt::format("Shader \"{}\": {}", key, error));
    return key == "sprite" ? nullptr : Sprite();
}

std::vector<std::string> ShaderLibrary::CompileAll() {
    std::vector<std::string> failures;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ec)) {
        if (entry.path().extension() != ".frag") continue;
        // The path relative to the folder, without extension, is the same key that Get uses, so
        // programs built here are found by later lookups.
        std::string name =
            std::filesystem::relative(entry.path(), dir_, ec).replace_extension().generic_string();
        if (programs_.count(name)) continue;
        std::string error;
        if (!Build(name, &error)) failures.push_back(name + ": " + error);
    }
    return failures;
}

// Stores the program under its name and returns a pointer owned by the map. Both callers look in
// the map first, because replacing an entry would drop the old struct without deleting its GL
// program.
GlProgram* ShaderLibrary::Build(const std::string& name, std::string* error) {
    if (!ValidShaderName(name)) {
        *error = "not a valid shader name (letters, digits, _ - / only)";
        return nullptr;
    }
    std::string vsrc, fsrc;
    std::filesystem::path frag = dir_ / (name + ".frag"), vert = dir_ / (name + ".vert");
    if (!ReadFile(frag, fsrc)) {
        *error = "no file " + frag.string();
        return nullptr;
    }
    // A shader without its own .vert file uses the sprite's vertex shader, so a lone .frag file is
    // enough.
    if (!ReadFile(vert, vsrc) && !ReadFile(dir_ / "sprite.vert", vsrc)) {
        *error = "no vertex shader " + vert.string() + " nor " + (dir_ / "sprite.vert").string();
        return nullptr;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, ShaderForDialect(vsrc, dialect_, false), "vertex shader", error);
    if (!vs) return nullptr;
    GLuint fs =
        Compile(GL_FRAGMENT_SHADER, ShaderForDialect(fsrc, dialect_, true), frag.filename().string(), error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute locations take effect only at link time, so they must be bound before
    // glLinkProgram.
    glBindAttribLocation(prog, 0, "a_position");
    glBindAttribLocation(prog, 1, "a_uv");
    glBindAttribLocation(prog, 2, "a_color");
    glLinkProgram(prog);
    // GL keeps attached shaders alive until the program goes, so they can be released here whether
    // or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        *error = std::string("does not link: ") + log;
        glDeleteProgram(prog);
        return nullptr;
    }
    auto p = std::make_unique<GlProgram>();
    p->id = prog;
    p->mvp = glGetUniformLocation(prog, "u_mvp");
    p->time = glGetUniformLocation(prog, "_Time");
    p->mainTex = glGetUniformLocation(prog, "_MainTex");
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    GLint previous = 0;
    // Remembered so that a build in the middle of drawing leaves the caller's program current.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(prog);  // glUniform needs the program current
    for (GLint i = 0; i < count; ++i) {
        char buf[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof buf, nullptr, &size, &type, buf);
        std::string uname = buf;
        if (uname == "u_mvp" || uname == "_Time" || uname == "_MainTex") continue;
        GlProgram::Param param{uname, glGetUniformLocation(prog, buf), type, defaults_.Get(name, uname)};
        // Uniforms of types other than float, vec4 and sampler2D are not recorded.
        if (type == GL_FLOAT || type == GL_FLOAT_VEC4) {
            if (type == GL_FLOAT)
                glUniform1f(param.location, param.initial.x);
            else
                glUniform4fv(param.location, 1, &param.initial[0]);
            p->params.push_back(param);
        } else if (type == GL_SAMPLER_2D) {
            p->samplers.push_back(param);
        }
    }
    glUseProgram(static_cast<GLuint>(previous));
    GlProgram* raw = p.get();
    // The map holds pointers, so the returned address survives later insertions.
    programs_[name] = std::move(p);
    return raw;
}

// --- pictures ---

TextureCache::TextureCache(std::filesystem::path contentDir, FontLibrary& fonts)
    : contentDir_(std::move(contentDir)), fonts_(fonts) {
    // Shaped like a picture (mipmapped, not a power of two) so that a software GL reuses the
    // shader variants it compiled for pictures instead of compiling more.
    SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_ABGR8888));
    SDL_FillRect(white.get(), nullptr, 0xFFFFFFFFu);
    white_ = UploadTexture(white.get(), true);
}

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t.id != white_.id) DeleteTexture(t);
    DeleteTexture(white_);
}

const GlTexture& TextureCache::Get(const std::string& name) {
    if (name.empty()) return white_;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    std::string error;
    SurfacePtr s = LoadPicture(contentDir_, name, fonts_, &error);
    if (!s) {
        Log::Error(fmt::format("Cannot load {}; drawing it plain white", error));
        // Storing the white handle under the name prevents another load attempt and another log
        // line.
        return textures_[name] = white_;
    }
    return textures_[name] = UploadTexture(s.get(), true);
}

// --- text ---

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) DeleteTexture(e.texture);
}

const GlTexture& TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align) {
    if (text.empty()) return none_;
    // The numbers come first, each closed by a bar, so text containing bars cannot blur the key:
    // bold "Hi" at size 24, wrap 300, align 1 gives "24|1|300|1|Hi".
    std::string key = fmt::format("{}|{}|{}|{}|", pixelSize, bold ? 1 : 0, wrapWidth, align);
    key += text;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        std::string error;
        SurfacePtr s = RenderText(fonts_, text, bold, pixelSize, wrapWidth, align, &error);
        Entry e;
        if (s)
            e.texture = UploadTexture(s.get(), true);
        else
            Log::Warning(fmt::format("Cannot render text \"{}\": {}", text, error));
        // Failed renders are stored too, with id 0, so the warning is not repeated while the entry
        // lives.
        it = entries_.emplace(std::move(key), e).first;
    }
    // Marks the entry as used this frame; the returned reference holds until a sweep in EndFrame
    // erases it.
    it->second.lastUsed = frame_;
    return it->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    // Counters and timers make new strings every frame; drop what was not drawn for 2 seconds.
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A text last used in frame 10 is 110 frames old at the sweep in frame 120 and stays; at
        // frame 180 it is 170 old and goes.
        if (frame_ - it->second.lastUsed > 120) {
            DeleteTexture(it->second.texture);
            // Erasing invalidates the iterator, so the loop continues from the one that erase
            // returns.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cs
