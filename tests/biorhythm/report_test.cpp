/*
 * Checks the search behind the report without any screen. The search takes today and an end as day
 * counts from birth, plus a switch for each kind, and returns entries of cycle names with a signed
 * offset from today: positive for good days, negative for bad ones.
 */
#include "biorhythm/bio_report.h"

#include <gtest/gtest.h>

using namespace biorhythm;

namespace {

TEST(ReportSearch, BirthdayTodayListsDays74And104And132First) {
    const auto entries = searchGoodBadDays(0, 3653, true, true);
    ASSERT_GE(entries.size(), 3u);
    // With cycles of 23 and 33 days, day 74 leaves remainders of 5 and 8, each near a quarter of
    // its cycle, where a sine wave peaks.
    EXPECT_EQ(entries[0], (BioReportEntry{" Physical, Intellectual", 74}));
    EXPECT_EQ(entries[1], (BioReportEntry{" Emotional, Intuitional", -104}));
    EXPECT_EQ(entries[2], (BioReportEntry{" Physical, Emotional", -132}));
    for (const BioReportEntry& e : entries) {
        EXPECT_NE(e.offset, 0);
        EXPECT_LT(std::abs(e.offset), 3653);
        // Their high days never meet.
        if (e.offset > 0) {
            EXPECT_EQ(e.text.find("Emotional, Intuitional"), std::string::npos);
        }
    }
}

TEST(ReportSearch, AllFourAndBothKindsOnOneDay) {
    // Counts 94,800 and 92,672, searched from the day before.
    auto entries = searchGoodBadDays(94799, 94801, true, true);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (BioReportEntry{" Physical, Emotional, Intellectual, Intuitional", -1}));
    entries = searchGoodBadDays(92671, 92673, true, true);
    // One day can yield two entries, the good one first. Both have size 1, since 92,672 is one day
    // after 92,671.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (BioReportEntry{" Physical, Intellectual", 1}));
    EXPECT_EQ(entries[1], (BioReportEntry{" Emotional, Intuitional", -1}));
}

TEST(ReportSearch, TogglesSelectTheKinds) {
    const auto both = searchGoodBadDays(100, 3753, true, true);
    const auto good = searchGoodBadDays(100, 3753, true, false);
    const auto bad = searchGoodBadDays(100, 3753, false, true);
    EXPECT_TRUE(searchGoodBadDays(100, 3753, false, false).empty());
    // The sum holds even for days of both kinds, because such a day has one entry in each list.
    EXPECT_EQ(good.size() + bad.size(), both.size());
    for (const auto& e : good) EXPECT_GT(e.offset, 0);
    for (const auto& e : bad) EXPECT_LT(e.offset, 0);
}

TEST(ReportSearch, NegativeTodayCountsFromZeroAndEndBoundsIt) {
    // Equal lists mean equal offsets: below zero, today is treated as day 0, so day 74 stays 74
    // and does not become 114.
    EXPECT_EQ(searchGoodBadDays(-40, 3613, true, true), searchGoodBadDays(0, 3613, true, true));
    // The whole range lies before birth, so no day is left to search.
    EXPECT_TRUE(searchGoodBadDays(-4000, -300, true, true).empty());
    EXPECT_TRUE(searchGoodBadDays(10, 11, true, true).empty());
}

TEST(ReportSearch, StopsAtTheEntryLimit) {
    const auto entries = searchGoodBadDays(0, 2'000'000'000, true, true);
    EXPECT_GE(entries.size(), static_cast<std::size_t>(kMaxReportEntries));
    // One entry over the limit is accepted, as a day that is both good and bad adds two at once.
    EXPECT_LE(entries.size(), static_cast<std::size_t>(kMaxReportEntries) + 1);
}

}  // namespace
