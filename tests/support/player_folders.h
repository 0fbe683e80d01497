#pragma once
// Points the player's folders (HOME and XDG_DATA_HOME, where the real save file lives) at a fresh
// temporary directory while it lives, so that a test can show nothing was written there.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace cs::test {

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class IsolatedPlayerFolders {
  public:
    const std::filesystem::path& Path() const { return dir_.Path(); }
    // Every file and folder made under the player's folders, one per line; empty when untouched.
    std::string Written() const {
        std::string out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.Path()))
            out += std::filesystem::relative(e.path(), dir_.Path()).string() + "\n";
        return out;
    }

  private:
    TempDir dir_;
    ScopedEnv home_{"HOME", dir_.File("home").c_str()};
    ScopedEnv data_{"XDG_DATA_HOME", dir_.File("data").c_str()};
};

}  // namespace cs::test
