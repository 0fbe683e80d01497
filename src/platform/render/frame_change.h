#pragma once
// Whether a frame looks different from the one the screen shows: the draw list is written out as
// bytes and compared with the last shown frame's. Materials are shared and changed in place, so
// they are written by value; the shader time counts only when a shader of the frame reads it.
// Comparing what is drawn, rather than trusting every component to report its changes, means a
// change no one announced still reaches the screen.
#include <glm/glm.hpp>
#include <string>

#include "platform/render/draw_list.h"

namespace cs {

class Renderer;

class FrameChange {
  public:
    // True when `list`, drawn on a `size` screen by `backend`, would differ from the frame last
    // passed here (or after Forget); the list becomes the one the screen shows.
    bool Update(const DrawList& list, glm::ivec2 size, Renderer& backend);
    // The screen's pixels are no longer known (a capture drew over them): the next frame differs.
    void Forget() { known_ = false; }

  private:
    void Write(const DrawCommand& command);
    void WriteMaterial(const Material* material);
    void WriteText(const std::string& text);
    template <class T>
    void WriteValue(const T& value);

    std::string shown_;
    std::string next_;
    bool known_ = false;
    bool readsTime_ = false;  // a shader of the frame being written reads the time
    Renderer* backend_ = nullptr;
};

}  // namespace cs
