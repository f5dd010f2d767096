// The screen tour's checks on small hand-built screens whose faults are known
// by construction: a name too long for its label, a word broken without a
// hyphen, a button past the window's edge, pale text on a pale ground.
#include "screen_checks.h"
#include "break_points.h"
#include "english_words.h"
#include "user_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "graphics/hyphenation.h"
#include "host/headless_host.h"
#include "services/web_view.h"
#include "ui/accessibility_name.h"
#include "ui/bubble_view.h"
#include "ui/button.h"
#include "ui/drawn_text_log.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/picker_view.h"
#include "ui/popover_controller.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"
#include "foundation/run_loop.h"

namespace {

class ScreenChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ground = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
        ground->setBackgroundColor(ui::Color::whiteColor());
        host.window().addSubview(ground);
    }
    std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setText(text);
        l->setBackgroundColor(std::nullopt);
        l->setOpaque(false);
        ground->addSubview(l);
        return l;
    }
    std::vector<tour::Finding> findings() {
        host.window().renderFrame();
        return tour::CheckScreen(host.window(), host.snapshot());
    }
    static int count(const std::vector<tour::Finding>& all, tour::FindingKind kind) {
        int n = 0;
        for (const auto& f : all) n += f.kind == kind ? 1 : 0;
        return n;
    }

    // Open before anything is drawn: the texts custom views draw are checked.
    ui::DrawnTextLog drawnTexts;
    host::HeadlessHost host;
    std::shared_ptr<ui::View> ground;
};

TEST_F(ScreenChecksTest, ACleanScreenHasNoFindings) {
    label({10, 10, 300, 30}, "Total");
    auto ok = ui::Button::create(ui::ButtonType::RoundedRect, {10, 60, 100, 40});
    ok->setTitle("OK", ui::kControlStateNormal);
    ground->addSubview(ok);
    const auto all = findings();
    for (const auto& f : all) ADD_FAILURE() << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;
}

TEST_F(ScreenChecksTest, TextShortenedOrCutIsFound) {
    label({10, 10, 60, 30}, "Wissenschaftlich");  // tail truncation: "Wis…"
    auto clipped = label({10, 60, 60, 30}, "Unit Converter");
    clipped->setLineBreakMode(ui::LineBreakMode::Clip);
    auto excused = label({10, 110, 60, 30}, "A user's very long event name");
    excused->setTextMayShorten(true);
    EXPECT_EQ(count(findings(), tour::FindingKind::CutText), 2);
}

TEST_F(ScreenChecksTest, AWordBrokenWithoutAHyphenIsFound) {
    auto wrapped = label({10, 10, 90, 80}, "Wissenschaftlich Rechnen");
    wrapped->setNumberOfLines(0);
    wrapped->setLineBreakMode(ui::LineBreakMode::CharacterWrap);
    const auto all = findings();
    EXPECT_EQ(count(all, tour::FindingKind::BrokenWord), 1);
}

TEST_F(ScreenChecksTest, AControlPastTheWindowsEdgeIsFound) {
    auto off = ui::Button::create(ui::ButtonType::RoundedRect, {280, 100, 100, 40});
    off->setTitle("Go", ui::kControlStateNormal);
    ground->addSubview(off);
    EXPECT_GE(count(findings(), tour::FindingKind::OffScreen), 1);
}

// A wheel of numbers whose last rows roll off its ends, the picker itself
// running 20 points past the window's bottom: turning brings any row to the
// middle, so no row is off screen. A row too wide for its wheel is.
class NumberWheel : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    explicit NumberWheel(std::string wide) : wide_(std::move(wide)) {}
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return 30; }
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         std::shared_ptr<ui::View>) override {
        const ui::Size size = picker.rowSizeForComponent(component);
        const bool wide = row == 3 && !wide_.empty();
        // The wide row's label is wider than its wheel, and the picker.
        auto label = std::make_shared<ui::Label>(
            wide ? ui::Rect(-200, 0, size.width + 400, size.height) : ui::Rect(0, 0, size.width, size.height));
        label->setText(wide ? wide_ : std::to_string(row) + "%");
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(std::nullopt);
        label->setLineBreakMode(ui::LineBreakMode::Clip);
        return label;
    }

private:
    std::string wide_;
};

TEST_F(ScreenChecksTest, WheelRowsRollingOffTheWheelsEndsAreNotOffScreen) {
    NumberWheel numbers("");
    auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, 300, 320, 216));
    picker->setDataSource(&numbers);
    picker->setDelegate(&numbers);
    picker->selectRow(3, 0, false);
    ground->addSubview(picker);
    // (Rows by the ends are shaded by design: their contrast is not the
    // point here.)
    for (const auto& f : findings())
        if (f.kind == tour::FindingKind::OffScreen) ADD_FAILURE() << f.view << " " << f.detail;
}

TEST_F(ScreenChecksTest, AWheelRowPastItsWheelsSideIsStillFound) {
    NumberWheel numbers("a row far too wide for its wheel, cut at both of its sides and at the sides of the window");
    auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, 200, 320, 216));
    picker->setDataSource(&numbers);
    picker->setDelegate(&numbers);
    picker->selectRow(3, 0, false);
    ground->addSubview(picker);
    EXPECT_GE(count(findings(), tour::FindingKind::OffScreen), 1);
}

