// The scrambled formula file: the XOR schedule, round trips, and files that
// must read as absent.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "library/formula_dictionary.h"
#include "library/formula_file.h"
#include "source_tree.h"

using foundation::Array;
using foundation::Dictionary;

namespace {

// Checks the in-place XOR scrambling, its key, and formula files written to and read from disk. A
// file is a binary property list XORed with the key, and reading undoes these steps; content that
// does not yield a top-level dictionary gives no item. Some tests carry out the steps by hand to
// produce files that differ in just one respect. The last test swaps the rename step for one that
// fails and must put it back afterwards.
TEST(FormulaFile, ScramblingStartsAtLengthModuloKeyAndWraps) {
    // Zero bytes XORed with the key give the key bytes themselves, so the result shows which key
    // byte met each position.
    std::vector<std::uint8_t> data(10, 0);
    XORWithKey(data, "ABCD");
    // 10 % 4 = 2: key bytes 2, 3, 0, 1, 2, 3, 0, 1, 2, 3.
    EXPECT_EQ(std::string(data.begin(), data.end()), "CDABCDABCD");

    // Here 10 % 5 is 0, so the schedule starts at the first key byte.
    std::vector<std::uint8_t> five(10, 0);
    XORWithKey(five, "ABCDE");
    EXPECT_EQ(std::string(five.begin(), five.end()), "ABCDEABCDE");

    std::vector<std::uint8_t> empty;
    XORWithKey(empty, "ABCD");
    EXPECT_TRUE(empty.empty());
}

// The same length gives the same starting key byte, so the second pass cancels the first. This
// works only on the whole block: a piece of different length could start elsewhere in the key.
TEST(FormulaFile, ScramblingTwiceRestoresTheData) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 1000; ++i) data.push_back(static_cast<std::uint8_t>(i * 37));
    auto copy = data;
    XORWithKey(copy, QMEncryptKey());
    EXPECT_NE(copy, data);
    XORWithKey(copy, QMEncryptKey());
    EXPECT_EQ(copy, data);
}

TEST(FormulaFile, KeyIsPrintableAsciiOfSixteenToThirtyTwoCharacters) {
    const std::string key = QMEncryptKey();
    EXPECT_GE(key.size(), 16u);
    EXPECT_LE(key.size(), 32u);
    for (char c : key) EXPECT_TRUE(c > ' ' && c < 127) << key;
    // The key has to be the same on each call, or a file written earlier could not be read again.
    EXPECT_EQ(key, QMEncryptKey());
}

