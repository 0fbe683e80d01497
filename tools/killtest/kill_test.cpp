/*
 * Kills a game action at random moments and checks that the save file then holds that action
 * wholly or not at all. Each round first plays the action to its end in a child process on a copy
 * of the save, which gives the keys before and after it and the time it takes. The same action
 * with the same seed is then played on the save itself and killed. Checker compares the file left
 * behind with both sets of keys, and the next round goes on from that same file. Figures are kept
 * for each action, summed at the end and printed as a table.
 */
#include "kill_test.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <random>
#include <set>

#include "save_file.h"
#include "support/kill_child.h"

namespace cs::killtest {
namespace {

// Kills fall evenly over the reference's time from the hold to the action taken in, and a
// quarter as long again, so that some come after it.
constexpr double kKillSpan = 1.25;
// Rounds allowed per kill asked for, so that a save offering nothing for the actions ends.
constexpr int kRoundsPerKill = 4;

// Holds the save and its reference copy. A folder asked for by the caller is kept afterwards, so
// its files can be looked at; a temporary one is removed with its contents.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& asked) {
        if (!asked.empty()) {
            path_ = asked;
            std::filesystem::create_directories(path_);
            return;
        }
        std::string tmpl = (std::filesystem::temp_directory_path() / "cs-kill-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer. Ownership is taken only when the folder was really made.
        if (::mkdtemp(tmpl.data())) path_ = tmpl, owned_ = true;
    }
    ~ScratchFolder() {
        // The error_code form does not throw on a failed removal, which matters in a destructor.
        std::error_code ec;
        if (owned_) std::filesystem::remove_all(path_, ec);
    }
    // Two copies owning one folder would both try to remove it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
    bool owned_ = false;
};

// What identifies a round in a fault message. The seed goes to the reference and to the killed run
// alike, so that both play the same thing.
struct Round {
    int number;
    Action action;
    std::uint64_t seed;
};

// Judges the save after a run and books the result. It keeps references only, so the world,
// options and figures must outlive it.
class Checker {
  public:
    Checker(const World& world, const KillOptions& o, KillFigures& f) : world_(world), o_(o), f_(f) {}

    // The member pointer picks which counter of the action goes up, so the count, the list of
    // faults and the log stay in step. std::endl flushes each line at once.
    void Fault(const Round& r, ActionFigures& a, int ActionFigures::*counter, const std::string& what) {
        ++(a.*counter);
        f_.faults.push_back(
            fmt::format("round {} ({}, seed {}): {}", r.number, Name(r.action), r.seed, what));
        if (o_.log) *o_.log << "kill test: " << f_.faults.back() << std::endl;
    }

    // After a kill: false when the file cannot be used for another round.
    bool Check(const Round& r, const std::string& save, const KeyValues& before, const KeyValues& after,
               ActionFigures& a) {
        // Comes first, as keys read from a damaged database would prove nothing.
        if (std::string report = IntegrityCheck(save); report != "ok") {
            Fault(r, a, &ActionFigures::corrupt, "integrity check: " + report);
            return false;
        }
        std::string why;
        std::optional<KeyValues> now = ReadKeys(save, &why);
        if (!now) {
            Fault(r, a, &ActionFigures::corrupt, "the keys do not read: " + why);
            return false;
        }
        // The union of all three sets, so that a key the action adds or removes, or one that turns
        // up from nowhere, is compared as well. The cast is there because a braced list needs one
        // common pointer type.
        std::set<std::string> keys;
        for (const KeyValues* m : {&before, &after, static_cast<const KeyValues*>(&*now)})
            for (const auto& kv : *m) keys.insert(kv.first);
        int atBefore = 0, atAfter = 0;  // of the keys the action changes
        for (const std::string& key : keys) {
            const std::string* b = Find(before, key);
            const std::string* n = Find(*now, key);
            const std::string* x = Find(after, key);
            const bool isBefore = Same(n, b), isAfter = Same(n, x);
            // With 5 before and 8 after, a value of 6 is mixed. Each such key is a fault of its
            // own and is left out of the half-done count below.
            if (!isBefore && !isAfter) {
                Fault(r, a, &ActionFigures::mixed,
                      "\"" + key + "\" holds neither its value before nor after");
                continue;
            }
            // A key the action does not change matches both sides and so cannot tell whether the
            // action was saved.
            if (Same(b, x)) continue;
            (isAfter ? atAfter : atBefore)++;
        }
        // If an action takes gold from 5 to 8 and level from 2 to 3, finding gold 8 with level 2
        // counts one key on each side: half an action. An action that changes no key at all ends
        // up as notAtAll.
        if (atBefore && atAfter)
            Fault(r, a, &ActionFigures::half,
                  fmt::format("half the action is on disk: {} changed keys after it, {} before", atAfter,
                              atBefore));
        else if (atAfter)
            ++a.wholly;
        else
            ++a.notAtAll;
        if (!GameStarts(world_, save, &why)) {
            Fault(r, a, &ActionFigures::corrupt, "the game does not start on the file: " + why);
            return false;
        }
        return true;
    }

