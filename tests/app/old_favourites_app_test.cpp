// The formula favourites an older version kept in Documents/FormulasFavorites.sav
// move into the favourites tab at the first start. Their file, whole or
// damaged in each way a disk or an old writer leaves one: the favourites the
// file holds before any damage are listed, a damaged file is kept beside as
// ".damaged" and an alert names it, and a sound one goes without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "formula_books_fixture.h"
#include "foundation/file_system.h"
#include "foundation/user_file.h"
#include "shell/user_files.h"

namespace {

// The old file's records back to back, each: the book, the level, the
// name, the type and the category path, each text a 32-bit little-endian
// byte count and its bytes, then whether a description follows (0 here).
class OldFavouritesFile {
  public:
    std::vector<std::uint8_t> bytes;
    OldFavouritesFile& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    OldFavouritesFile& text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A calculable formula of the Math book, filed under Geometry.
    OldFavouritesFile& favourite(const std::string& name) {
        return text("Math").u32(2).text(name).u32(1).text("/Geometry/").u32(0);
    }
    std::size_t size() const { return bytes.size(); }
};

// The three favourites of a sound file, and where each record ends.
OldFavouritesFile threeFavourites() {
    return OldFavouritesFile().favourite("Alpha").favourite("Beta").favourite("Gamma");
}
std::size_t endOfRecord(int records) {
    OldFavouritesFile f;
    for (int i = 0; i < records; ++i)
        f.favourite(std::vector<std::string>{"Alpha", "Beta", "Gamma"}[i]);
    return f.size();
}

struct OldFileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> listed;  // by hand: the records whole before any damage
    bool damaged;
};

std::vector<OldFileCase> oldFileCases() {
    std::vector<OldFileCase> cases;
    const std::vector<std::uint8_t> whole = threeFavourites().bytes;
    cases.push_back({"three sound favourites", whole, {"Alpha", "Beta", "Gamma"}, false});
    cases.push_back({"an empty file", {}, {}, true});
    // A cut between two records leaves a shorter sound file.
    cases.push_back({"cut after the second record",
                     {whole.begin(), whole.begin() + endOfRecord(2)},
                     {"Alpha", "Beta"},
                     false});
    cases.push_back({"cut inside the second record",
                     {whole.begin(), whole.begin() + endOfRecord(1) + 9},
                     {"Alpha"},
                     true});
    cases.push_back({"cut inside the third record's name",
                     {whole.begin(), whole.begin() + endOfRecord(2) + 14},
                     {"Alpha", "Beta"},
                     true});
    std::vector<std::uint8_t> tail(whole.begin(), whole.begin() + endOfRecord(1));
    for (int i = 0; i < 40; ++i) tail.push_back(static_cast<std::uint8_t>(0xFF - 7 * i));
    cases.push_back({"random bytes after the first record", tail, {"Alpha"}, true});
    cases.push_back({"a name longer than the file",
                     OldFavouritesFile().favourite("Alpha").text("Math").u32(2).u32(9999).bytes,
                     {"Alpha"},
                     true});
    cases.push_back({"an empty name",
                     OldFavouritesFile().favourite("Alpha").favourite("").favourite("Gamma").bytes,
                     {"Alpha"},
                     true});
    cases.push_back({"a description promised and missing",
                     OldFavouritesFile()
                         .favourite("Alpha")
                         .text("Math")
                         .u32(2)
                         .text("Beta")
                         .u32(1)
                         .text("/G/")
                         .u32(1)
                         .bytes,
                     {"Alpha"},
                     true});
    std::vector<std::uint8_t> noise(64);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(0xFF - 13 * i);
    cases.push_back({"random bytes", noise, {}, true});
    return cases;
}

class OldFavouritesAppTest : public FormulaBooksAppTest,
                             public ::testing::WithParamInterface<OldFileCase> {
  protected:
    void SetUp() override {
        FormulaBooksAppTest::SetUp();
        ResetUserFilesForTesting();
    }
    void TearDown() override {
        FormulaBooksAppTest::TearDown();
        ResetUserFilesForTesting();
    }
};

// Mended: an old favourites file damaged after its first record lost every
// favourite after the damage without a word: the file was deleted with no
// ".damaged" copy and no alert.
TEST_P(OldFavouritesAppTest, WhatReadsIsListedAndADamagedFileIsKeptAsideAndNamed) {
    const OldFileCase& c = GetParam();
    const std::string old = documents("FormulasFavorites.sav");
    ASSERT_TRUE(foundation::createDirectories(foundation::applicationDocumentsPath()));
    ASSERT_TRUE(foundation::writeFileAtomically(old, c.bytes));
    launch();
    showPage();
    std::vector<std::string> listed = c.listed;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(favouriteNames(), listed);
    bool named = false;
    for (const AlertRequest& alert : alerts->shown())
        named = named || alert.message.find(old + ".damaged") != std::string::npos;
    EXPECT_EQ(named, c.damaged) << (c.damaged ? "no alert names the kept copy"
                                              : "an alert over a sound file");
    if (c.damaged) {
        EXPECT_EQ(foundation::readFileBytes(old + ".damaged"), c.bytes)
            << "no copy of the damaged file";
    } else {
        EXPECT_FALSE(foundation::fileExists(old + ".damaged"));
    }
    EXPECT_FALSE(foundation::fileExists(old)) << "the old file stays to be moved in again";

    // The next start lists the same and says nothing more.
    quitApp();
    ResetUserFilesForTesting();
    alerts->clear();
    launch();
    showPage();
    EXPECT_EQ(favouriteNames(), listed);
    for (const AlertRequest& alert : alerts->shown())
        EXPECT_EQ(alert.message.find("FormulasFavorites"), std::string::npos)
            << "told again: " << alert.message;
}

INSTANTIATE_TEST_SUITE_P(OldFiles, OldFavouritesAppTest, ::testing::ValuesIn(oldFileCases()),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
