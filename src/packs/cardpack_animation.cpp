#include "packs/cardpack_animation.h"

#include <algorithm>

#include "packs/cardpack_result_ui.h"
#include "packs/rarity_look.h"
#include "platform/core/engine.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "presentation/inventory_prefab.h"

namespace cs {
namespace {
constexpr float kGrow = 1.2f;
constexpr float kPackSeconds = 2.0f;
constexpr float kPackDropY = -0.375f;
constexpr glm::vec3 kPackTilt{-90.f, 0.f, 90.f};
// From the starting 90 degrees this is 1080 more, three full turns, so the pack ends at the angle
// it began with.
constexpr float kPackEndSpin = 1170.f;
constexpr float kTurnHalfSeconds = 0.3f;
constexpr float kThrowSeconds = 0.4f;
constexpr float kThrowX = 2.f;

// The back is a card's last child; everything before it is the face.
void ShowFace(GameObject& card, bool face) {
    const size_t n = card.childCount();
    for (size_t i = 0; i < n; ++i) card.child(i)->SetActive((i + 1 < n) == face);
}

// The id alone is passed on, so the category must choose the matching setup call; the same number
// may stand for different parts in different categories.
void SetUp(InventoryPrefab& cell, const SpriteData& part) {
    using C = SpriteData::Category;
    switch (part.category) {
        case C::Img:
            cell.SetupForMainImage(part.id);
            break;
        case C::ImgMaterial:
            cell.SetupForMainImageMat(part.id);
            break;
        case C::Background:
            cell.SetupForBackground(part.id);
            break;
        case C::CardFrame:
            cell.SetupForCardFrame(part.id);
            break;
        case C::ExtraItem:
            cell.SetupForExtraItem(part.id);
            break;
    }
}
}  // namespace

void StartOpening(CardpackAnimation& anim, std::shared_ptr<SpriteList> contents,
                  std::shared_ptr<Template> pack, std::vector<RarityBand> bands) {
    anim.contents = std::move(contents);
    anim.bands = std::move(bands);
    anim.cardpackPrefab = std::move(pack);
    anim.gameObject().SetActive(true);
}

void CardpackAnimation::Awake() {
    // The graph's calls run on this sequence, whichever object the machine is on.
    if (auto* machine = GetComponent<FlowStateMachine>()) {
        machine->operations().Bind<CardpackAnimation>("CheckCard", &CardpackAnimation::CheckCard);
        machine->operations().Bind<CardpackAnimation>("EmptyContentObj", &CardpackAnimation::EmptyContentObj);
        machine->operations().Bind<CardpackAnimation>("EndCardPack", &CardpackAnimation::EndCardPack);
    }
}

void CardpackAnimation::Start() {
    fsm = GetComponent<FlowStateMachine>();
}

Button* CardpackAnimation::OwnButton() const {
    return GetComponent<Button>();
}

void CardpackAnimation::Send(const char* event) {
    // The first enable comes before the start-up callback that takes the machine.
    FlowStateMachine* machine = fsm ? fsm.Get() : GetComponent<FlowStateMachine>();
    if (machine) machine->SendEvent(event);
}

void CardpackAnimation::OnEnable() {
    // A run cut short (the screen hidden mid-run) leaves its cards and, during a throw, the guard:
    // the new run starts from an empty stack that takes taps.
    isNextStepRunning = false;
    contentObjs.clear();
    listedCells_.clear();
    for (size_t i = 0; i < gameObject().childCount(); ++i) engine().Destroy(*gameObject().child(i));
    if (!contents || contents->empty()) {
        // Nothing to stack: no top card for the first tap, so the run ends at once.
        Send("EndCardPack");
        return;
    }
    if (Button* b = OwnButton()) b->onClick.AddListener(*this, [this] { OpenCardPackAnim(); });
    if (cardpackPrefab) newCardpack = Instantiate(cardpackPrefab, CardPackSpawnPoint.Get());
    SettingContents();
}

void CardpackAnimation::OnDisable() {
    // A pack still spinning belongs to this run; it goes with it.
    if (GameObject* pack = newCardpack.Get()) engine().Destroy(*pack);
}

void CardpackAnimation::SettingContents() {
    if (!contents || !contentPrefab) return;
    for (const SpriteDataPtr& part : *contents) {
        GameObject* card = Instantiate(contentPrefab, &gameObject());
        if (!card) continue;
        card->SetAsFirstSibling();  // the first part dealt ends up last, drawn on top
        const size_t depth = contentObjs.size();
        contentObjs.emplace_back(card);
        if (auto* rect = card->GetComponent<RectTransform>())
            rect->SetAnchoredPosition(rect->anchoredPosition + stackOffset * static_cast<float>(depth));
        if (auto* cell = card->GetComponent<InventoryPrefab>(); cell && part) SetUp(*cell, *part);
        if (auto* look = card->GetComponent<RarityLook>()) look->Show(BandAt(depth));
        // First among the card's children: part of the face, under it and under the back.
        if (GameObject* listed = resultPrefab ? Instantiate(resultPrefab, card) : nullptr) {
            listed->SetAsFirstSibling();
            ShowResultPart(*listed, part.get(), BandAt(depth));
            listedCells_.emplace_back(listed);
        }
    }
}

void CardpackAnimation::OpenCardPackAnim() {
    if (Button* b = OwnButton()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(*this, [this] { NextStep(); });
    }
    if (GameObject* pack = newCardpack.Get()) {
        Transform& t = pack->transform();
        t.SetEulerAngles(kPackTilt);
        // Turned through the angle itself: three and a quarter turns about the pack's axis, ending
        // where a shortest-way turn towards the same rotation would never have moved.
        Tween spin = tween::FromTo<float>(
                         engine(),
                         [go = pack](float z) {
                             go->transform().SetEulerAngles({kPackTilt.x, kPackTilt.y, z});
                         },
                         kPackTilt.z, kPackEndSpin, kPackSeconds)
                         .SetEase(Ease::Linear)
                         .SetTarget(*pack);
        Ref<GameObject> packRef(pack);
        tween::NewSequence(engine())
            .Append(spin)
            .Join(tween::MoveY(t, kPackDropY, kPackSeconds))
            .Join(tween::Scale(t, 1.f, kPackSeconds))
            .OnComplete(*this, [this, packRef] {
                if (GameObject* p = packRef.Get()) engine().Destroy(*p);
            });
    }
    // Until now each face was drawn under its back, which loaded its pictures, text and shaders
    // while the player looked at the stack; from here the stack draws backs alone, as a
    // software-rendered browser frame pays for every hidden layer's pixels.
    for (const Ref<GameObject>& card : contentObjs)
        if (GameObject* c = card.Get()) ShowFace(*c, false);
    // Drawn once; they wait hidden for the list, as a turned card shows its face alone.
    for (const Ref<GameObject>& listed : listedCells_)
        if (GameObject* l = listed.Get()) {
            l->SetActive(false);
            l->SetParent(&gameObject(), false);
        }
    if (!contentObjs.empty())
        if (GameObject* top = contentObjs.front().Get()) {
            Transform& t = top->transform();
            t.SetLocalScale(t.localScale() * kGrow);
        }
    Send("OpenCardPack");
}

void CardpackAnimation::CheckCard() {
    if (contentObjs.empty() || !contentObjs.front()) return;
    GameObject* card = contentObjs.front().Get();
    card->transform().SetLocalScale(glm::vec3(kGrow));
    tween::ScaleX(card->transform(), 0.f, kTurnHalfSeconds)
        .SetLink(gameObject())
        .OnComplete(*this, [this, card] {
            ShowFace(*card, true);  // edge-on: the back goes and the face comes
            tween::ScaleX(card->transform(), kGrow, kTurnHalfSeconds)
                .SetLink(gameObject())
                .OnComplete(*this, [this] { Send("FlipCard"); });
        });
}

void CardpackAnimation::NextStep() {
    // A tap refused by one of these tests is dropped, not queued for later.
    if (isNextStepRunning) return;
    FlowStateMachine* machine = fsm.Get();
    if (!machine || machine->ActiveStateName() != kCheckCardState) return;
    if (contentObjs.empty() || !contentObjs.front()) return;
    isNextStepRunning = true;
    GameObject* card = contentObjs.front().Get();
    tween::MoveX(card->transform(), kThrowX, kThrowSeconds)
        .SetLink(gameObject())
        .OnComplete(*this, [this, card] {
            // A thrown card is only hidden here; the object itself is destroyed with the other
            // children in EndCardPack.
            card->SetActive(false);
            // Must come before CheckCardLeft, which takes the front of the list as the next card.
            // With two cards, the first throw leads to NextCard and the second to EndCardPack.
            std::erase_if(contentObjs, [card](const Ref<GameObject>& r) { return r.Get() == card; });
            CheckCardLeft();
            isNextStepRunning = false;
        });
}

void CardpackAnimation::CheckCardLeft() {
    if (contentObjs.empty()) {
        Send("EndCardPack");
        return;
    }
    if (GameObject* top = contentObjs.front().Get()) top->transform().SetLocalScale(glm::vec3(kGrow));
    Send("NextCard");
}

// Drops only the references; the card objects stay children until EndCardPack or the next enable
// destroys them.
void CardpackAnimation::EmptyContentObj() {
    contentObjs.clear();
}

void CardpackAnimation::EndCardPack() {
    GameObject& self = gameObject();
    for (size_t i = 0; i < self.childCount(); ++i) engine().Destroy(*self.child(i));
    if (contents) contents->clear();
    bands.clear();
    Send("ClearContents");
}

}  // namespace cs
