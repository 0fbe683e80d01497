// What one durable change to the save costs with few and many owned cards, against rewriting
// the whole save as one file (write a temporary file, fsync, rename).
#include "platform/save/save_store.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "catalogue/card_data.h"
#include "frame/save_keys.h"
#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_scope.h"
#include "support/save_fixtures.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

using bench::BenchDir;
using bench::MakeCard;
using bench::MakeCards;

// Ids 0 to 59 in rising order, so entry i sits at index i. The loops that raise `parts[17]` change
// id 17, whose count starts at 1 + 17 % 4 = 2.
IntMap MakeParts() {
    IntMap m;
    for (int i = 0; i < 60; ++i) m.emplace_back(i, 1 + i % 4);
    return m;
}

// A store holding a full inventory of n cards.
struct Filled {
    // Declared before `store`, so it exists when the store's path is built from it and is
    // destroyed only after the store is gone.
    BenchDir dir{"cs-bench-save"};
    std::unique_ptr<SaveStore> store;
    std::vector<CardData> cards;
    IntMap parts = MakeParts();

    explicit Filled(int n, bool inMemory = false) : cards(MakeCards(n)) {
        Log::SetConsoleLevel(LogLevel::Error);
        store =
            std::make_unique<SaveStore>(inMemory ? std::string(SaveStore::kInMemory) : dir.File("save.db"));
        // Saving everything up front makes each timed save a change to a list or map already
        // stored, not a first write.
        store->Save(save_keys::kCoin, 200);
        for (const char* k : save_keys::kPartMaps) store->Save(k, parts);
        store->Save(save_keys::kOwnCard, cards);
    }
};

// hinted: the caller says which cards it did not touch, as the inventory does.
void AddCard(benchmark::State& state, bool inMemory, bool hinted) {
    Filled f(static_cast<int>(state.range(0)), inMemory);
    // Rises every round, so no two rounds pass MakeCard the same number.
    int next = 1'000'000;
    for (auto _ : state) {
        // Taken before the push: it counts the leading cards left as they were. With 1000 cards
        // the hint is (1000, 0) for a list of 1001: the first 1000 untouched, none untouched after
        // the new one.
        const std::size_t before = f.cards.size();
        f.cards.push_back(MakeCard(next++));
        const bool ok = hinted ? f.store->SaveListChange(save_keys::kOwnCard, f.cards, before, 0)
                               : f.store->Save(save_keys::kOwnCard, f.cards);
        if (!ok) state.SkipWithError("save failed");
        state.PauseTiming();
        f.cards.pop_back();  // back to the same size for the next round
        // The store has to shrink back along with the vector, or the next round's hint would
        // describe a list other than the stored one.
        f.store->Save(save_keys::kOwnCard, f.cards);
        state.ResumeTiming();
    }
}

void DeleteCard(benchmark::State& state, bool inMemory, bool hinted) {
    Filled f(static_cast<int>(state.range(0)), inMemory);
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t at = f.cards.size() / 2;
        // A copy, since the erase below destroys the element and the card is needed again to
        // refill the list.
        CardData removed = f.cards[at];
        f.cards.erase(f.cards.begin() + static_cast<std::ptrdiff_t>(at));  // the caller's own work
        state.ResumeTiming();
        // The hint counts untouched cards on both sides of the gap. With 10 cards, `at` is 5 and 9
        // remain, so it is (5, 4).
        const bool ok = hinted
                            ? f.store->SaveListChange(save_keys::kOwnCard, f.cards, at, f.cards.size() - at)
                            : f.store->Save(save_keys::kOwnCard, f.cards);
        if (!ok) state.SkipWithError("save failed");
        state.PauseTiming();
        // The card returns at the end, not to its old place, so the size is restored but the order
        // shifts: the next round deletes the card that followed this one. Saving the whole list
        // untimed stores that new order before the next hint relies on it.
        f.cards.push_back(removed);
        f.store->Save(save_keys::kOwnCard, f.cards);
        state.ResumeTiming();
    }
}

void ChangePartCount(benchmark::State& state, bool inMemory) {
    Filled f(static_cast<int>(state.range(0)), inMemory);
    for (auto _ : state) {
        // The count rises every round, so the map never equals the one saved before. Its size
        // stays the same, so nothing has to be undone outside the timing.
        ++f.parts[17].second;
        if (!f.store->Save(save_keys::kOwnImage, f.parts)) state.SkipWithError("save failed");
    }
}

void BM_AddCard(benchmark::State& s) {
    AddCard(s, false, false);
}
void BM_DeleteCard(benchmark::State& s) {
    DeleteCard(s, false, false);
}
void BM_AddCard_Hinted(benchmark::State& s) {
    AddCard(s, false, true);
}
void BM_DeleteCard_Hinted(benchmark::State& s) {
    DeleteCard(s, false, true);
}
void BM_ChangePartCount(benchmark::State& s) {
    ChangePartCount(s, false);
}
// The same without a disk: the work done in memory (comparing the list, SQL) alone.
void BM_AddCard_InMemory(benchmark::State& s) {
    AddCard(s, true, false);
}
void BM_DeleteCard_InMemory(benchmark::State& s) {
    DeleteCard(s, true, false);
}
void BM_AddCard_Hinted_InMemory(benchmark::State& s) {
    AddCard(s, true, true);
}
void BM_DeleteCard_Hinted_InMemory(benchmark::State& s) {
    DeleteCard(s, true, true);
}

