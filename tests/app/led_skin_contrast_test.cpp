// Every skin on every LED page, measured on the rendered screen: each text
// the display and its strip draw (expression, result, number, stack rows,
// the mode and memory marks) stands out from the display behind it by at
// least 4.5:1, the contrast the display's small text needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "ui/accessibility_name.h"
#include "modules/module_controllers.h"
#include "screen_checks.h"
#include "shell/settings_store.h"

namespace {

// The contrast small text needs (WCAG 2, 1.4.3).
constexpr double kNeeded = 4.5;

struct LedPage {
    int module;
    const char* typed;  // desktop keys typed on the page
};

class LEDSkinContrastTest : public AppTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        scale = 2;
        // The skin chosen before this start, as the settings page leaves it.
        chooseSkinBeforeLaunch(GetParam());
    }
    UILEDView* ledOf(int module) {
        switch (module) {
        case kModuleScientific: return pager().scientificController()->ledView();
        case kModuleBasic: return pager().basicController()->ledView();
        case kModuleBaseConversion: return pager().baseConversionController()->ledView();
        case kModuleStatistics: return pager().statisticsController()->ledView();
        default: return nullptr;
        }
    }
};

// Mended: the Wood skin's text colours were made for a dark display, on a
// light beige one: "127" and STD/DEG/NORM read at about 1.1:1.
TEST_P(LEDSkinContrastTest, EveryTextOnTheDisplayReadsAgainstItsOwnBackground) {
    writeAllModulesOn();
    launch();
    ASSERT_EQ(GetSkinName(SkinDictionary), GetParam());
    const LedPage pages[] = {
        {kModuleScientific, "2+3*4="}, {kModuleBasic, "123+4="}, {kModuleBaseConversion, "12+3="},
        {kModuleStatistics, "5*6="}};
    for (const LedPage& p : pages) {
        pager().displayModule(p.module);
        settle();
        host->typeText(p.typed);
        settle();
        UILEDView* led = ledOf(p.module);
        ASSERT_NE(led, nullptr) << p.module;
        const gfx::Image frame = host->snapshot();
        tour::CheckOptions options;
        options.minimumContrast = kNeeded;
        int texts = 0;
        for (const tour::Finding& f : tour::CheckScreen(*led, frame, options)) {
            if (f.kind != tour::FindingKind::Contrast) continue;
            ADD_FAILURE() << GetParam() << " skin, module " << p.module << ": " << f.view << " " << f.detail;
        }
        // The result (under the expression's lines) or the standard display's
        // number, measured on its own: it is what the page is for.
        ui::Rect shows;
        if (UILEDExpressionView* e = led->expressionView(); e && !e->isHidden() && !e->resultText().empty()) {
            const ui::Rect whole = e->convertRect(e->bounds(), nullptr);
            const ui::Rect lines = e->tableViewLines()->convertRect(e->tableViewLines()->bounds(), nullptr);
            shows = ui::Rect(whole.x(), lines.maxY(), whole.width(), whole.maxY() - lines.maxY());
        } else if (UILEDStandardView* s = led->standardView(); s && !s->isHidden()) {
            shows = s->convertRect(s->bounds(), nullptr);
        }
        if (shows.height() > 0) {
            ++texts;
            EXPECT_GE(tour::InkContrast(frame, shows), kNeeded) << GetParam() << " skin, module " << p.module;
        }
        if (p.module == kModuleScientific || p.module == kModuleBasic) {
            EXPECT_GT(texts, 0) << "nothing measured on module " << p.module;
        }
        writeSnapshotFile(std::string("led-") + GetParam() + "-" + std::to_string(p.module) + ".png");
    }
}