// A bubble laid over part of the page for a moment hides part of the tiles
// under it: that is no overlap of the page's own. The same box as a part of
// the page is.
TEST_F(ScreenChecksTest, ABubbleOverPartOfThePageIsNoOverlapButAnOpaqueSiblingIs) {
    // Two rows of tiles; the bubble points at the top row's second tile and,
    // with no room above it, sits over the second row.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            auto tile = ui::Button::create(ui::ButtonType::RoundedRect, {10.0 + 60 * i, 4.0 + 50 * row, 50, 40});
            tile->setTitle("T" + std::to_string(row * 4 + i), ui::kControlStateNormal);
            ground->addSubview(tile);
        }
    auto card = std::make_shared<ui::View>(ui::Rect(0, 0, 100, 60));
    card->setBackgroundColor(ui::Color::whiteColor());
    auto bubble = std::make_shared<ui::BubbleView>(card);
    bubble->setBackgroundColor(ui::Color::whiteColor());
    bubble->presentPointingAtView(ground->subviews()[1].get(), ground.get(), false);
    host.window().layoutIfNeeded();
    for (const auto& f : findings()) ADD_FAILURE() << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;

    bubble->removeFromSuperview();
    auto box = std::make_shared<ui::View>(ui::Rect(40, 64, 60, 60));
    box->setBackgroundColor(ui::Color::whiteColor());
    ground->addSubview(box);
    EXPECT_GE(count(findings(), tour::FindingKind::OffScreen), 1);
}

// A panel whose backdrop is a picture with no see-through pixel over the
// text (its rounded corners are clear) hides the page's pale text under it,
// as an opaque colour does; a picture with a see-through window over the
// text does not.
TEST_F(ScreenChecksTest, TextUnderAnOpaquePictureIsHiddenAndUnderAWindowedOneIsNot) {
    auto pale = label({60, 100, 150, 30}, "127");
    pale->setTextColor(ui::Color::rgb255(230, 225, 215));  // about 1.3:1 on white
    auto picture = [](bool window) {
        std::vector<uint8_t> argb(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Rounded corners are clear either way.
                const bool corner = (x < 3 || x > 60) && (y < 3 || y > 60);
                const bool clear = corner || (window && x > 8 && x < 56 && y > 8 && y < 56);
                uint8_t* p = &argb[static_cast<size_t>(y * 64 + x) * 4];
                // Premultiplied BGRA in memory: a faint grey stripe pattern
                // (a panel's texture), or nothing.
                p[0] = p[1] = p[2] = clear ? 0 : (y % 4 < 2 ? 0x80 : 0x8C);
                p[3] = clear ? 0 : 0xFF;
            }
        return gfx::Image::fromARGB32(64, 64, 64 * 4, argb.data());
    };
    auto panel = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, 234));
    panel->setImage(picture(false));
    panel->setBackgroundColor(std::nullopt);
    ground->addSubview(panel);
    for (const auto& f : findings()) ADD_FAILURE() << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;

    panel->setImage(picture(true));
    EXPECT_EQ(count(findings(), tour::FindingKind::Contrast), 1);
}

// Big digits in a snug label: the line box is a little taller than the
// frame, the glyphs are not, and a clipping container just around the label
// cuts nothing that shows. A line box far taller is still found.
TEST_F(ScreenChecksTest, ALineBoxALittleTallerThanItsLabelIsNotCut) {
    auto box = std::make_shared<ui::View>(ui::Rect(0, 60, 320, 50));
    box->setClipsToBounds(true);
    ground->addSubview(box);
    auto digits = std::make_shared<ui::Label>(ui::Rect(0, 0, 320, 50));
    digits->setText("12:00:05");
    digits->setFont(ui::Font::boldSystem(48));  // a line box of about 56 points
    digits->setTextAlignment(ui::TextAlignment::Center);
    digits->setBackgroundColor(std::nullopt);
    box->addSubview(digits);
    for (const auto& f : findings()) ADD_FAILURE() << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;

    digits->setFont(ui::Font::boldSystem(90));
    EXPECT_GE(count(findings(), tour::FindingKind::CutText) + count(findings(), tour::FindingKind::OffScreen), 1);
}

// A list's last row scrolled nearly out of sight shows a sliver of its
// number: no contrast can be read from it until it is scrolled in.
TEST_F(ScreenChecksTest, ATextScrolledNearlyOutOfSightHasNoContrastToMeasure) {
    auto list = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 320, 200));
    list->setContentSize(ui::Size(320, 400));
    list->setBackgroundColor(ui::Color::whiteColor());
    ground->addSubview(list);
    // The row's pale separator shows in the sliver; the number's letters not.
    auto separator = std::make_shared<ui::View>(ui::Rect(0, 198.5, 320, 1));
    separator->setBackgroundColor(ui::Color::rgb255(225, 225, 225));
    list->addSubview(separator);
    auto number = std::make_shared<ui::Label>(ui::Rect(10, 198.5, 40, 14));
    number->setText("4");
    number->setFont(ui::Font::system(12));
    number->setBackgroundColor(std::nullopt);
    list->addSubview(number);
    for (const auto& f : findings()) ADD_FAILURE() << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;
}

TEST_F(ScreenChecksTest, PaleTextOnAPaleGroundIsFoundAndDarkTextIsNot) {
    auto pale = label({10, 10, 200, 30}, "127");
    pale->setTextColor(ui::Color::rgb255(230, 225, 215));  // about 1.3:1 on white
    auto dark = label({10, 60, 200, 30}, "128");
    dark->setTextColor(ui::Color::rgb255(60, 40, 20));
    const auto all = findings();
    ASSERT_EQ(count(all, tour::FindingKind::Contrast), 1);
    for (const auto& f : all) {
        if (f.kind == tour::FindingKind::Contrast) {
            EXPECT_NE(f.view.find("127"), std::string::npos);
        }
    }
}

