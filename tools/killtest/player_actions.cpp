#include "player_actions.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>

#include "ads/admob.h"
#include "catalogue/sprite_repository.h"
#include "frame/game_manager.h"
#include "frame/save_keys.h"
#include "inventory/player_inventory.h"
#include "monkey/error_log_watch.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/observable_int.h"
#include "platform/core/random.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "save_file.h"
#include "simulate/simulation.h"
#include "simulate/time_model.h"
#include "trading/trade_manager.h"
#include "trading/trade_ui_manager.h"

namespace cs::killtest {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kTradeFrame = simulate::kTradeFrameSeconds;  // as the simulator plays the table
constexpr int kPlentyOfCoins = 50'000'000;
constexpr int kPlentyOfParts = 400;
constexpr std::size_t kCards = 40;

struct ActionName {
    Action action;
    std::string_view name;
};
constexpr ActionName kNames[] = {
    {Action::Sale, "sale"},
    {Action::MadeCard, "made-card"},
    {Action::Pack, "pack"},
    {Action::Exchange, "exchange"},
    {Action::TradeExchange, "trade"},
    {Action::PlantedHalfSale, "planted-half-sale"},
    {Action::PlantedStrayValue, "planted-stray-value"},
};

// The game of one child: the engine on the save file with the content, the advertising stand-ins
// replaying exactly, and the taps a player gives.
class Game {
  public:
    Game(const World& world, const std::string& save, std::uint64_t seed) : engine_(seed), seed_(seed) {
        SetUpPlayedEngine(engine_, world, save, seed, "kill test");
    }
    ~Game() {
        ADMob::OnRewardAdComplete.Clear();
        ADMob::OnInterstitialAdComplete.Clear();
    }

    bool Open(const char* scene) {
        if (!engine_.scenes().LoadScene(scene)) return false;
        Step(2);  // the scene activates at the end of the first frame and starts in the second
        return true;
    }
    void Step(int frames = 1, float dt = kFrame) { engine_.StepFrames(frames, dt); }
    void Seconds(float s, float dt = kFrame) { Step(static_cast<int>(s / dt + 0.5f), dt); }
    // Steps until `done` holds, at most `limit` seconds.
    bool Until(const std::function<bool()>& done, float limit, float dt = kFrame) {
        for (int i = 0, n = static_cast<int>(limit / dt + 0.5f); i < n; ++i) {
            if (done()) return true;
            Step(1, dt);
        }
        return done();
    }

    // A tap on the button of an object on screen; false when there is none to tap.
    bool Tap(GameObject* go) {
        Button* b =
            go && go->activeInHierarchy() && !go->IsPendingDestroy() ? go->GetComponent<Button>() : nullptr;
        if (!b || !b->interactable) return false;
        b->onClick.Invoke();
        return true;
    }
    bool Tap(const std::string& path) { return Tap(engine_.FindObject(path)); }

    // The children of a list's content whose button (`button`, a path below the cell, or the
    // cell's own) can be tapped now.
    std::vector<GameObject*> Tappable(const std::string& content, const std::string& button = "") {
        std::vector<GameObject*> out;
        GameObject* list = engine_.FindObject(content);
        if (!list) return out;
        for (std::size_t i = 0; i < list->childCount(); ++i) {
            GameObject* cell = list->child(i);
            GameObject* target = button.empty() ? cell : cell->Find(button);
            Button* b = target && !cell->IsPendingDestroy() ? target->GetComponent<Button>() : nullptr;
            if (b && b->interactable && target->activeInHierarchy()) out.push_back(target);
        }
        return out;
    }
    // One of `options`, chosen by the run's seed (and `salt`, so each choice draws anew).
    template <class T>
    T Choose(const std::vector<T>& options, std::uint64_t salt) const {
        return options[(seed_ * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull) % options.size()];
    }

    Engine& engine() { return engine_; }
    std::shared_ptr<ObservableInt> coin() { return SharedInt(engine_.assets(), GameManager::kCoinAsset); }

