#pragma once
// Whole player actions on the real game: the main menu scene (or the trading table) on an engine
// with the save file, driven by taps on its buttons as a player gives them. Each action walks to
// its screen, holds at the point just before the taps that save (ChildChannel::Hold('r')), taps,
// and marks 'd' once the game has taken the action in. Everything it does follows from the save
// and the seed, so two runs on equal files save equal values.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulate/bot.h"
#include "support/kill_child.h"

namespace cs::killtest {

using test::ChildChannel;
using test::ChildEnd;
using test::KillChild;
using test::RunChild;

// What every game in a child plays with, read once in the parent before the children are made:
// the simulator's, so that both ready their engines alike.
using World = simulate::World;
// Reads the content folder; nullopt after printing why.
std::optional<World> LoadWorld(const std::string& contentDir);

enum class Action {
    Sale,           // the sell screen: a card's sell button, then the confirmation
    MadeCard,       // the card maker: four parts chosen, then Finish
    Pack,           // the pack screen: a pack's Buy button (the purchase and the opening's grant)
    Exchange,       // the exchange screen: a recipe's exchange button
    TradeExchange,  // the trading table: a card thrown, the deal, the cards exchanged
    // Planted faults, for the checker's own test: a sale saved by hand without a scope, the
    // process dying between its saves (after the balance, before the card list), and a balance
    // saved through a value of neither before nor after (one coin too many) and dying there.
    PlantedHalfSale,
    PlantedStrayValue,
};
inline constexpr Action kPlayerActions[] = {Action::Sale, Action::MadeCard, Action::Pack, Action::Exchange,
                                            Action::TradeExchange};
std::string_view Name(Action action);
std::optional<Action> ParseAction(std::string_view name);
// A planted fault: the child dies by its own hand at the planted point, before any kill.
bool KillsItself(Action action);

// Exit codes of a child's action.
inline constexpr int kActionDone = 0;
inline constexpr int kNothingToDo = 10;   // the save offers nothing for it (no card to sell, ...)
inline constexpr int kActionBroken = 20;  // a button or screen was missing, or the game logged an error

struct ActionRun {
    Action action;
    std::uint64_t seed;  // the engine's generator and the choices (which card, which recipe, ...)
    bool reference;      // a run that is not killed: planted faults do not strike in it
};

// Runs the action on the save file, in the child; returns one of the codes above.
int RunAction(const World& world, const std::string& save, const ActionRun& run, const ChildChannel& channel);

// Whether the game comes up on the file: the persistent managers load it on an engine and log no
// error; `why` gets the first error line.
bool GameStarts(const World& world, const std::string& save, std::string* why);

// Gives a fresh save what every action needs: the prepared inventory's parts and cards, and a
// balance that lasts for many packs.
bool PrepareSave(const World& world, const std::string& save, std::string* why);

}  // namespace cs::killtest