// A custom view that draws its own text, as a display or a report does:
// `text` in the box `box` of its bounds (shortened by `mode` to fit), or at
// the box's top left with no box at all when `mode` is empty.
class DrawnTextView : public ui::View {
public:
    DrawnTextView(const ui::Rect& frame, std::string text, const ui::Rect& box,
                  std::optional<gfx::LineBreakMode> mode = gfx::LineBreakMode::TailTruncation)
        : ui::View(frame), text_(std::move(text)), box_(box), mode_(mode) {
        setBackgroundColor(std::nullopt);
        setOpaque(false);
    }
    void draw(gfx::Context& ctx, const ui::Rect&) override {
        ctx.setFillColor(ui::Color::black());
        if (mode_)
            ctx.drawText(text_, box_, ui::Font::system(17), *mode_);
        else
            ctx.drawText(text_, box_.origin, ui::Font::system(17));
    }

private:
    std::string text_;
    ui::Rect box_;
    std::optional<gfx::LineBreakMode> mode_;
};

TEST_F(ScreenChecksTest, DrawnTextThatFitsIsNotFound) {
    // "Mar 15, 2027" at 17 points is about 110 points wide.
    ground->addSubview(std::make_shared<DrawnTextView>(ui::Rect(10, 10, 200, 30), "Mar 15, 2027",
                                                       ui::Rect(0, 0, 200, 30)));
    ground->addSubview(std::make_shared<DrawnTextView>(ui::Rect(10, 60, 200, 30), "Mar 15, 2027",
                                                       ui::Rect(4, 4, 0, 0), std::nullopt));
    for (const auto& f : findings()) ADD_FAILURE() << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;
}

TEST_F(ScreenChecksTest, DrawnTextShortenedOrCutIsFound) {
    // Shortened with "…" into a box 60 points wide.
    ground->addSubview(std::make_shared<DrawnTextView>(ui::Rect(10, 10, 200, 30), "Mar 15, 2027",
                                                       ui::Rect(0, 0, 60, 30)));
    // Cut at the box's edge.
    ground->addSubview(std::make_shared<DrawnTextView>(ui::Rect(10, 60, 200, 30), "Mar 15, 2027",
                                                       ui::Rect(0, 0, 60, 30), gfx::LineBreakMode::Clip));
    // Drawn at a point: the view's own edge cuts the cents.
    ground->addSubview(std::make_shared<DrawnTextView>(ui::Rect(10, 110, 60, 30), "$1,234.56",
                                                       ui::Rect(0, 4, 0, 0), std::nullopt));
    const auto all = findings();
    EXPECT_EQ(count(all, tour::FindingKind::CutText), 3);
    for (const auto& f : all) {
        if (f.kind == tour::FindingKind::CutText) {
            EXPECT_NE(f.detail.find("Mar 15") == std::string::npos ? f.detail.find("$1,234") : 0, std::string::npos)
                << f.detail;
        }
    }
}

TEST_F(ScreenChecksTest, DrawnTextThatMayShortenIsSkipped) {
    auto name = std::make_shared<DrawnTextView>(ui::Rect(10, 10, 200, 30), "A user's very long event name",
                                                ui::Rect(0, 0, 60, 30));
    name->setTextMayShorten(true);
    ground->addSubview(name);
    for (const auto& f : findings()) ADD_FAILURE() << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;
}

TEST_F(ScreenChecksTest, ADrawnWordBrokenWithoutAHyphenIsFound) {
    ground->addSubview(std::make_shared<DrawnTextView>(ui::Rect(10, 10, 90, 80), "Wissenschaftlich Rechnen",
                                                       ui::Rect(0, 0, 90, 80), gfx::LineBreakMode::CharacterWrap));
    EXPECT_EQ(count(findings(), tour::FindingKind::BrokenWord), 1);
}

TEST_F(ScreenChecksTest, DrawnTextPastTheWindowsEdgeIsFound) {
    // The view runs 120 points past the right edge; its text, within the
    // view, starts 20 points before the edge.
    ground->addSubview(std::make_shared<DrawnTextView>(ui::Rect(200, 10, 240, 30), "Mar 15, 2027",
                                                       ui::Rect(100, 4, 0, 0), std::nullopt));
    EXPECT_EQ(count(findings(), tour::FindingKind::OffScreen), 1);
}

// A page taller than its view: the lines under its bottom edge are read
// once scrolled in, as rows in a list are.
TEST_F(ScreenChecksTest, APagesLinesUnderItsScrollingEdgeAreNotCut) {
    std::string html = "<html><body style=\"margin:8px;font-size:15px;color:#000;background:#fff\">";
    for (int i = 0; i < 40; ++i) html += "<p>Line " + std::to_string(i) + " of a page that scrolls</p>";
    html += "</body></html>";
    // Heights a line apart: at some of them a line stands across the edge.
    for (double height = 190; height < 220; height += 3) {
        auto page = std::make_shared<services::WebView>(ui::Rect(0, 0, 320, height));
        ground->addSubview(page);
        page->loadHTMLString(html);
        host.advance(0.1);
        ASSERT_GT(page->contentSize().height, 400);
        for (const auto& f : findings())
            ADD_FAILURE() << height << ": " << tour::FindingKindName(f.kind) << " " << f.view << " " << f.detail;
        page->removeFromSuperview();
    }
}

TEST_F(ScreenChecksTest, TheContrastRatioMatchesTheWcagFormula) {
    // Black on white is 21:1; #777777 on white 4.48:1 (WCAG 2 worked example).
    EXPECT_NEAR(tour::ContrastRatio(ui::Color::black(), ui::Color::whiteColor()), 21.0, 1e-9);
    EXPECT_NEAR(tour::ContrastRatio(ui::Color::rgb255(0x77, 0x77, 0x77), ui::Color::whiteColor()), 4.48, 0.01);
}

}  // namespace

// ---- key faces: a picture's glyph read against its key ----

