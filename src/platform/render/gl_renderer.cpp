// The SDL2 + OpenGL 3.3 core backend. Every frame's vertices go into one stream buffer; runs of
// commands sharing program, material, texture, clip and depth state become one draw call.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/render/display.h"
#include "platform/render/geometry.h"
#include "platform/render/gl_resources.h"
#include "platform/render/pointer_mapping.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_assets.h"
#include "platform/render/web_canvas.h"

namespace cs {
namespace {

// Shared by boxes and card bodies so that they are shaded alike; flat quads and card faces are
// drawn without it.
const glm::vec3 kLightDir = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));

// All that two neighbouring commands must have in common to share a draw call. Equality covers
// every field, so a field added here splits batches by itself. A null program marks the start of a
// world pass.
struct DrawState {
    GlProgram* program = nullptr;
    // Compared by address and read only in Flush, so the material has to stay alive until the
    // frame is drawn.
    const Material* material = nullptr;
    GLuint texture = 0;
    // Index into clips_, or -1 for no clip. Two pushes of the same rectangle get different indices
    // and so do not share a batch.
    int clip = -1;
    bool depthTest = false, depthWrite = false;
    int pass = 0;
    bool operator==(const DrawState&) const = default;
};

// World pass `n` draws depths in [2^-(n+1), 2^-n]: every later pass is nearer than all earlier
// ones and keeps its own depth order. -1: the whole range again.
void SetDepthRange(int pass) {
    // Pass 0 gets 0.5 to 1, pass 1 gets 0.25 to 0.5, pass 2 gets 0.125 to 0.25. The slices halve
    // each time, so depth precision shrinks with each further pass.
    const double far = pass < 0 ? 1.0 : std::ldexp(1.0, -pass);
    const double near = pass < 0 ? 0.0 : far * 0.5;
#ifdef __EMSCRIPTEN__
    glDepthRangef(static_cast<float>(near), static_cast<float>(far));
#else
    glDepthRange(near, far);
#endif
}

// A run of vertices in vertices_ drawn with one state. Batches are kept in draw order, which
// blending depends on.
struct Batch {
    DrawState state;
    GLint first = 0;
    GLsizei count = 0;
};

// Draw walks the list once, and the Add methods append triangles to vertices_ while Emit records
// or extends batches. Flush then uploads all the vertices and replays the batches. Render and
// Capture both go through Draw, so a captured frame is built just like a shown one. The GL objects
// belong to context_ and have to be released before it.
class GlRenderer final : public Renderer {
  public:
    GlRenderer() = default;
    ~GlRenderer() override;
    bool Init(const RendererOptions& options, std::string* error);