// The alternative: the whole save as one JSON file, rewritten durably at every change.
void BM_WholeFileRewrite(benchmark::State& state) {
    BenchDir dir{"cs-bench-save"};
    const std::string path = dir.File("save.json");
    // Kept in the same directory as the final file, because rename cannot move a file across file
    // systems.
    const std::string tmp = path + ".tmp";
    std::vector<CardData> cards = MakeCards(static_cast<int>(state.range(0)));
    const IntMap parts = MakeParts();
    int next = 1'000'000;
    for (auto _ : state) {
        // Replaces the last card, so the list keeps its length; this needs at least one card.
        cards.back() = MakeCard(next++);  // one change
        nlohmann::json j;
        j[save_keys::kCoin] = 200;
        for (const char* k : save_keys::kPartMaps) {
            nlohmann::json m = nlohmann::json::object();
            // JSON object keys are strings, so the ids are converted.
            for (auto [id, n] : parts) m[std::to_string(id)] = n;
            j[k] = m;
        }
        j[save_keys::kOwnCard] = cards;
        const std::string text = j.dump();
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // A short write counts as a failure. The fsync comes before the rename so that the final
        // name never points to contents that have not reached the disk.
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
        if (std::rename(tmp.c_str(), path.c_str()) != 0) state.SkipWithError("rename failed");
        int dfd = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dfd);  // the rename itself must reach the disk too
        ::close(dfd);
        state.counters["bytes"] = static_cast<double>(text.size());
    }
}

// A made card: four part maps and the card list, one durable save each or one scope for all.
void MadeCard(benchmark::State& state, bool scoped) {
    Filled f(static_cast<int>(state.range(0)));
    int next = 1'000'000;
    for (auto _ : state) {
        // Empty when not scoped, in which case each of the five saves below stands alone.
        std::optional<SaveScope> scope;
        if (scoped) scope.emplace(*f.store);
        // One increment is enough for all four maps, as the same `parts` is saved under each key.
        // After a failed save, `ok` skips the remaining ones.
        ++f.parts[17].second;
        bool ok = true;
        for (const char* k :
             {save_keys::kOwnImage, save_keys::kOwnImageMat, save_keys::kOwnBackground, save_keys::kOwnFrame})
            ok = ok && f.store->Save(k, f.parts);
        const std::size_t before = f.cards.size();
        // Unlike in AddCard, the card stays, so the list grows by one each round: 100 rounds
        // starting from 10 cards end with 110.
        f.cards.push_back(MakeCard(next++));
        ok = ok && f.store->SaveListChange(save_keys::kOwnCard, f.cards, before, 0);
        // Ends the scope inside the timed round, so its closing work is part of the measurement.
        scope.reset();
        if (!ok) state.SkipWithError("save failed");
    }
}
void BM_MadeCard_EachSaveDurable(benchmark::State& s) {
    MadeCard(s, false);
}
void BM_MadeCard_OneScope(benchmark::State& s) {
    MadeCard(s, true);
}

void BM_OpenAndLoadCards(benchmark::State& state) {
    Filled f(static_cast<int>(state.range(0)));
    const std::string path = f.dir.File("save.db");
    // Closes the store that filled the file before the loop opens it again; `f` itself stays alive
    // to keep the directory.
    f.store.reset();
    for (auto _ : state) {
        // Local to the round, so closing the store is timed along with opening and loading.
        SaveStore store(path);
        auto cards = store.Load<std::vector<CardData>>(save_keys::kOwnCard);
        benchmark::DoNotOptimize(cards);
    }
}

// Expands to a chain of calls, so it only works directly after `->`. The smallest count is 10,
// which gives the loops that take the middle or last card one to work on.
#define CARD_COUNTS Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_AddCard)->CARD_COUNTS;
BENCHMARK(BM_DeleteCard)->CARD_COUNTS;
BENCHMARK(BM_AddCard_Hinted)->CARD_COUNTS;
BENCHMARK(BM_DeleteCard_Hinted)->CARD_COUNTS;
BENCHMARK(BM_ChangePartCount)->CARD_COUNTS;
BENCHMARK(BM_WholeFileRewrite)->CARD_COUNTS;
BENCHMARK(BM_AddCard_InMemory)->CARD_COUNTS;
BENCHMARK(BM_DeleteCard_InMemory)->CARD_COUNTS;
BENCHMARK(BM_AddCard_Hinted_InMemory)->CARD_COUNTS;
BENCHMARK(BM_DeleteCard_Hinted_InMemory)->CARD_COUNTS;
BENCHMARK(BM_MadeCard_EachSaveDurable)->CARD_COUNTS;
BENCHMARK(BM_MadeCard_OneScope)->CARD_COUNTS;
BENCHMARK(BM_OpenAndLoadCards)->CARD_COUNTS;

}  // namespace
}  // namespace cs
