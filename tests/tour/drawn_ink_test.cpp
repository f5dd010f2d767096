// The tour's check that a label's pixels show the text it holds, on small
// screens whose faults are known by construction: a label whose text changed
// after its frame was drawn (a stale drawing), a button whose title the
// layout shortened in its middle, and good ones of each, at the tour's scale.
#include "drawn_ink.h"
#include "screen_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "host/headless_host.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

int unlikeCount(const std::vector<tour::Finding>& all) {
    int n = 0;
    for (const auto& f : all) n += f.kind == tour::FindingKind::DrawnUnlike ? 1 : 0;
    return n;
}

std::string describe(const std::vector<tour::Finding>& all) {
    std::string out;
    for (const auto& f : all) out += std::string(tour::FindingKindName(f.kind)) + " " + f.view + " " + f.detail + "; ";
    return out;
}

class DrawnInkTest : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override { fresh(); }
    // A window of its own for each case: at a fractional scale a view taken
    // away leaves the seams of its redrawn place, which are no text.
    void fresh() {
        ground.reset();
        host.reset();
        host::HeadlessOptions options;
        options.scale = GetParam();
        host = std::make_unique<host::HeadlessHost>(options);
        ground = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
        ground->setBackgroundColor(ui::Color::rgb255(235, 238, 244));
        host->window().addSubview(ground);
    }
    gfx::Image frame() {
        host->window().renderFrame();
        return host->snapshot();
    }
    std::vector<tour::Finding> findings(const gfx::Image& shown) { return tour::CheckScreen(host->window(), shown); }
    std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, ui::TextAlignment alignment) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setBackgroundColor(std::nullopt);
        l->setOpaque(false);
        l->setFont(ui::Font::system(15));
        l->setTextAlignment(alignment);
        l->setText(text);
        ground->addSubview(l);
        return l;
    }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::View> ground;
};

// The four biorhythm lines: one changes a figure or two and the frame still
// shows the old ones; a text that changed to the same pixels is no finding.
TEST_P(DrawnInkTest, ALabelWhoseTextChangedAfterItsFrameWasDrawnIsFound) {
    struct Case {
        const char* drawn;
        const char* now;
        ui::TextAlignment alignment;
        bool found;
    };
    const Case cases[] = {
        {"Physical: 50.0%", "Physical: 88.6%", ui::TextAlignment::Left, true},
        {"Emotional: -22.3%", "Emotional: -22.8%", ui::TextAlignment::Right, true},
        {"Intellectual: 7.1%", "Intellectual: 97.1%", ui::TextAlignment::Center, true},
        {"12", "1", ui::TextAlignment::Left, true},
        {"Total", "Totals", ui::TextAlignment::Left, true},
        // Just outside: the frame shows the text it holds.
        {"Physical: 88.6%", "Physical: 88.6%", ui::TextAlignment::Left, false},
        {"Intuitive: 0.0%", "Intuitive: 0.0%", ui::TextAlignment::Center, false},
    };
    for (const Case& c : cases) {
        fresh();
        auto l = label(ui::Rect(12.5, 40, 220, 21), c.drawn, c.alignment);
        const gfx::Image before = frame();
        EXPECT_EQ(unlikeCount(findings(before)), 0) << c.drawn << ": " << describe(findings(before));
        l->setText(c.now);
        // The frame as it was: what a label that did not redraw still shows.
        const auto all = findings(before);
        EXPECT_EQ(unlikeCount(all), c.found ? 1 : 0) << c.drawn << " -> " << c.now << ": " << describe(all);
        // Drawn again, it shows its text.
        EXPECT_EQ(unlikeCount(findings(frame())), 0) << c.now;
    }
}

// A button whose title the layout shortens in its middle ("Keep…ting") on a
// plate too narrow, against the same title on a plate that holds it. A title
// that may shorten by design is judged as laid out: no finding.
TEST_P(DrawnInkTest, AButtonTitleShortenedInItsMiddleIsFound) {
    struct Case {
        const char* title;
        double width;
        bool mayShorten;
        bool found;
    };
    const Case cases[] = {
        {"Keep editing", 60, false, true},
        {"Weiter bearbeiten", 90, false, true},
        {"Keep editing", 140, false, false},
        {"Weiter bearbeiten", 180, false, false},
        {"Keep editing", 60, true, false},
    };
    for (const Case& c : cases) {
        fresh();
        // A plate's title keeps clear of its rim, as a panel's buttons do.
        auto button = ui::Button::create(ui::ButtonType::Custom, {30, 100, c.width, 44});
        button->setBackgroundColor(ui::Color::rgb255(40, 60, 120));
        button->setContentEdgeInsets(ui::EdgeInsets{0, 8, 0, 8});
        button->setTitle(c.title, ui::kControlStateNormal);
        button->setTextMayShorten(c.mayShorten);
        ground->addSubview(button);
        button->layoutIfNeeded();
        const auto all = findings(frame());
        EXPECT_EQ(unlikeCount(all), c.found ? 1 : 0) << c.title << " in " << c.width << ": " << describe(all);
        if (c.found) {
            // The finding names the title's label and what the frame lacks.
            for (const auto& f : all)
                if (f.kind == tour::FindingKind::DrawnUnlike) {
                    EXPECT_NE(f.view.find(c.title), std::string::npos) << f.view;
                    EXPECT_NE(f.detail.find("not drawn"), std::string::npos) << f.detail;
                }
        }
    }
}

