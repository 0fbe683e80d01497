#pragma once
// The run's log file: one file per run in the state folder, the last few runs kept.
#include <filesystem>
#include <optional>
#include <string>

namespace cs {

class RunLog {
  public:
    static constexpr int kKeptRuns = 5;

    // $XDG_STATE_HOME/cardsmith, else ~/.local/state/cardsmith; empty when neither is known.
    static std::filesystem::path DefaultFolder();

    // Makes the folder, removes the oldest runs' files so that `keep` are left with the new one,
    // and creates the new run's file with `header` as its first line. Nothing else in the folder
    // is touched. Absent, with the reason in `error`, when the folder or the file cannot be made.
    static std::optional<RunLog> Start(const std::filesystem::path& folder, int keep,
                                       const std::string& header, std::string* error);

    const std::filesystem::path& File() const { return file_; }

  private:
    explicit RunLog(std::filesystem::path file) : file_(std::move(file)) {}
    std::filesystem::path file_;
};

}  // namespace cs