  private:
    Engine engine_;
    std::uint64_t seed_;
};

// Why the action could not be played, told by RunAction.
std::string brokenBecause;
int Broken(const char* why) {
    brokenBecause = why;
    return kActionBroken;
}

PlayerInventory* Inventory() {
    return PlayerInventory::Instance();
}

std::size_t CardCount() {
    return Inventory() ? Inventory()->ownedCards().size() : 0;
}

std::vector<PartCountMap> Parts() {
    std::vector<PartCountMap> maps;
    if (PlayerInventory* inv = Inventory())
        maps = {inv->imageCounts(), inv->imageMatCounts(), inv->backgroundCounts(), inv->frameCounts(),
                inv->extraItems()};
    return maps;
}

long long PartTotal() {
    long long total = 0;
    for (const PartCountMap& counts : Parts())
        for (const auto& [id, count] : counts) total += count;
    return total;
}

int CardIdOf(const GameObject& cell) {
    const std::string& name = cell.name();  // "Card <id>"
    const std::size_t space = name.rfind(' ');
    return space == std::string::npos ? -1 : std::atoi(name.c_str() + space + 1);
}

// The sell screen, with one card's confirmation open.
int OpenSaleConfirmation(Game& g, int* cardId) {
    if (!g.Open("MainMenu") || !g.Tap("/Overlay/BottomBar/Button4"))
        return Broken("the sell screen does not open");
    g.Seconds(0.3f);
    const std::vector<GameObject*> buttons =
        g.Tappable("/Canvas/SellScreen/List/Scroll/Viewport/Content", "SellButton");
    if (buttons.empty()) return kNothingToDo;
    GameObject* button = g.Choose(buttons, 1);
    *cardId = CardIdOf(*button->parent());
    if (!g.Tap(button)) return Broken("the card's sell button does not tap");
    g.Step();
    return kActionDone;
}

int Sale(Game& g, const ChildChannel& ch) {
    int cardId = -1;
    if (int code = OpenSaleConfirmation(g, &cardId)) return code;
    const std::size_t cards = CardCount();
    ch.Hold('r');
    if (!g.Tap("/Canvas/SellScreen/Confirm/Panel/SellButton"))
        return Broken("the confirmation's sell button does not tap");
    if (CardCount() + 1 != cards) return Broken("the sale took no card");
    ch.Mark('d');
    g.Step(3);
    return kActionDone;
}

// A sale saved by hand, one key at a time, as the sell screen must not do it.
int PlantedSale(Game& g, const ChildChannel& ch, bool strayValue, bool strike) {
    int cardId = -1;
    if (int code = OpenSaleConfirmation(g, &cardId)) return code;
    const auto& owned = Inventory()->ownedCards();
    auto card =
        std::find_if(owned.begin(), owned.end(), [&](const CardData& c) { return c.cardId == cardId; });
    if (card == owned.end()) return Broken("the card shown is not owned");
    const int price = card->price;
    std::shared_ptr<ObservableInt> coin = g.coin();
    const int balance = coin->Value();
    ch.Hold('r');
    coin->SetValue(balance + price + (strayValue ? 1 : 0));  // saved at once by the game manager
    if (strike) raise(SIGKILL);
    coin->SetValue(balance + price);
    Inventory()->DeleteCardById(cardId);
    ch.Mark('d');
    return kActionDone;
}

int MadeCard(Game& g, const ChildChannel& ch) {
    if (!g.Open("MainMenu") || !g.Tap("/Overlay/BottomBar/Button3"))
        return Broken("the card maker does not open");
    g.Seconds(0.3f);
    const std::string lists = "/Canvas/CardMaker/Selection/Lists/List";
    for (int list = 0; list < 4; ++list) {
        // A tab that cannot be tapped is a part the card does without (a background under a full image).
        if (list > 0 && !g.Tap("/Canvas/CardMaker/Selection/Tabs/Tab" + std::to_string(list))) continue;
        g.Step();
        const std::vector<GameObject*> cells =
            g.Tappable(lists + std::to_string(list) + "/Scroll/Viewport/Content");
        if (!cells.empty() && g.Tap(g.Choose(cells, 10 + static_cast<std::uint64_t>(list)))) g.Step();
    }
    GameObject* finish = g.engine().FindObject("/Canvas/CardMaker/Selection/Finish");
    if (!finish || !finish->activeInHierarchy()) return kNothingToDo;  // the parts owned make no card
    const std::size_t cards = CardCount();
    ch.Hold('r');
    if (!g.Tap(finish)) return Broken("Finish does not tap");
    if (!g.Until([&] { return CardCount() == cards + 1; }, 10.f))
        return Broken("the card maker saved no card");
    ch.Mark('d');
    g.Step(3);
    return kActionDone;
}

int Pack(Game& g, const ChildChannel& ch) {
    if (!g.Open("MainMenu") || !g.Tap("/Overlay/BottomBar/Button1"))
        return Broken("the pack screen does not open");
    g.Seconds(0.3f);
    std::vector<std::string> affordable;
    for (const char* pack : {"Pack0", "Pack1", "Pack2"}) {
        const std::string buy = std::string("/Canvas/CardpackScreen/Shop/Packs/") + pack + "/Buy";
        GameObject* go = g.engine().FindObject(buy);
        Button* b = go && go->activeInHierarchy() ? go->GetComponent<Button>() : nullptr;
        if (b && b->interactable) affordable.push_back(buy);
    }
    if (affordable.empty()) return kNothingToDo;
    std::shared_ptr<ObservableInt> coin = g.coin();
    const int balance = coin->Value();
    const long long parts = PartTotal();
    ch.Hold('r');
    if (!g.Tap(g.Choose(affordable, 20))) return Broken("the Buy button does not tap");
    if (!g.Until([&] { return coin->Value() < balance && PartTotal() > parts; }, 1.f))
        return Broken("the purchase took no coins or gave no parts");
    ch.Mark('d');
    g.Step(3);
    return kActionDone;
}

int Exchange(Game& g, const ChildChannel& ch) {
    if (!g.Open("MainMenu") || !g.Tap("/Overlay/BottomBar/Button2"))
        return Broken("the main screen does not open");
    g.Seconds(0.3f);
    if (!g.Tap("/Canvas/MainScreen/ExchangeButton")) return Broken("the exchange screen does not open");
    g.Seconds(0.3f);
    const std::vector<GameObject*> buttons =
        g.Tappable("/Canvas/ExchangeScreen/List/Scroll/Viewport/Content", "CraftButton");
    if (buttons.empty()) return kNothingToDo;
    const std::vector<PartCountMap> parts = Parts();
    ch.Hold('r');
    if (!g.Tap(g.Choose(buttons, 30))) return Broken("the exchange button does not tap");
    if (Parts() == parts) return Broken("the exchange changed no part");
    ch.Mark('d');
    g.Step(3);
    return kActionDone;
}

// The cell of an owned card in the band of the player's list shown now.
GameObject* TradeCell(Game& g, int cardId) {
    GameObject* lists = g.engine().FindObject("/Canvas/Lists");
    auto* tabs = lists ? lists->GetComponent<TradeUIManager>() : nullptr;
    return tabs ? tabs->ShownCellOf(cardId) : nullptr;
}

int TradeExchange(Game& g, const ChildChannel& ch) {
    if (!g.Open("MainMenu") || !g.Tap("/Overlay/BottomBar/Button2"))
        return Broken("the main screen does not open");
    g.Seconds(0.3f);
    if (!g.Tap("/Canvas/MainScreen/TradeButton")) return kNothingToDo;  // no card to trade with
    g.Step(2, kTradeFrame);
    Ref<TradeManager> tm(TradeManager::Instance());
    if (!tm) return Broken("the trading table does not open");
    if (!g.Until([&] { return !tm->isPlayingAnim && tm->EnemyCost > 0; }, 5.f, kTradeFrame))
        return Broken("the opponent's opening never ends");
    // The card the player throws: worth a little more than the opponent's offer, so that it deals
    // whatever it draws. Adding it is the table being set, not the action under test.
    const CardData& model = Inventory()->ownedCards().front();
    CardData offer = model;
    offer.price = static_cast<int>(static_cast<float>(tm->EnemyCost + 1) / 0.9f) - 1;
    Inventory()->AddCardtoInventory(offer);
    auto* tabs = g.engine().FindObject("/Canvas/Lists")->GetComponent<TradeUIManager>();
    GameObject* cell = nullptr;
    // A band lists the cards owned when it is shown: twice round the tabs shows the card's band
    // afresh even when it was the one shown before the card came.
    for (int round = 0; round < 2 && !cell; ++round)
        for (auto show : {&TradeUIManager::Normal, &TradeUIManager::Rare, &TradeUIManager::SuperRare,
                          &TradeUIManager::Epic}) {
            (tabs->*show)();
            g.Step(1, kTradeFrame);
            if ((cell = TradeCell(g, offer.cardId))) break;
        }
    if (!cell) return Broken("the thrown card is in no list");
    if (!g.Tap(cell)) return Broken("the thrown card's cell does not tap");
    g.Seconds(3.5f, kTradeFrame);
    if (tm->enemyState != TradeManager::TradeState::Deal) return kNothingToDo;  // the opponent held back
    if (!g.Tap("/Canvas/Buttons/Deal")) return Broken("Deal does not tap");
    // Held as the table turns, shortly before the exchange.
    auto turned = [&] { return tm && tm->Table && tm->Table->transform().eulerAngles().y >= 150.f; };
    if (!g.Until(turned, 5.f, kTradeFrame)) return Broken("the table does not turn");
    auto owned = [&] {
        const auto& cards = Inventory()->ownedCards();
        return std::any_of(cards.begin(), cards.end(), [&](const CardData& c) {
            return c.cardId == offer.cardId && c.price == offer.price;
        });
    };
    ch.Hold('r');
    if (!g.Until([&] { return !owned(); }, 3.f, kTradeFrame)) return Broken("the cards were not exchanged");
    ch.Mark('d');
    g.Step(3, kTradeFrame);
    return kActionDone;
}

}  // namespace