// A key as the keyboards draw one: a cap colour under a picture whose only
// solid pixels are its glyph.
std::shared_ptr<ui::Button> key(const ui::Rect& frame, const ui::Color& cap, const ui::Color& ink, const char* glyph) {
    gfx::Bitmap face(gfx::Size{frame.width(), frame.height()}, 2);
    face.clear();
    gfx::Context ctx(face);
    ctx.setFillColor(ink);
    ctx.drawText(glyph, gfx::Rect(0, 4, frame.width(), frame.height() - 4), gfx::Font::named("Liberation Sans Bold", 30),
                 gfx::LineBreakMode::Clip, gfx::TextAlignment::Center);
    auto b = ui::Button::create(ui::ButtonType::Custom, frame);
    b->setBackgroundColor(cap);
    b->setImage(face.image(), ui::kControlStateNormal);
    ui::SetAccessibilityName(*b, glyph);
    return b;
}

// Leather's operator keys as they were: near-white (255,244,226) on a beige
// cap (210,195,172), 1.5:1 by the WCAG formula; the same cap with a dark
// brown glyph reads at over 7:1.
TEST_F(ScreenChecksTest, AKeyWhoseGlyphFadesIntoItsCapIsFound) {
    auto faint = key({20, 100, 60, 50}, ui::Color::rgb255(210, 195, 172), ui::Color::rgb255(255, 244, 226), "+");
    auto clear = key({100, 100, 60, 50}, ui::Color::rgb255(210, 195, 172), ui::Color::rgb255(60, 30, 10), "-");
    ground->addSubview(faint);
    ground->addSubview(clear);
    const auto all = findings();
    ASSERT_EQ(count(all, tour::FindingKind::Contrast), 1);
    for (const auto& f : all)
        if (f.kind == tour::FindingKind::Contrast) {
            EXPECT_EQ(f.view, "ui::Button \"+\"") << f.detail;
        }
    host.window().renderFrame();
    const gfx::Image frame = host.snapshot();
    EXPECT_NEAR(tour::PictureContrast(frame, *faint->imageView()),
                tour::ContrastRatio(gfx::Color::rgb255(255, 244, 226), gfx::Color::rgb255(210, 195, 172)), 0.15);
    EXPECT_GT(tour::PictureContrast(frame, *clear->imageView()), 7);
}

// A key named for its face that shows none (a cap left blank) says nothing.
TEST_F(ScreenChecksTest, AKeyShowingNoFaceIsFound) {
    auto blank = key({20, 100, 60, 50}, ui::Color::rgb255(210, 195, 172), ui::Color::rgb255(60, 30, 10), "A");
    blank->setImage(ui::Image(), ui::kControlStateNormal);
    ground->addSubview(blank);
    const auto all = findings();
    ASSERT_EQ(count(all, tour::FindingKind::Contrast), 1);
    EXPECT_NE(all.front().detail.find("blank key"), std::string::npos) << all.front().detail;
}

// ---- leaving a screen ----

// A screen laid over the ground as a pushed screen is: optionally with a
// back control that takes it away, optionally leaving on Escape.
class Over : public ui::View {
public:
    Over(bool back, bool escape) : ui::View(ui::Rect(0, 0, 320, 480)), escape_(escape) {
        setBackgroundColor(ui::Color::rgb255(240, 240, 240));
        if (back) {
            auto b = ui::Button::create(ui::ButtonType::RoundedRect, {10, 10, 80, 30});
            b->setTitle("Back", ui::kControlStateNormal);
            b->addTarget(this, [this](ui::Control&, const ui::Event*) { removeFromSuperview(); },
                         ui::kControlEventTouchUpInside);
            addSubview(b);
        }
        auto title = std::make_shared<ui::Label>(ui::Rect(100, 10, 200, 30));
        title->setText("Module Order");
        addSubview(title);
    }
    bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const ui::KeyPress& key) override {
        if (escape_ && key.key == ui::Key::Escape) {
            removeFromSuperview();
            return true;
        }
        return false;
    }

private:
    bool escape_;
};

class LeavingTest : public ScreenChecksTest {
protected:
    std::vector<tour::Finding> leave(bool back, bool escape) {
        const std::string from = tour::ScreenSignature(host.window());
        auto open = [&] {
            auto over = std::make_shared<Over>(back, escape);
            host.window().addSubview(over);
            over->becomeFirstResponder();
            return true;
        };
        open();
        EXPECT_NE(tour::ScreenSignature(host.window()), from);
        return tour::CheckLeaving(host, [&] { host.advance(0.5); }, open, from);
    }
};

TEST_F(LeavingTest, AScreenLeftByItsBackControlAndByEscapeHasNoFindings) {
    const auto all = leave(true, true);
    for (const auto& f : all) ADD_FAILURE() << f.view << " " << f.detail;
}

TEST_F(LeavingTest, AScreenWithNoBackControlIsFound) {
    const auto all = leave(false, true);
    ASSERT_EQ(count(all, tour::FindingKind::NoWayBack), 1);
    EXPECT_NE(all.front().detail.find("no back or close control"), std::string::npos);
}

TEST_F(LeavingTest, AScreenEscapeDoesNotLeaveIsFound) {
    const auto all = leave(true, false);
    ASSERT_EQ(count(all, tour::FindingKind::NoWayBack), 1);
    EXPECT_EQ(all.front().view, "Escape");
}

