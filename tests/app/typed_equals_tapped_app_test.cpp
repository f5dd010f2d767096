// Typed equals tapped, on the unit converter, the base conversion pages and
// the statistics data editor: after a random run of taps on the pad, a key
// typed on the desktop shows what a tap on the pad key with that face shows
// (the faces are read from the pad as the dump names its keys, the typed key
// of each face from the table in docs/keyboard.md), and a tap on the pad
// right after the typed key (before the window turns) lands after it as it
// lands after the tap. A key that rests on the pad (a digit beyond the
// radix, the point in base conversion) does nothing when tapped and is
// refused with a word when typed; a character no face stands for is refused
// with a word and changes nothing. Escape is the pad's AC, and on a cleared
// converter goes back to the categories; Escape over what is in front of
// the page (the unit picker, the quick help, a toolbar list, the menu, the
// data editor's separator list) closes it and leaves the page beneath as it
// was. On a screen with a back control (the data editor's), Alt+Left leaves
// it as a tap on that control does. The converter's lists of categories, a
// screen with no pad, refuse every typed key with a word and change nothing.
//
// The oracle is the user's: what the tap shows. Every face's every typed key
// is tried once on the cleared page, then a fixed seed and count of random
// runs in CTest; ZORVEX_TYPED_TAPPED_TRIALS=N (and ZORVEX_TYPED_TAPPED_SEED=S)
// runs a longer sample and prints its counts.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "key_lines.h"
#include "source_tree.h"
#include "typed_keys_support.h"

#include "calculators/base_conversion_page.h"
#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "host/script_runner.h"
#include "ui/popover_controller.h"
#include "keyboard/key_codes.h"
#include "ui/accessibility_name.h"
#include "unitconverter/add_favorites_view.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_view.h"

namespace {

// A typed key: a text typed as one key event, or a desktop key.
struct TypedKey {
    std::string text;
    std::optional<ui::Key> key;
    std::string name() const {
        if (!key) return "\"" + text + "\"";
        return *key == ui::Key::Return ? "Return" : *key == ui::Key::Backspace ? "Backspace" : "Escape";
    }
};

// A row of the table: a face and the typed keys that stand for it, on
// the pages named ("converter", "base").
struct FaceRow {
    std::string face;
    std::vector<TypedKey> typed;
    std::set<std::string> pages;
};

std::vector<std::string> Backticked(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find('`'); at != std::string::npos;) {
        const size_t end = text.find('`', at + 1);
        if (end == std::string::npos) break;
        out.push_back(text.substr(at + 1, end - at - 1));
        at = text.find('`', end + 1);
    }
    return out;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// The face-to-key table of docs/keyboard.md ("Faces and typed keys"). A
// face written as a range (`0` to `9`, `A` to `F`) pairs each of its faces
// with the same place of each range in the typed column.
std::vector<FaceRow> ReadFaceTable() {
    std::ifstream doc(testing_support::SourcePath(ZORVEX_KEYBOARD_DOC));
    std::string line;
    bool inSection = false;
    std::vector<FaceRow> rows;
    const auto range = [](const std::string& from, const std::string& to) {
        std::vector<std::string> out;
        if (from.size() != 1 || to.size() != 1) return out;
        for (char c = from[0]; c <= to[0]; ++c) out.emplace_back(1, c);
        return out;
    };
    while (std::getline(doc, line)) {
        if (line.rfind("### Faces and typed keys", 0) == 0) inSection = true;
        else if (inSection && line.rfind("#", 0) == 0) break;
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() < 3) continue;
        std::set<std::string> pages;
        for (const char* page : {"converter", "base", "editor"})
            if (cells[2].find(page) != std::string::npos) pages.insert(page);
        const std::vector<std::string> faces = Backticked(cells[0]);
        std::vector<std::string> typedTexts = Backticked(cells[1]);
        // A cell "(… none …)" or "none" has no typed key; words name keys.
        std::vector<TypedKey> keys;
        if (cells[1].find("none") == std::string::npos) {
            // (The number pad's Enter reaches the pages as Return.)
            static const std::pair<const char*, ui::Key> kKeys[] = {
                {"Return", ui::Key::Return}, {"Backspace", ui::Key::Backspace}, {"Escape", ui::Key::Escape}};
            for (const auto& [word, key] : kKeys)
                if (std::regex_search(cells[1], std::regex(std::string("\\b") + word + "\\b"))) keys.push_back({"", key});
        }
        if (cells[0].find(" to ") != std::string::npos && faces.size() == 2) {
            const std::vector<std::string> each = range(faces[0], faces[1]);
            // Each range of the typed column, in pairs of texts.
            std::vector<std::vector<std::string>> typedRanges;
            for (size_t i = 0; i + 1 < typedTexts.size(); i += 2) typedRanges.push_back(range(typedTexts[i], typedTexts[i + 1]));
            for (size_t i = 0; i < each.size(); ++i) {
                FaceRow row{each[i], {}, pages};
                for (const auto& r : typedRanges)
                    if (i < r.size()) row.typed.push_back({r[i], std::nullopt});
                rows.push_back(row);
            }
            continue;
        }
        for (const std::string& face : faces) {
            FaceRow row{face, keys, pages};
            // The test types in the USA format, where a comma groups digits
            // and is no decimal mark.
            if (cells[1].find("none") == std::string::npos)
                for (const std::string& t : typedTexts)
                    if (t != ",") row.typed.push_back({t, std::nullopt});
            rows.push_back(row);
        }
    }
    return rows;
}

