#pragma once
// What automation scripts do with the user interface: find an object by path ("/Canvas/Tab1"),
// tap it (a press and a release at its centre, dispatched in the next frame's input step),
// read a label's text and an object's active flag.
#include <glm/vec4.hpp>
#include <optional>
#include <string>

namespace cs {

class Engine;

// False with the reason when the object is missing, inactive, not on a canvas, or covered at
// its centre by something else that takes the pointer.
bool TapObject(Engine& engine, const std::string& path, std::string* why);
// The text of the Text component at `path`; nullopt with the reason when there is none.
std::optional<std::string> LabelText(Engine& engine, const std::string& path, std::string* why);
// The smallest screen rectangle (top-left x, y, width, height in drawable pixels) around the
// object at `path`; nullopt when it is missing, inactive or not on a canvas.
std::optional<glm::vec4> ScreenBounds(Engine& engine, const std::string& path);
// Active in the hierarchy; nullopt when there is no object at `path`.
std::optional<bool> ObjectActive(Engine& engine, const std::string& path);

}  // namespace cs
