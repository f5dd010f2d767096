// The generator's compiled book on a small fixture, byte for byte.
#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "library_writer.h"
#include "test_support.h"

using namespace formula_test;

namespace {

TEST(CompiledBook, GeometryWithOneFormulaGivesTheGoldenFiles) {
    foundation::TemporaryFolder folder("compiled-book");
    QMFormulaDictionary book = MakeCategory("Golden", {MakeCategory("Geometry", {MakeFormula("Sq", {{"a", ""}})})});
    ASSERT_TRUE(WriteCompiledBook(book, folder.str()));
    // The ids come from the position in the tree: Sq is the first child of the first category,
    // hence ".1.1". The root gives no line, only the prefix of the file names.
    EXPECT_EQ(foundation::readFileText(folder.str() + "/Golden_fortree.dat"), ".1 =Geometry= 2\r\n.1.1 =Sq= 1\r\n");
    const std::vector<std::uint8_t> index{0x01, 0, 0, 0, 0, 0, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(foundation::readFileBytes(folder.str() + "/Golden_indexfor.dat"), index);
    auto des = foundation::readFileBytes(folder.str() + "/Golden_fordes.dat");
    ASSERT_TRUE(des);
    // The record must open with the same four bytes that follow the count in the index, since that
    // id ties the two files together.
    EXPECT_EQ(std::vector<std::uint8_t>(des->begin(), des->begin() + 4), (std::vector<std::uint8_t>{0, 0, 1, 1}));
}

}  // namespace