struct Counts {
    int trials = 0, faces = 0, resting = 0, refusedCharacters = 0, escapesAsClear = 0, escapesBack = 0, fronts = 0,
        tapsAfterTyped = 0, backKeys = 0, listKeys = 0;
    std::map<std::string, int> perFace;
};

class TypedEqualsTappedAppTest : public TypedKeysFixture {
protected:
    // One page: how to reach it, its pad, the faces a run of taps takes,
    // what it does before each run so that both runs start alike, the
    // characters no face of it stands for, and what opens over it.
    struct Page {
        std::string name;
        std::string table;  // "converter", "base" or "editor"
        std::function<void()> open;
        std::function<ZRKeyboard*()> pad;
        std::vector<std::string> prefixFaces;
        std::vector<std::string> refusedCharacters;
        std::vector<std::function<bool()>> fronts;  // each opens something over the page; false when it could not
        // What makes both runs start alike; the pad's clear and a sum by default.
        std::vector<std::string> startFaces = {"AC", "0", "+", "0", "=", "AC"};
        // The back control of the screen, where it has one.
        std::function<ui::View*()> backControl = [] { return static_cast<ui::View*>(nullptr); };
    };

    ZRKeyboard* converterPad() {
        UnitConverterView* view = pager().unitConverterController()->converterView();
        return view ? view->keyboard() : nullptr;
    }
    ZRKeyboard* basePad() { return pager().baseConversionController()->keyboard(); }

    // The key with this face where the pad shows it, tapped as a finger taps.
    bool tapFace(ZRKeyboard& pad, const std::string& face) {
        host->window().renderFrame();
        ui::View* key = ShownLabelled(pad, face);
        if (!key) return false;
        host->tap(key);
        host->advance(0.05);
        host->finishAnimations();
        return true;
    }
    bool restsOnPad(ZRKeyboard& pad, const std::string& face) {
        host->window().renderFrame();
        ui::View* key = ShownLabelled(pad, face);
        return key && !key->isUserInteractionEnabled();
    }
    // Typed as the window delivers it; `settleAfter` false leaves the key
    // on its way (a tap next comes before the window turns).
    void type(const TypedKey& k, bool settleAfter = true) {
        if (!settleAfter) {
            // As the window takes it with the events waiting behind it: the
            // run loop has not turned when the next event comes.
            if (k.key) host->window().sendKey(ui::KeyPress{*k.key, 0});
            else host->window().sendText(k.text);
            return;
        }
        if (k.key) host->pressKey(*k.key);
        else host->typeText(k.text);
        host->advance(0.05);
        host->finishAnimations();
    }
    std::string page() { return screen(); }

    // Both runs start from the same state: the page's start faces tapped
    // (the pad's clear, and a sum whose "=" leaves the same last operation
    // to repeat).
    void startAlike(const Page& p, ZRKeyboard& pad) {
        for (const std::string& face : p.startFaces) tapFace(pad, face);
    }
    // The window as the user sees it, without the line over the pad.
    std::string screen() {
        host->window().renderFrame();
        return WithoutTypingNote(host::DescribeViewTree(host->window()));
    }
    ZRStatisticDataViewController& dataEditor() { return *pager().statisticsController()->dataEditor(); }