// The pixels of `frame` (window points times `scale`) inside `r`.
std::vector<uint32_t> pixelsIn(const gfx::Image& frame, const ui::Rect& r, double scale) {
    std::vector<uint32_t> out;
    const int x0 = std::max(0, static_cast<int>(std::ceil(r.x() * scale)));
    const int x1 = std::min(frame.pixelWidth(), static_cast<int>(std::floor(r.maxX() * scale)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(r.y() * scale)));
    const int y1 = std::min(frame.pixelHeight(), static_cast<int>(std::floor(r.maxY() * scale)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(frame.pixel(x, y) & 0xFFFFFF);
    return out;
}

int channelOf(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// The WCAG 2 contrast of two opaque colours.
double contrastOf(uint32_t a, uint32_t b) {
    auto luminance = [](uint32_t c) {
        double l = 0;
        const double weights[] = {0.0722, 0.7152, 0.2126};  // blue, green, red
        for (int i = 0; i < 3; ++i) {
            const double v = channelOf(c, 8 * i) / 255.0;
            l += weights[i] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t mostCommon(const std::vector<uint32_t>& pixels) {
    if (pixels.empty()) return 0;
    std::map<uint32_t, int> counts;
    for (uint32_t p : pixels) ++counts[p];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The shown keys of the page in front, as the user sees them.
std::vector<ZRKeyboardNormalKey*> shownKeys(ui::View& root) {
    std::vector<ZRKeyboardNormalKey*> keys;
    std::function<void(ui::View&)> walk = [&](ui::View& v) {
        if (v.isHidden() || v.alpha() <= 0) return;
        if (auto* key = dynamic_cast<ZRKeyboardNormalKey*>(&v)) {
            const ui::Rect r = key->convertRect(key->bounds(), nullptr);
            if (r.x() >= 0 && r.maxX() <= 320 && !ui::SpokenLabel(*key).empty()) keys.push_back(key);
            return;
        }
        for (const auto& child : v.subviews()) walk(*child);
    };
    walk(root);
    return keys;
}

// Mended: the Leather skin drew ";", "(", ")" and "%" in a washed-out grey
// on their brown caps, as a key that does nothing here is drawn (the Wood
// skin too): an ink too dark for the cap had been lightened until it just
// read. Measured on the screen: on the scientific and the basic page, no
// key's face is a grey (no more coloured than its cap, give or take) that
// stands out from its cap less than four fifths as far as the middle one of
// the faces on caps of that colour does.
TEST_P(LEDSkinContrastTest, NoKeyFaceIsWashedOutBesideTheOtherFacesOnItsCap) {
    writeAllModulesOn();
    launch();
    for (const int module : {kModuleScientific, kModuleBasic}) {
        pager().displayModule(module);
        settle();
        const gfx::Image frame = host->snapshot();
        struct Face {
            std::string label;
            double contrast;
            int inkChroma, capChroma;  // how far from grey: the largest channel less the smallest
            uint32_t ink, cap;
        };
        auto chroma = [](uint32_t c) {
            const int r = channelOf(c, 16), g = channelOf(c, 8), b = channelOf(c, 0);
            return std::max({r, g, b}) - std::min({r, g, b});
        };
        // Keys by the colour of their cap, caps within 12 of a channel
        // counted as one colour.
        std::vector<std::pair<uint32_t, std::vector<Face>>> byCap;
        for (ZRKeyboardNormalKey* key : shownKeys(host->window())) {
            if (key->imageView() && key->imageView()->alpha() < 1) continue;  // resting by design
            const ui::Rect whole = key->convertRect(key->bounds(), nullptr);
            const ui::Rect region = whole.insetBy(whole.width() * 0.2, whole.height() * 0.2);
            const std::vector<uint32_t> face = pixelsIn(frame, region, scale);
            if (face.empty()) continue;
            // The cap's colour at the region's top and bottom rows, above and
            // below the face (a face stands in the middle fifth of its cap),
            // averaged: the cap is a gradient from top to bottom.
            auto rowAt = [&](double y) {
                std::vector<uint32_t> row;
                const int py = std::clamp(static_cast<int>(y * scale), 0, frame.pixelHeight() - 1);
                const int left = static_cast<int>(std::ceil(region.x() * scale));
                const int right = static_cast<int>(region.maxX() * scale);
                for (int px = left; px < right; ++px) row.push_back(frame.pixel(px, py) & 0xFFFFFF);
                return row;
            };
            const uint32_t top = mostCommon(rowAt(region.y())), bottom = mostCommon(rowAt(region.maxY() - 1 / scale));
            uint32_t cap = 0;
            for (int c = 0; c < 3; ++c)
                cap |= static_cast<uint32_t>((channelOf(top, 8 * c) + channelOf(bottom, 8 * c)) / 2) << (8 * c);
            double most = 1;
            uint32_t ink = cap;
            for (uint32_t p : face)
                if (contrastOf(p, cap) > most) most = contrastOf(p, cap), ink = p;
            auto group = std::find_if(byCap.begin(), byCap.end(), [&](const auto& g) {
                for (int shift : {0, 8, 16})
                    if (std::abs(channelOf(g.first, shift) - channelOf(cap, shift)) > 12) return false;
                return true;
            });
            if (group == byCap.end()) group = byCap.insert(byCap.end(), {cap, {}});
            group->second.push_back({ui::SpokenLabel(*key), most, chroma(ink), chroma(cap), ink, cap});
        }
        EXPECT_GT(byCap.size(), 1u) << "no keys measured on module " << module;
        for (const auto& [cap, faces] : byCap) {
            if (faces.size() < 3) continue;
            std::vector<double> contrasts;
            for (const Face& f : faces) contrasts.push_back(f.contrast);
            std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
            const double middle = contrasts[contrasts.size() / 2];
            // A face in a colour of its own (an orange operator on a white
            // cap) may read less than the black digits beside it; a grey one
            // that reads less is a resting key's look.
            for (const Face& f : faces) {
                const bool washed = f.contrast < 0.8 * middle && f.inkChroma < f.capChroma + 25;
                EXPECT_FALSE(washed) << GetParam() << " skin, module " << module << ": \"" << f.label << "\" reads "
                                     << f.contrast << ":1 in a grey (#" << std::hex << f.ink << " on #" << f.cap
                                     << std::dec << ") where its cap's faces read " << middle << ":1";
            }
        }
    }
}

// Mended: "Invalid parameter(s)" on the basic page's number line had its
// "(s)" coloured as a number's brackets: the line's colouring of numbers
// went over a message. A message is words, in one colour: every pixel of
// its ink lies on the way from the display's ground to that one colour
// (the glyphs' edges are blends of the two).
TEST_P(LEDSkinContrastTest, AMessageOnTheNumberLineIsOneColour) {
    writeOrder({{kModuleBasic, true}});
    launch();
    showModule(kModuleBasic);
    runScriptLines({"type 2", "type +", "type 0"});
    ASSERT_TRUE(tapLabelled("1/x"));
    settle();
    UILEDStandardView* line = ledOf(kModuleBasic)->standardView();
    ASSERT_NE(line, nullptr);
    // 1/0 is a division by zero, said in words as every refusal is.
    ASSERT_EQ(line->numberText(), "Division error");
    writeSnapshotFile(std::string("message-line-") + GetParam() + ".png");
    const ui::Rect whole = line->convertRect(line->bounds(), nullptr);
    const gfx::Image frame = host->snapshot();
    // Row by row: the display's ground is a gradient from top to bottom.
    const ui::Rect numberLine(whole.x() + 8, whole.y() + 4, whole.width() - 16, whole.height() * 2 / 3 - 8);
    auto distance = [](uint32_t a, uint32_t b) {
        int most = 0;
        for (int shift : {0, 8, 16}) most = std::max(most, std::abs(channelOf(a, shift) - channelOf(b, shift)));
        return most;
    };
    struct Inked {
        uint32_t pixel, ground;
    };
    std::vector<Inked> all;
    int farthest = 0;
    for (double y = numberLine.y(); y < numberLine.maxY(); y += 1 / scale) {
        const ui::Rect band(numberLine.x(), y, numberLine.width(), 1 / scale);
        const std::vector<uint32_t> row = pixelsIn(frame, band, scale);
        if (row.empty()) continue;
        const uint32_t ground = mostCommon(row);
        for (uint32_t p : row) {
            all.push_back({p, ground});
            farthest = std::max(farthest, distance(p, ground));
        }
    }
    ASSERT_GT(farthest, 60) << "no message drawn";
    // The ink's own colour: the commonest of the pixels far from their ground.
    std::vector<uint32_t> cores;
    std::vector<Inked> inked;
    for (const Inked& i : all)
        if (distance(i.pixel, i.ground) * 10 >= farthest * 6) {
            inked.push_back(i);
            if (distance(i.pixel, i.ground) * 10 >= farthest * 9) cores.push_back(i.pixel);
        }
    const uint32_t ink = mostCommon(cores);
    int off = 0;
    for (const Inked& i : inked) {
        // How far along from its ground to the ink the pixel is, and how far
        // off that way it lies.
        double along = 0, weight = 0;
        for (int shift : {0, 8, 16}) {
            const double d = channelOf(ink, shift) - channelOf(i.ground, shift);
            along += d * (channelOf(i.pixel, shift) - channelOf(i.ground, shift));
            weight += d * d;
        }
        const double t = weight > 0 ? along / weight : 0;
        for (int shift : {0, 8, 16}) {
            const double from = channelOf(i.ground, shift);
            const double expected = from + t * (channelOf(ink, shift) - from);
            if (std::abs(channelOf(i.pixel, shift) - expected) > 14) {
                ++off;
                break;
            }
        }
    }
    EXPECT_LE(off, static_cast<int>(inked.size()) / 100) << GetParam() << " skin: " << off << " of " << inked.size()
                                                          << " inked pixels are of another colour";
}

INSTANTIATE_TEST_SUITE_P(Skins, LEDSkinContrastTest, ::testing::Values("Default", "Black", "Leather", "Wood"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
