#pragma once
// The prompt for a player who taps the card maker without a part of each of the four kinds: it
// names the first missing kind, shows the pack that deals it, and offers to open that pack on the
// card-pack screen.
#include <string>
#include <vector>

#include "menu/missing_parts_prompt.h"
#include "platform/core/object.h"

namespace cs {

class FlowStateMachine;
class Text;

class NoPartsUI : public MissingPartsPrompt {
  public:
    // The card-pack screen's button on the bottom bar.
    static constexpr int kCardpackButton = 1;

    Ref<Text> description;
    std::vector<Ref<GameObject>> cardpackImageObj;    // by missing kind: 0 images ... 3 frames
    std::vector<Ref<FlowStateMachine>> cardpackList;  // the pack machines, same indices

    // "Not enough Image parts!" and so on; one space for the name outside 0-3.
    static std::string Sentence(int noParts);

    void ChangeDescription() override;
    void ChangeCardpackObj() override;
    // The prompt's button: closes it, goes to the pack screen and opens, for free, the pack of the missing
    // kind.
    void OpenButton();

  protected:
    void OnDisable() override;
};

}  // namespace cs
