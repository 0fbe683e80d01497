// docs/CONTENT_FIELDS.md is what the field tables say today.
#include "content_fields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace cs::testing {
namespace {

TEST(ContentFields, TheCheckedInReferenceIsWhatTheTablesSay) {
    std::ifstream in(std::string(CS_CONTENT_DIR) + "/../docs/CONTENT_FIELDS.md");
    ASSERT_TRUE(in) << "docs/CONTENT_FIELDS.md is missing";
    std::stringstream file;
    file << in.rdbuf();
    const std::string written = file.str(), current = ContentFieldReference();
    std::istringstream a(written), b(current);
    for (int n = 1;; ++n) {
        std::string lineA, lineB;
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) break;
        ASSERT_TRUE(moreA == moreB && lineA == lineB)
            << "docs/CONTENT_FIELDS.md is out of date at line " << n << "\n  the file:   " << lineA
            << "\n  the tables: " << lineB
            << "\nwrite it again: cardsmith content-fields > docs/CONTENT_FIELDS.md";
    }
    EXPECT_EQ(written, current);
}

}  // namespace
}  // namespace cs::testing
