#include "simulate/bot.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/admob.h"
#include "ads/ads_components.h"
#include "catalogue/sprite_repository.h"
#include "collection/craft_ui.h"
#include "collection/craft_ui_cell.h"
#include "collection/sell_ui.h"
#include "collection/sell_ui_cell.h"
#include "content_components.h"
#include "frame/game_manager.h"
#include "inventory/player_inventory.h"
#include "maker/card_maker_ui.h"
#include "menu/ui_manager.h"
#include "packs/cardpack.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/observable_int.h"
#include "platform/core/random.h"
#include "platform/data/load_report.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/save/save_scope.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "presentation/card.h"
#include "simulate/time_model.h"
#include "trading/enemy_ai.h"
#include "trading/trade_manager.h"
#include "trading/trade_ui_manager.h"
#include "trading/value_slider.h"

namespace cs::simulate {

using Category = SpriteData::Category;

namespace {

// Longest the maker's reveal may run before the bot gives the card up (game seconds).
constexpr double kRevealLimitSeconds = 60.0;
// Where the bot lives between trades, and where a trade returns to.
constexpr const char* kHomeScene = "CardMaker";

SpriteList Owned(const Catalogue& catalogue, const PartCountMap& counts, Category category) {
    SpriteList out;
    for (const auto& [id, count] : counts)
        if (count > 0)
            if (SpriteDataPtr part = catalogue.Find(category, id)) out.push_back(std::move(part));
    return out;
}

// A screen built from its template on the canvas, hidden from the start as the main menu holds it
// (a screen shown even once would list, and sort, the inventory); null (logged) when it cannot be.
template <class T>
T* AddScreen(Engine& e, GameObject* canvas, const std::string& name) {
    LoadReport report;
    std::string why;
    std::shared_ptr<Template> t = canvas ? e.Service<TemplateLibrary>().Get(name, report, &why) : nullptr;
    GameObject* go = nullptr;
    if (t) {
        Json root = t->root();
        root["active"] = false;
        go = Instantiate(e, Template(t->name(), t->file(), std::move(root)), canvas, &report);
    }
    T* screen = go ? go->GetComponent<T>() : nullptr;
    if (!screen)
        Log::Error("simulate: no " + name + " screen on the home canvas" + (why.empty() ? "" : ": " + why) +
                   (report.ok() ? "" : ": " + report.ToString()));
    return screen;
}

int PartsPerPack(const Cardpack& p) {
    return p.ImgCnt + p.EffectCnt + p.BackgroundCnt + p.FrameCnt + p.FromAllCnt;
}

}  // namespace

SaveStore& SetUpPlayedEngine(Engine& e, const World& world, const std::string& save, std::uint64_t seed,
                             const std::string& who) {
    RegisterContentComponents();  // the scenes and screens are built from their files
    SaveStore& store = e.SetService(std::make_unique<SaveStore>(save));
    e.SetService(std::make_unique<ReplaySeed>(ReplaySeed{seed}));  // the opponent's own generator
    InstallCatalogue(e, world.catalogue);
    InstallSceneFiles(e, world.content);
    AdServiceOptions ads;
    ads.seed = seed;
    ads.settleEachFrame = true;
    ads.autoClose = true;
    ads.drawOverlay = false;
    if (std::string why; !InstallAdServices(e, world.ads, ads, &why)) Log::Error(who + ": " + why);
    return store;
}

struct Bot::PartChoice {
    SpriteDataPtr image, imageMat, background, frame;  // background null under a full image
    int price = 0;
};

Bot::Bot(const World& world, std::uint64_t seed, Strategy strategy)
    : world_(world), strategy_(std::move(strategy)), engine_(std::make_unique<Engine>(seed)) {
    Engine& e = *engine_;
    store_ = &SetUpPlayedEngine(e, world, std::string(SaveStore::kInMemory), seed, "simulate");
    coin_ = SharedInt(e.assets(), GameManager::kCoinAsset);
    EnterHome();
    record_.balance.push_back({0, coins()});
}

void Bot::EnterHome() {
    Engine& e = *engine_;
    maker_ = nullptr;
    sell_ = nullptr;
    craft_ = nullptr;
    packs_.clear();
    if (!e.scenes().LoadScene(kHomeScene))
        Log::Error(std::string("simulate: there is no scene ") + kHomeScene);
    Step(2);  // the scene activates at the end of the first frame and starts in the second
    inventory_ = PlayerInventory::Instance();
    if (GameObject* go = e.FindObject("/Canvas/CardMaker")) maker_ = go->GetComponent<CardMakerUI>();
    if (!maker_) Log::Error(std::string("simulate: the scene ") + kHomeScene + " has no card maker screen");
    // The sell and exchange screens, hidden until the bot goes to them, as the main menu holds them.
    GameObject* canvas = e.FindObject("/Canvas");
    sell_ = AddScreen<SellUI>(e, canvas, "SellScreen");
    craft_ = AddScreen<CraftUI>(e, canvas, "ExchangeScreen");
    // The pack screen's packs, without their screen: the bot presses their buttons itself.
    for (const CardpackDefinition& d : world_.packs) {
        Cardpack& pack = e.CreateObject("Pack " + d.name)->AddComponent<Cardpack>();
        pack.coin = coin_;
        pack.ApplyDefinition(d);
        packs_.push_back(&pack);
    }
    Step();
}

Bot::~Bot() {
    // The ad manager's notifications are static: nothing of this engine may stay registered.
    ADMob::OnRewardAdComplete.Clear();
    ADMob::OnInterstitialAdComplete.Clear();
}

int Bot::coins() const {
    return coin_->Value();
}

void Bot::SetCoins(int coins) {
    coin_->SetValue(coins);
}

void Bot::Step(int frames) {
    engine_->StepFrames(frames, kStepSeconds);
}

double Bot::Spend(const char* kind, double seconds) {
    if (std::string_view(kind) != lastKind_) seconds += kNavigateSeconds;
    lastKind_ = kind;
    clock_ += seconds;
    record_.balance.push_back({clock_, coins()});
    return seconds;
}

double Bot::Act() {
    double makeSeconds = 0;
    if (std::optional<CardData> card = MakeBestCard(&makeSeconds)) return Spend("make", makeSeconds);
    if (Exchange()) return Spend("exchange", kExchangeSeconds);
    if (TradeDue()) return Spend("trade", Trade());
    if (std::optional<std::size_t> card = SellableCard(); card && Sell(*card))
        return Spend("sell", kSellSeconds);
    std::optional<std::size_t> buy =
        strategy_.freePacks == Strategy::FreePacks::Always ? std::nullopt : PackToBuy();
    const bool free = !buy;
    const std::size_t pack = buy ? *buy : DearestPack();
    if (!packs_.empty() && OpenPack(pack, free))
        return Spend("pack", (free ? kRewardedAdSeconds : 0.0) + kPackOpenSeconds +
                                 kPerPartSeconds * PartsPerPack(*packs_[pack]));
    return Spend("idle", kNavigateSeconds);
}

bool Bot::OpenPack(std::size_t index, bool free) {
    if (index >= packs_.size()) return false;
    Cardpack& pack = *packs_[index];
    if (free) {
        // What the pack's reward listener does once the video has paid: the simulated ad SDK is
        // left out, its time is counted by the caller.
        pack.RewardButton();
        ++record_.packsFree;
    } else {
        if (coins() < pack.cost) return false;
        pack.CardPackButton();
        ++record_.packsBought;
        record_.coinsOnPacks += pack.cost;
    }
    Step();
    return true;
}

std::optional<Bot::PartChoice> Bot::BestChoice() const {
    const Catalogue& cat = *world_.catalogue;
    const SpriteList images = Owned(cat, inventory_->imageCounts(), Category::Img);
    const SpriteList mats = Owned(cat, inventory_->imageMatCounts(), Category::ImgMaterial);
    const SpriteList backgrounds = Owned(cat, inventory_->backgroundCounts(), Category::Background);
    const SpriteList frames = Owned(cat, inventory_->frameCounts(), Category::CardFrame);
    if (images.empty() || mats.empty() || frames.empty()) return std::nullopt;
    std::optional<PartChoice> best;
    for (const SpriteDataPtr& image : images) {
        if (!image->isFullImage && backgrounds.empty()) continue;
        CardData d;
        d.image = image->id;
        d.imageMat = mats.front()->id;
        d.background = image->isFullImage ? 0 : backgrounds.front()->id;
        d.frame = frames.front()->id;
        // Each part enters the price after the one before it, and a dearer price so far never
        // makes the end price cheaper: the dearest part at each step gives the dearest card.
        auto pick = [&](const SpriteList& list, int CardData::*field) {
            SpriteDataPtr chosen;
            int top = -1;
            for (const SpriteDataPtr& p : list) {
                d.*field = p->id;
                if (const int price = cat.CalculateCardPrice(d); price > top) top = price, chosen = p;
            }
            d.*field = chosen->id;
            return chosen;
        };
        PartChoice c;
        c.image = image;
        c.imageMat = pick(mats, &CardData::imageMat);
        if (!image->isFullImage) c.background = pick(backgrounds, &CardData::background);
        c.frame = pick(frames, &CardData::frame);
        c.price = cat.CalculateCardPrice(d);
        if (!best || c.price > best->price) best = c;
    }
    return best;
}

GameObject* Bot::MakerObject(const std::string& relativePath) const {
    return maker_ ? maker_->gameObject().Find(relativePath) : nullptr;
}

bool Bot::TapMaker(const std::string& relativePath) {
    GameObject* go = MakerObject(relativePath);
    return Tap(go ? go->GetComponent<Button>() : nullptr);
}

bool Bot::TapCell(int list, int id) {
    if (static_cast<std::size_t>(list) >= maker_->scrollViewContents.size()) return false;
    GameObject* content = maker_->scrollViewContents[static_cast<std::size_t>(list)].Get();
    if (!content) return false;
    const std::string name = "Cell " + std::to_string(id);
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        GameObject* cell = content->child(i);
        if (cell->name() != name || cell->IsPendingDestroy()) continue;
        Button* b = cell->GetComponent<Button>();
        if (!b) return false;
        b->onClick.Invoke();
        Step();
        return true;
    }
    return false;
}