// The back control is found by its words in German as well.
TEST_F(LeavingTest, ABackControlIsFoundInEitherLanguage) {
    const auto words = tour::LeavingWords();
    EXPECT_NE(std::find(words.begin(), words.end(), "Back"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "Zurück"), words.end());
    auto b = ui::Button::create(ui::ButtonType::RoundedRect, {10, 200, 120, 30});
    b->setTitle("Zurück", ui::kControlStateNormal);
    ground->addSubview(b);
    EXPECT_EQ(tour::FindLabelled(host.window(), tour::LeavingWords()), b.get());
    // Covered by a later opaque view, it is not a control a finger reaches.
    auto cover = std::make_shared<ui::View>(ui::Rect(0, 150, 320, 200));
    cover->setBackgroundColor(ui::Color::whiteColor());
    ground->addSubview(cover);
    EXPECT_EQ(tour::FindLabelled(host.window(), tour::LeavingWords()), nullptr);
}

// ---- English left on a German screen ----

// "Settings" is English whose German is "Einstellungen" in the packs; a
// name both languages write alike ("Name") and numbers are not English.
TEST_F(ScreenChecksTest, EnglishLeftOnAGermanScreenIsFound) {
    label({10, 10, 300, 30}, "Settings");
    label({10, 50, 300, 30}, "Einstellungen");
    label({10, 90, 300, 30}, "Name");
    label({10, 130, 300, 30}, "12345");
    host.window().renderFrame();
    const auto all = tour::EnglishLeft(host.window());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().view, "\"Settings\"");
    EXPECT_NE(all.front().detail.find("Einstellungen"), std::string::npos) << all.front().detail;
    // What a fresh German start shows as well is no finding.
    EXPECT_TRUE(tour::EnglishLeft(host.window(), {"Settings"}).empty());
}

namespace {

// A list of names in editing mode, each row with its reorder grip.
class NameList : public ui::TableViewDataSource, public ui::TableViewEditingDataSource,
                 public ui::TableViewMovingDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(names_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "name");
        cell->textLabel()->setText(names_.at(static_cast<size_t>(path.row)));
        return cell;
    }
    void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath&) override {}
    void moveRowAtIndexPath(ui::TableView&, const ui::IndexPath& from, const ui::IndexPath& to) override {
        std::string moved = names_[static_cast<size_t>(from.row)];
        names_.erase(names_.begin() + from.row);
        names_.insert(names_.begin() + to.row, moved);
    }

private:
    std::vector<std::string> names_{"Length", "Area", "Volume", "Mass"};
};

class GestureTest : public ::testing::Test {
protected:
    // `reaches` false: a clear view laid over the list (a forgotten shield)
    // takes the finger, so the grips show but a drag on them moves nothing.
    std::vector<tour::Finding> reorder(bool reaches) {
        list = std::make_shared<NameList>();
        table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 480));
        table->setDataSource(list.get());
        host.window().addSubview(table);
        table->setEditing(true, false);
        table->layoutIfNeeded();
        if (!reaches) host.window().addSubview(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480)));
        host.window().renderFrame();
        return tour::CheckReorder(host, [&] { host.advance(0.5); });
    }
    host::HeadlessHost host;
    std::shared_ptr<NameList> list;
    std::shared_ptr<ui::TableView> table;
};

// A plot that follows a finger: its picture is a square at the offset the
// drags gave it, or one that ignores touches.
class Plot : public ui::View {
public:
    Plot(const ui::Rect& frame, bool follows) : ui::View(frame), follows_(follows) {
        setBackgroundColor(ui::Color::whiteColor());
    }
    void touchesBegan(const ui::TouchList& touches, const ui::Event&) override { last_ = touches.front()->locationInView(this); }
    void touchesMoved(const ui::TouchList& touches, const ui::Event&) override {
        const ui::Point p = touches.front()->locationInView(this);
        if (follows_) {
            offset_.x += p.x - last_.x;
            offset_.y += p.y - last_.y;
            setNeedsDisplay();
        }
        last_ = p;
    }
    void draw(gfx::Context& c, const ui::Rect&) override {
        c.setFillColor(gfx::Color::rgb255(0, 0, 0));
        c.fillRect(gfx::Rect(100 + offset_.x, 100 + offset_.y, 40, 40));
    }

private:
    bool follows_;
    ui::Point last_, offset_;
};

}  // namespace

TEST_F(GestureTest, ARowDraggedByItsGripThatMovesHasNoFindings) {
    const auto all = reorder(true);
    for (const auto& f : all) ADD_FAILURE() << f.view << " " << f.detail;
}

TEST_F(GestureTest, AGripTheFingerDoesNotReachIsFound) {
    const auto all = reorder(false);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().kind, tour::FindingKind::GestureIgnored);
    EXPECT_NE(all.front().view.find("Length"), std::string::npos);
}

TEST_F(GestureTest, AListWithoutGripsIsFound) {
    auto plain = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    host.window().addSubview(plain);
    const auto all = tour::CheckReorder(host, [&] { host.advance(0.5); });
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all.front().detail.find("fewer than two rows"), std::string::npos);
}

TEST_F(GestureTest, APlotThatFollowsASlowDragHasNoFindingsAndOneThatStaysIsFound) {
    for (bool follows : {true, false}) {
        auto plot = std::make_shared<Plot>(ui::Rect(0, 0, 320, 400), follows);
        host.window().addSubview(plot);
        const auto all = tour::CheckPan(host, [&] { host.advance(0.5); }, plot->frame());
        EXPECT_EQ(all.size(), follows ? 0u : 1u) << (follows ? "follows" : "stays");
        plot->removeFromSuperview();
    }
}

// ---- keys reach only what is in front ----

namespace {

// A field that takes typed text and shows it; it writes each key into
// `echo` as well when one is set (a key leaking to another view).
class TypingField : public ui::Label {
public:
    using ui::Label::Label;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view t) override {
        setText(text() + std::string(t));
        if (echo) echo->setText(echo->text() + std::string(t));
    }
    // Return, as a page's "=" does, answers on the label it is handed.
    bool keyDown(const ui::KeyPress& key) override {
        if (key.key != ui::Key::Return || !answer) return ui::Label::keyDown(key);
        answer->setText("5");
        return true;
    }
    ui::Label* echo = nullptr;
    ui::Label* answer = nullptr;
};

