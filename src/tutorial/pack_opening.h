#pragma once
// What the tutorial needs of the card pack opening sequence: give the sequence on `sequence`
// the list itself (not a copy; the sequence empties it when it ends) and the pack model. The
// tutorial then activates the sequence's object, whose enable starts the run. The opening
// sequence's owner hands this in; without it the tutorial pack cannot be opened (logged).
#include <functional>
#include <memory>
#include <utility>

#include "catalogue/sprite_data.h"

namespace cs {

class GameObject;
class Template;

class PackOpening {
public:
    using Setup = std::function<void(GameObject& sequence, std::shared_ptr<SpriteList> contents,
                                     std::shared_ptr<Template> pack)>;
    void Set(Setup setup) { setup_ = std::move(setup); }
    bool Ready() const { return static_cast<bool>(setup_); }
    void Prepare(GameObject& sequence, std::shared_ptr<SpriteList> contents, std::shared_ptr<Template> pack) const {
        setup_(sequence, std::move(contents), std::move(pack));
    }

private:
    Setup setup_;
};

}  // namespace cs
