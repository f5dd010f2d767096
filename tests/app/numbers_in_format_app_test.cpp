// Numbers in the number format the user chose (Europa 1.234,5, USA
// 1,234.5, France 1 234,5), wherever a screen shows them and wherever they
// are copied, pasted or mailed: the pages driven as a user drives them (one
// key event a character, taps on what the dump shows) and read back from
// the screen and the clipboard.
#include <string>
#include <vector>

#include "number_entry_fixture.h"
#include "typed_keys_support.h"

#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"
#include "periodic/element_cell.h"
#include "periodic/element_detail_page.h"
#include "periodic/periodic_table_controller.h"
#include "shell/module_catalogue.h"
#include "ui/label.h"
#include "ui/pasteboard.h"

namespace {

using value_round_trip::inMode;
using value_round_trip::kModes;
using value_round_trip::Mode;

class NumbersInFormatAppTest : public TypedKeysFixture {
protected:
    std::string clipboard() { return ui::Pasteboard::general().string().value_or("(nothing)"); }
    void copyKey() {
        host->pressKey(ui::Key::Copy, ui::kModControl);
        host->advance(0.1);
    }
    // The texts the labels inside `view` show, in order, one a line.
    static std::string labelsIn(ui::View& view) {
        std::string out;
        for (const auto& sub : view.subviews())
            if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && !label->isHidden())
                out += label->text() + "\n";
        return out;
    }
};

}  // namespace

// Fault: the element page's tile wrote the atomic weight with a point in
// the Europa format ("39.95" over the row's "39,95"). Aluminium's standard
// atomic weight is 26.9815384 (IUPAC 2021): the tile and the row show it
// with the format's decimal mark, in each format.
TEST_F(NumbersInFormatAppTest, TheElementPagesTileWritesTheWeightWithTheFormatsMark) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        startOverInAnEmptyHome();
        startIn(m.mode);
        open(kModulePeriodicTable);
        ASSERT_TRUE(tapLabelled("Aluminium")) << dumpText();
        settle();
        ZRPTElementDetailInfoViewController* detail = pager().periodicTableController()->detailPage();
        ASSERT_NE(detail, nullptr);
        ui::View* tile = findShownView(*detail->view(), [](ui::View& v) {
            return dynamic_cast<ZRPTElementCellButton*>(&v) != nullptr;
        });
        ASSERT_NE(tile, nullptr) << dumpText();
        const std::string weight = inMode("26.9815384", m);
        EXPECT_EQ(labelsIn(*tile), "Al\n13\n" + weight + "\n");
        EXPECT_NE(dumpText().find("\"" + weight + "\""), std::string::npos);
    }
}
