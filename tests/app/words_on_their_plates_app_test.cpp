// Buttons whose words sit on a drawn plate keep them inside it, in English
// and in German, on both screen heights: a word is measured as the button
// draws it and the plate's ends are read from the drawn pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app_test_support.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/biorhythm_controller.h"
#include "graphics/image.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

// How far apart two pixels' colours are, the largest channel difference.
int ColourDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

struct DrawnWord {
    double left = 0, right = 0, middleY = 0;  // window points
    double fontSize = 0;
    size_t lines = 0;
};

// Where a button's title is drawn: its one line centred in the label.
DrawnWord DrawnTitle(ui::Button& button) {
    ui::Label& label = *button.titleLabel();
    const ui::Label::DisplayLayout shown = label.displayLayout();
    DrawnWord word;
    word.fontSize = shown.font.size;
    word.lines = shown.block.lines.size();
    const double width = shown.block.lineWidths.empty() ? 0 : shown.block.lineWidths.front();
    const ui::Rect text = label.convertRect(shown.textRect, nullptr);
    word.left = text.midX() - width / 2;
    word.right = text.midX() + width / 2;
    word.middleY = text.midY();
    return word;
}

class WordsOnTheirPlatesAppTest : public RealPagesAppTest {
protected:
    struct Variant {
        const char* language;
        ui::ScreenHeight height;
    };
    static constexpr Variant kVariants[] = {{"English", ui::ScreenHeight::Phone480},
                                            {"German", ui::ScreenHeight::Phone480},
                                            {"German", ui::ScreenHeight::Phone568}};
    void startIn(const Variant& v, int module) {
        screen = v.height;
        chooseLanguageBeforeLaunch(v.language);
        writeOrder({{module, true}});
        launch();
        showModule(module);
        host->advance(0.6);
    }
    // The plate's end beside a drawn word, read on the word's middle line
    // from the drawn picture: walking out from the word (`step` -1 to the
    // left, +1 to the right), the first pixel of the ground beside the
    // plate, whose colour is taken `outside` points past the plate's frame.
    static double plateEnd(const gfx::Image& frame, const DrawnWord& word, int step, double outside) {
        const double scale = frame.pixelWidth() / ui::Screen::main().bounds().width();
        const int y = static_cast<int>(word.middleY * scale);
        const std::uint32_t ground = frame.pixel(static_cast<int>(outside * scale), y);
        int x = static_cast<int>((step < 0 ? word.left : word.right) * scale);
        while (x > 0 && x < frame.pixelWidth() - 1 && ColourDistance(frame.pixel(x, y), ground) > 10) x += step;
        return x / scale;
    }
};

// Mended: "Bearbeiten | Hinzufügen" shrank into halves as wide as the
// English words' and ran over the plate's rounded ends. Each word stands
// at the pair's full 13 points on one line, at least 6 points inside the
// plate's drawn ends and clear of the bar between the halves.
TEST_F(WordsOnTheirPlatesAppTest, TheProfilesEditAndAddPairHoldsItsWords) {
    constexpr double kPairSize = 13, kClearance = 6;
    bool first = true;
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(std::string(v.language) + (v.height == ui::ScreenHeight::Phone480 ? " 480" : " 568"));
        if (!first) startOverInAnEmptyHome();
        first = false;
        startIn(v, kModuleBiorhythm);
        ZRBiorhythmController& bio = *pager().biorhythmController();
        ASSERT_TRUE(host->tap(bio.profileButton()));
        host->advance(0.6);
        UIBioProfileViewController& profiles = *bio.profileController();
        for (bool editing : {false, true}) {
            SCOPED_TRACE(editing ? "editing" : "at rest");
            if (editing) {
                ASSERT_TRUE(tapLabelled(profiles.editButton()->titleLabel()->text())) << dumpText();
                host->advance(0.4);
            }
            const gfx::Image frame = host->snapshot();
            ui::Button& edit = *profiles.editButton();
            ui::Button& add = *profiles.addButton();
            const DrawnWord left = DrawnTitle(edit), right = DrawnTitle(add);
            for (const DrawnWord& word : {left, right}) {
                EXPECT_EQ(word.fontSize, kPairSize);
                EXPECT_EQ(word.lines, 1u);
            }
            const ui::Rect editFrame = edit.convertRect(edit.bounds(), nullptr);
            const ui::Rect addFrame = add.convertRect(add.bounds(), nullptr);
            const double plateLeft = plateEnd(frame, left, -1, editFrame.x() - 3);
            const double plateRight = plateEnd(frame, right, +1, std::min(addFrame.maxX() + 3, 319.0));
            EXPECT_GE(left.left - plateLeft, kClearance) << edit.titleLabel()->text() << " " << dumpText();
            EXPECT_GE(plateRight - right.right, kClearance) << add.titleLabel()->text();
            // The bar between the halves stands where they meet.
            EXPECT_GE(editFrame.maxX() - left.right, kClearance) << edit.titleLabel()->text();
            EXPECT_GE(right.left - addFrame.x(), kClearance) << add.titleLabel()->text();
        }
    }
}

}  // namespace