// A page (its controller's view) with a label, and a screen over it (a
// second controller's view) holding a field that takes the keys and a
// hidden label of its own.
class KeysInFrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        page->setView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480)));
        beneath = std::make_shared<ui::Label>(ui::Rect(10, 10, 200, 30));
        beneath->setText("12");
        page->view()->addSubview(beneath);
        host.window().addSubview(page->view());
        over->setView(std::make_shared<ui::View>(ui::Rect(0, 100, 320, 380)));
        field = std::make_shared<TypingField>(ui::Rect(10, 10, 200, 30));
        over->view()->addSubview(field);
        tucked = std::make_shared<ui::Label>(ui::Rect(10, 50, 200, 30));
        tucked->setText("3");
        tucked->setHidden(true);
        over->view()->addSubview(tucked);
        host.window().addSubview(over->view());
        field->becomeFirstResponder();
    }
    std::vector<tour::Finding> check() { return tour::CheckKeysInFront(host, [&] { host.advance(0.5); }); }

    host::HeadlessHost host;
    std::shared_ptr<ui::ViewController> page = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::ViewController> over = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Label> beneath, tucked;
    std::shared_ptr<TypingField> field;
};

}  // namespace

// Just inside the rule: the keys change only the field in front.
TEST_F(KeysInFrontTest, KeysThatChangeOnlyTheScreenInFrontHaveNoFindings) {
    const auto all = check();
    for (const auto& f : all) ADD_FAILURE() << f.view << " " << f.detail;
    std::string typed;
    for (const std::string& key : tour::FrontCheckKeys()) typed += key;
    EXPECT_EQ(field->text(), typed);
}

// Just outside: the same keys reaching the page beneath, or a hidden view
// of the screen in front, are found, naming the view as it reads now.
TEST_F(KeysInFrontTest, AKeyThatReachesThePageBeneathOrAHiddenViewIsFound) {
    for (ui::Label* leak : {beneath.get(), tucked.get()}) {
        const std::string was = leak->text();
        field->echo = leak;
        const auto all = check();
        ASSERT_EQ(all.size(), 1u) << was;
        EXPECT_EQ(all.front().kind, tour::FindingKind::KeysBehind);
        EXPECT_NE(all.front().view.find(leak->text()), std::string::npos) << all.front().view;
        EXPECT_NE(all.front().detail.find("\"" + was + "\""), std::string::npos) << all.front().detail;
    }
}

// Return is one of the keys: a Return that asks the page beneath for its
// result (2+3 under the mode list gives 5) is found.
TEST_F(KeysInFrontTest, AReturnThatReachesThePageBeneathIsFound) {
    field->answer = beneath.get();
    const auto all = check();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().kind, tour::FindingKind::KeysBehind);
    EXPECT_NE(all.front().view.find("\"5\""), std::string::npos) << all.front().view;
}

// A form laid on the window by itself (no controller of its own, as the
// finance forms and a sheet's cover are) is the screen in front of the page
// it covers: keys its focused field takes are no finding, and keys that
// reach the page beneath it are found.
TEST_F(KeysInFrontTest, AFormLaidOnTheWindowIsInFrontOfThePageItCovers) {
    over->view()->removeFromSuperview();
    auto form = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    auto box = std::make_shared<TypingField>(ui::Rect(170, 55, 140, 35));
    form->addSubview(box);
    host.window().addSubview(form);
    box->becomeFirstResponder();
    for (const auto& f : check()) ADD_FAILURE() << f.view << " " << f.detail;
    std::string typed;
    for (const std::string& key : tour::FrontCheckKeys()) typed += key;
    EXPECT_EQ(box->text(), typed);

    box->echo = beneath.get();
    const auto all = check();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().kind, tour::FindingKind::KeysBehind);
    EXPECT_NE(all.front().detail.find("\"12\""), std::string::npos) << all.front().detail;
}

// A clock beneath that ticks by itself is no finding: its line is left out.
TEST_F(KeysInFrontTest, AViewBeneathThatChangesByItselfIsLeftOut) {
    int ticks = 0;
    const foundation::TimerId clock = foundation::RunLoop::main().addRepeatingTimer(0.25, [&] {
        beneath->setText(std::to_string(++ticks));
    });
    const auto all = check();
    foundation::RunLoop::main().cancelTimer(clock);
    for (const auto& f : all) ADD_FAILURE() << f.view << " " << f.detail;
    EXPECT_GT(ticks, 2);
}

// ---- thresholds, each just inside and just outside ----

