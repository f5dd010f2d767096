// zorvex-screen-tour: drives the real application headless through every
// journey of the table (journeys.cpp) in each variant, checks every screen
// (screen_checks.h), writes a contact sheet per variant and the findings, and
// fails on a finding the allow-list does not name.
//
//   zorvex-screen-tour [--full] [--jobs N] [--only TEXT]... [--journey SCREEN]... [--allow FILE] [--out DIR]
//   zorvex-screen-tour --numbers [--jobs N] [--only TEXT]... [--journey SCREEN]... [--allow FILE] [--out DIR]
//   zorvex-screen-tour --scripts DIR [--journey SCREEN]...
//   zorvex-screen-tour --emptied [--journey SCREEN]... [--jobs N] [--allow FILE] [--out DIR]
//   zorvex-screen-tour --notes [--journey SCREEN]... [--only TEXT]... [--jobs N] [--allow FILE] [--out DIR]
//   zorvex-screen-tour --journeys
//
// Without --full the variants vary one thing at a time from the 480-point,
// upright, English, Default-skin screen: both heights, landscape, German,
// each skin and each output mode. --full visits every combination. Each job
// is a process of its own (the application keeps process-wide state) taking
// every Nth visit. --journey keeps only the journeys named. --numbers visits
// each journey in the three number formats instead and checks only the
// numbers it shows and copies (number_checks.h). --scripts writes each
// journey (or each named one) as a `--script` file (journey_scripts.h) and
// checks nothing; --emptied takes each journey (or each named one) on the
// 480-point English and the 568-point German screen, deletes every row of the
// lists it reaches as a user deletes them (list_emptying.h) and checks that
// each list, emptied, says why (empty-list); --notes takes each journey (or
// each named one) afresh for every way a user brings up a note about typed
// keys, in English and German on both heights and turned where the screen
// turns, and checks each note that shows (note_tour.h); --journeys lists
// the journeys' screens.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "back_control_checks.h"
#include "break_points.h"
#include "contact_sheet.h"
#include "drawn_checks.h"
#include "hint_checks.h"
#include "note_checks.h"
#include "note_tour.h"
#include "english_words.h"
#include "foundation/file_system.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "host/script_runner.h"
#include "journey_scripts.h"
#include "journey_steps.h"
#include "journeys.h"
#include "list_emptying.h"
#include "list_hint_checks.h"
#include "number_checks.h"
#include "screen_checks.h"
#include "user_checks.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/action_sheet.h"
#include "ui/drawn_text_log.h"
#include "ui/pasteboard.h"
#include "ui/view_controller.h"

namespace {

using tour::Finding;
using tour::Journey;
using tour::Variant;

const char* const kSkins[] = {"Default", "Black", "Leather", "Wood"};
const char* const kLanguages[] = {"English", "German"};

std::vector<Variant> variants(bool full) {
    std::vector<Variant> out;
    for (auto height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568})
        for (bool landscape : {false, true})
            for (const char* language : kLanguages)
                for (const char* skin : kSkins)
                    for (int mode : {0, 1, 2}) {
                        Variant v{height, landscape, language, skin, mode};
                        const bool base = height == ui::ScreenHeight::Phone480 && !landscape &&
                                          std::string(language) == "English";
                        const bool plainLook = std::string(skin) == "Default" && mode == 0;
                        const bool oneChange =
                            plainLook || (base && (std::string(skin) == "Default" || mode == 0));
                        if (full || oneChange) out.push_back(v);
                    }
    return out;
}

// Upright-only screens are not launched in the landscape variants: the
// table says which screens turn, and the portrait visit checks it says so.
//
// Without --full, a sub-screen (a row named "Page/what") is seen in the plain
// look in German on both heights (the longest texts; the tall screen lays
// some results out otherwise) and on the tall screen in English, to keep the
// run short; the pages and the shell's screens in every one-change variant.
bool visits(const Journey& j, const Variant& v, bool full) {
    const bool plainLook = v.skin == "Default" && v.outputMode == 0;
    const bool german = v.language == "German";
    const bool tallEnglish = v.height == ui::ScreenHeight::Phone568 && v.language == "English";
    if (!full && plainLook && j.screen.find('/') != std::string::npos && !german && !tallEnglish) return false;
    return (v.skin == "Default" || (j.traits & tour::kSkinned)) &&
           (v.outputMode == 0 || (j.traits & tour::kShowsNumbers)) && (!v.landscape || (j.traits & tour::kTurns));
}

struct Record {
    std::string variant, screen, kind, view, detail;
    std::string line() const { return variant + " | " + screen + " | " + kind + " | " + view + " | " + detail; }
};

