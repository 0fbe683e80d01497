#include "platform/tween/ease.h"

#include <tweeny/easing.h>

namespace cs {

float EaseProgress(Ease ease, float p) {
    if (p <= 0.f) return 0.f;
    if (p >= 1.f) return 1.f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return E::linear.run(p, 0.f, 1.f);
        case Ease::SineOut: return E::sinusoidalOut.run(p, 0.f, 1.f);
        case Ease::QuadOut: return E::quadraticOut.run(p, 0.f, 1.f);
        case Ease::QuadInOut: return E::quadraticInOut.run(p, 0.f, 1.f);
        case Ease::QuintInOut: return E::quinticInOut.run(p, 0.f, 1.f);
    }
    return p;
}

bool EaseFromName(std::string_view name, Ease& out) {
    struct Entry {
        std::string_view name;
        Ease ease;
    };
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
