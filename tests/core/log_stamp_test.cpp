// The frame and game time at the start of each log line, as the log file receives it from an
// engine stepped with exact frame times.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "platform/core/log.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

// Reads the file from the start on each call, so it sees only what the log has already passed on
// to the file. The result is empty if the file can't be opened or holds no text.
std::string LastLine(const std::string& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

struct StampCase {
    const char* name;
    bool stamp;
    int frames;
    float dt;
    float timeScale;
    const char* ending;  // of the line "Checked" at info level
};
void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.name << " (" << c.frames << " frames of " << c.dt << " s at scale " << c.timeScale << ")";
}

class LogStamp : public EngineTest, public ::testing::WithParamInterface<StampCase> {
  protected:
    test::TempDir dir;
    // Must stay below dir, since members are initialised in the order they are declared.
    std::string file = dir.File("run.log");
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(Log::AlsoWriteTo(file, &why)) << why;
    }
    // The log's settings are static and would carry over into other tests. The file is also closed
    // here before the fixture's destructor removes the directory.
    void TearDown() override {
        Log::StopWritingToFile();
        Log::SetFrameStamp(false);
    }
};

TEST_P(LogStamp, TheLineBeginsWithTheFrameAndTheGameTimeOfTheFrameItWasWrittenIn) {
    const StampCase& c = GetParam();
    Log::SetFrameStamp(c.stamp);
    engine.time().SetTimeScale(c.timeScale);
    Step(c.dt, c.frames);
    Log::Info("Checked");
    const std::string line = LastLine(file);
    ASSERT_GE(line.size(), std::string(c.ending).size()) << line;
    // Only the ending is compared; whatever the log writes before the stamp is left open.
    EXPECT_TRUE(line.ends_with(c.ending)) << line;
    // Without this check the "stamp off" case would also pass with a stamp, because a stamped line
    // ends in " [info] Checked" too.
    EXPECT_EQ(line.find("[f=") != std::string::npos, c.stamp) << line;
}

// The frame times are exact binary fractions, so the sums are exact: 3 frames of 0.25 s give
// 0.750, and 0.375 at half speed. At scale zero the frame count still rises to 120 while game time
// stays at 0.000.
INSTANTIATE_TEST_SUITE_P(
    Log, LogStamp,
    ::testing::Values(
        StampCase{"before the first frame", true, 0, 0.25f, 1.f, " [f=0 t=0.000] [info] Checked"},
        StampCase{"three quarter seconds", true, 3, 0.25f, 1.f, " [f=3 t=0.750] [info] Checked"},
        StampCase{"half speed", true, 3, 0.25f, 0.5f, " [f=3 t=0.375] [info] Checked"},
        StampCase{"paused game time", true, 120, 1.f / 64, 0.f, " [f=120 t=0.000] [info] Checked"},
        StampCase{"stamp off", false, 3, 0.25f, 1.f, " [info] Checked"}),
    ByName());

// A line written between two frames (a script step, a worker's answer) carries the last frame.
class LogBetweenFrames : public EngineTest {};

TEST_F(LogBetweenFrames, CarriesTheFrameThatEndedAndANewEngineStartsAtZero) {
    test::TempDir dir;
    const std::string file = dir.File("run.log");
    std::string why;
    ASSERT_TRUE(Log::AlsoWriteTo(file, &why)) << why;
    Log::SetFrameStamp(true);
    // Four frames of 0.5 s make the expected f=4 and t=2.000.
    Step(0.5f, 4);
    Log::Warning("Between");
    EXPECT_TRUE(LastLine(file).ends_with(" [f=4 t=2.000] [warning] Between")) << LastLine(file);
    {
        // The first engine is still alive here, yet the stamp follows the newer one.
        Engine second;
        Log::Error("Made");
        EXPECT_TRUE(LastLine(file).ends_with(" [f=0 t=0.000] [error] Made")) << LastLine(file);
    }
    // The file is closed before the local directory is removed at the end of the test.
    Log::StopWritingToFile();
    Log::SetFrameStamp(false);
}

}  // namespace
}  // namespace cs::testing
