// Every command that writes a save refuses one that a running game holds, says so, and leaves
// the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/save/save_lock.h"
#include "platform/save/save_store.h"
#include "support/case_name.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct InUseCase {
    const char* name;
    const char* args;  // SAVE and JSON stand for the files
    friend void PrintTo(const InUseCase& c, std::ostream* os) { *os << c.args; }
};

class SaveInUse : public ::testing::TestWithParam<InUseCase> {};

TEST_P(SaveInUse, RefusesWithTheMessageAndWritesNothing) {
    test::TempDir tmp{"cs-save-in-use"};
    const fs::path save = tmp.Path() / "player.db";
    const fs::path json = tmp.Path() / "save.json";
    fs::copy_file(fs::path(CS_CONTENT_DIR) / "saves/inventory.db", save);
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    test::Result exported =
        test::RunCardsmith("save export '" + json.string() + "' --save '" + save.string() + "'");
    ASSERT_EQ(exported.code, 0) << exported.out;

    SaveStore game(save.string());  // the running game
    ASSERT_TRUE(game.IsPersistent());
    ASSERT_TRUE(game.Save("Coin", 4321));
    const std::string before = Bytes(save);

    std::string args = GetParam().args;
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"SAVE", save.string()}, {"JSON", json.string()}})
        for (std::size_t at; (at = args.find(from)) != std::string::npos;)
            args.replace(at, from.size(), "'" + to + "'");
    const test::Result r = test::RunCardsmith(args);
    EXPECT_EQ(r.code, 4) << r.out;
    EXPECT_NE(r.out.find(SaveLock::kInUseMessage), std::string::npos) << r.out;
    EXPECT_EQ(Bytes(save), before);
    EXPECT_FALSE(fs::exists(save.string() + ".before-import"));
    EXPECT_EQ(game.Load<int>("Coin"), 4321);
}

INSTANTIATE_TEST_SUITE_P(Commands, SaveInUse,
                         ::testing::Values(InUseCase{"SecondGame", "--headless --frames 5 --save SAVE"},
                                           InUseCase{"SecondGameOnAScene",
                                                     "--headless --frames 5 --scene Inventory --save SAVE"},
                                           InUseCase{"SaveImport", "save import JSON --save SAVE"},
                                           InUseCase{"Monkey", "monkey --actions 3 --seed 1 --save SAVE"}),
                         testing::ByName());

}  // namespace
}  // namespace cs
