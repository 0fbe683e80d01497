#pragma once
// How much game time a bot's actions take: what a player spends on the real screens doing the
// same thing. The card maker's price reveal is not estimated: the bot steps the engine through the
// screen's own routines and counts the clock. The rest are the screens' animation lengths plus a
// tap each; they are rough on purpose (a person is slower than the animations), and the table's
// coins per hour scale with them.
namespace cs::simulate {

// One tap on a button, and the screen answering it.
inline constexpr double kTapSeconds = 1.0;
// Changing screens on the bottom bar.
inline constexpr double kNavigateSeconds = 1.0;
// Buying a pack: the tap, the pack's drop and spin (2 s), then each part turned (0.6 s) and
// thrown aside (0.4 s) after the player's tap.
inline constexpr double kPackOpenSeconds = kTapSeconds + 2.0;
inline constexpr double kPerPartSeconds = 0.6 + 0.4 + kTapSeconds;
// The rewarded video of a free pack: the shipped rewarded format lasts 5 s and loads in 0.6 s;
// the player also taps the pack's video button and closes the video.
inline constexpr double kRewardedAdSeconds = 0.6 + 5.0 + 2 * kTapSeconds;
// Choosing the four parts: a tap on the part in each list, a tap on a tab between lists; then the
// finish button. The reveal that follows is stepped on the engine; then the "another" button.
inline constexpr double kMakerChoiceSeconds = 4 * kTapSeconds + 3 * kTapSeconds + kTapSeconds;
inline constexpr double kMakerAgainSeconds = kTapSeconds;
// A sale: the card's sell button, then the confirmation.
inline constexpr double kSellSeconds = 2 * kTapSeconds;
// An exchange: the recipe's button, then the new part's flight to the bottom bar (1.5 s).
inline constexpr double kExchangeSeconds = kTapSeconds + 1.5;
// Trades are not estimated: the bot plays the trading scene frame by frame (its waits are the
// opponent's, in real time) and adds a tap for every button it presses. A trade still open after
// the limit is left by going home.
inline constexpr float kTradeFrameSeconds = 0.02f;  // one fixed physics step a frame
inline constexpr double kTradeLimitSeconds = 180.0;
// The frame time the card maker's reveal is stepped with.
inline constexpr float kStepSeconds = 0.05f;

}  // namespace cs::simulate
