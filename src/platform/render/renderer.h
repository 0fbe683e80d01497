#pragma once
// What draws a frame. Two backends: HeadlessRenderer (draws nothing; tests and --headless) and
// the SDL2 + OpenGL 3.3 core renderer (a window, or SDL's offscreen driver without a display).
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/render_types.h"

namespace cs {

// Input the window reports, in drawable pixels (origin top-left). The mouse acts as one finger.
// Back is the phone's back action (Escape or Backspace); Wheel a mouse wheel's turn by `lines`
// notches (positive: down the list) with the pointer at `position`.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Resized, Quit, Back, Wheel };
    Type type = Type::Quit;
    glm::vec2 position{0.0f};
    float lines = 0.0f;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // "headless" or "opengl".
    virtual const char* Name() const = 0;
    // Whether frames reach pixels (a window or captures); false for a renderer that only lays out.
    virtual bool Draws() const = 0;
    // The size of the picture in pixels.
    virtual glm::ivec2 DrawableSize() const = 0;

    // Draws the list and shows it.
    virtual void Render(const DrawList& list) = 0;
    // Draws the list and reads the result back; false with a reason when the backend cannot.
    virtual bool Capture(const DrawList& list, Bitmap& out, std::string* error) = 0;
    // Capture, then write a PNG file.
    bool SaveScreenshot(const DrawList& list, const std::string& path, std::string* error);

    // Whether the shader of that name (empty: the plain sprite shader) reads the time, so that the
    // same list draws differently from one frame to the next.
    virtual bool ShaderReadsTime(const std::string& shader) {
        (void)shader;
        return false;
    }
    // False while the window is minimised or hidden: there is nothing to draw on.
    virtual bool Shown() const { return true; }
    // True once after the window lost what it showed (exposed, shown again, resized): the next
    // frame is drawn even when it has not changed.
    virtual bool TakeExposed() { return false; }

    // Waits until the GPU has finished everything submitted (for measurements).
    virtual void Finish() {}

    // Window events since the last call (none for headless). Pointer positions are drawable
    // pixels; a touch and the mouse copy SDL makes of it count once.
    virtual void PollEvents(std::vector<InputEvent>& out) { (void)out; }
    // Asks for a new window size (tools and tests); a Resized event follows once it took effect.
    virtual void ResizeWindow(glm::ivec2 size) { (void)size; }

    // Size in pixels of a single line of text, for layout.
    virtual glm::vec2 MeasureText(const std::string& text, float pixelSize, bool bold) = 0;
    // Loads a picture ahead of its first drawing; true when that took work (it was not loaded).
    virtual bool PrefetchPicture(const std::string& picture) {
        (void)picture;
        return false;
    }
    // Width and height in pixels of a picture (loading it); nullopt when the backend loads none.
    virtual std::optional<glm::vec2> PictureSize(const std::string& picture) {
        (void)picture;
        return std::nullopt;
    }

    // Compiles every shader of the content folder now; the failures, with reasons.
    virtual std::vector<std::string> CompileAllShaders() { return {}; }
    // The properties (float, colour and texture uniforms) a shader exposes; nullopt when the
    // shader does not exist or does not build (or the backend has no shaders).
    virtual std::optional<std::vector<std::string>> ShaderProperties(const std::string& shader) {
        (void)shader;
        return std::nullopt;
    }

    // Drawing statistics of the last frame.
    struct Stats {
        int drawCalls = 0;
        int vertices = 0;
        int commands = 0;
    };
    // Counts of the last frame drawn.
    virtual Stats LastFrameStats() const = 0;
};

struct RendererOptions {
    int width = 540;
    int height = 960;
    std::string title = "Cardsmith";
    std::string contentDir;  // where shaders/ and pictures live
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // no visible window (the offscreen driver never shows one)
};

// A renderer that draws nothing, `size` pixels big.
std::unique_ptr<Renderer> CreateHeadlessRenderer(glm::ivec2 size);
// Null with a one-line reason when SDL, the window or the GL 3.3 core context is unavailable.
std::unique_ptr<Renderer> CreateGlRenderer(const RendererOptions& options, std::string* error);
// A GL renderer on SDL's offscreen driver, with no window and no vsync: for screenshots without
// a display. Null with a reason, as above.
std::unique_ptr<Renderer> CreateOffscreenRenderer(glm::ivec2 size, const std::string& contentDir,
                                                  std::string* error);

}  // namespace cs
