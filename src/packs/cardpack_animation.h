#pragma once
// The opening sequence: the closed pack spins open while the drawn parts lie stacked face down,
// the first part dealt on top; each tap turns the top card and then throws it aside, until the
// stack is empty. It talks to the state machine on its own object by events ("OpenCardPack",
// "FlipCard", "NextCard", "EndCardPack", "ClearContents"); the graph decides when to turn a
// card, when to show the result list and when to clean up. Taps throw a card only while the
// machine is in "CheckCard" and no card is flying.
//
// The object holds nothing but the stacked cards: EndCardPack destroys all its children.
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "catalogue/sprite_data.h"
#include "packs/rarity.h"
#include "platform/core/component.h"
#include "platform/data/template.h"

namespace cs {

class Button;
class FlowStateMachine;

class CardpackAnimation : public Component {
  public:
    static constexpr const char* kCheckCardState = "CheckCard";

    // The caller's list itself, not a copy: emptied when the sequence ends.
    std::shared_ptr<SpriteList> contents;
    std::vector<RarityBand> bands;  // each content's look, in the same order (missing: common)
    // The look of content `i`; common past the end of the list.
    RarityBand BandAt(size_t i) const { return i < bands.size() ? bands[i] : RarityBand::Common; }
    std::shared_ptr<Template> contentPrefab;  // one stacked card; its last child is the card's back
    // The result list's cell. Until the first tap each card also holds the list's cell for its
    // part, drawn under the back with the face: the list's first frame then finds its text,
    // pictures and shader programs ready (a software-rendered browser builds a program's routine
    // on its first draw, which made the list's first frames late). From the first tap the cells
    // wait hidden on this object until the list takes them.
    std::shared_ptr<Template> resultPrefab;
    // The cells made from resultPrefab, one per content in order (empty once taken).
    std::vector<Ref<GameObject>> TakeListedCells() { return std::exchange(listedCells_, {}); }
    std::vector<Ref<GameObject>> contentObjs;  // cards not yet thrown; element 0 is the top card
    std::shared_ptr<Template> cardpackPrefab;
    Ref<GameObject> CardPackSpawnPoint;
    Ref<FlowStateMachine> fsm;
    bool isNextStepRunning = false;
    Ref<GameObject> newCardpack;
    // Each card below the top sits this much further along (canvas units), so the stack shows.
    glm::vec2 stackOffset{0.f, 0.f};

    // Stacks one face-down card per drawn part, the first part on top, each with its rarity look.
    void SettingContents();
    // The first tap: spins the closed pack away, shows the stack's backs and enlarges the top card.
    void OpenCardPackAnim();
    // Turns the top card face up (narrowed to its edge and widened again), then sends "FlipCard".
    void CheckCard();
    // A tap in "CheckCard": throws the top card aside, then CheckCardLeft; ignored while a card flies.
    void NextStep();
    // "EndCardPack" when the stack is empty, else enlarges the new top card and sends "NextCard".
    void CheckCardLeft();
    // Forgets the stacked cards without destroying them.
    void EmptyContentObj();
    // Destroys the stacked cards, empties the drawn list and sends "ClearContents".
    void EndCardPack();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Send(const char* event);
    Button* OwnButton() const;

    std::vector<Ref<GameObject>> listedCells_;  // the list's cells, under the faces until the first tap
};

// How every opener starts a run: the list (the caller's own object), the closed pack, then the
// sequence's object activated, whose enable starts the run.
void StartOpening(CardpackAnimation& anim, std::shared_ptr<SpriteList> contents,
                  std::shared_ptr<Template> pack, std::vector<RarityBand> bands = {});

}  // namespace cs