struct Allowance {
    std::string screen, variant, kind, view, reason;
    bool matches(const Record& r) const {
        return (screen == "*" || screen == r.screen) && (variant == "*" || r.variant.find(variant) != std::string::npos) &&
               (kind == "*" || kind == r.kind) && (view == "*" || r.view.rfind(view, 0) == 0);
    }
};

std::string trim(std::string s) {
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '|');) out.push_back(trim(f));
    return out;
}

// "screen | variant | kind | view | reason", '*' for any; every entry gives
// its reason. A line that is not one fails the run.
bool readAllowList(const std::string& path, std::vector<Allowance>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "zorvex-screen-tour: cannot read %s\n", path.c_str());
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto f = fields(line);
        if (f.size() != 5 || f[4].empty()) {
            std::fprintf(stderr, "zorvex-screen-tour: %s:%d: want screen | variant | kind | view | reason\n",
                         path.c_str(), number);
            return false;
        }
        out.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return true;
}

std::string fileName(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    return s;
}

// Does a controller in front show another over it (the settings, About,
// a mail sheet presented from the pages or the menu)?
bool presentsAny(const ui::View& view) {
    if (view.isHidden()) return false;
    if (const ui::ViewController* owner = view.viewController(); owner && owner->modalViewController()) return true;
    for (const auto& sub : view.subviews())
        if (presentsAny(*sub)) return true;
    return false;
}

