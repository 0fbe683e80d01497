// The shipped list cells: a copy built from a template's decoded tree is the copy its file
// builds, and reads no JSON.
#include <gtest/gtest.h>

#include "platform/data/json.h"
#include "platform/data/load_context.h"
#include "screen_fixture.h"

namespace cs::testing {
namespace {

class DecodedCells : public ScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DecodedCells, ACopyFromTheDecodedTreeIsTheCopyTheFileBuilds) {
    StartManagers();
    const std::string file = std::string("templates/") + GetParam() + ".json";
    std::string why;
    const std::optional<std::string> text = ReadContentFile(CS_CONTENT_DIR, file, &why);
    ASSERT_TRUE(text) << why;
    LoadReport report;
    // Never built yet: its first copy is built from the JSON, and decodes it for the next.
    const std::shared_ptr<Template> fresh = TemplateFromJson(GetParam(), *text, report);
    ASSERT_TRUE(fresh) << report.ToString();
    GameObject* parent = Make("List");
    GameObject* fromFile = Instantiate(*fresh, parent, &report);
    ASSERT_TRUE(fromFile) << report.ToString();
    const std::uint64_t before = FieldsReadFromJson();
    GameObject* decoded = Instantiate(*fresh, parent, &report);
    ASSERT_TRUE(decoded) << report.ToString();
    EXPECT_EQ(FieldsReadFromJson(), before);
    EXPECT_EQ(DumpObject(*decoded, decoded).dump(2), DumpObject(*fromFile, fromFile).dump(2));
}

INSTANTIATE_TEST_SUITE_P(Shipped, DecodedCells,
                         ::testing::Values("InventoryCell", "InventoryCardCell", "SellCell", "CraftCell",
                                           "IngredientCell", "Card", "CheckMark"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace cs::testing
