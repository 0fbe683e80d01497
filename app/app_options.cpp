/*
 * Binds every command-line flag to a field of the AppOptions the caller passes in. Nothing is read
 * here: the calls only register options on the CLI11 app, and the fields change later, when that
 * app parses the arguments. A flag that is not given leaves its field at the default from the
 * struct. The checks run on the argument's text before it is converted, so a refused value ends
 * the parse with an error instead of reaching the struct.
 */
#include "app_options.h"

#include <CLI/CLI.hpp>

#include "cli_checks.h"

namespace cs {

// CLI11 keeps references to the fields of `o`, so `o` must stay alive and in place until parsing
// is over.
void AddAppOptions(CLI::App& app, AppOptions& o) {
    app.add_option("--save", o.save,
                   "Save file (default: $XDG_DATA_HOME/cardsmith/save.db; the tour played with no "
                   "display starts a new one in its output folder)")
        ->check(NotEmpty("a file name"));
    app.add_option("--content", o.content,
                   "Content folder (default: share/cardsmith/content beside the installed executable, or the "
                   "source tree's when run from the build folder)")
        ->check(NotEmpty("a folder"));
    app.add_option("--scene", o.scene,
                   "Start in this scene instead of Start, the game's start scene "
                   "(e.g. Showcase: the renderer showcase)")
        ->check(NotEmpty("a scene name"));
    // The field is optional, so a run without the flag can be told apart from one given a number.
    app.add_option("--seed", o.seed, "Seed of the engine's random generator (default: from the clock)")
        ->check(SeedNumber());
    app.add_flag("--headless", o.headless, "No window: fixed 1/60 s frames as fast as possible");
    auto* frames =
        app.add_option("--frames", o.frames, "Stop after N frames")->check(WholeNumberFrom(1, kMaxFrames));
    auto* seconds = app.add_option("--seconds", o.seconds, "Stop after S seconds")
                        ->check(NumberFrom(0.0, kMaxSeconds, /*aboveLow=*/true));
    // Giving both limits is a parse error. One call is enough, since CLI11 records the exclusion
    // on both options.
    frames->excludes(seconds);
    app.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame after the run")
        ->check(NotEmpty("a file name"));
    app.add_option("--script", o.script, "Run an automation script (see content/scripts/tour.txt)")
        ->check(NotEmpty("a file name"));
    app.add_option("--output", o.output,
                   "Folder for a script's screenshots and dumps (default: current folder; "
                   "for the tour played with no display: cardsmith-tour in the temporary folder)")
        ->check(NotEmpty("a folder"));
    app.add_option("--time-scale", o.timeScale, "Game time scale (1 = normal)")
        ->check(NumberFrom(0.0, kMaxTimeScale));
    app.add_option("--ads", o.ads,
                   "Simulated ad SDK behaviour, KEY=VALUE,... e.g. fill=0 (no ad is ever ready), "
                   "rewarded.watchToEnd=0, latency=2 (see content/ads/ads.json)")
        ->check(NotEmpty("KEY=VALUE,..."));
    app.add_option("--analytics", o.analytics,
                   "Outcome of the analytics check: a status name or number, "
                   "optionally ,delay=S (e.g. UnavailableMissing)")
        ->check(NotEmpty("a status"));
    // The match is exact, so "Info" is refused. The empty default never meets this check, because
    // checks run only on options that were given.
    app.add_option("--log-level", o.logLevel,
                   "Lowest level of the console's and the log file's lines: debug (also state-machine "
                   "events, state changes and button presses), info (default), warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    app.add_option("--log-frames", o.logFrames,
                   "on: every log line begins with the frame number and the game time, "
                   "\"[f=120 t=2.000]\" (default: on in headless runs, off in a window)");
    // The bounds apply to what the user types; the defaults of 540 by 960 are not passed through
    // them.
    app.add_option("--width", o.width, "Window width in pixels")->check(WholeNumberFrom(64, 8192));
    app.add_option("--height", o.height, "Window height in pixels")->check(WholeNumberFrom(64, 8192));
}

}  // namespace cs
