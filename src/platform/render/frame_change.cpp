/*
 * Serialises a draw list into a byte string and compares it with the string of the previous call.
 * Update starts next_ with the screen size and clear colour, appends each command through Write,
 * and adds the time last if a shader reads it. The strings then change places, so shown_ holds the
 * latest frame. A field that affects the picture must be written here, or a change to it alone
 * goes unnoticed.
 */
#include "platform/render/frame_change.h"

#include <cstring>
#include <type_traits>

#include "platform/core/material.h"
#include "platform/render/renderer.h"

namespace cs {

template <class T>
void FrameChange::WriteValue(const T& value) {
    // Numbers, glm vectors and matrices only: structs with padding are written field by field.
    static_assert(std::is_trivially_copyable_v<T>);
    const size_t at = next_.size();
    next_.resize(at + sizeof(T));
    std::memcpy(next_.data() + at, &value, sizeof(T));
}

void FrameChange::WriteText(const std::string& text) {
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" would
    // otherwise give the same bytes as "a" then "bc".
    WriteValue(text.size());
    next_.append(text);
}

void FrameChange::WriteMaterial(const Material* m) {
    if (!m) {
        WriteValue(0);  // the plain sprite shader, asked about once per frame in Update
        return;
    }
    // One shader that reads the time is enough, so the backend is not asked again after the first.
    if (!readsTime_) readsTime_ = backend_->ShaderReadsTime(m->shader());
    WriteValue(1);
    WriteText(m->shader());
    // Each count marks where its group ends, so entries moving from one group to another still
    // change the bytes.
    WriteValue(m->floats().size());
    for (const auto& [name, v] : m->floats()) WriteText(name), WriteValue(v);
    WriteValue(m->colors().size());
    for (const auto& [name, v] : m->colors()) WriteText(name), WriteValue(v);
    WriteValue(m->textures().size());
    for (const auto& [name, v] : m->textures()) WriteText(name), WriteText(v);
}

void FrameChange::Write(const DrawCommand& command) {
    // The kind comes first, so commands with the same payload, or none, still differ.
    WriteValue(command.index());
    if (const auto* b = std::get_if<Begin3D>(&command)) {
        WriteValue(b->view), WriteValue(b->projection), WriteValue(b->cameraPosition);
    } else if (const auto* q = std::get_if<QuadCmd>(&command)) {
        for (const glm::vec2& c : q->corners) WriteValue(c);
        WriteValue(q->uv), WriteValue(q->color);
        WriteText(q->picture);
        WriteMaterial(q->material);
        WriteValue(static_cast<int>(q->fill.method)), WriteValue(q->fill.amount), WriteValue(q->fill.origin);
        WriteValue(static_cast<int>(q->fill.clockwise));
    } else if (const auto* t = std::get_if<TextCmd>(&command)) {
        WriteText(t->text);
        WriteValue(t->pixelSize), WriteValue(static_cast<int>(t->bold)), WriteValue(t->color);
        WriteValue(t->box.x), WriteValue(t->box.y), WriteValue(t->box.w), WriteValue(t->box.h);
        WriteValue(static_cast<int>(t->align)), WriteValue(static_cast<int>(t->valign));
        WriteValue(static_cast<int>(t->wrap)), WriteValue(t->transform), WriteValue(t->sortingOrder);
    } else if (const auto* m = std::get_if<MeshCmd>(&command)) {
        WriteValue(static_cast<int>(m->kind)), WriteValue(m->model), WriteValue(m->size);
        WriteValue(m->cornerRadius), WriteValue(m->color), WriteValue(m->backColor), WriteValue(m->uv);
        WriteText(m->picture);
        WriteMaterial(m->material);
        WriteValue(static_cast<int>(m->transparent)), WriteValue(m->sortingOrder);
    } else if (const auto* c = std::get_if<PushClip>(&command)) {
        WriteValue(c->rect.x), WriteValue(c->rect.y), WriteValue(c->rect.w), WriteValue(c->rect.h);
    }
    // BeginScreen and PopClip carry nothing but their kind.
}

bool FrameChange::Update(const DrawList& list, glm::ivec2 size, Renderer& backend) {
    backend_ = &backend;
    readsTime_ = false;
    next_.clear();
    WriteValue(size), WriteValue(list.clearColor);
    for (const DrawCommand& command : list.commands) Write(command);
    // Text and plain pictures are drawn with the sprite shader.
    if (!readsTime_) readsTime_ = backend.ShaderReadsTime(std::string());
    if (readsTime_) WriteValue(list.time);
    // While known_ is false the answer is true whatever the bytes say. Swapping keeps both
    // buffers' storage for the next frame.
    const bool changed = !known_ || next_ != shown_;
    shown_.swap(next_);
    known_ = true;
    return changed;
}

}  // namespace cs
