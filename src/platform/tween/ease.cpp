/*
 * Finds a curve by exact, case-sensitive name; an unknown name leaves out untouched.
 */
#include "platform/tween/ease.h"

namespace cs {

bool EaseFromName(std::string_view name, Ease& out) {
    struct Entry {
        std::string_view name;
        Ease ease;
    };
    // Default has the same value as QuadOut, so both names select the same curve.
    static constexpr Entry kNames[] = {{"Linear", Ease::Linear},         {"SineOut", Ease::SineOut},
                                       {"QuadOut", Ease::QuadOut},       {"QuadInOut", Ease::QuadInOut},
                                       {"QuintInOut", Ease::QuintInOut}, {"Default", Ease::Default}};
    for (const Entry& e : kNames)
        if (e.name == name) {
            out = e.ease;
            return true;
        }
    return false;
}

}  // namespace cs
