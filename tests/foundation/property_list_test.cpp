#include "foundation/property_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "foundation/file_system.h"

using namespace foundation;

namespace foundation {
void PrintTo(PlistFormat format, std::ostream* os) { *os << (format == PlistFormat::Xml ? "XML" : "binary"); }
}  // namespace foundation

namespace {

// 2013-05-17 10:20:30 UTC, and the same with a fraction.
constexpr double kWholeDate = 1368786030.0;
constexpr double kFractionalDate = 1368786030.25;

Dictionary everyKind() {
    Dictionary d;
    d.set("string", "héllo <&> \"world\"");
    d.set("empty", "");
    d.set("integer", 42);
    d.set("negative", -17);
    d.set("large", std::int64_t{9'000'000'000'000});
    d.set("real", 3.25);
    d.set("yes", true);
    d.set("no", false);
    d.set("date", Date{kWholeDate});
    d.set("data", Data{0, 1, 2, 254, 255});
    d.set("array", Array{1, "two", Array{}, Dictionary{}});
    d.set("dict", Dictionary{{"nested", Dictionary{{"deep", 1.5}}}});
    return d;
}

class PropertyListFormatTest : public ::testing::TestWithParam<PlistFormat> {
protected:
    TemporaryFolder folder;
    std::string path() const { return folder.str() + "/file.dat"; }
};

TEST_P(PropertyListFormatTest, EveryKindRoundTrips) {
    Dictionary original = everyKind();
    ASSERT_TRUE(writePropertyList(path(), original, GetParam()));
    auto back = readDictionary(path());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
    // Kinds survive exactly, not only by value.
    EXPECT_TRUE(back->get("integer").asInt());
    EXPECT_TRUE(back->get("real").asReal());
    EXPECT_TRUE(back->get("yes").asBool());
}

TEST_P(PropertyListFormatTest, DictionaryOrderIsKept) {
    Dictionary d;
    for (const char* key : {"zeta", "alpha", "mu", "beta"}) d.set(key, key);
    ASSERT_TRUE(writePropertyList(path(), d, GetParam()));
    EXPECT_EQ(readDictionary(path())->keys(), (std::vector<std::string>{"zeta", "alpha", "mu", "beta"}));
}

TEST_P(PropertyListFormatTest, DatesKeepAtLeastTheSecond) {
    for (double t : {kWholeDate, kFractionalDate, 0.0, -1e9 + 0.5, 978307200.0 - 0.5}) {
        ASSERT_TRUE(writePropertyList(path(), Array{Date{t}}, GetParam()));
        auto back = readArray(path());
        ASSERT_TRUE(back);
        const double got = back->at(0).asDate()->secondsSince1970;
        const bool lastSecondBefore2001 = t > 978307199.0 && t < 978307200.0;
        if (GetParam() == PlistFormat::Binary) {
            EXPECT_NEAR(got, t, lastSecondBefore2001 ? 0.5 : 1e-6) << t;
        } else {
            EXPECT_NEAR(got, t, 1.0) << t;
        }
    }
}

TEST_P(PropertyListFormatTest, ArrayRootAndNullEntriesLeftOut) {
    Array a{1, Value(), Dictionary{{"gone", Value()}, {"kept", 2}}};
    ASSERT_TRUE(writePropertyList(path(), a, GetParam()));
    EXPECT_EQ(*readArray(path()), (Array{1, Dictionary{{"kept", 2}}}));
    EXPECT_FALSE(writePropertyList(path(), Value(), GetParam()));
}

TEST_P(PropertyListFormatTest, EveryTruncationReadsAsAbsent) {
    auto bytes = serializePropertyList(everyKind(), GetParam());
    ASSERT_TRUE(bytes);
    // The reader forgives missing closing tags at the very end of an XML
    // file; a cut anywhere before them must never pass for the whole.
    const std::string text(bytes->begin(), bytes->end());
    const std::size_t tail = GetParam() == PlistFormat::Xml ? text.rfind("</dict>") : bytes->size();
    for (std::size_t n = 0; n < bytes->size(); ++n) {
        std::span<const std::uint8_t> part(bytes->data(), n);
        auto value = parsePropertyList(part);
        if (value && n < tail) {
            EXPECT_NE(*value, Value(everyKind())) << n;
        }
    }
}

TEST_P(PropertyListFormatTest, CorruptedBytesNeverCrash) {
    auto bytes = serializePropertyList(everyKind(), GetParam());
    ASSERT_TRUE(bytes);
    for (std::size_t i = 0; i < bytes->size(); i += 3) {
        auto damaged = *bytes;
        damaged[i] ^= 0xA5;
        (void)parsePropertyList(damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListFormatTest,
                         ::testing::Values(PlistFormat::Xml, PlistFormat::Binary),
                         [](const auto& info) {
                             return info.param == PlistFormat::Xml ? "Xml" : "Binary";
                         });

TEST(PropertyListTest, FormatIsDetectedFromContentNotExtension) {
    TemporaryFolder folder;
    const std::string path = folder.str() + "/settings.txt";
    ASSERT_TRUE(writePropertyList(path, Dictionary{{"k", 1}}, PlistFormat::Binary));
    EXPECT_EQ(readDictionary(path)->getInt("k"), 1);
}

TEST(PropertyListTest, MissingEmptyAndGarbageFilesReadAsAbsent) {
    TemporaryFolder folder;
    const std::string missing = folder.str() + "/missing.plist";
    const std::string empty = folder.str() + "/empty.plist";
    const std::string garbage = folder.str() + "/garbage.plist";
    ASSERT_TRUE(writeFileAtomically(empty, std::string_view()));
    ASSERT_TRUE(writeFileAtomically(garbage, std::string_view("\x01\x02not a plist")));
    EXPECT_FALSE(readPropertyList(missing));
    EXPECT_FALSE(readPropertyList(empty));
    EXPECT_FALSE(readPropertyList(garbage));
    EXPECT_FALSE(readPropertyList(folder.path()));  // a folder is not a file
}

TEST(PropertyListTest, WrongRootKindReadsAsAbsentForTypedReaders) {
    TemporaryFolder folder;
    const std::string path = folder.str() + "/list.plist";
    ASSERT_TRUE(writePropertyList(path, Array{1}));
    EXPECT_FALSE(readDictionary(path));
    EXPECT_TRUE(readArray(path));
}

TEST(PropertyListTest, LenientReadOfIntegerStoredAsText) {
    auto value = parsePropertyList(std::string_view(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>ImgBgrCountDown</key><string>2</string></dict></plist>"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->asDictionary()->getInt("ImgBgrCountDown"), 2);
}

TEST(PropertyListTest, AbsurdNestingIsRejectedNotRecursedForever) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 2000; ++i) text += "<array>";
    for (int i = 0; i < 2000; ++i) text += "</array>";
    text += "</plist>";
    EXPECT_FALSE(parsePropertyList(text));
}

TEST(PropertyListTest, DatesOutsideTheStorableSpanAreClampedNotWrapped) {
    auto bytes = serializePropertyList(Array{Date{1e12}, Date{-1e12}}, PlistFormat::Binary);
    ASSERT_TRUE(bytes);
    auto back = parsePropertyList(*bytes);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->asArray()->at(0).asDate()->secondsSince1970, 978307200.0 + 2147483647.0, 1);
    EXPECT_NEAR(back->asArray()->at(1).asDate()->secondsSince1970, 978307200.0 - 2147483648.0, 1);
}

class AtomicWriteTest : public ::testing::Test {
protected:
    void TearDown() override { setAtomicRenameForTesting(nullptr); }
    TemporaryFolder folder;
};

TEST_F(AtomicWriteTest, FailedRenameLeavesTheOldFileIntactAndNoTemporary) {
    const std::string path = folder.str() + "/settings.dat";
    ASSERT_TRUE(writePropertyList(path, Dictionary{{"version", 1}}));
    setAtomicRenameForTesting([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(writePropertyList(path, Dictionary{{"version", 2}}));
    setAtomicRenameForTesting(nullptr);
    EXPECT_EQ(readDictionary(path)->getInt("version"), 1);
    EXPECT_EQ(listDirectory(folder.path()), std::vector<std::string>{"settings.dat"});
}

TEST_F(AtomicWriteTest, WriteIntoMissingFolderFails) {
    EXPECT_FALSE(writePropertyList(folder.str() + "/no/such/folder/x.plist", Dictionary{}));
}

}  // namespace