    const char* Name() const override { return "opengl"; }
    bool Draws() const override { return true; }
    glm::ivec2 DrawableSize() const override;
    void Render(const DrawList& list) override;
    bool Capture(const DrawList& list, Bitmap& out, std::string* error) override;
    void PollEvents(std::vector<InputEvent>& out) override;
    void ResizeWindow(glm::ivec2 size) override;
    glm::vec2 MeasureText(const std::string& text, float pixelSize, bool bold) override;
    // Asks the same cache that drawing uses, so the size is that of the texture a quad with this
    // picture would get. This backend always gives a size, never an empty optional.
    std::optional<glm::vec2> PictureSize(const std::string& picture) override {
        const GlTexture& t = textures_->Get(picture);
        return glm::vec2(static_cast<float>(t.width), static_cast<float>(t.height));
    }
    // True only when this call went to the cache for a picture it did not have, so a caller can
    // tell a step that did work from one that did not.
    bool PrefetchPicture(const std::string& picture) override {
        if (picture.empty() || textures_->Has(picture)) return false;
        textures_->Get(picture);
        return true;
    }
    Stats LastFrameStats() const override { return stats_; }
    bool ShaderReadsTime(const std::string& shader) override {
        GlProgram* p = shaders_->Get(shader);  // empty: the sprite shader
        // A negative location means the linked program has no such uniform, so the time cannot
        // affect its output.
        return p && p->time >= 0;
    }
    bool Shown() const override {
        // A window made hidden on purpose (the offscreen driver's) still draws into its buffer.
        return !showsWindow_ ||
               (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    }
    // Reading the flag clears it. It starts out true, so the first call after creation asks for a
    // drawing.
    bool TakeExposed() override { return std::exchange(exposed_, false); }
    void Finish() override { glFinish(); }
    std::vector<std::string> CompileAllShaders() override { return shaders_->CompileAll(); }
    std::optional<std::vector<std::string>> ShaderProperties(const std::string& shader) override {
        GlProgram* p = shaders_->Get(shader);
        // Being handed the sprite program for any other name means the shader asked for is not
        // there, so the answer is empty rather than the sprite's own properties.
        if (!p || (p == shaders_->Sprite() && shader != "sprite" && shader != "shaders/sprite"))
            return std::nullopt;
        std::vector<std::string> names;
        for (const auto& param : p->params) names.push_back(param.name);
        for (const auto& sampler : p->samplers) names.push_back(sampler.name);
        if (p->mainTex >= 0) names.push_back("_MainTex");
        return names;
    }

  private:
    void Draw(const DrawList& list);
    void Emit(const DrawState& state, size_t firstVertex);
    DrawState StateFor(const Material* material, const std::string& picture, bool depthTest, bool depthWrite);
    void AddQuad(const QuadCmd& q);
    void AddText(const TextCmd& t, bool world);
    void AddMesh(const MeshCmd& m);
    void Add3DSection(const DrawList& list, size_t begin, size_t end, const Begin3D& cam);
    void Flush(const DrawList& list);
    void ApplyMaterial(GlProgram& p, const Material* m);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false, imgStarted_ = false;
    bool showsWindow_ = true;
    bool exposed_ = true;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<ShaderLibrary> shaders_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    GLuint vao_ = 0, vbo_ = 0;
    // Bytes allocated for vbo_, not bytes in use; it only grows.
    size_t vboCapacity_ = 0;

    // Per-frame build state.
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    // Each clip pushed this frame, already intersected with its parents. Popped ones stay, because
    // batches refer to them by index until Flush.
    std::vector<RectF> clips_;
    // Indices into clips_; the last one is in force.
    std::vector<int> clipStack_;
    // One clip-space matrix per pass; DrawState::pass is the index. Vertices are already in pixels
    // or world space, so no per-object matrix is needed.
    std::vector<glm::mat4> passMatrices_;
    int pass_ = 0;
    // Measured once at the start of Draw, so the projection, the viewport, the scissor boxes and
    // Capture agree on one size.
    glm::ivec2 size_{0};
    Stats stats_;
};

// Also cleans up after an Init that stopped half-way, hence the tests. GL objects go while the
// context still exists, and the fonts go after the text and texture caches that were built on
// them. Without a context those caches were never made.
GlRenderer::~GlRenderer() {
    if (context_) {
        texts_.reset();
        textures_.reset();
        shaders_.reset();
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
        SDL_GL_DeleteContext(context_);
    }
    fonts_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (imgStarted_) IMG_Quit();
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure, what was started stays in the members for the destructor to undo, so a failed
// renderer must be destroyed, not used or initialised again.
bool GlRenderer::Init(const RendererOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no video: ") + SDL_GetError());
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);
    imgStarted_ = true;
#ifdef __EMSCRIPTEN__
    // WebGL2. The page sizes the canvas; the window keeps its first size (see FitCanvasToPage).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
#endif
    // SDL reads the GL attributes when the window and context are created, so they all have to be
    // set before that.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    showsWindow_ = !o.hidden;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail(std::string("no OpenGL 3.3 core (or WebGL2) context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
#ifdef __EMSCRIPTEN__
    FitCanvasToPage();  // no swap interval: the browser paces the frames
#else
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33. It needs
    // a current context, hence its place after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 or newer is needed");
#endif

    std::filesystem::path content =
        o.contentDir.empty() ? std::filesystem::path(".") : std::filesystem::path(o.contentDir);
    fonts_ = std::make_unique<FontLibrary>();
    shaders_ = std::make_unique<ShaderLibrary>(content / "shaders");
    textures_ = std::make_unique<TextureCache>(content, *fonts_);
    texts_ = std::make_unique<TextCache>(*fonts_);
    // Text, card bodies and pictures without a material all use this shader, so nothing useful
    // could be drawn without it.
    if (!shaders_->Sprite()) return fail("the plain sprite shader is unusable: " + shaders_->lastError());

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // The attribute numbers are a contract with the shaders: 0 is position, 1 is texture
    // coordinate, 2 is colour. The pointers refer to vbo_, which must be bound here; the vertex
    // array remembers them, so Flush only binds it again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    return true;
}

// Real pixels, which on a high-density screen can outnumber the window's own units. PollEvents
// maps pointer positions into this same space.
glm::ivec2 GlRenderer::DrawableSize() const {
    int w = 0, h = 0;
    if (!CanvasPixels(w, h)) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// Captures the clip and pass in force at the moment of the call, so it has to run while the
// command is being walked, not later.
DrawState GlRenderer::StateFor(const Material* material, const std::string& picture, bool depthTest,
                               bool depthWrite) {
    DrawState s;
    s.program = shaders_->Get(material ? material->shader() : std::string("sprite"));
    s.material = material;
    // The command's own picture wins, then the material's "_MainTex". With neither, the empty name
    // goes to the cache.
    const std::string& main = picture.empty() && material ? material->GetTexture("_MainTex") : picture;
    s.texture = textures_->Get(main).id;
    s.clip = clipStack_.empty() ? -1 : clipStack_.back();
    s.depthTest = depthTest;
    s.depthWrite = depthWrite;
    s.pass = pass_;
    return s;
}

// Records the vertices from firstVertex to the end of the buffer. Call it right after appending
// them, before anything else is added, or they would be drawn with the wrong state.
void GlRenderer::Emit(const DrawState& state, size_t firstVertex) {
    GLsizei added = static_cast<GLsizei>(vertices_.size() - firstVertex);
    // Without a program the vertices stay in the buffer but no batch covers them. The adjacency
    // test below then keeps a later command from merging across that gap.
    if (added == 0 || !state.program) return;
    if (!batches_.empty() && batches_.back().state == state &&
        static_cast<size_t>(batches_.back().first + batches_.back().count) == firstVertex) {
        batches_.back().count += added;
        return;
    }
    batches_.push_back({state, static_cast<GLint>(firstVertex), added});
}

// A fill that leaves nothing visible appends no vertices, and Emit then drops the command.
void GlRenderer::AddQuad(const QuadCmd& q) {
    DrawState s = StateFor(q.material, q.picture, false, false);
    size_t first = vertices_.size();
    geometry::QuadFrame f{{q.corners[0], q.corners[1], q.corners[2], q.corners[3]}, q.uv};
    geometry::AppendQuad(vertices_, f, q.color, q.fill);
    Emit(s, first);
}

void GlRenderer::AddText(const TextCmd& t, bool world) {
    // Rounds to the nearest whole size, at least 1. For 20.4 the glyphs are rendered at 20 and
    // scaled by 1.02 below.
    int px = std::max(1, static_cast<int>(t.pixelSize + 0.5f));
    int align = t.align == TextAlign::Center ? 1 : t.align == TextAlign::Right ? 2 : 0;
    // Zero means no wrapping; a wrapped box narrower than a pixel still gets a width of 1, so it
    // is not taken for unwrapped.
    int wrap = t.wrap ? std::max(1, static_cast<int>(t.box.w)) : 0;
    const GlTexture& tex = texts_->Get(t.text, px, t.bold, wrap, align);
    if (!tex.id) return;
    float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    // Glyphs are rendered at whole pixel sizes; scale to the exact size asked for.
    float k = t.pixelSize / static_cast<float>(px);
    tw *= k;
    th *= k;
    float x = t.box.x, y = t.box.y;
    // A text 120 wide in a box 200 wide moves right by 40 when centred and by 80 when
    // right-aligned. Text larger than its box gets a negative shift and sticks out.
    if (t.align == TextAlign::Center)
        x += (t.box.w - tw) * 0.5f;
    else if (t.align == TextAlign::Right)
        x += t.box.w - tw;
    if (t.valign == TextVAlign::Middle)
        y += (t.box.h - th) * 0.5f;
    else if (t.valign == TextVAlign::Bottom)
        y += t.box.h - th;
    if (!world) {
        x = std::round(x);  // crisp glyphs on screen
        y = std::round(y);
    }
    DrawState s;
    s.program = shaders_->Sprite();
    s.texture = tex.id;
    s.clip = clipStack_.empty() ? -1 : clipStack_.back();
    // World text is hidden by nearer opaque meshes, but writes no depth: the clear parts of its
    // rectangle would otherwise hide what is drawn behind it later.
    s.depthTest = world;
    s.depthWrite = false;
    s.pass = pass_;
    glm::vec2 c[4] = {{x, y}, {x + tw, y}, {x + tw, y + th}, {x, y + th}};
    glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    size_t first = vertices_.size();
    // Two triangles share the diagonal from top left to bottom right. The transform is applied
    // here rather than in a uniform, so differently placed texts with the same texture can share a
    // batch.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        glm::vec4 p = t.transform * glm::vec4(c[i], 0.0f, 1.0f);
        vertices_.push_back({glm::vec3(p), uv[i], t.color});
    }
    Emit(s, first);
}

void GlRenderer::AddMesh(const MeshCmd& m) {
    // See-through meshes still test depth but do not write it, so they cannot block one another.
    // Add3DSection's sorting gives them their order instead.
    bool write = !m.transparent;
    size_t first = vertices_.size();
    switch (m.kind) {
        case MeshKind::Quad: {
            DrawState s = StateFor(m.material, m.picture, true, write);
            geometry::AppendWorldQuad(vertices_, m.model, {m.size.x, m.size.y}, m.uv, m.color);
            Emit(s, first);
            break;
        }
        case MeshKind::Box: {
            DrawState s = StateFor(m.material, m.picture, true, write);
            geometry::AppendBox(vertices_, m.model, m.size, m.uv, m.color, kLightDir);
            Emit(s, first);
            break;
        }
        case MeshKind::Card: {
            // The body uses the plain sprite shader with no picture, and the face uses the card's
            // own material, so a card needs two states. Each Emit must see only its own vertices,
            // which is why first is moved on in between.
            DrawState body = StateFor(nullptr, std::string(), true, write);
            geometry::AppendCardBody(vertices_, m.model, m.size, m.cornerRadius, m.backColor, kLightDir);
            Emit(body, first);
            first = vertices_.size();
            DrawState face = StateFor(m.material, m.picture, true, write);
            geometry::AppendCardFace(vertices_, m.model, m.size, m.cornerRadius, m.uv, m.color);
            Emit(face, first);
            break;
        }
    }
}

// Draws the meshes and texts between a Begin3D and the next Begin command; other kinds in that
// range are passed over. Opaque meshes go out at once and fill the depth buffer, and the rest wait
// in a list until they can be sorted.
void GlRenderer::Add3DSection(const DrawList& list, size_t begin, size_t end, const Begin3D& cam) {
    // Opaque meshes in list order; then see-through ones by sorting order, farthest first.
    struct Item {
        const DrawCommand* cmd;
        int order;
        float distance;
        size_t index;
    };
    std::vector<Item> see;
    for (size_t i = begin; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        if (auto* m = std::get_if<MeshCmd>(&c)) {
            if (!m->transparent) {
                AddMesh(*m);
                continue;
            }
            // The fourth column of the model matrix is the object's origin in world space, so the
            // distance is measured to that point, not to the nearest surface. Large see-through
            // objects that overlap may need a sortingOrder.
            see.push_back(
                {&c, m->sortingOrder, glm::distance(glm::vec3(m->model[3]), cam.cameraPosition), i});
        } else if (auto* t = std::get_if<TextCmd>(&c)) {
            see.push_back(
                {&c, t->sortingOrder, glm::distance(glm::vec3(t->transform[3]), cam.cameraPosition), i});
        }
    }
    std::stable_sort(see.begin(), see.end(), [](const Item& a, const Item& b) {
        // Sorting order outranks distance: order 0 at distance 2 is drawn before order 1 at
        // distance 9. Within one order, distance 9 comes before distance 2. The index settles ties
        // in list order, so equal objects do not flicker between frames.
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
    for (const Item& it : see) {
        if (auto* m = std::get_if<MeshCmd>(it.cmd))
            AddMesh(*m);
        else
            AddText(std::get<TextCmd>(*it.cmd), true);
    }
}

// Sets every parameter of the program, using the shader's initial value where the material has
// none. Uniforms keep their values between draws, so skipping one would leave the previous
// material's value in force. The program must already be in use.
void GlRenderer::ApplyMaterial(GlProgram& p, const Material* m) {
    for (const GlProgram::Param& param : p.params) {
        if (param.type == GL_FLOAT) {
            float v = m && m->HasFloat(param.name) ? m->GetFloat(param.name) : param.initial.x;
            glUniform1f(param.location, v);
        } else {
            glm::vec4 v = m && m->HasColor(param.name) ? m->GetColor(param.name) : param.initial;
            glUniform4fv(param.location, 1, glm::value_ptr(v));
        }
    }
    // Unit 0 is kept for the main texture, which Flush binds itself; the extra samplers take 1, 2
    // and so on.
    GLint unit = 1;
    for (const GlProgram::Param& sampler : p.samplers) {
        std::string picture = m ? m->GetTexture(sampler.name) : std::string();
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, textures_->Get(picture).id);
        glUniform1i(sampler.location, unit);
        ++unit;
    }
    // Flush binds the main texture without choosing a unit, so unit 0 has to be active again on
    // return.
    glActiveTexture(GL_TEXTURE0);
}

// Turns the list into batches and draws them to the back buffer without showing it; the caller
// swaps. The per-frame vectors are cleared, not freed, so their storage is reused.
void GlRenderer::Draw(const DrawList& list) {
    size_ = DrawableSize();
    vertices_.clear();
    batches_.clear();
    clips_.clear();
    clipStack_.clear();
    passMatrices_.clear();
    pass_ = -1;
    auto screenPass = [&] {
        // Bottom is given as the height and top as 0, which flips the axis: y = 0 lands on the
        // upper edge and y grows downwards.
        passMatrices_.push_back(
            glm::ortho(0.0f, static_cast<float>(size_.x), static_cast<float>(size_.y), 0.0f, -1.0f, 1.0f));
        pass_ = static_cast<int>(passMatrices_.size()) - 1;
    };
    screenPass();  // commands before any Begin* draw on screen
    const size_t n = list.commands.size();
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& c = list.commands[i];
        if (auto* cam = std::get_if<Begin3D>(&c)) {
            passMatrices_.push_back(cam->projection * cam->view);
            pass_ = static_cast<int>(passMatrices_.size()) - 1;
            // The section runs to the next Begin command or the end of the list, because sorting
            // needs all its items together.
            size_t end = i + 1;
            while (end < n && !std::holds_alternative<Begin3D>(list.commands[end]) &&
                   !std::holds_alternative<BeginScreen>(list.commands[end]))
                ++end;
            // Depth is cleared per world pass: mark the pass start with an empty batch.
            batches_.push_back({DrawState{nullptr, nullptr, 0, -1, true, true, pass_}, 0, 0});
            Add3DSection(list, i + 1, end, *cam);
            // The loop's own increment then lands on the command that ended the section.
            i = end - 1;
        } else if (std::holds_alternative<BeginScreen>(c)) {
            // A clip left open does not carry over into a new screen pass. Begin3D keeps the
            // stack, so a world pass is still cut by a clip in force.
            clipStack_.clear();
            screenPass();
        } else if (auto* q = std::get_if<QuadCmd>(&c)) {
            AddQuad(*q);
        } else if (auto* t = std::get_if<TextCmd>(&c)) {
            AddText(*t, false);
        } else if (auto* m = std::get_if<MeshCmd>(&c)) {
            AddMesh(*m);
        } else if (auto* pc = std::get_if<PushClip>(&c)) {
            RectF r = pc->rect;
            // The top entry already includes its parents, so one intersection is enough at any
            // depth of nesting.
            if (!clipStack_.empty()) r = r.Intersect(clips_[static_cast<size_t>(clipStack_.back())]);
            clips_.push_back(r);
            clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
        } else if (std::holds_alternative<PopClip>(c)) {
            // A pop with nothing pushed is ignored.
            if (!clipStack_.empty()) clipStack_.pop_back();
        }
    }
    Flush(list);
    // Comes after Flush, because the batches refer to the text cache's textures by id until they
    // are drawn.
    texts_->EndFrame();
}

// Uploads the frame's vertices in one go and replays the batches in order, changing only the GL
// state that differs from the batch before.
void GlRenderer::Flush(const DrawList& list) {
    glViewport(0, 0, size_.x, size_.y);
    // glClear obeys both the scissor box and the depth mask, so they are reset first to clear the
    // whole screen and its depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is mixed by the source alpha, while alpha adds up as coverage. Half-transparent over
    // opaque gives 0.5 + 1 * 0.5 = 1; using the source alpha for both would give 0.75 and leave
    // the pixel partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Equal depths pass, so a later mesh lying exactly on an earlier one still shows.
    glDepthFunc(GL_LEQUAL);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vboCapacity_) {
        // At least doubling keeps reallocations rare: from 1000 bytes, a need of 1200 gives 2000,
        // and a need of 5000 gives 5000.
        vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Asking for the same size again lets the driver hand out fresh storage instead of waiting
        // for draws that still read the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr,
                     GL_STREAM_DRAW);  // orphan
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    stats_ = Stats{0, static_cast<int>(vertices_.size()), static_cast<int>(list.commands.size())};
    GlProgram* current = nullptr;
    const Material* currentMaterial = nullptr;
    bool first = true;
    // -1 already means no clip, so -2 is used as a value no batch can have; the first batch
    // therefore always sets both.
    int currentPass = -2, currentClip = -2;
    int worldPasses = 0;
    for (const Batch& b : batches_) {
        const DrawState& s = b.state;
        if (!s.program) {  // start of a world pass
            // Each later world pass (objects shown over the interface) takes a nearer slice of
            // the depth range rather than clearing depth: a clear part-way through a frame splits
            // the render pass of a tiled or software GPU, which then reloads the whole colour
            // buffer (in headless Chromium it cost 22 late frames in one pack opening).
            SetDepthRange(worldPasses++);
            continue;
        }
        if (s.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        if (s.clip != currentClip) {
            currentClip = s.clip;
            if (s.clip < 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                // GL counts scissor rows from the bottom. On a screen 600 high, a clip at y = 100
                // with height 200 starts at 600 - 300 = 300.
                const RectF& r = clips_[static_cast<size_t>(s.clip)];
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(r.x)),
                          static_cast<GLint>(std::floor(static_cast<float>(size_.y) - (r.y + r.h))),
                          static_cast<GLsizei>(std::ceil(r.w)), static_cast<GLsizei>(std::ceil(r.h)));
            }
        }
        bool programChanged = s.program != current;
        if (programChanged) {
            current = s.program;
            glUseProgram(current->id);
            if (current->time >= 0) glUniform1f(current->time, static_cast<float>(list.time));
            if (current->mainTex >= 0) glUniform1i(current->mainTex, 0);
        }
        // The matrix is stored per program, so it has to be sent again when the program changes,
        // even within the same pass.
        if (programChanged || s.pass != currentPass) {
            currentPass = s.pass;
            glUniformMatrix4fv(current->mvp, 1, GL_FALSE,
                               glm::value_ptr(passMatrices_[static_cast<size_t>(s.pass)]));
        }
        // Materials are told apart by address, so their values are sent once for a run of batches
        // that share both program and material.
        if (programChanged || first || s.material != currentMaterial) {
            currentMaterial = s.material;
            ApplyMaterial(*current, s.material);
        }
        first = false;
        glBindTexture(GL_TEXTURE_2D, s.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats_.drawCalls;
    }
    // Puts back the state that glClear and later drawing depend on, including the full depth range
    // in place of the last pass's slice.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    SetDepthRange(-1);
}