std::optional<CardData> Bot::MakeBestCard(double* seconds) {
    if (!maker_ || !maker_->fsm) return std::nullopt;
    const std::optional<PartChoice> choice = BestChoice();
    if (!choice) return std::nullopt;
    // Entering the screen lists what is owned now and starts its state machine afresh.
    maker_->gameObject().SetActive(false);
    maker_->gameObject().SetActive(true);
    Step();
    FlowStateMachine& fsm = *maker_->fsm;
    const bool chosen = TapCell(0, choice->image->id) && TapCell(1, choice->imageMat->id) &&
                        (!choice->background || TapCell(2, choice->background->id)) &&
                        TapCell(3, choice->frame->id);
    if (!chosen || fsm.ActiveStateName() != "Ready" || !TapMaker("Selection/Finish")) {
        ++record_.makerRefusals;
        maker_->ResetAllComponent();
        return std::nullopt;
    }
    const double start = engine_->time().timeAsDouble();
    while (fsm.ActiveStateName() != "Made" && engine_->time().timeAsDouble() - start < kRevealLimitSeconds)
        Step();
    const double reveal = engine_->time().timeAsDouble() - start;
    CardData made = maker_->cardData;
    TapMaker("Result/Another");
    Step();
    record_.madePrices.push_back(made.price);
    if (seconds) *seconds = kMakerChoiceSeconds + reveal + kMakerAgainSeconds;
    return made;
}

