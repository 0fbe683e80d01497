#pragma once
// Loads the pictures of the scenes' objects, shown or not, before they are first drawn: a
// screen opened later, a panel waiting behind an animation, or a scene a loading screen holds
// back then shows its first frame without decoding pictures in it. One picture is loaded a
// frame, so the work is spread out. The scenes are looked through again whenever they change.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cs {

class Engine;
class Renderer;
class Scene;

class PicturePrefetch {
  public:
    // One frame's share: looks through the scenes if they changed, then has `backend` load the
    // next picture it does not have yet (at most one).
    void Step(Engine& engine, Renderer& backend);
    // Pictures found but not yet offered to the backend.
    size_t Pending() const { return pending_.size(); }

  private:
    void Scan(const std::vector<Scene*>& scenes);
    void Want(const std::string& picture);

    std::vector<std::pair<const Scene*, size_t>> scanned_;  // each scene looked through, its root count
    std::vector<std::string> pending_;                      // the next one last
    std::unordered_set<std::string> seen_;
};

}  // namespace cs
