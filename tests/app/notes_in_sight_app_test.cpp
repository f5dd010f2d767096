// The notes about typed keys (the line that refuses a key, that says a box
// is full, that Escape keeps the input, that a coefficient is too long) are
// set where they read whole and leave every control and caption in sight,
// in English and German on both screen heights: the date page's amounts and
// answer, the converter's third unit row, the graph's third input (after a
// restart too), the solver's input line. Keys are typed one event a
// character; the note and what lies around it are read from the dump (their
// frames in window points), the note's lines as it draws them.
#include "typed_keys_support.h"

#include <cctype>
#include <cmath>
#include <tuple>

#include "dumped_views.h"
#include "foundation/folders.h"
#include "ui/typing_note.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_db.h"
#include "ui/table_view.h"

namespace {

using NotesVariant = std::tuple<const char*, ui::ScreenHeight>;

// A label whose words have a letter: a caption, which the user reads.
bool IsCaptionLine(const DumpedView& v) {
    if (v.viewClass != "ui::Label" && v.viewClass != "QMLabel") return false;
    for (unsigned char c : v.label)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}


class NotesInSightAppTest : public TypedKeysFixture, public ::testing::WithParamInterface<NotesVariant> {
protected:
    void SetUp() override {
        TypedKeysFixture::SetUp();
        screen = std::get<1>(GetParam());
        chooseLanguageBeforeLaunch(language());
    }
    std::string language() const { return std::get<0>(GetParam()); }
    bool german() const { return language() == "German"; }
    std::string say(const char* english, const char* germanText) const { return german() ? germanText : english; }
    // The refused letter x, quoted as the language quotes.
    std::string refusedX() const { return say("\u201Cx\u201D", "\u201Ex\u201C"); }
    void start() {
        writeAllModulesOn();
        launch();
    }
    // The module's page, as the menu shows it.
    void show(int module) {
        showModule(module);
        settle();
    }

    // The dump's views, read once the frame is drawn.
    std::vector<DumpedView> dumped() {
        host->window().renderFrame();
        return ReadDump(dumpText());
    }
    // The note the dump shows; fails when none shows.
    static const DumpedView* noteIn(const std::vector<DumpedView>& views) {
        for (const DumpedView& v : views)
            if (v.shown && v.viewClass == "ui::TypingNote") return &v;
        return nullptr;
    }
    // The box of the row whose caption is `caption`, tapped where it shows.
    void tapBoxBeside(const std::string& caption) {
        for (const DumpedView& v : dumped())
            if (v.shown && v.label == caption) {
                host->tap(ui::Point{v.frame.maxX() + 60, v.frame.y() + v.frame.height() / 2});
                settle();
                return;
            }
        FAIL() << "no row " << caption;
    }
    // The drawn note (for its lines).
    ui::TypingNote* drawnNote() {
        return static_cast<ui::TypingNote*>(findShownView(host->window(), [](ui::View& v) {
            return dynamic_cast<ui::TypingNote*>(&v) != nullptr;
        }));
    }

