#pragma once
// A fresh directory of its own (made with mkdtemp, so parallel tests never share one), removed
// with everything in it when the object goes. Tests and benchmarks write nowhere else.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace cs::test {

class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "cs-test") {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace cs::test
