// The formula module's pictures, as the bundle holds them after the build:
// every illustration the generated library names is where the detail page
// looks for it and decodes, and the screens' pictures have the sizes their
// frames were laid out for, at one and at two pixels per point.
#include <gtest/gtest.h>

#include <set>

#include "foundation/folders.h"
#include "foundation/image.h"
#include "library/formula_engine.h"
#include "library/module_state.h"

using foundation::Array;
using foundation::Image;
using foundation::Value;

namespace {

struct Illustration {
    std::string book;
    std::string name;
};

// The detail page treats an entry ending in ".png" or ".PNG" as a picture
// and reads it from the book's Image folder; every other entry is TeX.
bool isPicture(const std::string& entry) { return entry.ends_with(".png") || entry.ends_with(".PNG"); }

void collectIllustrations(const QMFormulaDictionary& category, const std::string& book,
                          std::vector<Illustration>& out) {
    for (const Value& v : category.formulaChildArray().value_or(Array())) {
        const QMFormulaDictionary item(*v.asDictionary());
        if (item.formulaType() == std::string(kFormulaTypeList)) collectIllustrations(item, book, out);
        const std::size_t forms = item.formulaFormArray().value_or(Array()).size();
        for (std::uint32_t form = 0; form < forms; ++form)
            for (const Value& entry : item.formulaImageArrayForForm(form).value_or(Array()))
                if (const std::string* name = entry.asString(); name && isPicture(*name)) out.push_back({book, *name});
    }
}

std::vector<Illustration> libraryIllustrations() {
    const auto engine = FormulaEngine::initWithContentOfFile(FormulaLibraryResourcePath(), true);
    std::vector<Illustration> out;
    if (!engine) return out;
    for (const Value& b : engine->root().formulaChildArray().value_or(Array())) {
        const QMFormulaDictionary book(*b.asDictionary());
        collectIllustrations(book, book.formulaName().value_or(""), out);
    }
    return out;
}

std::optional<Image> decodeVariant(const std::string& relative, const char* suffix) {
    return Image::decodeFile(foundation::resourcePath() + "/" + foundation::insertBeforeExtension(relative, suffix));
}

// Both variants decode, and the @2x one has exactly twice the pixels.
void expectBothScales(const std::string& relative, int width, int height) {
    SCOPED_TRACE(relative);
    const auto one = decodeVariant(relative, "");
    const auto two = decodeVariant(relative, "@2x");
    ASSERT_TRUE(one && !one->empty());
    ASSERT_TRUE(two && !two->empty());
    EXPECT_EQ(one->pixelWidth(), width);
    EXPECT_EQ(one->pixelHeight(), height);
    EXPECT_EQ(two->pixelWidth(), 2 * width);
    EXPECT_EQ(two->pixelHeight(), 2 * height);
}

TEST(FormulaPictures, EveryIllustrationTheLibraryNamesIsDrawnForItsBook) {
    const std::vector<Illustration> illustrations = libraryIllustrations();
    ASSERT_FALSE(illustrations.empty()) << "no library at " << FormulaLibraryResourcePath();
    std::set<std::string> books;
    for (const Illustration& picture : illustrations) {
        const std::string relative = "Formulas/" + picture.book + "/Image/" + picture.name;
        SCOPED_TRACE(relative);
        books.insert(picture.book);
        const auto one = decodeVariant(relative, "");
        ASSERT_TRUE(one && !one->empty());
        expectBothScales(relative, one->pixelWidth(), one->pixelHeight());
        // The detail page lays pictures from x 20 on a page 320 points wide;
        // a wider one would be cut off at the right.
        EXPECT_LE(one->pixelWidth(), 280);
    }
    EXPECT_GE(books.size(), 2u);
}

TEST(FormulaPictures, ScreenPicturesHaveTheSizesTheirFramesExpect) {
    const struct {
        const char* name;
        int width, height;
    } cases[] = {
        // The calculate page: the boxes set the rows' box frames; the yes/no
        // and list buttons fill the rows' 44-point right column.
        {"fImages/Radiobox_Checked.png", 30, 30},
        {"fImages/Radiobox_Unchecked.png", 30, 30},
        {"fImages/Checkbox_Checked.png", 30, 30},
        {"fImages/Checkbox_Unchecked.png", 30, 30},
        {"fImages/check_accessory.png", 44, 30},
        {"fImages/uncheck_accessory.png", 44, 30},
        {"fImages/value_accessory.png", 30, 30},
        // The type icons size the lists' accessories, right of the names,
        // which end 32 points before the right edge.
        {"fImages/fx0.png", 32, 32},
        {"fImages/fx1.png", 32, 32},
        {"fImages/fx2.png", 32, 32},
        {"fImages/cs.png", 32, 32},
        // The bars' buttons.
        {"fImages/edit.png", 44, 44},
        {"fImages/edit_focus.png", 44, 44},
        {"fImages/delete_all.png", 44, 44},
        {"fImages/delete_all_focus.png", 44, 44},
        {"fImages/show_detail.png", 44, 40},
        {"fImages/show_detail_press.png", 44, 40},
        {"fImages/Favorite.png", 44, 44},
        {"fImages/NotFavorite.png", 44, 44},
        // Centred on the menu tab's 53 by 46 face.
        {"fImages/menu.png", 22, 22},
        // The bottom bar's faces and the rows' line, which the module reads
        // from the unit converter's bundle pictures.
        {"images/unitConverter/btn_small.png", 53, 46},
        {"images/unitConverter/btn_small_focus.png", 53, 46},
        {"images/unitConverter/btn_big.png", 106, 46},
        {"images/unitConverter/line_fav.png", 320, 2},
    };
    for (const auto& c : cases) expectBothScales(c.name, c.width, c.height);
}

}  // namespace
