#pragma once
// Every key the game keeps in the save store, in one place: the save file's format is these names,
// so a renamed constant here is a broken save everywhere.
#include <array>

namespace cs::save_keys {

inline constexpr const char* kCoin = "Coin";                          // int, default 200
inline constexpr const char* kOwnImage = "ownImage";                  // part-count map
inline constexpr const char* kOwnImageMat = "ownImageMat";            // part-count map
inline constexpr const char* kOwnBackground = "ownBackground";        // part-count map
inline constexpr const char* kOwnFrame = "ownFrame";                  // part-count map
inline constexpr const char* kOwnExtraItem = "ownExtraItem";          // part-count map
inline constexpr const char* kOwnCard = "ownCard";                    // list of cards
inline constexpr const char* kPoolLevel = "PoolLevel";                // int, default 1
inline constexpr const char* kTutorialProgress = "TutorialProgress";  // tutorial state, default CardPack

// The part-count maps in category order (illustration, effect, background, frame, extra item).
inline constexpr std::array<const char*, 5> kPartMaps = {kOwnImage, kOwnImageMat, kOwnBackground, kOwnFrame,
                                                         kOwnExtraItem};
// The keys that hold a single integer or enumeration value.
inline constexpr std::array<const char*, 3> kScalars = {kCoin, kPoolLevel, kTutorialProgress};

}  // namespace cs::save_keys