// One visit: the journey in the variant, checked; its findings as records.
// The frame waits as a tile, named by the journey's row, for the variant's
// contact sheet.
std::vector<Record> visit(const Variant& v, size_t row, const Journey& j, const std::string& out) {
    std::vector<Record> records;
    const std::string dumps = out + "/dumps/" + v.name();
    const std::string tiles = out + "/tiles/" + v.name();
    std::filesystem::create_directories(dumps);
    std::filesystem::create_directories(tiles);
    // Open before the first screen is drawn: the texts custom views draw
    // themselves are checked as well as labels.
    ui::DrawnTextLog drawnTexts;
    tour::TourApp app(v, j.reminder);
    if (!app.launched() || !j.open(app)) {
        records.push_back({v.name(), j.screen, "unreachable", "-", "the journey's steps failed"});
        // Where the steps stopped, to see which control was not there.
        foundation::writeFileAtomically(dumps + "/" + fileName(j.screen) + "-stopped.txt",
                                        host::DescribeViewTree(app.host().window()));
        return records;
    }
    const bool turns = app.turns();
    if (turns != ((j.traits & tour::kTurns) != 0))
        records.push_back({v.name(), j.screen, "unreachable", "-",
                           turns ? "the screen allows landscape: mark its row kTurns"
                                 : "the screen stays upright: its row should not be kTurns"});
    if (v.landscape && !app.turnToLandscape()) return records;
    app.settle();
    const gfx::Image frame = app.host().snapshot();
    bool flagged = false;
    std::vector<Finding> found = tour::CheckScreen(app.host().window(), frame);
    for (Finding& f : tour::CheckDrawing(app.host().window())) found.push_back(std::move(f));
    for (Finding& f : tour::NotesOverControls(app.host().window())) found.push_back(std::move(f));
    for (Finding& f : tour::EmptyListsWithoutHint(app.host().window())) found.push_back(std::move(f));
    for (Finding& f : tour::HintsNamingUnshownControls(app.host().window())) found.push_back(std::move(f));
    for (Finding& f : tour::ViewsOverWayBack(app.host().window())) found.push_back(std::move(f));
    // Word by word, whatever pack or code a German screen's text came from.
    if (v.language == "German")
        for (Finding& f : tour::EnglishWords(app.host().window())) found.push_back(std::move(f));
    for (const Finding& f : found) {
        records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail});
        flagged = true;
    }
    foundation::writeFileAtomically(dumps + "/" + fileName(j.screen) + ".txt",
                                    host::DescribeViewTree(app.host().window()));
    // A screen reached by a call into a controller, not by a user's last
    // step, is a finding: the journey must take the user's way.
    const auto& step = app.lastStep();
    const bool byCall = !j.reminder && (!step || step->after != tour::ScreenSignature(app.host().window()));
    if (byCall && std::getenv("ZORVEX_TOUR_TRACE") && step)
        std::fprintf(stderr, "by-call %s:\n-- after the step:\n%s-- now:\n%s", j.screen.c_str(), step->after.c_str(),
                     tour::ScreenSignature(app.host().window()).c_str());
    if (byCall && !v.landscape)
        records.push_back({v.name(), j.screen, "by-call", "-", "reached by a call into a controller, not by taps"});
    // Gestures: a row dragged by its grip moves, a slow drag moves a plot.
    if (!v.landscape && (j.traits & (tour::kReorders | tour::kPans))) {
        const auto settle = [&] { app.settle(); };
        std::vector<Finding> moved;
        if (j.traits & tour::kReorders) moved = tour::CheckReorder(app.host(), settle);
        if (j.traits & tour::kPans) {
            // The middle of the screen, below a navigation bar.
            const ui::Rect w = app.host().window().bounds();
            for (const Finding& f : tour::CheckPan(app.host(), settle, ui::Rect(0, 64, w.width(), w.height() - 128)))
                moved.push_back(f);
        }
        for (const Finding& f : moved)
            records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail});
    }
    // Every screen over a page or over another screen is left as a user
    // leaves it: by its back or close control and by Escape, each bringing
    // back the screen it came from. A page is left by swiping; the start-up
    // reminder by its own buttons. Once a screen and language, in the plain
    // look: what leaves a screen does not change with the skin or mode.
    if (!(j.traits & tour::kPage) && !j.reminder && !byCall && !v.landscape && v.skin == "Default" &&
        v.outputMode == 0) {
        // The screen it came from: the one in front when a step first
        // brought this screen (a later step may only have changed it, as
        // Edit does a list, or come back to it from a screen over it).
        const std::string here = tour::ScreenSignature(app.host().window());
        const auto& steps = app.steps();
        if (std::getenv("ZORVEX_TOUR_TRACE")) {
            std::string text = "HERE\n" + here;
            for (const auto& s : steps) text += "STEP " + s.what + "\nBEFORE\n" + s.before + "AFTER\n" + s.after;
            foundation::writeFileAtomically(dumps + "/" + fileName(j.screen) + "-steps.txt", text);
        }
        size_t arrival = steps.size();
        for (size_t i = 0; i < steps.size() && arrival == steps.size(); ++i)
            if (steps[i].after == here && steps[i].before != here) arrival = i;
        // The step that brought a module's page from the menu: the screen is
        // its page as far as the controllers in front tell (a view over it
        // that no controller owns, or nothing opened by the call after it).
        const auto menuIn = [](const std::string& signature) {
            return signature.find("ZRMenuViewController") != std::string::npos;
        };
        // Only a module's screen ("Page/what") can be its page; the shell's
        // screens the menu opens (settings, About) are over the page.
        const bool pageAlike = j.screen.find('/') != std::string::npos && arrival < steps.size() &&
                               menuIn(steps[arrival].before) && !menuIn(steps[arrival].after) &&
                               !presentsAny(app.host().window());
        if (arrival == steps.size()) {
            records.push_back({v.name(), j.screen, "no-way-back", "-",
                               "no step brought the screen: mark a page's row kPage"});
        } else if (pageAlike) {
            records.push_back({v.name(), j.screen, "page-alike", "-",
                               "not told apart from its page by the controllers in front: not left"});
        } else {
            const auto again = steps[arrival].step;
            std::vector<std::string> earlier;
            for (size_t i = 0; i < arrival; ++i) earlier.push_back(steps[i].before);
            for (const Finding& f : tour::CheckLeaving(app.host(), [&] { app.settle(); }, [&] { return again(app); },
                                                       steps[arrival].before, !(j.traits & tour::kPopup), earlier))
                records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail});
        }
    }
    char number[16];
    std::snprintf(number, sizeof number, "%04zu", row);
    gfx::Bitmap tile(frame.size(), 1);
    gfx::Context(tile).drawImage(frame, gfx::Rect(0, 0, frame.size().width, frame.size().height));
    tile.writePng(tiles + "/" + number + (flagged ? "-flagged" : "") + ".png");
    return records;
}

// Keys typed on any screen reach only what is in front: what the screen
// covers or hides stays as it was. Then a key no screen takes: the line
// that refuses it lies over no control or caption, and a tap on it reaches
// nothing under it. Once a screen, in the plain look upright, on the screen
// reached afresh (a visit's other checks leave it).
std::vector<Record> keysInFront(const Variant& v, const Journey& j) {
    if (j.reminder || v.landscape || v.skin != "Default" || v.outputMode != 0) return {};
    std::vector<Record> records;
    tour::TourApp app(v, j.reminder);
    if (!app.launched() || !j.open(app)) return records;
    const auto settle = [&] { app.settle(); };
    std::vector<Finding> found = tour::CheckKeysInFront(app.host(), settle);
    for (Finding& f : tour::CheckRefusalNote(app.host(), settle)) found.push_back(std::move(f));
    for (const Finding& f : found) records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail});
    return records;
}

