/*
 * Passes a batch of window events on in the order they came, each to the interface service that
 * acts on it. A quit request goes to no service: it is remembered and returned to the caller.
 */
#include "platform/render/window_input.h"

#include "platform/core/engine.h"
#include "platform/ui/back_action.h"
#include "platform/ui/pointer_input.h"

namespace cs {

bool DeliverWindowEvents(Engine& engine, const std::vector<InputEvent>& events) {
    bool quit = false;
    auto& input = engine.Service<PointerInput>();
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                input.Press(e.position);
                break;
            case InputEvent::Type::PointerMove:
                input.Move(e.position);
                break;
            case InputEvent::Type::PointerUp:
                input.Release(e.position);
                break;
            case InputEvent::Type::Resized:
                // A resize carries the new size in position, in place of a point.
                input.SetScreenSize(e.position);
                break;
            case InputEvent::Type::Quit:
                // Events queued after a quit are still delivered.
                quit = true;
                break;
            case InputEvent::Type::Back:
                engine.Service<BackInput>().Press();
                break;
            case InputEvent::Type::Wheel:
                input.Wheel(e.position, e.lines);
                break;
        }
    }
    return quit;
}

}  // namespace cs