void GlRenderer::Render(const DrawList& list) {
    Draw(list);
    SDL_GL_SwapWindow(window_);
}

// Draws the list and returns its pixels, top row first. The out bitmap is left untouched when
// there is no area to draw on.
bool GlRenderer::Capture(const DrawList& list, Bitmap& out, std::string* error) {
    Draw(list);
    glm::ivec2 s = size_;
    if (s.x <= 0 || s.y <= 0) {
        if (error) *error = "the window has no drawable area";
        return false;
    }
    out.width = s.x;
    out.height = s.y;
    out.rgba.assign(static_cast<size_t>(s.x) * s.y * 4, 0);
    std::vector<std::uint8_t> rows(out.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The pixels are read before the swap, since the back buffer's contents are undefined after
    // it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(s.x) * 4;
    // With three rows, output row 0 is copied from GL row 2, row 1 from row 1 and row 2 from row
    // 0.
    for (int y = 0; y < s.y; ++y)  // GL rows start at the bottom
        std::copy_n(&rows[static_cast<size_t>(s.y - 1 - y) * stride], stride,
                    &out.rgba[static_cast<size_t>(y) * stride]);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the screen is opaque
    // The captured frame also reaches the window, so it replaces what was shown there.
    SDL_GL_SwapWindow(window_);
    return true;
}

// Empties SDL's queue and appends to out without clearing it. Pointer positions are converted to
// drawable pixels, the space the screen pass draws in. Only the left button and touches count as
// pointers.
void GlRenderer::PollEvents(std::vector<InputEvent>& out) {
    // Sizes are read per event: a resize earlier in the same batch has already changed them.
    auto mapping = [&] {
        PointerMapping m;
        SDL_GetWindowSize(window_, &m.window.x, &m.window.y);
        m.drawable = DrawableSize();
        return m;
    };
    auto push = [&](InputEvent::Type type, glm::vec2 at) { out.push_back({type, at}); };
    if (FitCanvasToPage()) {
        push(InputEvent::Type::Resized, glm::vec2(DrawableSize()));
        exposed_ = true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                push(InputEvent::Type::Quit, {});
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        push(InputEvent::Type::Resized, glm::vec2(DrawableSize()));
                        exposed_ = true;
                        break;
                    // The window's pixels may be lost although its size is the same. No event is
                    // pushed; the caller learns of it through TakeExposed.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        exposed_ = true;
                        break;
                    default:
                        break;
                }
                break;
            // SDL also reports touches as mouse events; those copies are skipped, the touch itself counts.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    push(InputEvent::Type::PointerDown, mapping().FromWindow({e.button.x, e.button.y}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    push(InputEvent::Type::PointerUp, mapping().FromWindow({e.button.x, e.button.y}));
                break;
            case SDL_MOUSEMOTION:
                // A finger only moves while it touches.
                if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                    push(InputEvent::Type::PointerMove, mapping().FromWindow({e.motion.x, e.motion.y}));
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, so holding the key down goes back once only.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                      e.key.keysym.sym == SDLK_AC_BACK))
                    push(InputEvent::Type::Back, {});
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                // Makes a turn away from the user negative: a preciseY of 1 gives -1. With a
                // flipped direction SDL has already reversed the sign, so the value is kept as it
                // is.
                const float turned =
                    e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 1.f : -1.f);
                if (turned != 0.f)
                    out.push_back({InputEvent::Type::Wheel, mapping().FromWindow({x, y}), turned});
                break;
            }
            // SDL gives finger positions as fractions of the window rather than window units,
            // hence the other mapping.
            case SDL_FINGERDOWN:
                push(InputEvent::Type::PointerDown, mapping().FromNormalized({e.tfinger.x, e.tfinger.y}));
                break;
            case SDL_FINGERMOTION:
                push(InputEvent::Type::PointerMove, mapping().FromNormalized({e.tfinger.x, e.tfinger.y}));
                break;
            case SDL_FINGERUP:
                push(InputEvent::Type::PointerUp, mapping().FromNormalized({e.tfinger.x, e.tfinger.y}));
                break;
            default:
                break;
        }
    }
}