bool Bot::Worthwhile(const SpriteData& result) const {
    long long cost = 0;
    for (const SpriteData::IngredientData& in : result.exchangeData.ingredients)
        if (in.ingredient) cost += static_cast<long long>(in.count) * in.ingredient->value;
    if (result.value > cost) return true;
    if (strategy_.exchangeForProfitOnly) return false;
    // A part of a kind the bot lacks lets it make cards again.
    if (result.category == Category::ExtraItem) return false;  // extra items make no card
    const PartCountMap* counts = inventory_->countsOf(result.category);
    return counts && counts->Empty();
}

bool Bot::Tap(Button* button) {
    if (!button || !button->interactable || !button->gameObject().activeInHierarchy()) return false;
    button->onClick.Invoke();
    Step();
    return true;
}

bool Bot::Exchange() {
    if (!craft_) return false;
    // Entering the screen lists the recipes of what is owned now, each with its exchange button
    // interactable only when the ingredients are all there; the bot takes the first worthwhile
    // one in the screen's order.
    craft_->gameObject().SetActive(true);
    Step();
    bool exchanged = false;
    // A copy: the exchange lists the recipes again.
    const SpriteList recipes = craft_->craftList;
    for (const SpriteDataPtr& result : recipes) {
        GameObject* cell = result ? craft_->CellOf(*result) : nullptr;
        CraftUICell* recipe = cell ? cell->GetComponent<CraftUICell>() : nullptr;
        if (!recipe || !recipe->craftButton || !recipe->craftButton->interactable || !Worthwhile(*result))
            continue;
        const int had = inventory_->GetCountPlayerHas(*result);
        if (Tap(recipe->craftButton.Get()) && inventory_->GetCountPlayerHas(*result) > had) {
            ++record_.exchanges;
            exchanged = true;
        } else {
            ++record_.screenRefusals;
        }
        break;
    }
    craft_->gameObject().SetActive(false);
    Step();
    return exchanged;
}

