/*
 * Checks how a folder of the bundle is copied into the caches, when that copy is kept and when it
 * is made again. The fixture builds a small bundle in a temporary home; a typical test seeds,
 * changes something in the cache, seeds again and compares both the outcome and the files on disk.
 * Seeded means that a whole new copy is in place, Kept that the cached one was left alone, and
 * Failed that there was no bundle folder to copy and the cache stayed as it was. The reading of
 * version files is tested on its own at the end.
 */
#include "shell/bundle_seed.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "source_tree.h"

using foundation::readFileText;
using foundation::writeFileAtomically;

namespace {

// The bundle has version 3, one list and one file in a subfolder. The "origin" text in the list
// tells a copy from the bundle apart from one changed later.
class BundleSeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::createDirectories(bundle() + "/pictures");
        write(bundle() + "/version.txt", "3\n");
        write(bundle() + "/table.plist", plist("bundle"));
        // Not a real picture, and that matters: since the bundle's own file is no picture, the
        // cached one is not judged as a picture either.
        write(bundle() + "/pictures/dot.png", "png bytes");
    }

    std::string bundle() const { return home.str() + "/bundle/TableRes"; }
    std::string caches() const { return home.str() + "/Library/Caches"; }
    std::string cache() const { return caches() + "/TableRes"; }
    BundleFolderSeed seed() const {
        // With fileReads empty, SeedBundleFolder judges the cached files by its own rules.
        return {.bundleFolder = bundle(), .cacheFolder = cache(), .versionFile = "version.txt", .fileReads = {}};
    }

    // A failed ASSERT leaves only this helper; the test goes on with the failure recorded.
    static void write(const std::string& path, std::string_view text) {
        ASSERT_TRUE(writeFileAtomically(path, text)) << path;
    }
    static std::string plist(const char* origin) {
        auto bytes = foundation::serializePropertyList(
            foundation::Dictionary{{"origin", origin}}, foundation::PlistFormat::Xml);
        return std::string(bytes->begin(), bytes->end());
    }
    std::string cachedOrigin() const {
        auto d = foundation::readDictionary(cache() + "/table.plist");
        // A missing or damaged list gives a text that matches no origin, so the comparison fails
        // with a clear message.
        return d ? d->getString("origin") : "(unreadable)";
    }
    // The caches folder holds the cached copy and nothing else of ours.
    void expectNoLeftovers() const {
        EXPECT_EQ(foundation::listDirectory(caches()), std::vector<std::string>{"TableRes"});
    }

    foundation::TemporaryFolder home{"zorvex-seed"};
};

TEST_F(BundleSeedTest, AMissingCopyIsMadeWholeWithItsParents) {
    // Library/Caches does not exist yet in the new home, so the seeding has to make it as well.
    EXPECT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
    EXPECT_EQ(cachedOrigin(), "bundle");
    EXPECT_EQ(readFileText(cache() + "/pictures/dot.png"), "png bytes");
    EXPECT_EQ(ReadVersionFile(cache() + "/version.txt"), 3);
    expectNoLeftovers();
}

TEST_F(BundleSeedTest, ASoundCurrentCopyIsKeptAsItIs) {
    ASSERT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
    // What the application changed in its copy stays: an update from a
    // server, a newer version, a file of its own.
    write(cache() + "/table.plist", plist("server"));
    write(cache() + "/own.txt", "mine");
    // The bundle has 3, so 3 is current and 4 is newer; only a lower version calls for a new copy.
    for (const char* version : {"3", "4\n"}) {
        write(cache() + "/version.txt", version);
        EXPECT_EQ(SeedBundleFolder(seed()), SeedOutcome::Kept) << version;
        EXPECT_EQ(cachedOrigin(), "server");
        EXPECT_EQ(readFileText(cache() + "/own.txt"), "mine");
    }
}