void GlRenderer::ResizeWindow(glm::ivec2 size) {
    if (size.x > 0 && size.y > 0) SDL_SetWindowSize(window_, size.x, size.y);
}

// Uses the same rounding and rescaling as AddText, so a single unwrapped line measures as it is
// drawn.
glm::vec2 GlRenderer::MeasureText(const std::string& text, float pixelSize, bool bold) {
    int px = std::max(1, static_cast<int>(pixelSize + 0.5f));
    TTF_Font* f = fonts_->Text(bold, px);
    int w = 0, h = 0;
    // Empty text, a missing font or a failed measurement still gets a line height: size 20 gives a
    // width of 0 and a height of 23.4.
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0.0f, pixelSize * 1.17f};
    float k = pixelSize / static_cast<float>(px);
    return {static_cast<float>(w) * k, static_cast<float>(h) * k};
}

}  // namespace

// Returns null when Init fails; dropping the half-built renderer runs its destructor, which
// releases whatever had been started.
std::unique_ptr<Renderer> CreateGlRenderer(const RendererOptions& options, std::string* error) {
    auto r = std::make_unique<GlRenderer>();
    if (!r->Init(options, error)) return nullptr;
    return r;
}

std::unique_ptr<Renderer> CreateOffscreenRenderer(glm::ivec2 size, const std::string& contentDir,
                                                  std::string* error) {
    // Has to come before the renderer is created, because SDL picks its driver when the video
    // system starts.
    UseOffscreenVideo();
    RendererOptions o;
    o.width = size.x;
    o.height = size.y;
    o.contentDir = contentDir;
    o.hidden = true;
    o.vsync = false;
    return CreateGlRenderer(o, error);
}

}  // namespace cs