namespace {

// The colours below are worked with the WCAG formula by hand: grey 217 on
// grey 128 is 2.80:1, grey 231 on it 3.19:1; on white, grey 122 is 4.29:1,
// 116 4.67:1, 154 2.81:1 and 144 3.19:1.
TEST_F(ScreenChecksTest, AKeysGlyphNeedsThreeToOneJustSo) {
    ground->addSubview(key({20, 100, 60, 50}, ui::Color::rgb255(128, 128, 128), ui::Color::rgb255(217, 217, 217), "+"));
    ground->addSubview(key({100, 100, 60, 50}, ui::Color::rgb255(128, 128, 128), ui::Color::rgb255(231, 231, 231), "-"));
    const auto all = findings();
    ASSERT_EQ(count(all, tour::FindingKind::Contrast), 1);
    for (const auto& f : all) EXPECT_EQ(f.view, "ui::Button \"+\"") << f.detail;
}

// A key that takes taps is read whatever its face's fading; a resting key
// (disabled) may be faded.
TEST_F(ScreenChecksTest, AFadedFaceOnAKeyThatTakesTapsIsFound) {
    auto faded = key({20, 100, 60, 50}, ui::Color::rgb255(128, 128, 128), ui::Color::rgb255(20, 20, 20), "7");
    faded->imageView()->setAlpha(0.3);
    auto resting = key({100, 100, 60, 50}, ui::Color::rgb255(128, 128, 128), ui::Color::rgb255(20, 20, 20), "8");
    resting->imageView()->setAlpha(0.3);
    resting->setEnabled(false);
    ground->addSubview(faded);
    ground->addSubview(resting);
    const auto all = findings();
    ASSERT_EQ(count(all, tour::FindingKind::Contrast), 1);
    for (const auto& f : all) EXPECT_EQ(f.view, "ui::Button \"7\"") << f.detail;
}

TEST_F(ScreenChecksTest, SmallTextNeedsFourAndAHalfToOneAndLargeTextThreeJustSo) {
    const struct {
        int grey;
        double size;
        const char* text;
        bool found;
    } cases[] = {{122, 13, "122", true}, {116, 13, "116", false}, {154, 20, "154", true}, {144, 20, "144", false}};
    double y = 10;
    for (const auto& c : cases) {
        auto l = label({10, y, 200, 30}, c.text);
        l->setFont(ui::Font::system(c.size));
        l->setTextColor(ui::Color::rgb255(c.grey, c.grey, c.grey));
        y += 50;
    }
    const auto all = findings();
    for (const auto& c : cases) {
        bool found = false;
        for (const auto& f : all) found = found || (f.kind == tour::FindingKind::Contrast && f.view.find(c.text) != std::string::npos);
        EXPECT_EQ(found, c.found) << c.text;
    }
}

// A line may stick out of its frame by the slack (1.5 points: rounding and
// anti-aliasing), no further.
TEST_F(ScreenChecksTest, ALineMayPassItsFrameByTheSlackJustSo) {
    for (double over : {1.0, 2.0}) {
        SCOPED_TRACE(over);
        ground->removeFromSuperview();
        SetUp();
        auto l = label({10, 10, 300, 30}, "Gesamtbetrag");
        l->setLineBreakMode(ui::LineBreakMode::Clip);
        const double width = l->sizeThatFits({}).width;
        l->setFrame({10, 10, width - over, 30});
        EXPECT_EQ(count(findings(), tour::FindingKind::CutText), over > 1.5 ? 1 : 0);
    }
}

// Shrunk: under 60 % of the size a label was made with, or under 9 points.
TEST_F(ScreenChecksTest, TextShrunkBelowSixtyPercentOrNinePointsIsFoundJustSo) {
    const struct {
        double made, smallest;
        const char* text;
        bool found;
    } cases[] = {
        {20, 12.2, "Trinkgeld 61", false},  // 61 %
        {20, 11.8, "Trinkgeld 59", true},   // 59 %
        {9.2, 9.2, "klein 9.2", false},
        {8.8, 8.8, "klein 8.8", true},
    };
    double y = 10;
    for (const auto& c : cases) {
        auto l = label({10, y, 30, 30}, c.text);
        l->setFont(ui::Font::system(c.made));
        l->setAdjustsFontSizeToFitWidth(true);
        l->setMinimumFontSize(c.smallest);
        y += 50;
    }
    const auto all = findings();
    for (const auto& c : cases) {
        bool found = false;
        for (const auto& f : all) found = found || (f.kind == tour::FindingKind::ShrunkText && f.view.find(c.text) != std::string::npos);
        EXPECT_EQ(found, c.found) << c.text;
    }
}

// A list's text partly under a button floating over the list, at rest.
TEST_F(ScreenChecksTest, AListRowUnderAFloatingButtonIsFound) {
    auto list = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 320, 400));
    list->setContentSize(ui::Size(320, 400));
    ground->addSubview(list);
    auto row = std::make_shared<ui::Label>(ui::Rect(10, 360, 300, 30));
    row->setText("Total solar eclipse, 48 secs");
    row->setTextAlignment(ui::TextAlignment::Right);
    list->addSubview(row);
    auto add = ui::Button::create(ui::ButtonType::Custom, ui::Rect(260, 360, 60, 40));
    add->setTitle("+", ui::kControlStateNormal);
    add->setTitleColor(ui::Color::black(), ui::kControlStateNormal);
    ground->addSubview(add);
    auto all = findings();
    ASSERT_EQ(count(all, tour::FindingKind::OffScreen), 1);
    for (const auto& f : all) {
        if (f.kind == tour::FindingKind::OffScreen) {
            EXPECT_NE(f.detail.find("partly under"), std::string::npos) << f.detail;
        }
    }
    // Above the button, the list's end clear of it: nothing.
    add->setFrame(ui::Rect(260, 400, 60, 40));
    EXPECT_EQ(count(findings(), tour::FindingKind::OffScreen), 0);
}

// German breaks, against the Duden's "Funk|ti|ons|über|sicht" and
// "Wis|sen|schaft|lich" (written by hand): a hyphen the layout adds must
// stand at one of them, wherever it leaves the next line.
TEST_F(ScreenChecksTest, AHyphenTheLayoutAddsMustBeTheLanguagesBreak) {
    gfx::setHyphenationLanguage("de");
    EXPECT_FALSE(tour::BrokenWord("Funktionsübersicht", {"Funktionsübe-", "rsicht"}).empty());
    EXPECT_FALSE(tour::BrokenWord("Wissenschaftlich", {"Wissenschaftli-", "ch"}).empty());
    EXPECT_TRUE(tour::BrokenWord("Funktionsübersicht", {"Funktions-", "übersicht"}).empty());
    EXPECT_TRUE(tour::BrokenWord("Funktionsübersicht", {"Funktionsüber-", "sicht"}).empty());
    EXPECT_TRUE(tour::BrokenWord("Wissenschaftlich", {"Wissen-", "schaftlich"}).empty());
    // A hyphen of the text itself is no added break.
    EXPECT_TRUE(tour::BrokenWord("Sin-Fehler", {"Sin-", "Fehler"}).empty());
    EXPECT_TRUE(tour::IsBreakPoint("de", "Funktionsübersicht", 4));
    EXPECT_FALSE(tour::IsBreakPoint("de", "Funktionsübersicht", 12));
    gfx::setHyphenationLanguage("");
}