  private:
    // Null stands for a missing key. The pointer leads into the map, which must not change while
    // it is used.
    static const std::string* Find(const KeyValues& m, const std::string& key) {
        auto it = m.find(key);
        return it == m.end() ? nullptr : &it->second;
    }
    // Two missing keys are the same, and a missing one differs from any value, even an empty one:
    // with a null on either side the pointers are compared, and they match only if both are null.
    static bool Same(const std::string* a, const std::string* b) { return a && b ? *a == *b : a == b; }

    const World& world_;
    const KillOptions& o_;
    KillFigures& f_;
};

}  // namespace

// Every counter has to be listed here; a new one left out would be missing from the total row.
void ActionFigures::Add(const ActionFigures& o) {
    kills += o.kills;
    finished += o.finished;
    skipped += o.skipped;
    broken += o.broken;
    corrupt += o.corrupt;
    mixed += o.mixed;
    half += o.half;
    wholly += o.wholly;
    notAtAll += o.notAtAll;
}

KillFigures RunKillTest(const World& world, const KillOptions& o) {
    const auto start = std::chrono::steady_clock::now();
    KillFigures f;
    ScratchFolder folder(o.saveDir);
    const std::string save = folder.File("save.db"), reference = folder.File("reference.db");
    Checker checker(world, o, f);
    std::string why;
    // With no actions PrepareSave is not called and why stays empty, which is how the message
    // below tells the two cases apart.
    if (o.actions.empty() || !PrepareSave(world, save, &why)) {
        f.faults.push_back("kill test: " + (why.empty() ? std::string("no action to play") : why));
        f.total.broken = 1;
        return f;
    }
    std::mt19937_64 rng(o.seed);
    int kills = 0;
    // Skipped rounds and runs that finish before the kill use up rounds without adding kills. For
    // 100 kills asked for, the loop ends after 400 rounds at the latest.
    for (int number = 1; kills < o.kills && number <= o.kills * kRoundsPerKill; ++number) {
        // Braces evaluate from left to right, so the action is always drawn before its seed. The
        // kill moment is drawn next, ahead of any continue, so a given seed yields the same
        // sequence however the rounds end.
        const Round r{number, o.actions[rng() % o.actions.size()], rng()};
        const double moment = std::uniform_real_distribution<double>(0.0, kKillSpan)(rng);
        ActionFigures& a = f.byAction[r.action];

        // The reference: the same action to its end on a copy, looked at when it holds.
        KeyValues before;
        // Copied afresh every round, as the save moves on with each action that reached it.
        if (!CopySave(save, reference)) {
            checker.Fault(r, a, &ActionFigures::broken, "cannot copy the save to " + reference);
            break;
        }
        // The second callable reads the keys during the child's run, not before its start. What
        // the child wrote up to then belongs to "before" and is not taken for part of the action.
        const ChildEnd ref = RunChild(
            [&](const ChildChannel& ch) {
                return RunAction(world, reference, {r.action, r.seed, true}, ch);
            },
            [&](char) { before = ReadKeys(reference, &why).value_or(KeyValues{}); });
        // Only the copy was touched, so the save needs no check.
        if (ref.exitCode == kNothingToDo) {
            ++a.skipped;
            continue;
        }
        // A mark's position in the string is also the index of its time in ref.at. Both marks must
        // be there, since the span is measured between them.
        const std::size_t held = ref.marks.find('r'), done = ref.marks.find('d');
        if (ref.exitCode != kActionDone || held == std::string::npos || done == std::string::npos) {
            checker.Fault(r, a, &ActionFigures::broken,
                          fmt::format("the action did not play to its end (exit {}, marks \"{}\")",
                                      ref.exitCode, ref.marks));
            continue;
        }
        std::optional<KeyValues> after = ReadKeys(reference, &why);
        if (!after) {
            checker.Fault(r, a, &ActionFigures::broken, "the reference does not read: " + why);
            continue;
        }

        // The kill, at a moment of the action.
        const auto span = std::chrono::duration_cast<std::chrono::nanoseconds>(ref.at[done] - ref.at[held]);
        // For a span of 40 ms, a moment of 0.5 kills after 20 ms and 1.2 after 48 ms, past the
        // action's end. Actions that KillsItself picks out get a flat ten seconds instead, and the
        // moment is ignored.
        const auto delay = KillsItself(r.action) ? std::chrono::nanoseconds(std::chrono::seconds(10))
                                                 : std::chrono::nanoseconds(static_cast<long long>(
                                                       moment * static_cast<double>(span.count())));
        // Plays on the save itself with the same action and seed as the reference; the delay is
        // tied to the 'r' mark, where the reference's span begins too.
        const ChildEnd end = KillChild(
            [&](const ChildChannel& ch) {
                return RunAction(world, save, {r.action, r.seed, false}, ch);
            },
            'r', delay);
        if (end.killed) {
            ++a.kills;
            ++kills;
        } else if (end.exitCode == kActionDone) {
            // The run got to its end before the kill. It does not count towards the kills asked
            // for, but the file is still checked.
            ++a.finished;
        } else {
            checker.Fault(
                r, a, &ActionFigures::broken,
                fmt::format("the killed run ended otherwise than the reference (exit {})", end.exitCode));
        }
        // Done after every second run, killed or not. A file that cannot be used ends the whole
        // test, because later rounds would build on it.
        if (!checker.Check(r, save, before, *after, a)) break;
        if (o.log && end.killed && kills % 100 == 0)
            *o.log << fmt::format("kill test: {} kills, {} faults", kills, f.faults.size()) << std::endl;
    }
    for (const auto& [action, figures] : f.byAction) f.total.Add(figures);
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return f;
}

void PrintFigures(std::ostream& out, const KillFigures& f) {
    // Header and rows share one format, so the columns line up; a new column has to be added to
    // the format and to both calls.
    constexpr const char* kRow = "{:<20} {:>6} {:>9} {:>8} {:>7} {:>8} {:>6} {:>5} {:>7} {:>11} {:>7}\n";
    out << fmt::format(kRow, "action", "kills", "finished", "skipped", "broken", "corrupt", "mixed", "half",
                       "wholly", "not-at-all", "faults");
    auto line = [&](std::string_view name, const ActionFigures& a) {
        out << fmt::format(kRow, name, a.kills, a.finished, a.skipped, a.broken, a.corrupt, a.mixed, a.half,
                           a.wholly, a.notAtAll, a.Faults());
    };
    for (const auto& [action, figures] : f.byAction) line(Name(action), figures);
    line("total", f.total);
    out << fmt::format("{} kills in {:.1f} s: {} corrupt files, {} mixed keys, {} half actions\n",
                       f.total.kills, f.seconds, f.total.corrupt, f.total.mixed, f.total.half);
}

}  // namespace cs::killtest
