// The generated library, read through the navigator as the application reads
// it: every solvable parameter is solved from its check values, every TeX
// text renders, identifiers are unique, and each book's compiled tree file
// agrees with the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "tex/tex.h"
#include "source_tree.h"
#include "test_support.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;
using namespace formula_test;

namespace {

// An item with its place in the library. The book and level are noted during the walk, so that
// messages can name the book and the tree files can be compared by level.
struct Entry {
    QMFormulaDictionary item;
    std::string book;
    int level;  // 1 = directly in the book
};

class LibraryCheck : public ::testing::Test {
protected:
    // Runs once for the whole suite, so all tests share one loaded library and must not change it.
    // The raw pointers own their objects until TearDownTestSuite. Check values that can't be read
    // become an empty dictionary here, and the solving test is the one that asserts they are
    // present.
    static void SetUpTestSuite() {
        engine_ = FormulaEngine::initWithContentOfFile(FormulaLibraryResourcePath(), true).release();
        checks_ = new Dictionary(foundation::readDictionary(testing_support::BuildPath(ZORVEX_FORMULA_CHECKS))
                                     .value_or(Dictionary()));
    }
    static void TearDownTestSuite() {
        delete engine_;
        delete checks_;
    }

    // The books themselves are not listed, only what lies in them, starting at level 1. The list
    // is built anew on each call.
    static std::vector<Entry> entries() {
        std::vector<Entry> out;
        for (const Value& b : engine_->root().formulaChildArray().value_or(Array())) {
            QMFormulaDictionary book(*b.asDictionary());
            collect(book, book.formulaName().value_or(""), 1, out);
        }
        return out;
    }
    // Adds an item before its children, so the result is in pre-order. The comparison with the
    // compiled tree files depends on this order, since they are checked line by line.
    static void collect(const QMFormulaDictionary& category, const std::string& book, int level, std::vector<Entry>& out) {
        for (const Value& v : category.formulaChildArray().value_or(Array())) {
            QMFormulaDictionary item(*v.asDictionary());
            out.push_back({item, book, level});
            // Only categories are entered. A missing type compares unequal to the string, so such
            // an item is listed but not descended into.
            if (item.formulaType() == std::string(kFormulaTypeList)) collect(item, book, level + 1, out);
        }
    }

