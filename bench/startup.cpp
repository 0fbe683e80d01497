// The whole process from start to the first drawn frame (the loading overlay over the start
// scene) on a new, empty save: the built cardsmith run as a child with SDL's offscreen driver
// and --frames 1, without a screenshot. Wall time, process start and exit included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace cs {
namespace {

namespace fs = std::filesystem;

// The game next to this benchmark in the build tree: build/<config>/app/cardsmith.
fs::path Game() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "cardsmith";
}

// Runs the game once on `save`; its exit code, or -1 when it could not run.
int RunToFirstFrame(const fs::path& game, const std::string& save) {
    std::vector<std::string> args = {game.string(), "--frames", "1", "--save", save};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen"};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartToFirstDrawnFrame(benchmark::State& state) {
    const fs::path game = Game();
    if (!fs::exists(game)) {
        state.SkipWithError(("no game at " + game.string()).c_str());
        return;
    }
    test::TempDir dir("cs-bench-startup");
    const std::string save = dir.File("save.db");
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove(save, ec);  // every run starts on a new save
        state.ResumeTiming();
        if (int code = RunToFirstFrame(game, save); code != 0) {
            state.SkipWithError(("the game exited with " + std::to_string(code)).c_str());
            return;
        }
    }
}
BENCHMARK(BM_StartToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace cs
