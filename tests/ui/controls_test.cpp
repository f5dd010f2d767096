#include <gtest/gtest.h>

#include <memory>

#include "graphics/bitmap.h"
#include "host/headless_host.h"
#include "ui/activity_indicator.h"
#include "ui/button.h"
#include "ui/drawn_text_log.h"
#include "ui/label.h"
#include "ui/page_control.h"
#include "ui/segmented_control.h"
#include "ui/slider.h"
#include "ui/switch.h"

namespace ui {
namespace {

// ---------------------------------------------------------------- labels

// Characters are half the font size wide and lines 1.2 times it high.
class LabelTest : public ::testing::Test {
protected:
    gfx::FixedTextMetrics metrics{0.5, 1.2};
    gfx::ScopedTextMetrics useMetrics{metrics};

    std::shared_ptr<Label> label(const Rect& frame, std::string text, double size) {
        auto l = std::make_shared<Label>(frame);
        l->setText(std::move(text));
        l->setFont(Font::system(size));
        return l;
    }
};

TEST_F(LabelTest, ShrinksToFitTheWidth) {
    auto l = label({0, 0, 60, 30}, "abcdefghij", 20);  // 100 points wide at 20
    EXPECT_EQ(l->displayLayout().font.size, 20);     // not asked to shrink: truncated
    EXPECT_EQ(l->displayLayout().block.lines[0], "abcde\u2026");
    l->setAdjustsFontSizeToFitWidth(true);
    Label::DisplayLayout d = l->displayLayout();
    EXPECT_EQ(d.font.size, 12);
    EXPECT_EQ(d.block.lines[0], "abcdefghij");
    // Vertically centred: one 14.4-point line in 30 points.
    EXPECT_EQ(d.textRect.y(), 7);
}

// Mended: long menu names broke inside a word with no hyphen
// ("Periodensy/stem", "Funktionsü/bersicht").
TEST_F(LabelTest, WrappedLabelsBreakBetweenWordsShrinkThenHyphenate) {
    struct Case {
        const char* text;
        double size;     // the font the label shows
        bool hyphenated;  // a word is still too wide at the minimum size
    };
    // 95 points wide, as the menu's names; 16 points, 12 at least: 11 to 15 characters a line.
    const Case cases[] = {
        {"Periodensystem", 13.5, false}, {"Biorhythmus", 16, false},     {"Einstellungen", 14.5, false},
        {"Wissenschaftlich", 12, true},  {"Funktionsübersicht", 12, true}, {"Periodic Table", 16, false},
        {"Unit Converter", 16, false},   {"Function Reference", 16, false}, {"Date & Time", 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = label({0, 0, 95, 80}, c.text, 16);
        l->setNumberOfLines(0);
        l->setLineBreakMode(LineBreakMode::WordWrap);
        l->setAdjustsFontSizeToFitWidth(true);
        l->setMinimumFontSize(12);
        const Label::DisplayLayout d = l->displayLayout();
        EXPECT_EQ(d.font.size, c.size);
        // Lines joined at their breaks give the text back: a break is a space
        // between words, or a hyphen that was added inside a word.
        std::string joined;
        bool anyHyphen = false;
        for (size_t i = 0; i < d.block.lines.size(); ++i) {
            std::string line = d.block.lines[i];
            EXPECT_LE(metrics.measureLine(line, d.font).width, 95) << line;
            const bool hyphen = i + 1 < d.block.lines.size() && !line.empty() && line.back() == '-';
            if (hyphen) line.pop_back();
            anyHyphen = anyHyphen || hyphen;
            joined += line;
            if (!hyphen && i + 1 < d.block.lines.size()) joined += ' ';
        }
        EXPECT_EQ(joined, c.text);
        EXPECT_EQ(anyHyphen, c.hyphenated);
    }
}

TEST_F(LabelTest, ShrinkStopsAtTheMinimumThenTruncates) {
    auto l = label({0, 0, 60, 30}, "abcdefghij", 20);
    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumFontSize(15);  // 7.5 points a character: 8 fit
    Label::DisplayLayout d = l->displayLayout();
    EXPECT_EQ(d.font.size, 15);
    EXPECT_EQ(d.block.lines[0], "abcdefg\u2026");
    // Text that fits is left at its size.
    l->setText("abc");
    EXPECT_EQ(l->displayLayout().font.size, 20);
    // Several lines never shrink.
    l->setText("abcdefghij");
    l->setNumberOfLines(2);
    EXPECT_EQ(l->displayLayout().font.size, 20);
}

TEST_F(LabelTest, TruncationAndWrappingFollowTheLineSettings) {
    auto l = label({0, 0, 50, 40}, "abcdefghijkl", 10);  // 10 characters fit a line
    EXPECT_EQ(l->displayLayout().block.lines, (std::vector<std::string>{"abcdefghi\u2026"}));
    l->setLineBreakMode(LineBreakMode::HeadTruncation);
    EXPECT_EQ(l->displayLayout().block.lines, (std::vector<std::string>{"\u2026defghijkl"}));
    l->setLineBreakMode(LineBreakMode::WordWrap);
    l->setNumberOfLines(0);
    l->setText("one two three four five six");
    // 40 points hold three 12-point lines.
    EXPECT_EQ(l->displayLayout().block.lines, (std::vector<std::string>{"one two", "three four", "five six"}));
    l->setNumberOfLines(2);
    EXPECT_EQ(l->displayLayout().block.lines.size(), 2u);
}

TEST_F(LabelTest, SizeToFit) {
    auto l = label({5, 5, 0, 0}, "abcd", 10);
    l->sizeToFit();
    EXPECT_EQ(l->frame(), Rect(5, 5, 20, 12));
    l->setText("");
    l->sizeToFit();
    EXPECT_EQ(l->frame().size, Size(0, 0));
    // Several lines wrap within the current width.
    auto multi = label({0, 0, 40, 10}, "one two three", 10);
    multi->setNumberOfLines(0);
    multi->setLineBreakMode(LineBreakMode::WordWrap);
    multi->sizeToFit();
    EXPECT_EQ(multi->frame().size, Size(35, 24));
}

TEST_F(LabelTest, DefaultsOfThePlatformLabel) {
    Label l;
    EXPECT_EQ(l.backgroundColor(), Color::whiteColor());
    EXPECT_FALSE(l.isUserInteractionEnabled());
    EXPECT_EQ(l.numberOfLines(), 1);
    EXPECT_EQ(l.lineBreakMode(), LineBreakMode::TailTruncation);
    EXPECT_EQ(l.font().size, 17);
}

// ---------------------------------------------------------------- buttons

gfx::Image solid(Color c) {
    gfx::Bitmap b({4, 4}, 1);
    b.clear(c);
    return b.image();
}

TEST(ButtonStates, ImagesTitlesAndColoursFallBackToNormal) {
    host::HeadlessHost host;
    auto b = Button::create(ButtonType::Custom, {0, 0, 60, 40});
    host.window().addSubview(b);
    gfx::Image normal = solid(Color::red()), pressed = solid(Color::blue()), chosen = solid(Color::green());
    b->setImage(normal, kControlStateNormal);
    b->setImage(pressed, kControlStateHighlighted);
    b->setImage(chosen, kControlStateSelected);
    b->setTitle("Go", kControlStateNormal);
    b->setTitle("Going", kControlStateHighlighted);
    b->setTitleColor(Color::black(), kControlStateNormal);

    EXPECT_TRUE(b->currentImage().sharesPixelsWith(normal));
    EXPECT_TRUE(b->imageView()->image().sharesPixelsWith(normal));
    b->setHighlighted(true);
    EXPECT_TRUE(b->currentImage().sharesPixelsWith(pressed));
    EXPECT_TRUE(b->imageView()->image().sharesPixelsWith(pressed));  // its own: not darkened
    EXPECT_EQ(b->titleLabel()->text(), "Going");
    b->setHighlighted(false);
    b->setSelected(true);
    EXPECT_TRUE(b->currentImage().sharesPixelsWith(chosen));
    EXPECT_EQ(b->currentTitle(), "Go");  // no selected title: the normal one
    // Highlighted and selected together: the selected look first.
    b->setHighlighted(true);
    EXPECT_TRUE(b->currentImage().sharesPixelsWith(chosen));
    EXPECT_EQ(b->imageForState(kControlStateHighlighted | kControlStateSelected).pixel(0, 0), 0xFF00FF00u);
    b->setHighlighted(false);
    b->setSelected(false);
    // Disabled without its own image or colour: the normal ones, paled.
    b->setEnabled(false);
    EXPECT_TRUE(b->currentImage().sharesPixelsWith(normal));
    EXPECT_LT(b->imageView()->image().pixel(0, 0) >> 24, 0xFFu);
    EXPECT_LT(b->currentTitleColor().a, 1);
    b->setTitleColor(Color::gray(), kControlStateDisabled);
    EXPECT_EQ(b->currentTitleColor(), Color::gray());
}

TEST(ButtonStates, HighlightDarkensAnImageWithoutAHighlightedOne) {
    host::HeadlessHost host;
    auto b = Button::create(ButtonType::Custom, {0, 0, 60, 40});
    b->setImage(solid(Color::whiteColor()), kControlStateNormal);
    b->setHighlighted(true);
    uint32_t px = b->imageView()->image().pixel(1, 1);
    EXPECT_LT((px >> 16) & 0xFF, 0xFFu);
    b->setAdjustsImageWhenHighlighted(false);
    EXPECT_EQ(b->imageView()->image().pixel(1, 1), 0xFFFFFFFFu);
}

TEST(ButtonStates, ImageSitsLeftOfTheTitleWithinTheContentInsets) {
    gfx::FixedTextMetrics metrics(0.5, 1.2);
    gfx::ScopedTextMetrics use(metrics);
    auto b = Button::create(ButtonType::Custom, {0, 0, 100, 40});
    b->setImage(solid(Color::red()), kControlStateNormal);  // 4 x 4
    b->setTitle("abcd", kControlStateNormal);                // 4 x 7.5 = 30 wide at bold 15
    b->layoutIfNeeded();
    EXPECT_EQ(b->imageView()->frame(), Rect(33, 18, 4, 4));
    EXPECT_EQ(b->titleLabel()->frame().x(), 37);
    b->setContentEdgeInsets({0, 10, 0, 10});
    b->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    b->layoutIfNeeded();
    EXPECT_EQ(b->imageView()->frame().x(), 10);
    EXPECT_EQ(b->titleLabel()->frame().x(), 14);
}

// ---------------------------------------------------------------- other controls

class ControlsTest : public ::testing::Test {
protected:
    host::HeadlessHost host;
    int changes = 0;
    void count(Control& c) {
        c.addTarget(this, [this](Control&, const Event*) { ++changes; }, kControlEventValueChanged);
    }
};

TEST_F(ControlsTest, SwitchTogglesOnTapAndFollowsADrag) {
    auto s = std::make_shared<Switch>(Rect(20, 20, 10, 10));
    EXPECT_EQ(s->frame().size, Switch::kSize);
    host.window().addSubview(s);
    count(*s);
    host.tap(s.get());
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(changes, 1);
    host.advance(0.5);
    EXPECT_EQ(s->knobPosition(), 1);
    s->setOn(false);  // programmatic: no event
    EXPECT_EQ(changes, 1);
    // Drag the knob from the left to the right: on.
    host.drag({25, 33}, {90, 33});
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(changes, 2);
    // Let go with the knob still past the middle: it stays on, no event.
    host.drag({90, 33}, {78, 33}, 0.2, 4);
    host.advance(0.5);
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(s->knobPosition(), 1);
    EXPECT_EQ(changes, 2);
}

// At rest the word behind the knob's far side lies wholly outside the
// switch: it is not drawn, so nothing of it counts as cut.
TEST_F(ControlsTest, ASwitchAtRestDrawsOnlyTheWordThatShows) {
    DrawnTextLog drawn;
    auto s = std::make_shared<Switch>(Rect(20, 20, 10, 10));
    host.window().addSubview(s);
    auto words = [&] {
        host.window().renderFrame();
        std::vector<std::string> out;
        for (const auto& t : drawn.textsOf(*s)) out.push_back(t.asked);
        return out;
    };
    EXPECT_EQ(words(), std::vector<std::string>{"OFF"});
    s->setOn(true);
    host.advance(0.5);
    EXPECT_EQ(words(), std::vector<std::string>{"ON"});
}

class WideThumbSlider : public Slider {
public:
    using Slider::Slider;
    Rect thumbRect(const Rect& b, const Rect& track, double value) const override {
        return Slider::thumbRect(b, track, value).insetBy(-30, 0);
    }
};

TEST_F(ControlsTest, SliderMovesOnlyByItsThumb) {
    auto s = std::make_shared<Slider>(Rect(0, 100, 200, 23));
    host.window().addSubview(s);
    count(*s);
    s->setValue(2);
    EXPECT_EQ(s->value(), 1);  // clamped
    s->setValue(0);
    host.drag({150, 111}, {190, 111});  // starts far from the thumb
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(changes, 0);
    Rect thumb = s->thumbRect(s->bounds(), s->trackRect(s->bounds()), 0);
    host.drag({thumb.midX(), 111}, {thumb.midX() + 200, 111});
    EXPECT_EQ(s->value(), 1);
    EXPECT_GT(changes, 1);  // continuous
    changes = 0;
    s->setContinuous(false);
    thumb = s->thumbRect(s->bounds(), s->trackRect(s->bounds()), 1);
    host.drag({thumb.midX(), 111}, {thumb.midX() - 400, 111});
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(changes, 1);
    // A subclass's wider thumb catches touches further out.
    auto wide = std::make_shared<WideThumbSlider>(Rect(0, 200, 200, 23));
    host.window().addSubview(wide);
    host.drag({45, 211}, {245, 211});
    EXPECT_EQ(wide->value(), 1);
}

TEST_F(ControlsTest, SegmentedControlSelectsOnTouchDown) {
    auto seg = std::make_shared<SegmentedControl>(std::vector<std::string>{"A", "B", "C"});
    seg->setFrame({10, 10, 300, 30});
    host.window().addSubview(seg);
    count(*seg);
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    host.touchDown({160, 20});
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
    host.touchUp({160, 20});
    host.tap({160, 20});  // already selected
    EXPECT_EQ(changes, 1);
    seg->setEnabled(false, 2);
    host.tap({280, 20});
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    seg->setSelectedSegmentIndex(0);  // programmatic: no event
    EXPECT_EQ(changes, 1);
    seg->setMomentary(true);
    host.tap({160, 20});
    host.tap({160, 20});
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    seg->setWidth(200, 0);
    EXPECT_EQ(seg->segmentAt({150, 20}), 0);
    seg->removeSegment(0);
    EXPECT_EQ(seg->selectedSegmentIndex(), 0);
    EXPECT_EQ(seg->titleForSegment(0), "B");
}

// The dots keep their natural 7 points and 9-point gaps while they fit
// (19 dots: 19 * 7 + 18 * 9 = 295 of 320 points); more are drawn smaller and
// closer, every one inside the width with 8 points kept at each end (29
// dots would take 455 points: scaled by (320 - 16) / 455).
TEST_F(ControlsTest, PageControlDotsFitTheirWidth) {
    auto pc = std::make_shared<PageControl>(Rect(0, 400, 320, 36));
    for (const int pages : {19, 20, 29, 60}) {
        SCOPED_TRACE(pages);
        pc->setNumberOfPages(pages);
        const bool natural = pages * 7 + (pages - 1) * 9 <= 320;
        const double scale = natural ? 1 : (320.0 - 16) / (pages * 7 + (pages - 1) * 9);
        EXPECT_NEAR(pc->dotRect(0).width(), 7 * scale, 1e-9);
        EXPECT_NEAR(pc->dotRect(1).minX() - pc->dotRect(0).maxX(), 9 * scale, 1e-9);
        EXPECT_GE(pc->dotRect(0).minX(), natural ? 0 : 8 - 1e-9);
        EXPECT_LE(pc->dotRect(pages - 1).maxX(), natural ? 320 : 312 + 1e-9);
        // The row stays in the middle.
        EXPECT_NEAR(pc->dotRect(0).minX(), 320 - pc->dotRect(pages - 1).maxX(), 1e-9);
    }
}

TEST_F(ControlsTest, PageControlStepsTowardsTheTappedSide) {
    auto pc = std::make_shared<PageControl>(Rect(0, 400, 320, 36));
    pc->setNumberOfPages(5);
    pc->setCurrentPage(2);
    host.window().addSubview(pc);
    count(*pc);
    host.tap({300, 418});
    EXPECT_EQ(pc->currentPage(), 3);
    host.tap({20, 418});
    host.tap({20, 418});
    host.tap({20, 418});
    host.tap({20, 418});
    EXPECT_EQ(pc->currentPage(), 0);
    EXPECT_EQ(changes, 4);  // the last tap had nowhere to go
    pc->setCurrentPage(9);
    EXPECT_EQ(pc->currentPage(), 4);
    EXPECT_EQ(pc->sizeForNumberOfPages(3), Size(39, 36));
}

TEST_F(ControlsTest, ActivityIndicatorTurnsOnTheClock) {
    auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    EXPECT_EQ(spinner->bounds().size, Size(37, 37));
    EXPECT_TRUE(spinner->isHidden());
    host.window().addSubview(spinner);
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    int before = spinner->phase();
    host.advance(0.25);
    EXPECT_EQ(spinner->phase(), (before + 3) % 12);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    host.advance(1);
    EXPECT_EQ(spinner->phase(), (before + 3) % 12);
}

}  // namespace
}  // namespace ui

#include "ui/image_loading.h"

namespace ui {
namespace {

TEST(ImageLoading, FoundationPicturesDrawWithTheirScale) {
    foundation::Image decoded(2, 2, {0xFFFF0000u, 0x80000080u, 0u, 0xFF00FF00u}, 2);
    Image img = imageFrom(decoded);
    EXPECT_EQ(img.size(), Size(1, 1));
    EXPECT_EQ(img.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(1, 0), 0x80000080u);
    EXPECT_EQ(img.pixel(1, 1), 0xFF00FF00u);
    EXPECT_TRUE(imageFrom(std::optional<foundation::Image>()).isNull());
    EXPECT_TRUE(imageFrom(foundation::Image()).isNull());
}

TEST(ImageViewPlacement, ContentModes) {
    Rect b(0, 0, 100, 50);
    Size s(20, 10);
    EXPECT_EQ(placeContent(ContentMode::ScaleToFill, s, b), b);
    EXPECT_EQ(placeContent(ContentMode::ScaleAspectFit, s, b), Rect(0, 0, 100, 50));
    EXPECT_EQ(placeContent(ContentMode::ScaleAspectFit, Size(10, 10), b), Rect(25, 0, 50, 50));
    EXPECT_EQ(placeContent(ContentMode::ScaleAspectFill, Size(10, 10), b), Rect(0, -25, 100, 100));
    EXPECT_EQ(placeContent(ContentMode::Center, s, b), Rect(40, 20, 20, 10));
    EXPECT_EQ(placeContent(ContentMode::BottomRight, s, b), Rect(80, 40, 20, 10));
}

}  // namespace
}  // namespace ui