std::optional<std::size_t> Bot::SellableCard() const {
    // The sell screen lists the cards dearest first: the bot keeps the first few.
    const std::size_t keep = static_cast<std::size_t>(std::max(0, strategy_.keepCards));
    if (!sell_ || inventory_->ownedCards().size() <= keep) return std::nullopt;
    return keep;
}

bool Bot::Sell(std::size_t index) {
    // The sell screen's steps: the card's sell button in the list, then the confirmation.
    sell_->gameObject().SetActive(true);
    Step();
    std::vector<SellUICell*> cells;
    if (GameObject* content =
            sell_->scrollViewContents.empty() ? nullptr : sell_->scrollViewContents[0].Get())
        for (std::size_t i = 0; i < content->childCount(); ++i)
            if (GameObject* cell = content->child(i); !cell->IsPendingDestroy())
                if (auto* c = cell->GetComponent<SellUICell>()) cells.push_back(c);
    const int coins = this->coins();
    const std::size_t owned = inventory_->ownedCards().size();
    const bool sold = index < cells.size() && Tap(cells[index]->sellButton.Get()) &&
                      Tap(sell_->sellBtn.Get()) && inventory_->ownedCards().size() + 1 == owned;
    if (sold) {
        ++record_.cardsSold;
        record_.coinsFromSales += this->coins() - coins;
    } else {
        ++record_.screenRefusals;
    }
    sell_->gameObject().SetActive(false);
    Step();
    return sold;
}

std::optional<std::size_t> Bot::PackToBuy() const {
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        if (coins() - packs_[i]->cost < strategy_.reserve) continue;
        if (!chosen || strategy_.packChoice == Strategy::PackChoice::Dearest) chosen = i;
    }
    return chosen;
}

std::size_t Bot::DearestPack() const {
    return packs_.empty() ? 0 : packs_.size() - 1;
}

void Bot::DiscardParts() {
    const Catalogue& cat = *world_.catalogue;
    SaveScope scope(store_);
    for (Category category : {Category::Img, Category::ImgMaterial, Category::Background, Category::CardFrame,
                              Category::ExtraItem}) {
        std::vector<std::pair<int, int>> entries;  // a copy: the removals change the map
        for (const auto& [id, count] : *inventory_->countsOf(category)) entries.emplace_back(id, count);
        for (const auto& [id, count] : entries)
            if (SpriteDataPtr part = cat.Find(category, id))
                inventory_->AddItemToInventory(*part, count, false);
    }
}

void Bot::DiscardCards() {
    SaveScope scope(store_);
    const std::vector<CardData> cards = inventory_->ownedCards();
    for (const CardData& c : cards) inventory_->DeleteCardById(c.cardId);
}

bool Bot::TradeDue() const {
    return strategy_.tradeEverySeconds > 0 && !inventory_->ownedCards().empty() &&
           clock_ - lastTrade_ >= strategy_.tradeEverySeconds;
}

