#include <gtest/gtest.h>

#include <memory>

#include "graphics/text_metrics.h"
#include "ui/button.h"
#include "ui/picker_view.h"
#include "ui/table_view.h"
#include "ui/typing_note.h"

namespace ui {
namespace {

// Characters are half the font size wide and lines 1.2 times it high: the
// note's 12-point words are 6 points a character, 14.4 a line.
class TypingNoteTest : public ::testing::Test {
protected:
    gfx::FixedTextMetrics metrics{0.5, 1.2};
    gfx::ScopedTextMetrics useMetrics{metrics};

    // A page of 320 x 300: a header (a button, the title), a wheel filling
    // everything between it and a row of two tab buttons.
    std::shared_ptr<View> page = std::make_shared<View>(Rect(0, 0, 320, 300));
    std::shared_ptr<Button> menu = std::make_shared<Button>(Rect(5, 5, 40, 34));
    std::shared_ptr<Label> title = std::make_shared<Label>(Rect(50, 0, 260, 44));
    std::shared_ptr<PickerView> wheel = std::make_shared<PickerView>(Rect(0, 44, 320, 210));
    std::vector<std::shared_ptr<View>> tabs = {std::make_shared<Button>(Rect(0, 254, 160, 46)),
                                               std::make_shared<Button>(Rect(160, 254, 160, 46))};
    std::shared_ptr<TypingNote> note = std::make_shared<TypingNote>();

    void SetUp() override {
        title->setText("Sizes");
        for (const std::shared_ptr<View>& v : {std::static_pointer_cast<View>(menu), std::static_pointer_cast<View>(title),
                                               std::static_pointer_cast<View>(wheel)})
            page->addSubview(v);
        for (const auto& tab : tabs) page->addSubview(tab);
    }
};

// A wheel is a control the words keep clear of; where the wheels leave no
// band above the tabs, the words take the place of a header's title, beside
// its button, and give it back when they go.
TEST_F(TypingNoteTest, WheelsLeavingNoBandTheWordsTakeTheHeadersTitle) {
    note->placeAbove(tabs, title.get());
    note->refuse("\u201C5\u201D takes no key", "");
    const Rect at = note->frame();
    EXPECT_FALSE(at.intersects(wheel->frame())) << at.minY();
    EXPECT_FALSE(at.intersects(menu->frame()));
    EXPECT_GE(at.minX(), menu->frame().maxX());
    EXPECT_LE(at.maxY(), 44);
    EXPECT_TRUE(title->isHidden());
    note->end();
    EXPECT_FALSE(title->isHidden());
}

// A wheel reaching down to the tabs with a band above it: the words are
// raised over the wheel into the band, never laid on it.
TEST_F(TypingNoteTest, AWheelIsAControlTheWordsKeepClearOf) {
    EXPECT_TRUE(wheel->actsAsControl());
    wheel->setFrame(Rect(0, 100, 320, 154));  // a band of 56 points under the header
    note->placeAbove(tabs);
    note->refuse("\u201C5\u201D takes no key", "");
    EXPECT_FALSE(note->frame().intersects(wheel->frame())) << note->frame().minY();
    EXPECT_GE(note->frame().minY(), 44);
}

// Lines read when no word stands alone before its sentence ends; the last
// word of a sentence alone on its line is no squeeze.
TEST(TypingNoteWords, ReadWholeWithoutAWordAloneBeforeItsSentenceEnds) {
    const std::string text = "Dieses Feld ist voll: Es passt\nkeine Ziffer mehr";
    EXPECT_TRUE(TypingNote::ReadsWhole({"Dieses Feld ist voll: Es passt", "keine Ziffer mehr"}, text));
    EXPECT_TRUE(TypingNote::ReadsWhole({"Dieses Feld ist voll: Es", "passt", "keine Ziffer", "mehr"}, text));
    EXPECT_FALSE(TypingNote::ReadsWhole({"Dieses", "Feld ist", "voll: Es", "passt", "keine Ziffer mehr"}, text));
    EXPECT_FALSE(TypingNote::ReadsWhole({"Dieses Feld ist voll: Es passt", "keine", "Ziffer mehr"}, text));
    // A word the layout broke with a hyphen of its own is a word alone too.
    EXPECT_FALSE(TypingNote::ReadsWhole({"Dieses Feld ist voll: Es passt", "kei-", "ne Ziffer mehr"},
                                        "Dieses Feld ist voll: Es passt\nkeine Ziffer mehr"));
}

// Beside a control the pad's top leaves a narrow stretch: words that would
// read a word a line there are not put there; a stretch where they read is
// taken.
TEST_F(TypingNoteTest, ANarrowStretchIsTakenOnlyWhereTheWordsRead) {
    const std::vector<Rect> keep = {Rect(0, 0, 320, 100), Rect(0, 100, 254, 200)};
    const auto wordsAt = [](double width) {
        return TypingNote::WordsAt{width < 100 ? 120.0 : 36.0, width >= 100};
    };
    EXPECT_FALSE(TypingNote::placeFor(Rect(0, 300, 320, 100), wordsAt, keep).has_value());
    const std::vector<Rect> wider = {Rect(0, 0, 320, 100), Rect(0, 100, 150, 200)};
    const auto at = TypingNote::placeFor(Rect(0, 300, 320, 100), wordsAt, wider);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, Rect(150, 264, 170, 36));
}

// A list filling the page down to the pad leaves no clear band: the list
// ends above the words (its rows scroll), and gets its length back when
// the words go.
TEST_F(TypingNoteTest, AListUnderTheWordsEndsAboveThemUntilTheyGo) {
    wheel->removeFromSuperview();
    menu->removeFromSuperview();
    title->removeFromSuperview();
    auto list = std::make_shared<TableView>(Rect(0, 0, 320, 254), TableViewStyle::Plain);
    page->addSubview(list);
    for (double y = 0; y < 254; y += 50) list->addSubview(std::make_shared<Button>(Rect(0, y, 320, 50)));
    note->placeAbove(tabs);
    note->refuse("\u201C5\u201D takes no key", "Backspace takes it back");
    const Rect at = note->frame();
    EXPECT_EQ(at.maxY(), 254);
    EXPECT_EQ(at.width(), 320);
    EXPECT_EQ(list->frame().maxY(), at.minY()) << "the list ends above the words";
    note->end();
    EXPECT_EQ(list->frame(), Rect(0, 0, 320, 254));
}

}  // namespace
}  // namespace ui