std::string_view Name(Action action) {
    for (const ActionName& n : kNames)
        if (n.action == action) return n.name;
    return "?";
}

bool KillsItself(Action action) {
    return action == Action::PlantedHalfSale || action == Action::PlantedStrayValue;
}

std::optional<Action> ParseAction(std::string_view name) {
    for (const ActionName& n : kNames)
        if (n.name == name) return n.action;
    return std::nullopt;
}

std::optional<World> LoadWorld(const std::string& contentDir) {
    std::string why;
    std::optional<World> w = simulate::LoadWorld(contentDir, &why);
    if (!w) std::cerr << "kill test: the content in " << contentDir << " does not load: " << why << "\n";
    return w;
}

int RunAction(const World& world, const std::string& save, const ActionRun& run,
              const ChildChannel& channel) {
    // The game's console lines go nowhere (a thousand children would bury the figures); an error
    // that is not the advertising's is told on the real stderr.
    const int console = dup(STDERR_FILENO);
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    LogCapture log;
    int code = kActionBroken;
    {
        Game g(world, save, run.seed);
        switch (run.action) {
            case Action::Sale:
                code = Sale(g, channel);
                break;
            case Action::MadeCard:
                code = MadeCard(g, channel);
                break;
            case Action::Pack:
                code = Pack(g, channel);
                break;
            case Action::Exchange:
                code = Exchange(g, channel);
                break;
            case Action::TradeExchange:
                code = TradeExchange(g, channel);
                break;
            case Action::PlantedHalfSale:
                code = PlantedSale(g, channel, false, !run.reference);
                break;
            case Action::PlantedStrayValue:
                code = PlantedSale(g, channel, true, !run.reference);
                break;
        }
    }
    auto tell = [&](std::string_view what) {
        const std::string line = fmt::format("kill test: {}: {}\n", Name(run.action), what);
        return write(console, line.data(), line.size()) >= 0;
    };
    if (code == kActionBroken) tell("not played: " + brokenBecause);
    // The advertising lines the content provokes are the game's normal play, as in the monkey run.
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Error && !monkey::ErrorLogWatch::IsAllowed(l.text)) {
            tell("the game logged an error: " + l.text);
            return kActionBroken;
        }
    return code;
}