    std::vector<Page> pages() {
        std::vector<Page> out;
        Page converter{"unit converter", "converter",
                       [this] {
                           open(kModuleUnitConverter);
                           ZRUnitConverterController& c = *pager().unitConverterController();
                           for (std::size_t row = 0; row < c.tableDataArray().size(); ++row)
                               if (c.tableDataArray().at(row).asDictionary()->getString("name") == "Length")
                                   c.chooseRow(static_cast<int>(row));
                           host->finishAnimations();
                           settle();
                           UnitConverterView* view = c.converterView();
                           ASSERT_NE(view, nullptr);
                           if (view->addFavoritesView()) {
                               view->addFavoritesView()->touchRow(0);
                               view->addFavoritesView()->touchRow(1);
                               host->pressKey(ui::Key::Escape);
                               settle();
                           }
                       },
                       [this] { return converterPad(); },
                       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "+", "\u2212", "\u00D7", "\u00F7", "=",
                        "DEL", "AC", "(\u2212)", "10\u02E3"},
                       {"x", "k", "e", "a", "^", "(", ")", "!", "%", ";", " ", "#"},
                       {}};
        converter.fronts = {[this] { return host->tap(pager().unitConverterController()->addUnitsButton()) && (settle(), true); },
                            [this] { return tapLabelled("Quick Help"); }};
        out.push_back(converter);
        for (const char* radix : {"HEX", "DEC", "OCT", "BIN"}) {
            Page base{std::string("base conversion ") + radix, "base",
                      [this, radix] {
                          open(kModuleBaseConversion);
                          for (const char* r : {"HEX", "DEC", "OCT", "BIN"})
                              if (viewLabelled(r) && std::string(r) != radix) {
                                  ASSERT_TRUE(tapLabelled(r));
                                  ASSERT_TRUE(tapLabelled(radix));
                                  break;
                              }
                      },
                      [this] { return basePad(); },
                      {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", ".", "+",
                       "\u2212", "\u00D7", "\u00F7", "(", ")", "=", "DEL", "AC", "(\u2212)", "AND", "OR", "NOT", "mod",
                       "RTL", "SHL"},
                      {"^", "!", "%", ";", "#", "?"},
                      {}};
            const std::string shown = radix;
            base.fronts = {[this, shown] { return tapLabelled(shown); }, [this] { return tapLabelled("DWORD"); },
                           [this] {
                               openMenu();
                               return true;
                           }};
            out.push_back(base);
        }
        Page editor{"statistics data editor", "editor",
                    [this] {
                        if (pager().statisticsController()->isDataEditorShown()) return;
                        open(kModuleStatistics);
                        tapKeyCode(pager().statisticsController()->keyboard(), KeyCode::KeyStatData);
                        settle();
                        ASSERT_TRUE(pager().statisticsController()->isDataEditorShown());
                    },
                    [this] { return dataEditor().keyboard(); },
                    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "(\u2212)", "DEL", "NEXT", "AC"},
                    {"x", "+", "*", "/", "^", "(", "!", "%", "#"},
                    {}};
        editor.startFaces = {"AC"};
        editor.fronts = {[this] {
            tapKeyCode(dataEditor().keyboard(), KeyCode::KeySpace);
            settle();
            return dataEditor().spacePopover() && dataEditor().spacePopover()->isPopoverVisible();
        }};
        editor.backControl = [this] { return barBackControl(); };
        out.push_back(editor);
        return out;
    }

    // The controller in front of the converter is the list of categories.
    bool converterLeftForTheList() { return !pager().unitConverterController()->showsConverterView(); }
};

}  // namespace

