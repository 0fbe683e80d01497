// What a run leaves in the state folder: its log file, the trace of a crash, and the version it
// records in the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "build_info.h"
#include "crash_report.h"
#include "platform/save/save_store.h"
#include "support/case_name.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using test::Result;
using test::RunCardsmith;

std::vector<fs::path> RunLogs(const fs::path& folder) {
    std::vector<fs::path> logs;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".log") logs.push_back(e.path());
    return logs;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RunFiles : public ::testing::Test {
  protected:
    test::TempDir tmp{"cs-runfiles"};
    const fs::path state = tmp.Path() / "state";
    const fs::path logs = state / "cardsmith";
    std::string Env() const { return "XDG_STATE_HOME='" + state.string() + "'"; }
};

struct CrashCase {
    const char* kind;
    int signal;  // what ends the process
    const char* reason;
};
void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.kind;
}

class CrashReport : public RunFiles, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashReport, NamesTheFunctionOnStandardErrorAndInTheLogFile) {
    if (crash::kSanitizersReportCrashes) GTEST_SKIP() << "the sanitizer reports crashes in this build";
    const CrashCase& c = GetParam();
    const Result r = RunCardsmith(std::string("--crash-on-purpose ") + c.kind, Env(), 60);
    // The shell reports a process ended by a signal as 128 + the signal.
    EXPECT_EQ(r.code, 128 + c.signal) << r.out;
    EXPECT_NE(r.out.find(std::string("cardsmith crashed: ") + c.reason), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cs::crash::CrashOnPurpose"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" main"), std::string::npos) << "the trace goes down to main\n" << r.out;

    const std::vector<fs::path> files = RunLogs(logs);
    ASSERT_EQ(files.size(), 1u);
    const std::string log = FileText(files[0]);
    EXPECT_TRUE(log.starts_with(std::string("Cardsmith ") + BuildVersion() + ":")) << log;
    EXPECT_NE(log.find(std::string("cardsmith crashed: ") + c.reason), std::string::npos) << log;
    EXPECT_NE(log.find("cs::crash::CrashOnPurpose"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrashReport,
    ::testing::Values(CrashCase{"segv", SIGSEGV, "signal 11 (SEGV)"},
                      CrashCase{"abort", SIGABRT, "signal 6 (ABRT)"},
                      CrashCase{"throw", SIGABRT, "uncaught exception std::runtime_error: crash on purpose"}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST_F(RunFiles, EachRunWritesItsLogAndTheFolderKeepsTheLastFive) {
    for (int run = 1; run <= 7; ++run) {
        const Result r = RunCardsmith("validate-content", Env());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(RunLogs(logs).size(), static_cast<std::size_t>(std::min(run, 5))) << "after run " << run;
    }
    for (const fs::path& f : RunLogs(logs))
        EXPECT_TRUE(FileText(f).starts_with(std::string("Cardsmith ") + BuildVersion() + ": ")) << f;
}

TEST_F(RunFiles, WithoutAStateFolderTheGameRunsAndSaysSoOnce) {
    std::ofstream(tmp.Path() / "not-a-folder") << "in the way\n";
    const Result r =
        RunCardsmith("validate-content", "XDG_STATE_HOME='" + (tmp.Path() / "not-a-folder").string() + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("is valid"), std::string::npos) << r.out;
    std::size_t notes = 0;
    for (std::size_t at = r.out.find("cardsmith: no log file ("); at != std::string::npos;
         at = r.out.find("cardsmith: no log file (", at + 1))
        ++notes;
    EXPECT_EQ(notes, 1u) << r.out;
}

// A headless run stamps every line with its frame and game time, on the console and in the
// run's log file; --log-frames off leaves the stamp out, --log-level debug adds button presses.
struct StampCase {
    const char* name;
    const char* flags;
    bool stamped;
    bool debug;
};
void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.name << " (" << c.flags << ")";
}

class LogLines : public RunFiles, public ::testing::WithParamInterface<StampCase> {
  protected:
    // The line holding `text` in `out`, or empty.
    static std::string LineWith(const std::string& out, const std::string& text) {
        const size_t at = out.find(text);
        if (at == std::string::npos) return {};
        const size_t begin = out.rfind('\n', at);
        const size_t end = out.find('\n', at);
        return out.substr(
            begin == std::string::npos ? 0 : begin + 1,
            (end == std::string::npos ? out.size() : end) - (begin == std::string::npos ? 0 : begin + 1));
    }
    // The stamp's frame matches its time at the headless 1/60 s frames.
    static void ExpectStampOfAFrame(const std::string& line) {
        const size_t at = line.find("[f=");
        ASSERT_NE(at, std::string::npos) << line;
        long long frame = -1;
        double time = -1;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "[f=%lld t=%lf]", &frame, &time), 2) << line;
        EXPECT_GE(frame, 30) << "written after half a second of frames: " << line;
        EXPECT_NEAR(time, static_cast<double>(frame) / 60.0, 0.0005) << line;
    }
};

TEST_P(LogLines, CarryTheFrameAndTheGameTimeOnTheConsoleAndInTheFile) {
    const StampCase& c = GetParam();
    const std::string script = (tmp.Path() / "s.txt").string();
    std::ofstream(script) << "wait 0.5\ntap Canvas/PushButton\ntry expect-active Canvas/NoSuchThing\n";
    const Result r = RunCardsmith(std::string("--headless --save :memory: --scene UiTest --script '") +
                                      script + "' --output '" + tmp.Path().string() + "' " + c.flags,
                                  Env());
    ASSERT_EQ(r.code, 0) << r.out;
    const std::vector<fs::path> files = RunLogs(logs);
    ASSERT_EQ(files.size(), 1u);
    const std::string file = FileText(files[0]);
    for (const std::string& text : {r.out, file}) {
        const std::string skipped = LineWith(text, "[info] Skipped ");
        ASSERT_FALSE(skipped.empty()) << text;
        if (c.stamped)
            ExpectStampOfAFrame(skipped);
        else
            EXPECT_EQ(text.find("[f="), std::string::npos) << text;
        const std::string press = LineWith(text, "[debug] Button /Canvas/PushButton pressed");
        EXPECT_EQ(!press.empty(), c.debug) << text;
        if (c.debug && c.stamped) ExpectStampOfAFrame(press);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, LogLines,
                         ::testing::Values(StampCase{"headless", "", true, false},
                                           StampCase{"stamp off", "--log-frames off", false, false},
                                           StampCase{"debug level", "--log-level debug", true, true},
                                           StampCase{"debug without stamp",
                                                     "--log-level debug --log-frames off", false, true}),
                         testing::ByName());

TEST_F(RunFiles, VersionIsTheBuildsVersion) {
    const Result r = RunCardsmith("--version", Env());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("cardsmith ") + BuildVersion() + "\n");
}

// The save records which version played it; a prepared save from before keeps its progress.
TEST_F(RunFiles, APlayedSaveRecordsTheGamesVersionAndKeepsItsProgress) {
    const std::string save = (tmp.Path() / "inventory.db").string();
    fs::copy_file(fs::path(CS_CONTENT_DIR) / "saves/inventory.db", save);
    std::optional<int> coinsBefore;
    std::size_t keysBefore = 0;
    {
        SaveStore before(save, SaveStore::Access::ReadOnly);
        ASSERT_EQ(before.Metadata(SaveStore::kLastVersion), std::nullopt) << "the prepared save predates it";
        coinsBefore = before.Load<int>("Coin");
        keysBefore = before.Keys().size();
    }
    const Result r = RunCardsmith("--headless --frames 1 --save '" + save + "'", Env());
    ASSERT_EQ(r.code, 0) << r.out;
    SaveStore after(save, SaveStore::Access::ReadOnly);
    EXPECT_EQ(after.Metadata(SaveStore::kLastVersion), BuildVersion());
    EXPECT_EQ(after.Metadata(SaveStore::kFirstVersion), BuildVersion());
    EXPECT_EQ(after.Load<int>("Coin"), coinsBefore);
    EXPECT_GE(after.Keys().size(), keysBefore);
}

}  // namespace
}  // namespace cs