bool GameStarts(const World& world, const std::string& save, std::string* why) {
    LogCapture log;
    {
        Engine engine(1);
        SaveStore& store = engine.SetService(std::make_unique<SaveStore>(save));
        InstallCatalogue(engine, world.catalogue);
        engine.CreateObject("GameManager")->AddComponent<GameManager>();
        engine.CreateObject("SpriteRepository")->AddComponent<SpriteRepository>();
        engine.CreateObject("PlayerInventory")->AddComponent<PlayerInventory>();
        engine.Step(kFrame);
        if (!store.IsPersistent() || store.IsReadOnly()) Log::Error("the save is not written to its file");
    }
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Error) {
            if (why) *why = l.text;
            return false;
        }
    return true;
}

bool PrepareSave(const World& world, const std::string& save, std::string* why) {
    if (!CopySave(world.content + "/saves/inventory.db", save)) {
        if (why) *why = "cannot copy the prepared save to " + save;
        return false;
    }
    // Every part of the catalogue, plenty of each, so that every recipe and every choice of the
    // card maker stays open for many rounds.
    SaveStore store(save);
    const SpriteList* lists[] = {&world.catalogue->illustrations, &world.catalogue->illustMats,
                                 &world.catalogue->backgrounds, &world.catalogue->frames,
                                 &world.catalogue->extraItems};
    bool saved = true;
    for (std::size_t k = 0; k < save_keys::kPartMaps.size(); ++k) {
        IntMap counts = store.Load<IntMap>(save_keys::kPartMaps[k], {});
        for (const SpriteDataPtr& part : *lists[k])
            if (std::none_of(counts.begin(), counts.end(),
                             [&](const auto& e) { return e.first == part->id; }))
                counts.emplace_back(part->id, kPlentyOfParts);
        saved = saved && store.Save(save_keys::kPartMaps[k], counts);
    }
    // And more cards to sell and trade: copies of the prepared ones under fresh ids.
    std::vector<CardData> cards = store.Load<std::vector<CardData>>(save_keys::kOwnCard, {});
    int nextId = 0;
    for (const CardData& c : cards) nextId = std::max(nextId, c.cardId + 1);
    for (std::size_t i = 0; !cards.empty() && cards.size() < kCards; ++i) {
        CardData copy = cards[i];
        copy.cardId = nextId++;
        cards.push_back(copy);
    }
    saved = saved && store.Save(save_keys::kOwnCard, cards);
    if (!saved || !store.Save(save_keys::kCoin, kPlentyOfCoins)) {
        if (why) *why = "cannot write " + save;
        return false;
    }
    return true;
}

}  // namespace cs::killtest
