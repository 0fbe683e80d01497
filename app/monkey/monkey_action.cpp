/*
 * Puts an action into one line of text, worded by its kind and ending in most cases with the
 * frames that follow; for a wait the frames are the action itself.
 */
#include "monkey/monkey_action.h"

#include <fmt/format.h>

namespace cs::monkey {

std::string MonkeyAction::Describe() const {
    const std::string after = fmt::format(", then {} frame{}", frames, frames == 1 ? "" : "s");
    switch (kind) {
        case Kind::Tap:
            return fmt::format("tap {} at ({:.0f}, {:.0f}) on {}{}", target, at.x, at.y, screen, after);
        case Kind::Drag:
            return fmt::format("drag {} from ({:.0f}, {:.0f}) by ({:.0f}, {:.0f}) on {}{}", target, at.x,
                               at.y, by.x, by.y, screen, after);
        case Kind::Wait:
            // Sixty frames count as one second, so 90 frames read "wait 90 frames (1.50 s)".
            return fmt::format("wait {} frame{} ({:.2f} s) on {}", frames, frames == 1 ? "" : "s",
                               frames / 60.0, screen);
        case Kind::CloseAd:
            return fmt::format("close the {} ad on {}{}", target, screen, after);
        case Kind::Restart:
            return fmt::format("restart the game on the same save (from {}){}", screen, after);
    }
    return "?";
}

}  // namespace cs::monkey