// The fractional window scales a desktop gives (1.25, 1.5, 1.75), on a
// sample of screens (an alert over the menu, the rate prompt, a page or
// two): each screen against itself at the tour's whole scale, for lines
// drawn where no view draws.
const double kFractionalScales[] = {1.25, 1.5, 1.75};
const char* const kScaleSample[] = {"start-up reminder", "menu", "rate", "settings", "Scientific", "Date and time"};

std::vector<Record> strayLines(const Journey& j, double scale, const std::string& out) {
    std::vector<Record> records;
    auto shot = [&](double s) -> std::optional<gfx::Image> {
        // Both drawn frame by frame, so their clocks read alike.
        Variant v;
        v.scale = s;
        v.framesWhileMoving = true;
        tour::TourApp app(v, j.reminder);
        if (!app.launched() || !j.open(app)) return std::nullopt;
        app.settle();
        return app.host().snapshot();
    };
    Variant named;
    named.scale = scale;
    const auto reference = shot(2);
    const auto frame = shot(scale);
    if (!reference || !frame) {
        records.push_back({named.name(), j.screen, "unreachable", "-", "the journey's steps failed"});
        return records;
    }
    for (const Finding& f : tour::StrayLines(*reference, *frame))
        records.push_back({named.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail});
    // The picture, for a look.
    std::filesystem::create_directories(out + "/scales");
    gfx::Bitmap picture(frame->size(), scale);
    gfx::Context(picture).drawImage(*frame, gfx::Rect(0, 0, frame->size().width, frame->size().height));
    picture.writePng(out + "/scales/" + fileName(j.screen + "-" + named.name()) + ".png");
    return records;
}

// The language changed while the application runs: every module's page
// seen in English, German chosen on the settings page, each page seen
// again; what it shows then is compared with the same page after a fresh
// start in German. English the fresh start does not show is a finding.
std::vector<Record> languageSwitch(const std::string& out) {
    const int modules[] = {kModuleScientific, kModuleBasic, kModuleBaseConversion, kModuleEquationSolver,
                           kModuleStatistics, kModuleFinance, kModuleGraph, kModuleUnitConverter,
                           kModuleDateTime, kModuleTip, kModuleFormula, kModulePeriodicTable, kModuleBiorhythm};
    std::vector<Record> records;
    ui::DrawnTextLog drawnTexts;
    std::map<int, std::set<std::string>> fresh;
    {
        Variant german;
        german.language = "German";
        tour::TourApp app(german);
        for (int m : modules)
            if (tour::page(app, m)) {
                app.host().snapshot();
                fresh[m] = tour::ShownTexts(app.host().window());
            }
    }
    Variant english;
    const std::string name = english.name() + " to German";
    tour::TourApp app(english);
    for (int m : modules) tour::page(app, m);
    // The settings are reached from the last page's menu, as a user who
    // has looked through the pages opens them.
    if (!tour::chooseLanguage(app, "German")) {
        records.push_back({name, "language switch", "unreachable", "-", "German could not be chosen in the settings"});
        std::filesystem::create_directories(out + "/dumps");
        foundation::writeFileAtomically(out + "/dumps/language-switch-stopped.txt",
                                        host::DescribeViewTree(app.host().window()));
        return records;
    }
    for (int m : modules) {
        if (!tour::page(app, m)) {
            records.push_back({name, "language switch", "unreachable", "-", "module " + std::to_string(m)});
            continue;
        }
        app.host().snapshot();
        for (const Finding& f : tour::EnglishLeft(app.host().window(), fresh[m]))
            records.push_back({name, "language switch/" + std::to_string(m), tour::FindingKindName(f.kind), f.view,
                               f.detail});
    }
    return records;
}

// ---- the number formats ----

// The controls on screen that copy: one named "Copy" or "Copy ..." (a
// menu's row, a sheet's button), and every choice of a sheet whose title
// offers a copy ("Copy Al (Aluminium)"), in paint order.
void copyControls(ui::View& view, std::vector<ui::View*>& out) {
    if (view.isHidden() || view.alpha() < 0.05) return;
    if (auto* sheet = dynamic_cast<ui::ActionSheet*>(&view); sheet && sheet->title().rfind("Copy", 0) == 0) {
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            if (i != sheet->cancelButtonIndex() && sheet->buttonView(i)) out.push_back(sheet->buttonView(i));
        return;
    }
    // A menu's row names itself by its label, which a tap on it reaches
    // through to the row.
    if (const std::string label = ui::SpokenLabel(view); label == "Copy" || label.rfind("Copy ", 0) == 0) {
        out.push_back(&view);
        return;
    }
    for (const auto& sub : view.subviews()) copyControls(*sub, out);
}