// English left in German, word by word: "error" and "Empty" are English
// words no German dictionary has; "Syntaxfehler", the abbreviation "Std."
// and a LaTeX command are not.
TEST_F(ScreenChecksTest, EnglishWordsOnAGermanScreenAreFound) {
    label({10, 10, 300, 30}, "Syntax error");
    label({10, 50, 300, 30}, "Syntaxfehler");
    label({10, 90, 300, 30}, "3 Std. 14 Min.");
    label({10, 130, 300, 30}, "\\text{Beispiel}");
    label({10, 170, 300, 30}, "support@example.org");
    host.window().renderFrame();
    std::vector<std::string> words;
    for (const auto& f : tour::EnglishWords(host.window())) words.push_back(f.view);
    EXPECT_EQ(words, (std::vector<std::string>{"\"error\""}));
    EXPECT_TRUE(tour::IsEnglishWord("Empty"));
    EXPECT_FALSE(tour::IsEnglishWord("Leerer"));
}

}  // namespace

namespace {

// A pick list that does not scroll: a row past its foot is never read.
TEST_F(ScreenChecksTest, ARowPastTheFootOfAListThatDoesNotScrollIsFound) {
    struct Rows : ui::TableViewDataSource {
        int numberOfRowsInSection(ui::TableView&, int) override { return 4; }
        std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
            auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
            const char* names[] = {"NORM", "SCI", "FIX", "FRAC"};
            cell->textLabel()->setText(names[path.row]);
            return cell;
        }
    } rows;
    for (bool scrolls : {true, false}) {
        SCOPED_TRACE(scrolls);
        ground->removeFromSuperview();
        SetUp();
        auto list = std::make_shared<ui::TableView>(ui::Rect(0, 0, 150, 150));
        list->setRowHeight(44);
        list->setScrollEnabled(scrolls);
        list->setDataSource(&rows);
        ground->addSubview(list);
        list->reloadData();
        EXPECT_EQ(count(findings(), tour::FindingKind::OffScreen), scrolls ? 0 : 1);
        list->setDataSource(nullptr);
    }
}

// A list in a pop-over that the screen made shorter than its rows: a row cut
// by the list's foot at rest is found (the function list's "npr" showed 16
// of its 38 points); the pop-over ending after a whole row is not, nor a
// page's list, which runs to the screen's edge at any length.
TEST_F(ScreenChecksTest, APopoverListsRowCutAtItsFootIsFound) {
    struct Rows : ui::TableViewDataSource {
        int numberOfRowsInSection(ui::TableView&, int) override { return 12; }
        std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
            auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
            cell->textLabel()->setText("Function " + std::to_string(path.row + 1));
            return cell;
        }
    } rows;
    struct Case {
        double height;
        bool popover;
        int found;
    };
    // 38-point rows: 200 points show 5 whole rows and 10 of the 6th, 224
    // all but 4 points of the 6th.
    for (const Case c : {Case{200, true, 1}, Case{224, true, 1}, Case{190, true, 0}, Case{200, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.height << (c.popover ? " in a pop-over" : " on the page"));
        auto content = std::make_shared<ui::ViewController>();
        auto list = std::make_shared<ui::TableView>(ui::Rect(0, 0, 200, c.height));
        list->setRowHeight(38);
        list->setDataSource(&rows);
        content->setView(list);
        auto popover = std::make_shared<ui::PopoverController>(content);
        if (c.popover) {
            popover->setPopoverContentSize({200, c.height});
            popover->presentPopoverFromRect({40, 30, 1, 1}, ground.get(), ui::kPopoverArrowDirectionUp, false);
        } else {
            ground->addSubview(list);
        }
        list->reloadData();
        EXPECT_EQ(count(findings(), tour::FindingKind::CutRow), c.found);
        popover->dismissPopoverAnimated(false);
        list->removeFromSuperview();
        list->setDataSource(nullptr);
    }
}

}  // namespace

namespace {

// A line drawn at a fractional scale where the whole scale shows flat
// ground (a ghost frame left by a growing alert) is found; the same picture
// drawn alike at both scales is not.
TEST(StrayLinesTest, ALineWhereTheWholeScaleIsFlatIsFound) {
    auto picture = [](double scale, bool ghost) {
        gfx::Bitmap bitmap(gfx::Size{100, 100}, scale);
        gfx::Context ctx(bitmap);
        ctx.setFillColor(gfx::Color::rgb255(40, 60, 120));
        ctx.fillRect(gfx::Rect(0, 0, 100, 100));
        ctx.setFillColor(gfx::Color::whiteColor());
        ctx.fillRect(gfx::Rect(30, 30, 40, 40));  // a panel, drawn at both scales
        if (ghost) ctx.fillRect(gfx::Rect(10, 20, 80, 1));  // a line no view draws
        return bitmap.image();
    };
    const gfx::Image reference = picture(2, false);
    EXPECT_TRUE(tour::StrayLines(reference, picture(1.5, false)).empty());
    const auto found = tour::StrayLines(reference, picture(1.5, true));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().kind, tour::FindingKind::StrayLine);
}

}  // namespace
