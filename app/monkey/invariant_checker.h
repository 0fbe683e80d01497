#pragma once
// What must hold after every action of the monkey: coins are not negative; every owned part count
// is above zero and names a part of the catalogue; every card has its own cardId and parts of the
// catalogue; the save file holds what memory holds (read through a second store on the file, so
// the game's own connection cannot answer for it); no call reached a destroyed object.
#include <memory>
#include <optional>
#include <string>

namespace cs {
class Catalogue;
class Engine;
class PlayerInventory;
class SaveStore;
}  // namespace cs

namespace cs::monkey {

class InvariantChecker {
  public:
    InvariantChecker(const Catalogue& catalogue, const std::string& savePath);
    ~InvariantChecker();

    // The first invariant that does not hold, told in one line; nothing when all hold.
    std::optional<std::string> Check(Engine& engine);

  private:
    std::optional<std::string> CheckParts(const PlayerInventory& inv);
    std::optional<std::string> CheckCards(const PlayerInventory& inv);
    std::optional<std::string> CheckSavedCoins(int inMemory);

    const Catalogue& catalogue_;
    std::unique_ptr<SaveStore> file_;
};

}  // namespace cs::monkey