// The journey in the number format `mode` (the plain look, English, upright
// on the short screen): every number the screen shows and what Ctrl+C puts
// on the clipboard, checked; then, on a screen with copy controls, each of
// them tapped on the screen reached afresh and its copy checked.
std::vector<Record> numberVisit(int mode, const Journey& j) {
    std::vector<Record> records;
    Variant v;
    v.outputMode = mode;
    const tour::NumberFormat format = tour::NumberFormatOfMode(mode);
    const auto add = [&](const std::vector<Finding>& found) {
        for (const Finding& f : found)
            records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail});
    };
    // Opens the journey with the screen drawn (custom views' texts logged);
    // false, and a record, when the steps fail.
    const auto reach = [&](tour::TourApp& app) {
        if (app.launched() && j.open(app)) {
            app.settle();
            app.host().snapshot();
            return true;
        }
        records.push_back({v.name(), j.screen, "unreachable", "-", "the journey's steps failed"});
        return false;
    };
    // What the copy put on the clipboard, checked against the numbers the
    // screen showed before it and shows after it.
    const auto copied = [&](tour::TourApp& app, std::set<std::string> shown, const std::string& how,
                            const std::function<void()>& copy) {
        ui::Pasteboard& board = ui::Pasteboard::general();
        board.setString("");
        const long before = board.changeCount();
        copy();
        app.settle();
        app.host().snapshot();
        for (const std::string& value : tour::ShownValues(app.host().window(), format)) shown.insert(value);
        if (std::getenv("ZORVEX_TOUR_TRACE"))
            std::fprintf(stderr, "%s %s: %s copied \"%s\"\n", v.name().c_str(), j.screen.c_str(), how.c_str(),
                         board.changeCount() != before ? board.string().value_or("").c_str() : "(nothing)");
        if (board.changeCount() != before)
            add(tour::CopiedNumbersOutOfFormat(board.string().value_or(""), shown, format, how));
    };
    size_t controls = 0;
    {
        ui::DrawnTextLog drawnTexts;
        tour::TourApp app(v, j.reminder);
        if (!reach(app)) return records;
        add(tour::NumbersOutOfFormat(app.host().window(), format));
        std::vector<ui::View*> found;
        copyControls(app.host().window(), found);
        controls = found.size();
        if (std::getenv("ZORVEX_TOUR_TRACE"))
            for (ui::View* c : found) std::fprintf(stderr, "%s: copy control \"%s\"\n", j.screen.c_str(), ui::SpokenLabel(*c).c_str());
        copied(app, tour::ShownValues(app.host().window(), format), "Ctrl+C",
               [&] { app.host().pressKey(ui::Key::Copy, ui::kModControl); });
    }
    for (size_t k = 0; k < controls; ++k) {
        ui::DrawnTextLog drawnTexts;
        tour::TourApp app(v, j.reminder);
        if (!reach(app)) return records;
        std::vector<ui::View*> found;
        copyControls(app.host().window(), found);
        if (k >= found.size()) break;
        const std::string how = "copy control \"" + ui::SpokenLabel(*found[k]).substr(0, 40) + "\"";
        const ui::Point middle = tour::Middle(*found[k]);
        copied(app, tour::ShownValues(app.host().window(), format), how, [&] { app.host().tap(middle); });
    }
    return records;
}

