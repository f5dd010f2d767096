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

// Dates far from 2001, which the format library's own date calls cannot hold.
struct FarDate {
    const char* iso;
    double secondsSince1970;
};
constexpr FarDate kFarDates[] = {
    {"1650-03-04T05:06:07Z", -10092797633.0},
    {"1920-01-01T00:00:00Z", -1577923200.0},
    {"1925-06-15T12:00:00Z", -1405771200.0},
    {"2080-02-29T23:59:59Z", 3476476799.0},
    {"2999-12-31T23:59:59Z", 32503679999.0},
};

TEST_P(PropertyListFormatTest, DatesOfAnyYearRoundTrip) {
    Array dates;
    for (const FarDate& d : kFarDates) dates.append(Date{d.secondsSince1970});
    dates.append(Dictionary{{"birthday", Date{kFarDates[2].secondsSince1970}}});
    ASSERT_TRUE(writePropertyList(path(), dates, GetParam()));
    auto back = readArray(path());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, dates);
}

TEST(PropertyListTest, BinaryDatesKeepTheirFraction) {
    const Array dates{Date{-10092797633.25}, Date{978307199.5}, Date{32503679999.75}};
    auto back = parsePropertyList(*serializePropertyList(dates, PlistFormat::Binary));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value(dates));
}

TEST(PropertyListTest, XmlDatesAreIsoTextOfTheirOwnYear) {
    for (const FarDate& d : kFarDates) {
        auto bytes = serializePropertyList(Array{Date{d.secondsSince1970 + 0.75}}, PlistFormat::Xml);
        ASSERT_TRUE(bytes);
        const std::string text(bytes->begin(), bytes->end());
        EXPECT_NE(text.find(std::string("<date>") + d.iso + "</date>"), std::string::npos) << text;
    }
}

TEST(PropertyListTest, HandWrittenXmlDatesOfAnyYearAreRead) {
    // Dates before 1970 once broke the format library's own XML reader.
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>";
    for (const FarDate& d : kFarDates) text += std::string("<date>") + d.iso + "</date>";
    text += "<date> 2013-05-17T10:20:30Z </date><date>2013-05-17</date><date>2013-05-17T10:20:30.5Z</date>";
    text += "</array></plist>";
    auto value = parsePropertyList(text);
    ASSERT_TRUE(value);
    const Array& a = *value->asArray();
    ASSERT_EQ(a.size(), std::size(kFarDates) + 3);
    for (std::size_t i = 0; i < std::size(kFarDates); ++i)
        EXPECT_EQ(a.at(i).asDate()->secondsSince1970, kFarDates[i].secondsSince1970) << kFarDates[i].iso;
    EXPECT_EQ(a.at(5).asDate()->secondsSince1970, kWholeDate);
    EXPECT_EQ(a.at(6).asDate()->secondsSince1970, 1368748800.0);
    EXPECT_EQ(a.at(7).asDate()->secondsSince1970, kWholeDate + 0.5);
}

TEST(PropertyListTest, DateLikeTextOutsideDateElementsIsLeftAlone) {
    const std::string text =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<!-- <date>not a date</date> -->"
        "<key>date</key><string><![CDATA[<date>1650-01-01T00:00:00Z</date>]]></string>"
        "<key>escaped</key><string>&lt;date&gt;x&lt;/date&gt;</string>"
        "<key>when</key><date>1920-01-01T00:00:00Z</date>"
        "</dict></plist>";
    auto value = parsePropertyList(text);
    ASSERT_TRUE(value);
    const Dictionary& d = *value->asDictionary();
    EXPECT_EQ(d.getString("date"), "<date>1650-01-01T00:00:00Z</date>");
    EXPECT_EQ(d.getString("escaped"), "<date>x</date>");
    EXPECT_EQ(d.get("when").asDate()->secondsSince1970, -1577923200.0);
    // The same texts written by us come back unchanged.
    Dictionary strings{{"a", "<date>2001-01-01T00:00:01Z</date>"}, {"b", Date{-1577923200.0}}};
    EXPECT_EQ(*parsePropertyList(*serializePropertyList(strings, PlistFormat::Xml)), Value(strings));
}

TEST(PropertyListTest, UnreadableDateTextMakesTheFileDamaged) {
    for (const char* date : {"<date>yesterday</date>", "<date>2013-02-29T00:00:00Z</date>",
                             "<date>2013-05-17T24:00:00Z</date>", "<date/>", "<date>2013-05-17",
                             "<date>0000-01-01T00:00:00Z</date>"}) {
        const std::string text = std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><array>") +
                                 date + "</array></plist>";
        EXPECT_FALSE(parsePropertyList(text)) << date;
    }
}

TEST(PropertyListTest, XmlDatesBeyondFourDigitYearsAreWrittenAsTheNearestEnd) {
    auto back = parsePropertyList(*serializePropertyList(Array{Date{1e12}, Date{-1e12}}, PlistFormat::Xml));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->asArray()->at(0).asDate()->secondsSince1970, 253402300799.0);
    EXPECT_EQ(back->asArray()->at(1).asDate()->secondsSince1970, -62135596800.0);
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
