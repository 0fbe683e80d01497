/*
 * Carries out one MonkeyAction on the running game, then plays the frames it asks for. Taps and
 * drags go through the engine's PointerInput, while a restart goes through MonkeyGame::Start. A
 * failed restart is the one case that returns false, and then no frames are played and nothing is
 * counted.
 */
#include "monkey/action_player.h"

#include "monkey/monkey_game.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/ui/pointer_input.h"

namespace cs::monkey {

bool ActionPlayer::Play(const MonkeyAction& a, std::uint64_t restartSeed, std::string* why) {
    using Kind = MonkeyAction::Kind;
    switch (a.kind) {
        case Kind::Tap: {
            auto& input = game_.engine().Service<PointerInput>();
            input.Press(a.at);
            input.Release(a.at);
            break;
        }
        case Kind::Drag: {
            game_.engine().Service<PointerInput>().Press(a.at);
            game_.Play(1);
            // The path is cut into equal steps: a drag by (0, 120) moves to 20, 40 and so on up to
            // 120, so the last move is already at the point of release.
            for (int i = 1; i <= kDragFrames; ++i) {
                // The engine may have replaced its input with the scene: ask for it each frame.
                game_.engine().Service<PointerInput>().Move(a.at +
                                                            a.by * (static_cast<float>(i) / kDragFrames));
                game_.Play(1);
            }
            game_.engine().Service<PointerInput>().Release(a.at + a.by);
            break;
        }
        case Kind::Wait:
            break;
        case Kind::CloseAd:
            if (auto* sdk = game_.engine().FindService<ads::AdSdk>(); sdk && sdk->CloseShowing())
                ++adsClosed_;
            break;
        case Kind::Restart:
            if (!game_.Start(restartSeed, why)) return false;
            ++restarts_;
            break;
    }
    game_.Play(a.frames);
    return true;
}

}  // namespace cs::monkey