// The variant's contact sheet from the tiles its visits left, in the
// table's order.
void writeSheet(const Variant& v, const std::vector<Journey>& journeys, const std::string& out) {
    const std::string tiles = out + "/tiles/" + v.name();
    if (!std::filesystem::is_directory(tiles)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(tiles)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<tour::SheetTile> sheet;
    for (const auto& file : files) {
        const std::string stem = file.stem().string();
        const size_t row = static_cast<size_t>(std::atoi(stem.c_str()));
        if (row >= journeys.size()) continue;
        sheet.push_back({journeys[row].screen, gfx::Image::fromPngFile(file.string()),
                         stem.find("flagged") != std::string::npos});
    }
    if (!sheet.empty()) tour::WriteContactSheet(sheet, out + "/sheets/" + v.name() + ".png");
    std::filesystem::remove_all(tiles);
}

// Every list the journey reaches, its rows deleted by the user's controls,
// must say why it is empty: checked where the last row went (a list still
// edited as well), and once more after the screen's Done when the emptying
// turned the list's editing on; on a German screen, in German words. Each list emptied is told as an
// "emptied" record; a list that kept rows, as "kept-rows", for information.
// A journey named to be emptied (`named`) that empties no list is a
// "not-emptied" finding: the sample no longer checks what it was chosen for.
std::vector<Record> emptiedLists(const Variant& v, const Journey& j, const std::string& out, bool named) {
    std::vector<Record> records;
    if (j.reminder) return records;
    tour::TourApp app(v);
    if (!app.launched() || !j.open(app)) {
        records.push_back({v.name(), j.screen, "unreachable", "-", "the journey's steps failed"});
        return records;
    }
    const auto settle = [&] { app.settle(); };
    const std::vector<tour::EmptiedList> lists = tour::EmptyEveryList(app.host(), settle);
    if (named && std::none_of(lists.begin(), lists.end(), [](const tour::EmptiedList& l) { return l.rowsLeft == 0; }))
        records.push_back({v.name(), j.screen, "not-emptied", "-", "no list in front had all its rows deleted"});
    if (lists.empty()) return records;
    std::set<std::string> said;
    const auto check = [&](const std::string& when) {
        std::vector<Finding> found = tour::EmptyListsWithoutHint(app.host().window());
        for (Finding& f : tour::HintsNamingUnshownControls(app.host().window())) found.push_back(std::move(f));
        for (const Finding& f : found)
            if (said.insert(f.view + f.detail).second)
                records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail + when});
    };
    bool editing = false;
    for (const tour::EmptiedList& l : lists) {
        const bool emptied = l.rowsLeft == 0;
        records.push_back({v.name(), j.screen, emptied ? "emptied" : "kept-rows", l.list,
                           std::to_string(l.rowsBefore) + " rows, " + std::to_string(l.rowsLeft) + " left, by " +
                               (l.how.empty() ? "nothing" : l.how)});
        editing = editing || (emptied && l.editing);
    }
    check(", its last row deleted");
    // The words a German list says when it is empty are German.
    if (v.language == "German")
        for (const Finding& f : tour::EnglishWords(app.host().window()))
            records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail + ", emptied"});
    // The emptied screen, for a look.
    std::filesystem::create_directories(out + "/emptied");
    const gfx::Image frame = app.host().snapshot();
    gfx::Bitmap picture(frame.size(), 1);
    gfx::Context(picture).drawImage(frame, gfx::Rect(0, 0, frame.size().width, frame.size().height));
    picture.writePng(out + "/emptied/" + fileName(v.name() + "-" + j.screen) + ".png");
    if (editing)
        if (ui::View* done = tour::FindLabelled(app.host().window(), tour::Words("Done"))) {
            app.host().tap(tour::Middle(*done));
            app.settle();
            check(", then Done");
        }
    return records;
}

// Every way a user brings up a note, on the journey's screen reached afresh
// for each: each note that shows is told ("note-shown", with the way and its
// words) and checked. A journey named (`named`) on which no way brings up a
// note is a "no-note" finding: the sample no longer checks what it was
// chosen for.
std::vector<Record> noteVisits(const Variant& v, const Journey& j, const std::string& out, bool named) {
    std::vector<Record> records;
    bool anyNote = false;
    for (const tour::NoteVisit& seen : tour::VisitNotes(v, j, out)) {
        if (!seen.reached) {
            records.push_back({v.name(), j.screen, "unreachable", "-", "the journey's steps failed (" + seen.kind + ")"});
            continue;
        }
        if (seen.note.empty()) continue;
        anyNote = true;
        std::string words = seen.note;
        for (char& c : words)
            if (c == '\n' || c == '|') c = ' ';
        records.push_back({v.name(), j.screen, "note-shown", seen.kind, words});
        for (const Finding& f : seen.findings)
            records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail + " (" + seen.kind + ")"});
    }
    if (named && !anyNote) records.push_back({v.name(), j.screen, "no-note", "-", "no way brought up a note"});
    return records;
}

