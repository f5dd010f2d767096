/*
 * Checks the reader of plain text tables, in which #Begin and #End enclose sections and the lines
 * between them describe units or clothing sizes. Each case writes its text to a temporary file,
 * hands the path to a CUnits and compares the records, the count and, on failure, errorLine. The
 * fixture's reader, records and count are reused within a test, so repeated reads also show that a
 * call starts afresh instead of adding to the last result.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/file_system.h"
#include "unit_test_support.h"
#include "unitconverter/unit_tables.h"

namespace {

class UnitTables : public ::testing::Test {
protected:
    // The name is always table.dat, so a test has one table at a time and a path returned earlier
    // leads to the newest text.
    std::string file(const std::string& text) { return writeTextFile(folder_.path(), "table.dat", text); }

    // Returns only success or failure; the units themselves land in records_ and count_, which
    // stay filled for the lines read before an error.
    bool readUnits(const std::string& text, const std::string& section, int capacity = CUnits::kSectionCapacity) {
        reader_.SetPath(file(text));
        return reader_.ReadUnits(section, records_, count_, capacity);
    }

    foundation::TemporaryFolder folder_;
    CUnits reader_;
    std::vector<UnitRecord> records_;
    // Starts at -1, which no read should report, so a call that forgets to set the count cannot
    // pass for an empty section.
    int count_ = -1;
};

// A line with "!" is the base unit and gets factor 1 and offset 0 without stating them. The others
// give name, symbol, factor, offset and base word, and underscores in names and symbols become
// blanks.
TEST_F(UnitTables, UnitLines) {
    ASSERT_TRUE(readUnits("#Begin Length\n"
                          "Metre m !\n"
                          "Kilometre km 1000 0 m\n"
                          "Square_metre m²_x 1 0 m\n"
                          "Odd a:b 2 0 m\n"
                          "#End\n",
                          "Length"));
    ASSERT_EQ(count_, 4);
    const auto& base = records_[0];
    EXPECT_EQ(base.name, "Metre");
    EXPECT_EQ(base.factor, 1);
    EXPECT_EQ(base.offset, 0);
    EXPECT_EQ(base.factorText, "1");
    EXPECT_EQ(base.offsetText, "0");
    EXPECT_TRUE(base.numerators.empty());
    EXPECT_EQ(records_[1].factor, 1000);
    EXPECT_EQ(records_[1].numerators, (std::vector<std::string>{"m"}));
    EXPECT_EQ(records_[2].name, "Square metre");
    EXPECT_EQ(records_[2].symbol, "m² x");
    // ':' splits a word, so every later word moves one place on.
    EXPECT_EQ(records_[3].symbol, "a");
    // The words are Odd, a, b, 2, 0, m, so b falls in the factor's place, 2 in the offset's and 0
    // in the base word's. The line is still accepted.
    EXPECT_EQ(records_[3].factorText, "b");
    EXPECT_EQ(records_[3].factor, 0);  // not a number
    EXPECT_EQ(records_[3].offsetText, "2");
    EXPECT_EQ(records_[3].numerators, (std::vector<std::string>{"0"}));
}

// The count shows which lines were taken as part of S. In the nested case Inner's #End closes only
// Inner, so A, B and C count and D does not: 3. A section that is not found is a success with 0
// units.
TEST_F(UnitTables, HeaderKeywords) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"#begin S\nA a !\n#END\nB b !\n", 1},                // keywords in any case
        {"#Beginning S\n#Begin S\nA a !\n#End\n", 1},          // only whole words: a comment
        {"   #Begin S\nA a !\n  #End\nB b !\n", 1},            // blanks before '#'
        {"##Begin S\nA a !\n#End", 1},                         // every '#' is a blank; no final line break
        {"#Begin S\nA a !\n#Begin Inner\nB b 2 0 a\n#End\nC c 3 0 a\n#End\nD d !\n", 3},  // nested
        {"#Begin S\nA a !\n#End\n#Begin S\nB b 2 0 a\n#End\n", 2},                       // sections repeat
        {"#Begin Other\nA a !\n#End\n", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(readUnits(c.text, "S")) << c.text;
        EXPECT_EQ(count_, c.expected) << c.text;
    }
}

TEST_F(UnitTables, MalformedLinesFailAtTheirLine) {
    struct Case {
        const char* text;
        int line, kept;
    } cases[] = {
        {"#Begin S\nA a !\nB b 2\n#End\n", 3, 1},         // factor without offset
        {"#Begin S\nA a !\nB b 2 0\n#End\n", 3, 1},       // no base word
        {"#Begin S\nA\n#End\n", 2, 0},
        {"#Begin\n", 1, 0},                                // a section without a name
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(readUnits(c.text, "S")) << c.text;
        EXPECT_EQ(reader_.errorLine, c.line) << c.text;
        EXPECT_EQ(count_, c.kept) << c.text;
    }
    // A file that cannot be read has no faulty line, hence -1, and the count left by the previous
    // case must go back to 0.
    reader_.SetPath((folder_.path() / "missing.dat").string());
    EXPECT_FALSE(reader_.ReadUnits("S", records_, count_));
    EXPECT_EQ(reader_.errorLine, -1);
    EXPECT_EQ(count_, 0);
}

TEST_F(UnitTables, SectionsBeyondTheCapacityFail) {
    std::string text = "#Begin S\nBase b !\n";
    for (int i = 1; i <= 610; ++i) text += "U" + std::to_string(i) + " u" + std::to_string(i) + " 2 0 b\n";
    text += "#End\n";
    EXPECT_FALSE(readUnits(text, "S"));  // 611 lines
    EXPECT_EQ(count_, 610);
    EXPECT_EQ(reader_.errorLine, 612);
    EXPECT_EQ(records_.size(), 610u);
    EXPECT_TRUE(readUnits(text, "S", 611));
}

TEST_F(UnitTables, LongLinesReadAsSeveral) {
    // A line longer than 255 characters reads as two lines.
    std::string text = "#Begin S\nA a !\nLong l 2 0 a" + std::string(250, ' ') + "Tail t 3 0 a\n#End\n";
    ASSERT_TRUE(readUnits(text, "S"));
    ASSERT_EQ(count_, 3);
    EXPECT_EQ(records_[2].name, "Tail");
}

// Only outermost headers become groups: Inner has no type, yet is no error. Names that begin with
// "constant", in any case, are left out, which makes three of the five.
TEST_F(UnitTables, Groups) {
    const std::string path = file("# groups\n"
                                  "#Begin Length 1\n#End\n"
                                  "#Begin Constant_Values 1\n#End\n"
                                  "#Begin CONSTANTS_too 1\n#End\n"
                                  "#Begin Shoe_Sizes 2\n#Begin Inner\n#End\n#End\n"
                                  "#Begin Fuel 3\n#End\n");
    std::vector<UnitGroupRecord> groups;
    int count = 0;
    ASSERT_TRUE(reader_.ReadGroups(groups, count, path));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(groups[0].name, "Length");
    EXPECT_TRUE(groups[0].isType1);
    EXPECT_EQ(groups[1].name, "Shoe Sizes");
    EXPECT_TRUE(groups[1].isType2);
    EXPECT_EQ(groups[2].type, 3);
    EXPECT_FALSE(groups[2].isType1 || groups[2].isType2);

    EXPECT_FALSE(reader_.ReadGroups(groups, count, file("#Begin A 1\n#End\n#Begin NoType\n#End\n")));
    EXPECT_EQ(reader_.errorLine, 3);
    EXPECT_EQ(count, 1);

    std::string many;
    for (int i = 0; i <= CUnits::kGroupCapacity; ++i) many += "#Begin G" + std::to_string(i) + " 1\n#End\n";
    EXPECT_FALSE(reader_.ReadGroups(groups, count, file(many)));
    EXPECT_EQ(count, CUnits::kGroupCapacity);
    EXPECT_EQ(reader_.errorLine, 2 * (CUnits::kGroupCapacity + 1));
}

// The first word names the system and its underscores become blanks, but the sizes keep theirs. A
// lone "_" stays a value, so the sizes after it keep their column.
TEST_F(UnitTables, ClothingSizes) {
    reader_.SetPath(file("#Begin Hats\n"
                         "US 6_7/8 7 _ 10_1/2\n"
                         "Head_girth_(cm) 55 56 57 58\n"
                         "#End\n"
                         "#Begin Hats\nLater x\n#End\n"));
    ASSERT_TRUE(reader_.ReadClothingSizes("Hats", records_, count_));
    ASSERT_EQ(count_, 2);  // the first section only
    EXPECT_EQ(records_[0].name, "US");
    EXPECT_EQ(records_[0].numerators, (std::vector<std::string>{"6_7/8", "7", "_", "10_1/2"}));
    EXPECT_EQ(records_[1].name, "Head girth (cm)");
    std::string values = records_[0].lineText;
    CUnits::Trim(values);
    EXPECT_EQ(values, "6_7/8 7 _ 10_1/2");

    std::string wide = "#Begin W\nSys";
    for (int i = 0; i <= CUnits::kClothingValueCapacity; ++i) wide += " " + std::to_string(i);
    reader_.SetPath(file(wide + "\n#End\n"));
    EXPECT_FALSE(reader_.ReadClothingSizes("W", records_, count_));
    EXPECT_EQ(reader_.errorLine, 2);
}

// The word moves from the buffer to `word`. What remains loses its blanks at the end but keeps
// those in front, and a buffer of blanks alone yields no word.
TEST(UnitTableWords, SplitAndTrim) {
    std::string buffer = "  first  second third ";
    std::string word;
    ASSERT_TRUE(CUnits::SplitFirstWord(word, buffer));
    EXPECT_EQ(word, "first");
    EXPECT_EQ(buffer, "  second third");
    std::string empty = "   ";
    EXPECT_FALSE(CUnits::SplitFirstWord(word, empty));
}

}  // namespace