// A text on a ground that changes down its height (a glossy plate) is read
// row by row: its own shading is no ink.
TEST_P(DrawnInkTest, AGroundShadedDownItsHeightIsNoInk) {
    auto plate = std::make_shared<ui::View>(ui::Rect(20, 200, 200, 44));
    plate->setBackgroundColor(ui::Color::rgb255(40, 60, 120));
    ground->addSubview(plate);
    for (int i = 0; i < 44; i += 4) {
        auto band = std::make_shared<ui::View>(ui::Rect(0, i, 200, 4));
        band->setBackgroundColor(ui::Color::rgb255(40 + i, 60 + i, 120 + i));
        plate->addSubview(band);
    }
    auto title = std::make_shared<ui::Label>(ui::Rect(10, 10, 180, 24));
    title->setBackgroundColor(std::nullopt);
    title->setTextColor(ui::Color::whiteColor());
    title->setFont(ui::Font::boldSystem(17));
    title->setText("Discard");
    plate->addSubview(title);
    const gfx::Image shown = frame();
    EXPECT_EQ(unlikeCount(findings(shown)), 0);
    title->setText("Delete");
    EXPECT_EQ(unlikeCount(findings(shown)), 1);
}

// What other views draw on or next to a label is the label's ground, not
// its ink: a key's lamp beside its title, a row's line painted over a label
// with a background of its own, a refusal line laid over part of a field,
// a title whose blanks the layout trims. Each stays no finding while the
// label shows its text, and a text changed under it is still found.
TEST_P(DrawnInkTest, WhatOtherViewsDrawOnALabelIsItsGround) {
    struct Case {
        const char* name;
        const char* text;
        const char* changed;
        std::function<void(ui::Label&)> dress;
    };
    const auto lamp = [this](ui::Label& l) {
        // A lit lamp just right of the title, within half a letter of it.
        auto dot = std::make_shared<ui::View>(ui::Rect(l.frame().maxX() - 8, l.frame().y() + 4, 6, 6));
        dot->setBackgroundColor(ui::Color::rgb255(230, 40, 30));
        ground->addSubview(dot);
    };
    const auto lineOver = [this](ui::Label& l) {
        l.setBackgroundColor(ui::Color::rgb255(40, 40, 44));
        l.setTextColor(ui::Color::whiteColor());
        auto line = std::make_shared<ui::View>(ui::Rect(l.frame().x(), l.frame().maxY() - 6, l.frame().width(), 2));
        line->setBackgroundColor(ui::Color::rgb255(120, 120, 120));
        ground->addSubview(line);
    };
    const auto refusalOver = [this](ui::Label& l) {
        auto bar = std::make_shared<ui::Label>(ui::Rect(0, l.frame().y() + 8, 320, 30));
        bar->setBackgroundColor(ui::Color::rgb255(110, 30, 10));
        bar->setTextColor(ui::Color::whiteColor());
        bar->setText("\u201Cx\u201D is no key of this page");
        ground->addSubview(bar);
    };
    const Case cases[] = {
        {"a key's lamp", "DEG", "RAD", lamp},
        {"a row's line over a label's own ground", "2", "3", lineOver},
        {"a refusal line over a field", "0,00", "", refusalOver},
        {"a title whose blanks are trimmed", " Fertig ", " Fertig!", [](ui::Label&) {}},
    };
    for (const Case& c : cases) {
        fresh();
        auto l = label(ui::Rect(40, 60, 120, 40), c.text, ui::TextAlignment::Center);
        c.dress(*l);
        // The label read alone, as the tour reads one nothing hides whole.
        const ui::Rect window = host->window().bounds();
        const gfx::Image before = frame();
        EXPECT_EQ(tour::DrawnUnlike(*l, before, window, true), "") << c.name;
        if (!*c.changed) continue;
        l->setText(c.changed);
        EXPECT_NE(tour::DrawnUnlike(*l, before, window, true), "") << c.name;
    }
}

// The scale the tour reads its screens at. At scale 1 a figure's changed
// stroke can lie within the pixel of leeway the check allows; at the
// fractional scales the tour looks for stray lines instead.
INSTANTIATE_TEST_SUITE_P(Scales, DrawnInkTest, ::testing::Values(2.0));

}  // namespace