// Runs `work(job)` in `jobs` processes of their own (the application keeps
// process-wide state); false when one failed.
template <class Work>
bool inJobs(int jobs, Work work) {
    if (jobs == 1) return work(0);
    std::vector<pid_t> children;
    for (int job = 0; job < jobs; ++job) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return false;
        }
        if (pid == 0) std::_Exit(work(job) ? 0 : 1);
        children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool full = false;
    bool numbers = false;
    int jobs = 1;
    bool emptied = false;
    bool notes = false;
    std::string allowPath, out = "zorvex-screen-tour", scripts;
    // The screens whose names hold one of these texts (all when none).
    std::vector<std::string> only;
    std::vector<std::string> named;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zorvex-screen-tour: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--full")
            full = true;
        else if (arg == "--numbers")
            numbers = true;
        else if (arg == "--jobs")
            jobs = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--only")
            only.push_back(value());
        else if (arg == "--allow")
            allowPath = value();
        else if (arg == "--out")
            out = value();
        else if (arg == "--scripts")
            scripts = value();
        else if (arg == "--journey")
            named.push_back(value());
        else if (arg == "--emptied")
            emptied = true;
        else if (arg == "--notes")
            notes = true;
        else if (arg == "--journeys") {
            std::fputs(tour::JourneyList().c_str(), stdout);
            return 0;
        }
        else {
            std::fprintf(stderr,
                         "usage: zorvex-screen-tour [--full] [--jobs N] [--only TEXT]... [--journey SCREEN]... [--allow FILE] [--out DIR]\n"
                         "       zorvex-screen-tour --numbers [--jobs N] [--only TEXT]... [--journey SCREEN]... [--allow FILE] [--out DIR]\n"
                         "       zorvex-screen-tour --scripts DIR [--journey SCREEN]...\n"
                         "       zorvex-screen-tour --emptied [--journey SCREEN]... [--jobs N] [--allow FILE] [--out DIR]\n"
                         "       zorvex-screen-tour --notes [--journey SCREEN]... [--only TEXT]... [--jobs N] [--allow FILE] [--out DIR]\n"
                         "       zorvex-screen-tour --journeys\n");
            return 2;
        }
    }
    if (!scripts.empty()) return tour::WriteJourneyScripts(scripts, named) ? 0 : 2;
    const auto chosen = [&only](const std::string& screen) {
        return only.empty() || std::any_of(only.begin(), only.end(),
                                           [&](const std::string& text) { return screen.find(text) != std::string::npos; });
    };
    std::vector<Allowance> allowed;
    if (!allowPath.empty() && !readAllowList(allowPath, allowed)) return 2;
    std::filesystem::create_directories(out + "/sheets");

    const auto start = std::chrono::steady_clock::now();
    // The emptied lists are seen where words and room differ most: English
    // on the short screen, German on the tall one. The number formats' run:
    // the plain look in each of the three.
    std::vector<Variant> all = variants(full);
    if (emptied) all = {Variant{}, Variant{ui::ScreenHeight::Phone568, false, "German"}};
    if (notes) all = tour::NoteVariants();
    if (numbers) {
        all.clear();
        for (int mode : {0, 1, 2}) {
            Variant v;
            v.outputMode = mode;
            all.push_back(v);
        }
    }
    // The number formats' run visits its own screens too.
    std::vector<Journey> journeys = tour::Journeys();
    if (numbers)
        for (Journey& j : tour::NumberJourneys()) journeys.push_back(std::move(j));
    const auto picked = [&](const Journey& j) {
        return chosen(j.screen) &&
               (named.empty() || std::find(named.begin(), named.end(), j.screen) != named.end());
    };

    // Every visit, shared out evenly: job N takes every Nth. Each job
    // writes its records and visit count to a file of its own.
    std::vector<std::pair<size_t, size_t>> plan;  // variant, journey
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t r = 0; r < journeys.size(); ++r)
            if ((notes ? tour::NoteVariantFits(all[i], journeys[r])
                       : emptied || numbers || visits(journeys[r], all[i], full)) &&
                picked(journeys[r]))
                plan.push_back({i, r});
    // A journey named that the table does not have is a mistake, not a pass.
    for (const std::string& name : named)
        if (std::none_of(journeys.begin(), journeys.end(), [&](const Journey& j) { return j.screen == name; })) {
            std::fprintf(stderr, "zorvex-screen-tour: no journey \"%s\"\n", name.c_str());
            return 2;
        }
    // The word lists load once here, before the jobs fork, and are shared.
    if (!emptied) tour::LoadBreakPoints();
    tour::LoadEnglishWords();
    const bool jobsOk = inJobs(jobs, [&](int job) {
        std::string text;
        int visitCount = 0;
        if (emptied) {
            for (size_t k = static_cast<size_t>(job); k < plan.size(); k += static_cast<size_t>(jobs)) {
                ++visitCount;
                for (const Record& r : emptiedLists(all[plan[k].first], journeys[plan[k].second], out, !named.empty()))
                    text += r.line() + "\n";
            }
            text = "visits " + std::to_string(visitCount) + "\n" + text;
            return foundation::writeFileAtomically(out + "/job-" + std::to_string(job) + ".txt", text);
        }
        for (size_t k = static_cast<size_t>(job); k < plan.size(); k += static_cast<size_t>(jobs)) {
            ++visitCount;
            if (notes) {
                for (const Record& r : noteVisits(all[plan[k].first], journeys[plan[k].second], out, !named.empty()))
                    text += r.line() + "\n";
                continue;
            }
            if (numbers) {
                for (const Record& r : numberVisit(all[plan[k].first].outputMode, journeys[plan[k].second]))
                    text += r.line() + "\n";
                continue;
            }
            for (const Record& r : visit(all[plan[k].first], plan[k].second, journeys[plan[k].second], out))
                text += r.line() + "\n";
            for (const Record& r : keysInFront(all[plan[k].first], journeys[plan[k].second])) text += r.line() + "\n";
        }
        // The fractional scales' sample, shared out as the visits are, and
        // the language switch: a part of the whole tour, not of a run of
        // named journeys nor of the number formats' run.
        const bool whole = !numbers && !notes && named.empty();
        size_t sample = 0;
        for (const char* screen : kScaleSample)
            for (double scale : kFractionalScales) {
                const size_t k = sample++;
                if (!whole || k % static_cast<size_t>(jobs) != static_cast<size_t>(job)) continue;
                if (!chosen(screen)) continue;
                for (const Journey& j : journeys)
                    if (j.screen == screen) {
                        visitCount += 2;
                        for (const Record& r : strayLines(j, scale, out)) text += r.line() + "\n";
                    }
            }
        // "--only language" runs the switch alone.
        if (whole && job == 0 && (only.empty() || std::any_of(only.begin(), only.end(), [](const std::string& text) {
                                      return std::string("language switch").find(text) != std::string::npos;
                                  }))) {
            visitCount += 2;
            for (const Record& r : languageSwitch(out)) text += r.line() + "\n";
        }
        text = "visits " + std::to_string(visitCount) + "\n" + text;
        return foundation::writeFileAtomically(out + "/job-" + std::to_string(job) + ".txt", text);
    });
    if (!jobsOk || !inJobs(jobs, [&](int job) {
            for (size_t i = static_cast<size_t>(job); i < all.size() && !emptied; i += static_cast<size_t>(jobs))
                writeSheet(all[i], journeys, out);
            return true;
        })) {
        std::fprintf(stderr, "zorvex-screen-tour: a job failed\n");
        return 2;
    }
    std::filesystem::remove(out + "/tiles");

    // Gather, sort out the allowed ones, and report.
    int visitCount = 0;
    std::vector<Record> records;
    for (int job = 0; job < jobs; ++job) {
        auto text = foundation::readFileText(out + "/job-" + std::to_string(job) + ".txt");
        if (!text) return 2;
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("visits ", 0) == 0) {
                visitCount += std::atoi(line.c_str() + 7);
                continue;
            }
            auto f = fields(line);
            if (f.size() >= 5) records.push_back({f[0], f[1], f[2], f[3], f[4]});
        }
        std::filesystem::remove(out + "/job-" + std::to_string(job) + ".txt");
    }
    std::map<std::string, int> byKind, newByKind;
    std::string report, fresh;
    for (const Record& r : records) {
        ++byKind[r.kind];
        // Told, not failed: what the journey reaches is not told apart from
        // the page under it, so it is not left; which lists were emptied.
        const bool told = r.kind == "emptied" || r.kind == "kept-rows";
        if (told) std::printf("%s\n", r.line().c_str());
        bool ok = told || r.kind == "page-alike" || r.kind == "note-shown";
        for (const auto& a : allowed) ok = ok || a.matches(r);
        report += (ok ? "allowed  " : "FINDING  ") + r.line() + "\n";
        if (!ok) {
            ++newByKind[r.kind];
            fresh += r.line() + "\n";
        }
    }
    foundation::writeFileAtomically(out + "/findings.txt", report);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto cpu = [](const rusage& u) {
        return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    std::printf("screen tour: %zu screens, %zu variants, %d visits in %.1f s, %.1f CPU s; sheets in %s/sheets\n",
                journeys.size(), all.size(), visitCount, seconds, cpu(self) + cpu(children), out.c_str());
    for (const auto& [kind, n] : byKind)
        std::printf("  %-12s %d found, %d not in the allow-list\n", kind.c_str(), n, newByKind[kind]);
    if (!fresh.empty()) {
        std::fprintf(stderr, "zorvex-screen-tour: findings not in the allow-list:\n%s", fresh.c_str());
        return 1;
    }
    return 0;
}