    // The note reads whole: every line it needs drawn, and no word alone on
    // a line before its sentence (a line of its text) ends; `across`, as
    // wide as the screen. Its words say `words`.
    void expectReadsWhole(const DumpedView& note, const std::string& words, bool across = false) {
        EXPECT_NE(note.label.find(words), std::string::npos) << note.label;
        if (across)
            EXPECT_GE(note.frame.width(), host->window().bounds().width() - 1)
                << "a column " << note.frame.width() << " points wide";
        ui::TypingNote* drawn = drawnNote();
        ASSERT_NE(drawn, nullptr);
        const std::vector<std::string> lines = drawn->displayLayout().block.lines;
        std::string sentence, text = note.label + "\n";
        size_t at = 0;
        for (const std::string& line : lines) {
            const size_t lineEnd = text.find('\n', at);
            const std::string rest = text.substr(at, lineEnd - at);
            const bool lastOfSentence = rest.find(line) != std::string::npos && rest.size() - rest.find(line) == line.size();
            EXPECT_FALSE(line.find(' ') == std::string::npos && !lastOfSentence)
                << "\"" << line << "\" alone on a line of \"" << note.label << "\"";
            at = lastOfSentence ? lineEnd + 1 : at + rest.find(line) + line.size();
        }
    }
    // Where a caption's words are drawn in the window: the label the dump
    // names so, at that place, asked; its frame when none is found.
    ui::Rect wordsOf(const DumpedView& v) {
        ui::View* found = findShownView(host->window(), [&](ui::View& view) {
            auto* label = dynamic_cast<ui::Label*>(&view);
            return label && label->text() == v.label &&
                   std::abs(label->convertRect(label->bounds(), nullptr).y() - v.frame.y()) < 0.5;
        });
        auto* label = static_cast<ui::Label*>(found);
        return label ? Overlap(label->convertRect(label->wordsFrame(), nullptr), v.inSight) : v.inSight;
    }
    // The note leaves the part in sight of every view `counts` picks wholly
    // uncovered (of a caption, its words).
    template <class Pick>
    void expectClearOf(const std::vector<DumpedView>& views, const DumpedView& note, Pick counts) {
        int checked = 0;
        for (const DumpedView& v : views) {
            if (!v.shown || &v == &note || !counts(v) || v.inSight.isEmpty()) continue;
            ++checked;
            const ui::Rect at = IsCaptionLine(v) ? wordsOf(v) : v.inSight;
            EXPECT_FALSE(CoverEachOther(note.frame, at))
                << v.viewClass << " \"" << v.label << "\" at " << at.x() << "," << at.y() << " " << at.width() << "x"
                << at.height() << " under the note at " << note.frame.y() << "-" << note.frame.maxY();
        }
        EXPECT_GT(checked, 0) << "nothing to keep clear of was found";
    }
};

// Mended: in German the date page's note ("Dieses Feld ist voll: …", a
// refused "x") was squeezed into a column 66 points wide at the right
// edge, a word or two a line, over the amounts and the answer; English set
// it across the screen. Both languages set it across the screen now, over
// no amount's row and no caption (the answer gives way to it while it
// shows on a page too full for both).
TEST_P(NotesInSightAppTest, TheDatePagesNotesReadAcrossTheScreenClearOfTheAmountsAndTheAnswer) {
    start();
    show(kModuleDateTime);
    // Plus/Minus, the years' row, five digits where four fit.
    ASSERT_TRUE(tapLabelled(say("Add/Sub", "Plus/Minus")));
    settle();
    tapBoxBeside(say("Years", "Jahre"));
    typeKeys("12345");
    settle();
    const auto amountsAndCaptions = [](const DumpedView& v) {
        // The amounts' boxes are the empty or figure labels beside the
        // rows' captions; the answer and the captions have letters.
        return IsCaptionLine(v) || (v.viewClass == "ui::Label" && v.frame.width() > 200 && v.frame.height() < 30);
    };
    {
        const std::vector<DumpedView> views = dumped();
        const DumpedView* note = noteIn(views);
        ASSERT_NE(note, nullptr) << "no note for the fifth digit";
        expectReadsWhole(*note, say("This box is full", "Dieses Feld ist voll"), true);
        expectClearOf(views, *note, amountsAndCaptions);
    }
    // The events' tab: a digit brings the amounts, a letter is refused.
    host->pressKey(ui::Key::Escape);
    settle();
    ASSERT_TRUE(tapLabelled(say("Events", "Ereignisse")));
    settle();
    typeKeys("4x");
    settle();
    const std::vector<DumpedView> views = dumped();
    const DumpedView* note = noteIn(views);
    ASSERT_NE(note, nullptr) << "no note for the letter";
    expectReadsWhole(*note, refusedX(), true);
    expectClearOf(views, *note, amountsAndCaptions);
}

// Mended: with three units listed the converter's refusal line lay over
// the third unit row. The list now ends where the line begins: every row in
// sight is clear of it, and the rest scroll.
TEST_P(NotesInSightAppTest, TheConvertersRefusalLeavesEveryUnitRowInSightUncovered) {
    foundation::createDirectories(foundation::appDataPath());
    {
        UnitConverterDB db(UnitConverterDB::workingPath(), UnitConverterDB::bundlePath());
        ASSERT_TRUE(db.isOpen());
        auto rows = db.db().prepare(
            "SELECT u.id AS id, u.cateid AS cateid FROM units u JOIN categories c ON c.id = u.cateid "
            "WHERE c.name = 'Length' AND u.symbol IN ('km', 'm', 'cm');");
        int added = 0;
        while (rows.step()) added += db.addFavoriteUnit(rows.integer("id"), rows.integer("cateid")) ? 1 : 0;
        ASSERT_EQ(added, 3);
        db.commitTransaction();
    }
    start();
    show(kModuleUnitConverter);
    // Length, its row tapped in the list of all categories.
    ZRUnitConverterController& converter = *pager().unitConverterController();
    if (converter.mode() != ZRUnitConverterController::kModeAll) ASSERT_TRUE(tapLabelled(say("Cate", "Kat.")));
    settle();
    int row = -1;
    for (std::size_t r = 0; r < converter.tableDataArray().size(); ++r)
        if (converter.tableDataArray().at(r).asDictionary()->getString("name") == "Length") row = static_cast<int>(r);
    ASSERT_GE(row, 0);
    converter.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle, false);
    host->advance(0.1);
    tapTableRow(*converter.tableView(), row);
    settle();
    ASSERT_TRUE(converter.showsConverterView());
    ASSERT_NE(pager().unitConverterController()->converterView(), nullptr);
    // The rows in sight, as the list shows them at rest.
    const auto rowsInSight = [&] {
        std::vector<std::pair<std::string, double>> rows;
        for (const DumpedView& v : dumped())
            if (v.shown && v.viewClass.find("TableViewCell") != std::string::npos && !v.inSight.isEmpty())
                rows.emplace_back(std::to_string(v.inSight.y()), v.inSight.height());
        return rows;
    };
    const auto before = rowsInSight();
    ASSERT_EQ(before.size(), 3u) << dumpText();
    typeKeys("x");
    settle();
    const std::vector<DumpedView> views = dumped();
    const DumpedView* note = noteIn(views);
    ASSERT_NE(note, nullptr) << "no refusal for the letter";
    expectReadsWhole(*note, refusedX());
    expectClearOf(views, *note, [](const DumpedView& v) { return v.viewClass.find("TableViewCell") != std::string::npos || IsCaptionLine(v); });
    // Taken back, the list shows its rows as before.
    host->pressKey(ui::Key::Backspace);
    settle();
    EXPECT_EQ(noteIn(dumped()), nullptr);
    EXPECT_EQ(rowsInSight(), before) << "the list did not get its room back";
}