// `what` becomes the name of the test case, and `apply` spoils the cache folder it is given.
struct SeedDamage {
    const char* what;
    std::function<void(const std::string& cache)> apply;
};

// GoogleTest finds this function by the type of its argument and prints the description instead of
// the raw bytes of the struct.
void PrintTo(const SeedDamage& d, std::ostream* os) { *os << d.what; }

class DamagedCacheTest : public BundleSeedTest, public ::testing::WithParamInterface<SeedDamage> {};

TEST_P(DamagedCacheTest, IsReplacedByAFreshCopy) {
    ASSERT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
    write(cache() + "/own.txt", "mine");
    GetParam().apply(cache());
    EXPECT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
    EXPECT_EQ(cachedOrigin(), "bundle");
    EXPECT_EQ(ReadVersionFile(cache() + "/version.txt"), 3);
    EXPECT_EQ(readFileText(cache() + "/pictures/dot.png"), "png bytes");
    EXPECT_FALSE(foundation::fileExists(cache() + "/own.txt"));  // the whole copy is new
    expectNoLeftovers();
    // Once repaired, the copy must pass as sound, or every start would copy it again.
    EXPECT_EQ(SeedBundleFolder(seed()), SeedOutcome::Kept);
}

// The first four cases make the version too old or unreadable. The rest damage the contents or the
// folder itself; for the truncated list, the missing file and the folder in a file's place the
// version still reads 3, so it alone would not give them away.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedCacheTest,
    ::testing::Values(
        SeedDamage{"older version", [](const std::string& c) { writeFileAtomically(c + "/version.txt", std::string_view("2")); }},
        SeedDamage{"version file of garbage", [](const std::string& c) { writeFileAtomically(c + "/version.txt", std::string_view("\x01\x02")); }},
        SeedDamage{"empty version file", [](const std::string& c) { writeFileAtomically(c + "/version.txt", std::string_view()); }},
        SeedDamage{"no version file", [](const std::string& c) { foundation::removeItem(c + "/version.txt"); }},
        SeedDamage{"truncated list", [](const std::string& c) {
            auto text = *readFileText(c + "/table.plist");
            writeFileAtomically(c + "/table.plist", std::string_view(text).substr(0, text.size() / 2));
        }},
        SeedDamage{"a missing file", [](const std::string& c) { foundation::removeItem(c + "/pictures/dot.png"); }},
        SeedDamage{"a folder where a file was", [](const std::string& c) {
            foundation::removeItem(c + "/pictures/dot.png");
            foundation::createDirectories(c + "/pictures/dot.png");
        }},
        SeedDamage{"a file where the folder was", [](const std::string& c) {
            foundation::removeItem(c);
            writeFileAtomically(c, std::string_view("not a folder"));
        }}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "a missing file" becomes
        // "a_missing_file". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Mended: a damaged picture in the cached copy (the image fuzzer's palette
// picture whose chunk claims 1.9 GB, one cut short) counted as reading, and
// every start decoded it again. A picture the bundle holds whole must be
// whole in the copy, or the copy is made again; a picture the bundle itself
// holds as no picture is not judged.
TEST_F(BundleSeedTest, ADamagedCachedPictureIsMadeAgainFromTheBundle) {
    const auto corpus = [](const char* name) {
        return *foundation::readFileBytes(testing_support::SourcePath(std::string("fuzz/image/corpus/") + name));
    };
    const auto picture = corpus("palette_6x4.png");
    // Added to the bundle before the first seeding, as the cached picture is held to this standard
    // only if the bundle has a whole one.
    ASSERT_TRUE(writeFileAtomically(bundle() + "/pictures/bgr.png", picture));
    ASSERT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
    const auto claiming = corpus("splt_claims_gigabytes.png");
    // Only the last five bytes are gone, so a check of the beginning of the file would not notice.
    const std::vector<std::uint8_t> cut(picture.begin(), picture.end() - 5);
    for (const auto& damaged : {claiming, cut}) {
        ASSERT_TRUE(writeFileAtomically(cache() + "/pictures/bgr.png", damaged));
        EXPECT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
        EXPECT_EQ(foundation::readFileBytes(cache() + "/pictures/bgr.png"), picture);
        // The mended copy is accepted, and the next round starts from it.
        EXPECT_EQ(SeedBundleFolder(seed()), SeedOutcome::Kept);
    }
}

TEST_F(BundleSeedTest, AnInterruptedCopyIsNeverTakenForTheCopyAndIsCleanedUp) {
    // What a copy cut short by a kill leaves: a hidden half-made folder.
    const std::string leftover = caches() + "/.TableRes.seed-a1B2c3";
    foundation::createDirectories(leftover);
    // The version is the bundle's own, so the number alone would make this folder look current.
    write(leftover + "/version.txt", "3");
    EXPECT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
    EXPECT_EQ(cachedOrigin(), "bundle");
    expectNoLeftovers();
}

TEST_F(BundleSeedTest, WithoutTheBundleNothingIsTouched) {
    ASSERT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
    // Older than the bundle's 3: with the bundle present this copy would be replaced, so finding
    // the 1 again proves that nothing was touched.
    write(cache() + "/version.txt", "1");
    BundleFolderSeed missing = seed();
    missing.bundleFolder = home.str() + "/bundle/Nothing";
    EXPECT_EQ(SeedBundleFolder(missing), SeedOutcome::Failed);
    EXPECT_EQ(readFileText(cache() + "/version.txt"), "1");
}

TEST_F(BundleSeedTest, ACallerMayJudgeItsOwnFiles) {
    ASSERT_EQ(SeedBundleFolder(seed()), SeedOutcome::Seeded);
    // Empty, but still there as a file: the default rules accept it, the stricter caller does not.
    write(cache() + "/pictures/dot.png", "");
    BundleFolderSeed strict = seed();
    strict.fileReads = [](const std::string& path) {
        auto bytes = foundation::readFileBytes(path);
        return bytes && !bytes->empty();
    };
    // The default seeding has to run first; the strict one mends the file, and Kept would prove
    // nothing after that.
    EXPECT_EQ(SeedBundleFolder(seed()), SeedOutcome::Kept);
    EXPECT_EQ(SeedBundleFolder(strict), SeedOutcome::Seeded);
    EXPECT_EQ(readFileText(cache() + "/pictures/dot.png"), "png bytes");
}

TEST(VersionFileTest, ReadsDigitsOrAPlistVersionAndNothingElse) {
    foundation::TemporaryFolder folder;
    const std::string text = folder.str() + "/version.txt";
    const std::string list = folder.str() + "/languages_config.plist";
    // Digits at the start count, after blanks if need be: " 7\n" gives 7 and "5 apples" gives 5.
    // "v5" does not start with a digit, and the row of nines is beyond the largest long long, so
    // both give no version.
    const struct {
        const char* content;
        std::optional<long long> version;
    } cases[] = {{"12", 12}, {" 7\n", 7}, {"5 apples", 5}, {"", std::nullopt},
                 {"v5", std::nullopt}, {"99999999999999999999999", std::nullopt}};
    for (const auto& c : cases) {
        writeFileAtomically(text, std::string_view(c.content));
        EXPECT_EQ(ReadVersionFile(text), c.version) << c.content;
    }
    EXPECT_EQ(ReadVersionFile(folder.str() + "/missing.txt"), std::nullopt);
    // In a property list the version is the number under the key "version"; the list below breaks
    // off inside that key and gives none.
    foundation::writePropertyList(list, foundation::Dictionary{{"version", 4}});
    EXPECT_EQ(ReadVersionFile(list), 4);
    writeFileAtomically(list, std::string_view("<plist><dict><key>ver"));
    EXPECT_EQ(ReadVersionFile(list), std::nullopt);
}

}  // namespace
