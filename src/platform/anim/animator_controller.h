#pragma once
// An animation controller definition, a content file content/anim/<name>.json:
//   { "parameters": [ {"name": "Push", "default": false} ],
//     "clips": [ {"name": "Push", "when": "Push", "loop": false,
//                 "tracks": [ {"path": ".", "property": "scale",
//                              "keys": [[0, [1, 1, 1]], [0.1, [0.85, 0.85, 1]], [0.25, [1, 1, 1]]]} ]} ] }
// Boolean parameters with defaults; clips chosen by parameter (the first clip, in file order,
// whose parameter is true plays; none: the rest pose). A track animates one property of the
// object at `path` (relative to the animated object, "." itself), linearly between keys:
//   "position": offset [x, y] or [x, y, z] from the rest position (anchored position on a canvas),
//   "scale":    factors of the rest scale,
//   "rotation": Euler degrees added to the rest rotation,
//   "alpha":    [a], the fading group's alpha (or the graphic's colour alpha).
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/json.h"
#include "platform/data/load_report.h"
#include "platform/data/record_schema.h"

namespace cs {

enum class AnimProperty { Position, Scale, Rotation, Alpha };

struct AnimKey {
    float time = 0.f;
    glm::vec3 value{0.f};
};

struct AnimTrack {
    std::string path = ".";  // "." the animated object itself
    AnimProperty property = AnimProperty::Scale;
    std::vector<AnimKey> keys;  // by ascending time
    // The track's value at `t`: linear between keys, held before the first and after the last.
    glm::vec3 Evaluate(float t) const;
};

struct AnimClip {
    std::string name;
    std::string parameter;
    bool loop = false;
    float duration = 0.f;  // the last key's time
    std::vector<AnimTrack> tracks;
};

struct AnimParameter {
    std::string name;
    bool defaultValue = false;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimClip> clips;

    // The parameter named `n`; null if none.
    const AnimParameter* FindParameter(const std::string& n) const;

    // Every problem goes to `report` (with `file`); null when there was any.
    static std::shared_ptr<AnimatorController> FromJson(const std::string& name, const Json& doc,
                                                        const std::string& file, LoadReport& report);
};

// The field tables of the controller files, for the content field reference.
std::vector<const RecordSchema*> AnimatorControllerRecords();

}  // namespace cs