// Mended: the graph's Escape note lay over the third function input, on a
// fresh start and after a restart. The inputs' strip now ends where the
// note begins; the input typed into stays in sight whole.
TEST_P(NotesInSightAppTest, TheGraphsEscapeNoteLeavesTheInputsUncovered) {
    start();
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "a fresh start");
        if (restarted) relaunch();
        show(kModuleGraph);
        typeKeys("sin(x)");
        host->pressKey(ui::Key::Escape);
        settle();
        const std::vector<DumpedView> views = dumped();
        const DumpedView* note = noteIn(views);
        ASSERT_NE(note, nullptr) << "no note for Escape";
        expectReadsWhole(*note, "Esc");
        int inputs = 0;
        for (const DumpedView& v : views)
            if (v.shown && v.viewClass == "MyLedViewLite") {
                ++inputs;
                EXPECT_FALSE(CoverEachOther(note->frame, v.inSight)) << "input " << inputs << " under the note";
                if (!v.value.empty()) EXPECT_EQ(v.inSight.height(), v.frame.height()) << "the input typed into is cut";
            }
        EXPECT_EQ(inputs, 3);
        expectClearOf(views, *note, [](const DumpedView& v) { return v.viewClass == "ui::Button"; });
    }
}

// Mended: "A coefficient holds at most 120 characters" lay over the
// solver's input line. It now stands above the line and the hint, over the
// equation.
TEST_P(NotesInSightAppTest, TheSolversLengthNoteLeavesTheInputLineUncovered) {
    start();
    show(kModuleEquationSolver);
    typeKeys(std::string(121, '7'));
    settle();
    const std::vector<DumpedView> views = dumped();
    const DumpedView* note = noteIn(views);
    ASSERT_NE(note, nullptr) << "no note for the 121st digit";
    expectReadsWhole(*note, "120");
    expectClearOf(views, *note, [](const DumpedView& v) {
        return v.viewClass == "MyLedViewLite" || v.viewClass == "ui::Button" || IsCaptionLine(v);
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, NotesInSightAppTest,
                         ::testing::Combine(::testing::Values("English", "German"),
                                            ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568)),
                         [](const ::testing::TestParamInfo<NotesVariant>& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == ui::ScreenHeight::Phone480 ? "480" : "568");
                         });

}  // namespace