    static FormulaEngine* engine_;
    static Dictionary* checks_;
};

FormulaEngine* LibraryCheck::engine_ = nullptr;
Dictionary* LibraryCheck::checks_ = nullptr;

TEST_F(LibraryCheck, HoldsTheSevenBooksInOrder) {
    // The last entry of kBuiltInBookList is left out; the library must hold all the others, in the
    // same order.
    const std::vector<std::string> expected(kBuiltInBookList.begin(), kBuiltInBookList.end() - 1);
    std::vector<std::string> names;
    for (const Value& b : engine_->root().formulaChildArray().value_or(Array()))
        names.push_back(b.asDictionary()->getString("Name"));
    EXPECT_EQ(names, expected);
    int calculable = 0;
    // The comparison counts as 0 or 1. The limit below is a minimum, so adding formulas does not
    // break the test.
    for (const Entry& e : entries()) calculable += e.item.formulaType() == std::string(kFormulaTypeCalculableLeaf);
    EXPECT_GE(calculable, 120);
}

TEST_F(LibraryCheck, IdentifiersAreUnique) {
    // One set for the root, the books and all items, so an identifier shared between kinds or
    // between books is found as well. insert() reports false in its second part when the value was
    // already there.
    std::set<std::string> ids{engine_->root().formulaUUID().value_or("")};
    for (const Value& b : engine_->root().formulaChildArray().value_or(Array()))
        EXPECT_TRUE(ids.insert(b.asDictionary()->getString("UUID")).second);
    for (const Entry& e : entries()) {
        const std::string id = e.item.formulaUUID().value_or("");
        // The usual text form of a UUID: 32 hexadecimal digits and 4 hyphens. An item without one
        // gives an empty string and fails here.
        EXPECT_EQ(id.size(), 36u) << e.item.formulaName().value_or("");
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
}

// Solves parameter `target` of form `form` from the check values of the others.
class Solver {
public:
    // Ties each cell to a field inside this object, so a copied Solver would still point at the
    // fields of the first. The check values are held by reference and must outlive the Solver.
    explicit Solver(const Dictionary& checks) : checks_(checks) {
        for (int i = 0; i < kFormulaRowCount; ++i) calc_.m_arrCellObjects[i].m_pLEDView = &fields_[i];
    }

    // "" when solved within tolerance, else what went wrong.
    std::string solve(const QMFormulaDictionary& item, std::uint32_t form, int target) {
        // The delegate is reset in place, because calc_ keeps its address. This drops alerts left
        // over from the previous parameter.
        delegate_ = RecordingDelegate();
        // The node and the form must be set before displayCaculated, as the parameters read next
        // belong to the form in use.
        calc_.setCurNode(item);
        calc_.curForm = form;
        calc_.displayCaculated();
        const Array parameters = calc_.currentParameters();
        // Check values are stored per item UUID, and below that by parameter alias. All forms of
        // an item thus draw on the same set of values.
        const auto values = checks_.getDictionary(item.formulaUUID().value_or(""));
        if (!values) return "no check values";
        double expected = 0;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            FormulaParameterDictionary p(*parameters.at(i).asDictionary());
            const std::string text = values->getString(p.parameterAlias().value_or(""));
            // Reported as a problem, because strtod would turn an empty text into 0 and the error
            // would show up later as a wrong result.
            if (text.empty()) return "no check value for " + p.parameterAlias().value_or("");
            const double value = std::strtod(text.c_str(), nullptr);
            const std::string type = p.parameterType().value_or("");
            if (static_cast<int>(i) == target) {
                // The target's value is kept only for the comparison. Its field is emptied, so
                // neither the expected value nor text from an earlier call can serve as input.
                expected = value;
                fields_[i].text.clear();
            } else if (type == kParameterTypeCheckBox) {
                // Compares numbers and not texts, so "1" and "1.0" mean the same state. Any value
                // other than the checked one leaves the box unchecked.
                calc_.m_arrCellObjects[i].m_nCheck =
                    std::strtod(p.parameterValueForCheckedState().value_or("").c_str(), nullptr) == value;
            } else if (type == kParameterTypeValueList) {
                // Picks the choice whose number equals the check value. When none matches, the
                // index keeps what it had before.
                const Array choices = p.parameterValueArray().value_or(Array());
                for (std::size_t k = 0; k < choices.size(); ++k)
                    if (std::strtod(choices.at(k).asDictionary()->getString("Value").c_str(), nullptr) == value)
                        calc_.m_arrCellObjects[i].m_nValueIndex = static_cast<int>(k);
            } else if (fields_[i].touches) {
                fields_[i].text = text;
            }
        }
        // Marks which box is to be solved. The target becomes 1, or 3 if it was 3 or more; every
        // other 1 becomes 2 and every other 3 becomes 4. With types 1, 2, 3 and target 1 the
        // result is 2, 1, 4, so just the target keeps an odd type among these.
        for (std::size_t i = 0; i < calc_.m_arrBoxType.size(); ++i) {
            int& t = calc_.m_arrBoxType[i];
            if (static_cast<int>(i) == target)
                t = t >= 3 ? 3 : 1;
            else if (t == 1)
                t = 2;
            else if (t == 3)
                t = 4;
        }
        calc_.calculateWithLive(false);
        // Alerts are looked at before the result, so the message names the reason given by the
        // calculation and not just a missing number.
        if (!delegate_.alerts.empty()) return delegate_.alerts[0].first + " " + delegate_.alerts[0].second;
        const auto& result = calc_.m_arrCellObjects[target].m_dResult;
        if (!result) return "no result";
        // Relative to the expected value: 250 allows a difference of 2.5e-6. An expected 0 would
        // allow none at all, so it gets a small absolute limit.
        const double tolerance = expected == 0 ? 1e-12 : 1e-8 * std::fabs(expected);
        if (std::fabs(*result - expected) > tolerance)
            return "got " + std::to_string(*result) + ", expected " + std::to_string(expected);
        return "";
    }

private:
    const Dictionary& checks_;
    // Declared before calc_, which receives its address, so it is built first and destroyed last.
    RecordingDelegate delegate_;
    FormulaCalculation calc_{&delegate_};
    MemoryField fields_[kFormulaRowCount];
};

TEST_F(LibraryCheck, EveryParameterWithAFormulaIsSolvedFromTheCheckValues) {
    // An ASSERT, because without check values every single parameter would be reported as a
    // failure.
    ASSERT_FALSE(checks_->empty()) << "no check values at " << testing_support::BuildPath(ZORVEX_FORMULA_CHECKS);
    Solver solver(*checks_);
    int solved = 0;
    for (const Entry& e : entries()) {
        if (e.item.formulaType() != std::string(kFormulaTypeCalculableLeaf)) continue;
        const std::uint32_t forms = static_cast<std::uint32_t>(e.item.formulaFormArray()->size());
        for (std::uint32_t f = 0; f < forms; ++f) {
            const Array parameters = e.item.formulaParameterArrayForForm(f).value_or(Array());
            for (std::size_t i = 0; i < parameters.size(); ++i) {
                FormulaParameterDictionary p(*parameters.at(i).asDictionary());
                // A parameter without a formula serves only as input for the others and is never a
                // target.
                if (p.parameterFormula().value_or("").empty()) continue;
                const std::string problem = solver.solve(e.item, f, static_cast<int>(i));
                // The item, form and parameter are named, and the loop goes on after a failure, so
                // one run lists every parameter that can't be solved.
                EXPECT_EQ(problem, "") << e.book << " / " << e.item.formulaName().value_or("") << " form " << f
                                       << " / " << p.parameterName().value_or("");
                ++solved;
            }
        }
    }
    // Guards against a run that passes because it skipped nearly everything.
    EXPECT_GT(solved, 400);
}

// Gives back only the status; the size is asked for because the call takes it. The raster starts
// as null and is handed to FreeRaster whatever the status is.
int render(const std::string& tex) {
    int width = 0, height = 0;
    TexRaster* raster = nullptr;
    const std::string text = "\\normalsize " + tex;
    int status = RasterizeLatex(text.c_str(), nullptr, &width, &height, &raster);
    FreeRaster(raster);
    return status;
}

TEST_F(LibraryCheck, EveryTexTextRenders) {
    for (const Entry& e : entries()) {
        const std::string where = e.book + " / " + e.item.formulaName().value_or("");
        const std::string type = e.item.formulaType().value_or("");
        // Categories are passed over before the form array is dereferenced.
        if (type == kFormulaTypeList) continue;
        const std::uint32_t forms = static_cast<std::uint32_t>(e.item.formulaFormArray()->size());
        for (std::uint32_t f = 0; f < forms; ++f) {
            std::string mime = e.item.formulaMimeForForm(f).value_or("");
            if (type == kFormulaTypeCheatsheetLeaf) {
                std::vector<std::string> snippets;
                // A cheat sheet keeps several TeX texts in one string, parted by quote, space,
                // quote. Each is rendered by itself, and fewer than two counts as a failure.
                SplitString(mime, "\" \"", snippets);
                EXPECT_GE(snippets.size(), 2u) << where;
                for (const std::string& s : snippets) EXPECT_EQ(render(s), kTexOk) << where << ": " << s;
            } else {
                EXPECT_EQ(render(mime), kTexOk) << where << ": " << mime;
            }
            for (const Value& v : e.item.formulaParameterArrayForForm(f).value_or(Array())) {
                FormulaParameterDictionary p(*v.asDictionary());
                EXPECT_EQ(render(p.parameterName().value_or("")), kTexOk) << where;
                const std::string unit = p.parameterUnit().value_or("");
                // Quantities without a unit have an empty text here, which is skipped. Parameter
                // names get no such exception.
                if (!unit.empty()) {
                    EXPECT_EQ(render(unit), kTexOk) << where << ": " << unit;
                }
            }
            for (const Value& image : e.item.formulaImageArrayForForm(f).value_or(Array())) {
                // An image entry is either the name of a PNG file, which is skipped, or TeX text.
                // An entry that is not a string is rendered as an empty text.
                const std::string text = image.asString() ? *image.asString() : "";
                if (text.ends_with(".png")) continue;
                EXPECT_EQ(render(text), kTexOk) << where << ": " << text;
            }
        }
    }
}

// The defaulted comparison covers level, name and type, so two vectors are equal only if every
// line agrees and stands at the same position.
struct TreeLine {
    int level;
    std::string name;
    int type;
    bool operator==(const TreeLine&) const = default;
};

TEST_F(LibraryCheck, CompiledTreeFilesMatchTheLibrary) {
    for (const Value& b : engine_->root().formulaChildArray().value_or(Array())) {
        const std::string book = b.asDictionary()->getString("Name");
        std::vector<TreeLine> expected;
        for (const Entry& e : entries()) {
            if (e.book != book) continue;
            const std::string type = e.item.formulaType().value_or("");
            // The type codes used in the tree files: 2 for a category, 1 for a calculable formula,
            // 3 for a cheat sheet and 0 for anything else.
            const int code = type == kFormulaTypeList ? 2 : type == kFormulaTypeCalculableLeaf ? 1 : type == kFormulaTypeCheatsheetLeaf ? 3 : 0;
            expected.push_back({e.level, e.item.formulaName().value_or(""), code});
        }
        auto text = foundation::readFileText(foundation::resourcePath() + "/Formulas/Books/" + book + "_fortree.dat");
        ASSERT_TRUE(text) << book;
        std::vector<TreeLine> lines;
        std::size_t start = 0;
        while (start < text->size()) {
            std::size_t end = text->find("\r\n", start);
            // Every line must end in CR LF, the last one too. Stopping here also keeps npos out of
            // the arithmetic below.
            ASSERT_NE(end, std::string::npos) << book;
            const std::string line = text->substr(start, end - start);
            // The two added bytes are the line end, so the text itself may take up to 253 bytes.
            EXPECT_LE(line.size() + 2, 255u);
            // The name lies between the first and the last equals sign, so it may contain some
            // itself. In "1.2.=E=mc2=1" the name is "E=mc2" and the type 1. The level is the
            // number of dots in the identifier, here 2.
            const std::size_t first = line.find('='), last = line.rfind('=');
            const std::string id = TrimCopy(line.substr(0, first), " ");
            lines.push_back({static_cast<int>(std::count(id.begin(), id.end(), '.')),
                             line.substr(first + 1, last - first - 1), std::atoi(line.c_str() + last + 1)});
            start = end + 2;
        }
        EXPECT_EQ(lines, expected) << book;
    }
}

}  // namespace
