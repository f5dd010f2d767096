/*
 * Checks the form and freshness of generated UUIDs, and the repeatability and limits of the seeded
 * random source.
 */
#include "foundation/identifiers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

using namespace foundation;

namespace {

TEST(IdentifiersTest, UuidIsUpperCaseThirtySixCharactersAndFresh) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = makeUuid();
        ASSERT_EQ(id.size(), 36u);
        for (std::size_t k = 0; k < id.size(); ++k) {
            // The groups have 8, 4, 4, 4 and 12 digits, which puts the hyphens at 8, 13, 18 and
            // 23.
            if (k == 8 || k == 13 || k == 18 || k == 23) {
                EXPECT_EQ(id[k], '-');
            } else {
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[k])) &&
                            !std::islower(static_cast<unsigned char>(id[k])))
                    << id;
            }
        }
        EXPECT_EQ(id[14], '4');  // a random (version 4) UUID
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 100 means that no value came twice.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(IdentifiersTest, SameSeedSameSequenceAndRangesHold) {
    RandomSource a(7), b(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.next(), b.next());
    RandomSource r(1);
    for (int i = 0; i < 1000; ++i) {
        // One argument excludes the upper end, giving 0 to 5; the form with two arguments below
        // includes both ends.
        const auto n = r.uniformInt(6);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 6);
        const auto m = r.uniformInt(3, 5);
        EXPECT_GE(m, 3);
        EXPECT_LE(m, 5);
        const double x = r.uniformReal();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
    // Bounds of zero or less give 0 instead of failing.
    EXPECT_EQ(r.uniformInt(0), 0);
    EXPECT_EQ(r.uniformInt(-3), 0);
    EXPECT_EQ(r.uniformInt(5, 2), 5);  // an empty range gives its lower end
}

}  // namespace