double Bot::Trade() {
    using State = TradeManager::TradeState;
    Engine& e = *engine_;
    TradeRecord& r = record_.trades;
    const double start = e.time().unscaledTimeAsDouble();
    double taps = kTapSeconds;  // the trade button
    auto frame = [&] { e.Step(kTradeFrameSeconds); };
    auto now = [&] { return e.time().unscaledTimeAsDouble(); };
    maker_ = nullptr;  // the home scene's objects go with the scene
    sell_ = nullptr;
    craft_ = nullptr;
    packs_.clear();
    const bool opened = e.scenes().LoadScene(UIManager::kTradeScene);
    frame();
    frame();
    Ref<TradeManager> tm(opened ? TradeManager::Instance() : nullptr);
    if (!tm) {
        Log::Error("simulate: the trading scene did not open");
        EnterHome();
        lastTrade_ = clock_;
        return now() - start + taps;
    }
    tm->mainMenuScene = kHomeScene;  // every way out of the trade comes home
    Ref<EnemyAI> enemy = tm->enemy;
    int patience = enemy ? enemy->endureCount : 0;
    bool playerDenied = false, opponentDenied = false, completed = false;
    std::vector<int> thrown;

    auto tap = [&](const char* name) {
        GameObject* go = e.FindObject(std::string("/Canvas/Buttons/") + name);
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        if (!b || !b->interactable) return false;
        b->onClick.Invoke();
        taps += kTapSeconds;
        return true;
    };
    // The player's card list shows one band of prices at a time: the bot finds the card's band.
    auto throwCard = [&](int cardId) {
        GameObject* lists = e.FindObject("/Canvas/Lists");
        TradeUIManager* tabs = lists ? lists->GetComponent<TradeUIManager>() : nullptr;
        if (!tabs) return false;
        for (void (TradeUIManager::*show)() : {&TradeUIManager::Normal, &TradeUIManager::Rare,
                                               &TradeUIManager::SuperRare, &TradeUIManager::Epic}) {
            (tabs->*show)();
            taps += kTapSeconds;
            frame();
            GameObject* cell = tabs->ShownCellOf(cardId);
            if (Button* b = cell ? cell->GetComponent<Button>() : nullptr) {
                b->onClick.Invoke();
                taps += kTapSeconds;
                return true;
            }
        }
        return false;
    };

    while (now() - start < kTradeLimitSeconds) {
        frame();
        if (!tm) break;  // the scene changed: the trade is over
        if (enemy) {
            if (enemy->endureCount > patience) r.patienceSpent += enemy->endureCount - patience;
            patience = enemy->endureCount;
        }
        if (tm->enemyState == State::Deny && !playerDenied) opponentDenied = true;
        if (!completed && tm->EndingUI && tm->EndingUI->activeSelf()) {
            completed = true;
            for (const CardData& c : tm->PlayerTradingCard) r.valueGiven += c.price;
            for (const CardData& c : tm->OpponentTradingCard) r.valueReceived += c.price;
            tm->GoRun();  // the ending screen's button
            taps += kTapSeconds;
        }
        if (completed || playerDenied || opponentDenied || tm->isPlayingAnim || tm->isEnding) continue;
        // The opponent weighs the table by this ratio: it deals from 1 to 1.2 (nine times in ten),
        // gives more when below 1 and bears a table above 1.2 only so long.
        const float ratio = ValueSlider::ValueRatio(tm->enemyCost(), tm->playerCost());
        if (tm->enemyCost() == 0 && tm->playerCost() == 0) continue;  // its opening card is on the way
        if (ratio < 1.f) {
            if (!tap("Nego")) playerDenied = tap("Deny");
        } else if (ratio <= EnemyAI::kPatienceBound) {
            if (tm->playerState != State::Deal || tm->enemyState != State::Deal) tap("Deal");
        } else {
            // The dearest owned card that keeps the opponent giving at least what it gets.
            std::vector<CardData> cards = inventory_->ownedCards();
            std::sort(cards.begin(), cards.end(),
                      [](const CardData& a, const CardData& b) { return a.price > b.price; });
            const CardData* pick = nullptr;
            for (const CardData& c : cards)
                if (std::find(thrown.begin(), thrown.end(), c.cardId) == thrown.end() &&
                    tm->playerCost() + c.price <= tm->enemyCost()) {
                    pick = &c;
                    break;
                }
            if (pick) {
                thrown.push_back(pick->cardId);
                if (!throwCard(pick->cardId)) playerDenied = tap("Deny");
            } else {
                playerDenied = tap("Deny");  // nothing left to balance the table with
            }
        }
    }
    if (completed)
        ++r.completed;
    else if (opponentDenied)
        ++r.deniedByOpponent;
    else if (playerDenied)
        ++r.deniedByPlayer;
    else
        ++r.unfinished;
    const double seconds = now() - start + taps;
    r.seconds += seconds;
    EnterHome();
    lastTrade_ = clock_ + seconds;
    return seconds;
}

}  // namespace cs::simulate
