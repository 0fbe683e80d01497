// Engine services: in-process helpers are made on first use; a service with effects outside the
// process is only ever installed by the host, and asking for a missing one is reported, not made.
#include <gmock/gmock.h>

#include "support/harness.h"

namespace cs::testing {
namespace {

// Stands for a service that would write the player's files.
struct PlayerFile {
    static constexpr bool kInstalledByHost = true;
    static inline int opened = 0;
    explicit PlayerFile(std::string path = "the player's folder") : where(std::move(path)) { ++opened; }
    std::string where;
};

// In-process helpers, one made with the engine, one without.
struct Tally {
    explicit Tally(Engine& e) : engine(&e) {}
    Engine* engine;
    int count = 0;
};
struct Plain {
    int count = 0;
};

template <class T>
concept MadeOnFirstUse = requires(Engine& e) {
    e.Service<T>();
};

static_assert(InstalledByHost<PlayerFile>);
static_assert(!InstalledByHost<Tally> && !InstalledByHost<Plain>);
static_assert(!MadeOnFirstUse<PlayerFile>, "a host-installed service is never made on first use");
static_assert(MadeOnFirstUse<Tally> && MadeOnFirstUse<Plain>);

using Services = EngineTest;

TEST_F(Services, AnInProcessServiceIsMadeOnceOnFirstUse) {
    Tally& t = engine.Service<Tally>();
    EXPECT_EQ(t.engine, &engine);
    t.count = 3;
    EXPECT_EQ(&engine.Service<Tally>(), &t);
    EXPECT_EQ(engine.Service<Plain>().count, 0);
    EXPECT_EQ(engine.FindService<Tally>(), &t);
}

TEST_F(Services, AMissingHostServiceIsReportedOnceAndNotMade) {
    PlayerFile::opened = 0;
    LogCapture capture;
    EXPECT_EQ(engine.Require<PlayerFile>(), nullptr);
    EXPECT_EQ(engine.Require<PlayerFile>(), nullptr);
    EXPECT_EQ(PlayerFile::opened, 0);
    EXPECT_EQ(engine.FindService<PlayerFile>(), nullptr);
    EXPECT_TRUE(capture.Contains(
        "No PlayerFile is installed: the host must install it before the game uses it", LogLevel::Error));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "once per engine, not once per call";
}

TEST_F(Services, TheHostsInstanceIsTheOneRequired) {
    LogCapture capture;
    PlayerFile& installed = engine.SetService(std::make_unique<PlayerFile>("/tmp/given.db"));
    ASSERT_EQ(engine.Require<PlayerFile>(), &installed);
    EXPECT_EQ(engine.Require<PlayerFile>()->where, "/tmp/given.db");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST(ServicesPerEngine, EachEngineReportsItsOwnMissingService) {
    LogCapture capture;
    {
        Engine first;
        first.Require<PlayerFile>();
    }
    Engine second;
    second.Require<PlayerFile>();
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace cs::testing