// The key is assembled at run time, so no binary may hold it as one text.
TEST(FormulaFile, KeyTextIsInNoBuiltBinary) {
    const std::string key = QMEncryptKey();
    // The first path is this test program itself, so writing the key as a literal in a test would
    // make this fail.
    for (const std::string& path :
         {std::string("/proc/self/exe"), testing_support::BuildPath(ZORVEX_FORMULAGEN_PATH)}) {
        auto bytes = foundation::readFileBytes(path);
        ASSERT_TRUE(bytes) << path;
        // The view is given its length, so zero bytes inside the binary do not end the search
        // early.
        std::string_view haystack(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        EXPECT_EQ(haystack.find(key), std::string_view::npos) << path;
    }
}

// GoogleTest builds a new fixture object for each test, so each one gets its own folder object and
// file names may repeat between tests.
class FormulaFileOnDisk : public ::testing::Test {
protected:
    foundation::TemporaryFolder folder{"formula-file"};
    std::string path(const char* name) const { return folder.str() + "/" + name; }
};

TEST_F(FormulaFileOnDisk, RoundTripKeepsUnknownKeys) {
    QMFormulaDictionary history;
    history.setFormulaName("History");
    history.setFormulaType(kFormulaTypeList);
    history.setFormulaChildArray(Array());
    // No accessor is used for this key; it has to survive writing and reading, nested dictionary
    // included.
    history.dictionary().set("SomethingNew", Dictionary{{"Depth", 3}});
    ASSERT_TRUE(history.writeFormulaToFile(path("h.data"), true));
    auto back = QMFormulaDictionary::initFormulaWithContentsOfFile(path("h.data"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dictionary(), history.dictionary());

    ASSERT_TRUE(history.writeFormulaToFile(path("plain.data"), false));
    // The second argument makes no difference to the bytes written for this item.
    EXPECT_EQ(foundation::readFileBytes(path("plain.data")), foundation::readFileBytes(path("h.data")));
}

TEST_F(FormulaFileOnDisk, UnreadableFilesAreAbsent) {
    foundation::writeFileAtomically(path("empty.data"), std::string_view());
    EXPECT_FALSE(QMFormulaDictionary::initFormulaWithContentsOfFile(path("empty.data")));
    EXPECT_FALSE(QMFormulaDictionary::initFormulaWithContentsOfFile(path("missing.data")));

    // Written with another key.
    auto bytes = foundation::serializePropertyList(Dictionary{{"Name", "x"}}, foundation::PlistFormat::Binary);
    XORWithKey(*bytes, "another key of ours");
    foundation::writeFileAtomically(path("other.data"), *bytes);
    EXPECT_FALSE(QMFormulaDictionary::initFormulaWithContentsOfFile(path("other.data")));

    // A top-level array.
    auto array = foundation::serializePropertyList(Array{1, 2}, foundation::PlistFormat::Binary);
    // Scrambled with the right key, so the array at the top is the only thing that makes this file
    // unreadable as an item.
    XORWithKey(*array, QMEncryptKey());
    foundation::writeFileAtomically(path("array.data"), *array);
    EXPECT_FALSE(QMFormulaDictionary::initFormulaWithContentsOfFile(path("array.data")));
}

TEST_F(FormulaFileOnDisk, TreeReadBackCanBeChangedAtEveryDepth) {
    QMFormulaDictionary root;
    root.setFormulaName("Favorites");
    Dictionary category{{"Name", "Cat"}, {"Type", "List"}, {"Children", Array{Dictionary{{"Name", "Leaf"}}}}};
    root.setFormulaChildArray(Array{category});
    ASSERT_TRUE(root.writeFormulaToFile(path("f.data"), true));
    auto back = QMFormulaDictionary::initFormulaWithContentsOfFile(path("f.data"));
    ASSERT_TRUE(back);
    // The changes below go through this handle and through pointers from find, and must show up
    // when back is asked again. That works only if the containers read from the file can be
    // changed at each level and are not handed out as copies.
    auto children = back->formulaChildArray();
    children->append(Dictionary{{"Name", "Added"}});
    Dictionary* inner = children->find(0)->asDictionary();
    inner->find("Children")->asArray()->append(Dictionary{{"Name", "Deeper"}});
    inner->find("Children")->asArray()->find(0)->asDictionary()->set("Name", "Renamed");
    EXPECT_EQ(back->formulaChildArray()->size(), 2u);
    EXPECT_EQ(back->formulaChildArray()->at(0).asDictionary()->getArray("Children")->size(), 2u);
}

TEST_F(FormulaFileOnDisk, FailedRenameKeepsTheOldFile) {
    QMFormulaDictionary first;
    first.setFormulaName("first");
    ASSERT_TRUE(first.writeFormulaToFile(path("keep.data"), true));
    // Stands in for a failing rename, after the first file was written normally. The second write
    // must report the failure and leave the first file's contents in place.
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    QMFormulaDictionary second;
    second.setFormulaName("second");
    EXPECT_FALSE(second.writeFormulaToFile(path("keep.data"), true));
    // Restores the normal rename for the tests that follow. The check above is an EXPECT and not
    // an ASSERT, so its failure does not skip this line.
    foundation::setAtomicRenameForTesting({});
    auto back = QMFormulaDictionary::initFormulaWithContentsOfFile(path("keep.data"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->formulaName(), "first");
}

}  // namespace