TEST_F(TypedEqualsTappedAppTest, TypedKeysDoWhatTheirFacesDoOnThePagesWithAPadAndTheListsWithout) {
    const char* trialsText = std::getenv("ZORVEX_TYPED_TAPPED_TRIALS");
    const char* seedText = std::getenv("ZORVEX_TYPED_TAPPED_SEED");
    const int trials = trialsText ? std::atoi(trialsText) : 24;
    std::mt19937 random(seedText ? static_cast<unsigned>(std::atoi(seedText)) : 20261215u);
    const std::vector<FaceRow> table = ReadFaceTable();
    ASSERT_FALSE(table.empty()) << "no face table in " << ZORVEX_KEYBOARD_DOC;

    startIn(1);
    Counts counts;
    std::vector<std::string> findings;
    for (Page& p : pages()) {
        SCOPED_TRACE(p.name);
        p.open();
        if (HasFatalFailure()) return;
        ZRKeyboard* pad = p.pad();
        ASSERT_NE(pad, nullptr);
        // The faces the pad shows, each with the table's typed keys.
        std::vector<const FaceRow*> rows;
        for (const FaceRow& row : table)
            if (row.pages.count(p.table) && !row.typed.empty() && ShownLabelled(*pad, row.face)) rows.push_back(&row);
        ASSERT_FALSE(rows.empty());
        std::vector<std::string> prefixFaces;
        for (const std::string& face : p.prefixFaces)
            if (ShownLabelled(*pad, face) && !restsOnPad(*pad, face)) prefixFaces.push_back(face);
        // First every face's every typed key once on the cleared page, then
        // random runs of taps before one of them.
        std::vector<std::pair<const FaceRow*, const TypedKey*>> everyKey;
        for (const FaceRow* row : rows)
            for (const TypedKey& key : row->typed) everyKey.push_back({row, &key});
        for (int trial = 0; trial < trials + static_cast<int>(everyKey.size()); ++trial) {
            ++counts.trials;
            const bool firstRound = trial < static_cast<int>(everyKey.size());
            std::vector<std::string> prefix;
            const int length = firstRound ? 0 : std::uniform_int_distribution<int>(0, 6)(random);
            for (int i = 0; i < length; ++i)
                prefix.push_back(prefixFaces[std::uniform_int_distribution<size_t>(0, prefixFaces.size() - 1)(random)]);
            std::string where = p.name + " after";
            for (const std::string& f : prefix) where += " [" + f + "]";
            const auto replay = [&] {
                startAlike(p, *pad);
                for (const std::string& f : prefix) tapFace(*pad, f);
            };
            const double pick = firstRound ? 1.0 : std::uniform_real_distribution<double>(0, 1)(random);
            // The first random run of a screen with a back control goes back.
            const bool firstRun = trial == static_cast<int>(everyKey.size());
            if ((firstRun || (pick >= 0.3 && pick < 0.38)) && p.backControl()) {
                // Alt+Left leaves as a tap on the back control does.
                replay();
                const std::string before = screen();
                host->pressKey(ui::Key::Left, ui::kModAlt);
                settle();
                const std::string byKey = screen();
                p.open();
                pad = p.pad();
                replay();
                if (screen() != before) {
                    findings.push_back(where + ": the two runs did not start alike (back)");
                    continue;
                }
                ui::View* back = p.backControl();
                if (!back || !host->tap(back)) {
                    findings.push_back(where + ": no back control to tap");
                    continue;
                }
                settle();
                ++counts.backKeys;
                if (screen() != byKey) findings.push_back(where + ": Alt+Left leaves otherwise than the back control");
                p.open();
                pad = p.pad();
                continue;
            }
            if (pick < 0.15 && !p.fronts.empty()) {
                // Escape over what is in front leaves the page as it was.
                replay();
                const std::string before = page();
                const auto& front = p.fronts[std::uniform_int_distribution<size_t>(0, p.fronts.size() - 1)(random)];
                if (!front()) {
                    findings.push_back(where + ": nothing opened over the page");
                    continue;
                }
                host->pressKey(ui::Key::Escape);
                host->advance(0.3);
                host->finishAnimations();
                settle();
                ++counts.fronts;
                if (page() != before) findings.push_back(where + ", something opened and closed by Escape: the page changed");
                continue;
            }
            if (pick < 0.3) {
                // A character no face stands for: refused with a word, nothing changed.
                const std::string c = p.refusedCharacters[std::uniform_int_distribution<size_t>(
                    0, p.refusedCharacters.size() - 1)(random)];
                replay();
                const std::string before = page();
                type({c, std::nullopt});
                ++counts.refusedCharacters;
                if (!refusalShown()) findings.push_back(where + ": \"" + c + "\" not refused (" + typingLine() + ")");
                if (page() != before) findings.push_back(where + ": \"" + c + "\" changed the page");
                continue;
            }
            const FaceRow& row =
                firstRound ? *everyKey[trial].first : *rows[std::uniform_int_distribution<size_t>(0, rows.size() - 1)(random)];
            const TypedKey& key = firstRound ? *everyKey[trial].second
                                             : row.typed[std::uniform_int_distribution<size_t>(0, row.typed.size() - 1)(random)];
            // Half the random runs tap a face right after the key, before
            // the window turns: it lands after the key as after a tap.
            const std::string then = !firstRound && std::uniform_int_distribution<int>(0, 1)(random)
                                         ? prefixFaces[std::uniform_int_distribution<size_t>(0, prefixFaces.size() - 1)(random)]
                                         : std::string();
            const std::string what =
                where + ", " + key.name() + " for [" + row.face + "]" + (then.empty() ? "" : ", then [" + then + "] tapped");
            ++counts.perFace[row.face];
            // Tapped.
            replay();
            const std::string beforeTap = page();
            const bool rests = restsOnPad(*pad, row.face);
            const bool cleared = p.table == "converter" && pager().unitConverterController()->converterView()->isCleared();
            const bool escapeLeaves = key.key == ui::Key::Escape && cleared;
            std::string tapped;
            if (!escapeLeaves) {
                tapFace(*pad, row.face);
                if (!then.empty()) tapFace(*pad, then);
                tapped = page();
            }
            // Typed, from the same start.
            if (escapeLeaves) {
                // Escape on a cleared converter goes back to the categories,
                // and the converter comes back as it was.
                type(key);
                ++counts.escapesBack;
                if (!converterLeftForTheList()) findings.push_back(what + ": the converter did not go back to the categories");
                pager().unitConverterController()->onClickConvert();
                settle();
                pad = p.pad();
                continue;
            }
            replay();
            if (page() != beforeTap) {
                findings.push_back(what + ": the two runs did not start alike");
                continue;
            }
            type(key, then.empty());
            if (!then.empty()) {
                host->window().renderFrame();
                if (ui::View* next = ShownLabelled(*pad, then)) tapBeforeTheLoopTurns(*next);
                ++counts.tapsAfterTyped;
                if (page() != tapped) findings.push_back(what + ": the tap after the typed key lands otherwise");
                continue;
            }
            const std::string typed = page();
            if (key.key == ui::Key::Escape) ++counts.escapesAsClear;
            if (rests) {
                ++counts.resting;
                if (tapped != beforeTap) findings.push_back(what + ": a resting key changed the page");
                if (!refusalShown()) findings.push_back(what + ": the resting key typed was not refused (" + typingLine() + ")");
                if (typed != beforeTap) findings.push_back(what + ": the resting key typed changed the page");
                continue;
            }
            ++counts.faces;
            if (typed != tapped) {
                findings.push_back(what + ": typed shows otherwise than tapped");
            } else if (typed == beforeTap && typingLine().empty() && key.key != ui::Key::Escape) {
                findings.push_back(what + ": typed changed nothing and said nothing");
            }
        }
        // The next page starts with nothing held.
        startAlike(p, *pad);
    }
    // The converter's lists of categories, a screen with no pad: every key
    // typed there is refused with a word and changes nothing once taken
    // back; Alt+Left, with no back control, changes nothing.
    open(kModuleUnitConverter);
    ZRUnitConverterController& converter = *pager().unitConverterController();
    if (converter.showsConverterView()) {
        tapFace(*converterPad(), "AC");
        host->pressKey(ui::Key::Escape);
        settle();
    }
    for (const int tab : {ZRUnitConverterController::kModeAll, ZRUnitConverterController::kModeFavorites,
                          ZRUnitConverterController::kModeRecent}) {
        host->tap(converter.tabButton(tab));
        settle();
        const std::string list = screen();
        for (const TypedKey& key : {TypedKey{"5", std::nullopt}, TypedKey{".", std::nullopt}, TypedKey{"x", std::nullopt},
                                    TypedKey{"+", std::nullopt}, TypedKey{" ", std::nullopt},
                                    TypedKey{"", ui::Key::Return}}) {
            const std::string what = "the list of tab " + std::to_string(tab) + ", " + key.name();
            ++counts.listKeys;
            type(key);
            if (!refusalShown()) findings.push_back(what + ": not refused (" + typingLine() + ")");
            host->pressKey(ui::Key::Backspace);
            host->advance(0.05);
            if (screen() != list) findings.push_back(what + ": the list changed");
        }
        host->pressKey(ui::Key::Left, ui::kModAlt);
        settle();
        if (screen() != list) findings.push_back("the list of tab " + std::to_string(tab) + ": Alt+Left changed it");
    }
    std::cout << "trials " << counts.trials << ", faces typed " << counts.faces << ", resting keys " << counts.resting
              << ", characters with no face " << counts.refusedCharacters << ", Escape as AC " << counts.escapesAsClear
              << ", Escape back to the categories " << counts.escapesBack << ", Escape over a screen in front "
              << counts.fronts << ", taps right after a typed key " << counts.tapsAfterTyped << ", Alt+Left "
              << counts.backKeys << ", keys on the lists " << counts.listKeys << ", findings " << findings.size() << "\n";
    for (const auto& [face, n] : counts.perFace) std::cout << "  face " << face << " " << n << "\n";
    EXPECT_GT(counts.faces, 0);
    EXPECT_GT(counts.resting, 0);
    EXPECT_GT(counts.refusedCharacters, 0);
    EXPECT_GT(counts.tapsAfterTyped, 0);
    EXPECT_GT(counts.backKeys, 0);
    EXPECT_GT(counts.listKeys, 0);
    std::string listed;
    for (const std::string& f : findings) listed += "  " + f + "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << listed;
}
