/*
 * Runs the app in a headless host for tests: it builds the window and delegate, sends taps, drags,
 * keys and script lines, and reads results from the view tree or a text dump. SetUp brings
 * process-wide state (home, settings, language, services) to a known start. A test then writes
 * settings files if it wants them, and launch builds the host first and the delegate on its
 * window. TearDown takes these apart before the shared state is reset. With recording controllers
 * the pager's messages land in a shared log. Helpers such as settle and tapLabelled advance the
 * host and finish animations, so the next lookup sees a screen at rest.
 */
#include "app_test_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "calculators/scientific_page.h"
#include "editors/new_formula_view_controller.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "keyboard/zr_keyboard.h"
#include "foundation/run_loop.h"
#include "foundation/user_defaults.h"
#include "host/script_runner.h"
#include "library/module_state.h"
#include "recording_services.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/accessibility_name.h"
#include "ui/alert_view.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/menu_controller.h"
#include "ui/pasteboard.h"
#include "ui/scroll_view.h"
#include "ui/search_bar.h"
#include "ui/segmented_control.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/text_field.h"

// Compares whole entries, so the module's name and any text after a colon must be given exactly.
size_t MessageLog::count(const std::string& entry) const {
    return static_cast<size_t>(std::count(entries.begin(), entries.end(), entry));
}

// The dot is part of the prefix, so a module "Tip" would not pick up entries of a module
// "TipCalc". Matching at position 0 keeps a name found later in an entry from counting, and the
// entries keep the order in which they were sent.
std::vector<std::string> MessageLog::of(const std::string& module) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.rfind(module + ".", 0) == 0) out.push_back(e);
    return out;
}

namespace {

// Notes every message the pager can send, under the module's name.
template <class Base>
class Recording : public Base {
public:
    // The log is shared with the factory and its other controllers, so entries of different
    // modules stand in one sequence and their order can be checked.
    explicit Recording(std::shared_ptr<MessageLog> log) : log_(std::move(log)) {}
    // Messages that are only noted stop here and the page's own work for them does not run.
    // updateLanguage and viewDidAppear are the two in this template that go on to the base.
    void saveData() override { note("saveData"); }
    void updateSkin() override { note("updateSkin"); }
    void updateLanguage() override {
        note("updateLanguage");
        Base::updateLanguage();
    }
    void updateViewAppear() override { note("updateViewAppear"); }
    void viewDidAppear(bool animated) override {
        note("viewDidAppear");
        Base::viewDidAppear(animated);
    }

protected:
    // An entry reads module name, dot, message. The this-> is needed because moduleId comes from a
    // base that depends on the template parameter.
    void note(const std::string& message) { log_->entries.push_back(ModuleName(this->moduleId()) + "." + message); }
    std::shared_ptr<MessageLog> log_;
};

// Adds the messages that only the date page is sent. None of these overrides calls the base, so no
// timer or saved setting is touched through them.
class RecordingDate : public Recording<ZRDateCalculatorController> {
public:
    using Recording::Recording;
    void initElement() override { note("initElement"); }
    void activeCounter() override { note("activeCounter"); }
    void turnoffTimer() override { note("turnoffTimer"); }
    void saveSettingDateCalc() override { note("saveSettingDateCalc"); }
    // The event's name is put into the entry after a colon, so a test can tell which notification
    // arrived and not merely that one did.
    void handleReceivedNotification(const foundation::Dictionary& info) override {
        note("handleReceivedNotification:" + info.getString("NameSoundEvent"));
    }
};

// The toolbar's radix and word-size choices arrive as the page's keys.
class RecordingBaseConversion : public Recording<ZRBaseConversionController> {
public:
    using Recording::Recording;
    // The code is written in decimal and the key goes no further, so the page's number and radix
    // stay as they were.
    void didPressKey(ZRKeyboard*, int code) override { note("didPressKey:" + std::to_string(code)); }
};

// Notes the building of a controller in made, apart from entries, so that a test can check which
// modules were created, and in what order, without the messages getting in between.
template <class T>
std::shared_ptr<T> made(std::shared_ptr<MessageLog>& log, std::shared_ptr<T> controller) {
    log->made.push_back(ModuleName(controller->moduleId()));
    return controller;
}

}  // namespace

// Each use defines one factory method that returns a plain Recording of the page type. The base
// conversion and date pages are written out by hand because they have recording classes of their
// own.
#define RECORDING_MAKER(Method, Type)                                  \
    std::shared_ptr<Type> RecordingFactory::Method() {                 \
        return made<Type>(log_, std::make_shared<Recording<Type>>(log_)); \
    }
RECORDING_MAKER(makeScientificController, ZRScientificController)
std::shared_ptr<ZRBaseConversionController> RecordingFactory::makeBaseConversionController() {
    return made<ZRBaseConversionController>(log_, std::make_shared<RecordingBaseConversion>(log_));
}
RECORDING_MAKER(makeEquationSolverController, ZREquationSolverController)
RECORDING_MAKER(makeStatisticsController, ZRStatisticsController)
RECORDING_MAKER(makeFinanceController, ZRFinanceController)
RECORDING_MAKER(makeGraphController, ZRGraphController)
RECORDING_MAKER(makeUnitConverterController, ZRUnitConverterController)
RECORDING_MAKER(makeTipCalcController, ZRTipCalcViewController)
RECORDING_MAKER(makeFormulaController, ZRFormulaController)
RECORDING_MAKER(makePeriodicTableController, ZRPeriodicTableMainViewController)
RECORDING_MAKER(makeBiorhythmController, ZRBiorhythmController)
#undef RECORDING_MAKER

std::shared_ptr<ZRDateCalculatorController> RecordingFactory::makeDateCalculatorController() {
    return made<ZRDateCalculatorController>(log_, std::make_shared<RecordingDate>(log_));
}

// ---------------------------------------------------------------- fixture

void AppTest::SetUp() {
    // The home is switched before anything else, so that what the later steps read or write
    // belongs to the test's own folder.
    useHome.emplace(home.path());
    foundation::setResourcePathOverride(std::nullopt);
    ResetSettingsForTesting();
    ServerConfig::setCurrent(ServerConfig{});
    installRecordingServices(alerts, urls, sounds);
    sheets = std::make_shared<RecordingSheetPresenter>();
    setSheetPresenter(sheets);
    ResetSoundEffectsForTesting();
    LanguageManager::shared().loadLanguage("");
    ui::Application::shared().reset();
}

void AppTest::TearDown() {
    // An app that was launched and not terminated is reset while its delegate still lives. The
    // second reset, after delegate and host are gone, also covers tests that never launched or
    // that quit by themselves.
    if (delegate && !ui::Application::shared().isTerminated()) ui::Application::shared().reset();
    ui::Animator::shared().cancelAll();
    // The delegate was given the host's window, so it goes before the host.
    delegate.reset();
    host.reset();
    ui::Application::shared().reset();
    ui::Application::shared().setDelegate(nullptr);
    // Work still queued would otherwise run in the next test, against objects that this one has
    // already destroyed.
    foundation::RunLoop::main().clear();
    resetRecordingServices();
    setSheetPresenter(nullptr);
    ServerConfig::reset();
    foundation::setResourcePathOverride(std::nullopt);
    useHome.reset();
}

void AppTest::startOverInAnEmptyHome() {
    // TearDown and SetUp are virtual, so a derived fixture's own steps run as well;
    // FormulaAppTest, for one, writes its order file again. Choices such as screen, scale and
    // windowServices are not put back by AppTest's two methods and carry over.
    TearDown();
    // Whatever the last round's worker still writes lands before the files go.
    foundation::finishBackgroundSaves();
    // Only the entries are removed; the folder itself stays, because home keeps pointing at it.
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) std::filesystem::remove_all(entry.path());
    SetUp();
}

// Runs the round twice, each time in an empty home with the language already saved; the round has
// to launch the app itself. A failed ASSERT inside the round only leaves the round, so the second
// language is still tried.
void AppTest::inEnglishShortAndGermanTall(const std::function<void()>& round) {
    struct Variant {
        const char* language;
        ui::ScreenHeight height;
    };
    const Variant variants[] = {{"English", ui::ScreenHeight::Phone480}, {"German", ui::ScreenHeight::Phone568}};
    bool first = true;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.language);
        if (!first) startOverInAnEmptyHome();
        first = false;
        // Set after starting over and before the round, because the height is read when launch
        // builds the host. The language likewise has to follow the clearing of the home, which
        // would delete its file.
        screen = v.height;
        chooseLanguageBeforeLaunch(v.language);
        round();
    }
}

void AppTest::launch(const foundation::Dictionary& launchOptions, bool dismissReminder) {
    launchBeforeTheFirstTurn(launchOptions);
    // A failed ASSERT in the helper returns from the helper only, so the failure has to be asked
    // for here before the host is used further.
    if (HasFatalFailure()) return;
    // The first turn runs before the alerts are looked at. Only the front alert is compared, and
    // one with another title stays up for the test to deal with.
    host->runPending();
    // The reminder's title in the language the user chose.
    if (dismissReminder && !alerts->visible().empty() &&
        alerts->visible().front().title ==
            LanguageManager::shared().getText("kModulesSetting", "Menu", "Modules Setting"))
        alerts->press(0);
    host->advance(0.5);
}

// Stops right after the app's launch call, before the host runs pending work, so a test can look
// at the state in between. Fixture fields such as screen, wallStart and windowServices are read
// here; changing them later has no effect until the next launch.
void AppTest::launchBeforeTheFirstTurn(const foundation::Dictionary& launchOptions) {
    host::HeadlessOptions hostOptions;
    hostOptions.height = screen;
    hostOptions.orientation = orientation;
    hostOptions.scale = scale;
    hostOptions.keyWindow = windowKeyBeforeLaunch;
    hostOptions.wallStart = wallStart;
    host = std::make_unique<host::HeadlessHost>(hostOptions);
    ZorvexAppDelegate::Options options;
    options.window = host->windowPointer();
    // Without the recording factory modules keeps its default, which is how RealPagesAppTest gets
    // the real pages.
    if (useRecordingControllers) options.modules = std::make_shared<RecordingFactory>(log);
    options.notices = std::make_unique<QMConfigNotification>();  // no server: inert
    options.installWindowServices = windowServices;
    options.adoptPendingNotifications = false;
    delegate = std::make_unique<ZorvexAppDelegate>(std::move(options));
    ui::Application::shared().setDelegate(delegate.get());
    ASSERT_TRUE(ui::Application::shared().launch(launchOptions));
}

void AppTest::quitApp() {
    // Termination comes while the delegate is still alive to answer it. Home, recording services
    // and settings in memory are left alone, unlike in TearDown, so the next launch finds what
    // this run saved.
    host->terminate();
    delegate.reset();
    host.reset();
    ui::Application::shared().reset();
}

// The new launch takes launch's default arguments, not those the first launch was given.
void AppTest::relaunch() {
    quitApp();
    launch();
}

namespace {

// A copy of the folder as it stands: links stay links (a dangling one too)
// and a FIFO a FIFO, as a damaged home holds them.
void copyTreeAsItStands(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        // This is the entry's own status, not that of a link's target, so a dangling link is not
        // reported as missing. The link test comes first in the chain below.
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            fs::copy_symlink(entry.path(), target);
        } else if (fs::is_directory(status)) {
            fs::create_directories(target);
        } else if (fs::is_fifo(status)) {
            ::mkfifo(target.c_str(), 0644);
        } else {
            // copy_file treats an existing target as an error, so the destination has to start
            // empty; endAsAKill removes the home before it copies back.
            fs::copy_file(entry.path(), target);
        }
    }
}

}  // namespace

// Lets end run in full and then puts the home back as it was just before, so whatever end wrote is
// gone, as if the process had died at that moment. The folder itself is removed too, and the copy
// creates it again.
void AppTest::endAsAKill(const std::function<void()>& end) {
    // Saves already under way count as done before the kill, so they must land before the copy is
    // taken.
    foundation::finishBackgroundSaves();
    foundation::TemporaryFolder atKill("zorvex-at-kill");
    copyTreeAsItStands(home.path(), atKill.path());
    end();
    // Writes that end started must finish before the home is replaced, or they would land in the
    // restored files.
    foundation::finishBackgroundSaves();
    std::filesystem::remove_all(home.path());
    copyTreeAsItStands(atKill.path(), home.path());
}

void AppTest::launchOnlyOn(int module) {
    // The order file must exist before the launch that reads it.
    writeOrder({{module, true}});
    launch();
    showModule(module);
}

void AppTest::pasteByFieldMenu(MyLedViewLite& field, const std::string& text) {
    // The pasteboard is filled before the menu opens, so the menu comes up with something to
    // paste.
    ui::Pasteboard::general().setString(text);
    host->snapshot();  // laid out as the frame the user sees
    const ui::Rect r = field.convertRect(field.textRegion(), nullptr);
    // Presses the middle of the text region in window coordinates: a region that starts at x 20
    // and is 100 wide is pressed at x 70.
    host->longPress({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    auto& menu = ui::MenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    const auto* paste = static_cast<const ui::View*>(menu.buttonForAction(MyLedViewLite::kPasteAction));
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(host->tap(paste));
    host->advance(0.02);
}

void AppTest::showModule(int module) {
    pager().displayModule(module);
    settle();
}

// Writes the choice through the settings file: load, change, save, then forget the copy in memory.
// The skin is set in both dictionaries. It must run after SetUp, when the home is the test's, and
// before launch.
void AppTest::chooseSkinBeforeLaunch(const std::string& skin) {
    ResetSettingsForTesting();
    LoadSettings();
    SettingsDictionary->set(kSetting_Skin, skin);
    SkinDictionary->set(SKIN_KEY, skin);
    ASSERT_TRUE(SaveSettings());
    ResetSettingsForTesting();
}

void AppTest::chooseLanguageBeforeLaunch(const std::string& language) {
    ResetSettingsForTesting();
    LoadSettings();
    SettingsDictionary->set(kSetting_Language, language);
    ASSERT_TRUE(SaveSettings());
    // Drops the copy in memory, so the launch has to read the language back from the file.
    ResetSettingsForTesting();
}

void AppTest::switchLanguageOnSettingsPage(const std::string& current, const std::string& wanted) {
    // The label is looked for before each turn of the wheel, so a row already in view costs no
    // scrolling. After 12 turns the search gives up and the tap below reports the miss.
    for (int turn = 0; turn < 12 && !viewLabelled(current); ++turn) {
        host->wheel({160, 300}, 2);  // down to the language row
        host->advance(0.3);
    }
    ASSERT_TRUE(tapLabelled(current)) << "the language row";
    ASSERT_TRUE(tapLabelled(wanted));
    host->advance(0.5);
    host->pressKey(ui::Key::Escape);  // the language page
    host->finishAnimations();
    host->advance(0.5);
    host->pressKey(ui::Key::Escape);  // the settings page
    settle();
}

void AppTest::writeOrder(const std::vector<std::pair<int, bool>>& items) {
    foundation::Array list;
    for (auto [id, shown] : items) list.append(foundation::Dictionary{{"id", id}, {"states", shown}});
    // An empty home may not have this folder yet, and the list is written into it.
    foundation::createDirectories(foundation::appDataPath());
    ASSERT_TRUE(foundation::writePropertyList(MenuOptionsPath(), list));
}

void AppTest::writeAllModulesOn() {
    std::vector<std::pair<int, bool>> items;
    // Id 10 is not in the list. With the six ids of the next loop the file gets 19 entries, all
    // shown, in exactly this order.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) items.push_back({id, true});
    for (int id : {109, 101, 107, 200, 104, 102}) items.push_back({id, true});
    writeOrder(items);
}

void AppTest::tapKeyCode(ZRKeyboard* keyboard, int code, double settleSeconds) {
    ASSERT_NE(keyboard, nullptr);
    // Only keys that have a view can be tapped, and the first is taken if several carry the code.
    // A missing key fails the test here, whereas ScientificPageAppTest::key falls back to pressing
    // the code.
    auto keys = keyboard->keyViewHasKeyCode(code);
    ASSERT_FALSE(keys.empty()) << "no key " << code;
    ASSERT_TRUE(host->tap(keys.front())) << "key " << code;
    host->advance(settleSeconds);
}

void AppTest::runScriptLines(const std::vector<std::string>& lines, double stepSeconds) {
    // One runner serves all the lines, and the host advances after each. The first line refused
    // ends the run, but only this helper returns, so the caller goes on with the failure recorded.
    host::ScriptRunner runner(*host);
    for (const std::string& line : lines) {
        std::string error;
        ASSERT_TRUE(runner.runLine(line, error)) << line << ": " << error;
        host->advance(stepSeconds);
    }
}

std::string AppTest::dumpText() {
    // The dump is written into the test's home and stays there, so a test that lists the home's
    // files will meet tree.txt. A file that cannot be read gives an empty string.
    const std::string path = home.str() + "/tree.txt";
    std::istringstream script("dump " + path + "\n");
    std::string error;
    EXPECT_TRUE(host::ScriptRunner(*host).run(script, error)) << error;
    return foundation::readFileText(path).value_or("");
}

// Leaves twice: the first time "Keep editing" must bring back the typed text, the second time
// "Discard" answers the question. So leave must be repeatable, and the app must be in English,
// since title and buttons are matched by their English words.
void AppTest::expectLeavingAsksFirst(const std::function<void()>& leave, const std::function<std::string()>& shown,
                                     const std::string& typed) {
    leave();
    settle();
    ASSERT_NE(ui::AlertView::visibleAlert(), nullptr) << "left without a question";
    EXPECT_EQ(ui::AlertView::visibleAlert()->title(), "Unsaved changes");
    ASSERT_TRUE(tapLabelled("Keep editing")) << dumpText();
    settle();
    EXPECT_EQ(shown(), typed) << "the typed text went with Keep editing";
    leave();
    settle();
    ASSERT_NE(ui::AlertView::visibleAlert(), nullptr) << "left without a question the second time";
    ASSERT_TRUE(tapLabelled("Discard")) << dumpText();
    settle();
}

void AppTest::expectTypedNameAsksBeforeItGoes(bool byEscape, ui::TextField& field, const std::string& name,
                                              ui::ViewController& editor) {
    // Each character is a script line of its own, so the host advances between characters.
    for (char c : name) runScriptLines({std::string("type ") + c});
    expectLeavingAsksFirst(
        [&] {
            if (byEscape)
                runScriptLines({"key Escape"});
            else
                ASSERT_TRUE(tapLabelled("Cancel")) << dumpText();
        },
        [&] { return field.text(); }, name);
    // The editor is read after it has been closed, so the caller must keep it alive. isViewLoaded
    // is asked first, so view() is not called on an editor without one.
    EXPECT_FALSE(editor.isViewLoaded() && editor.view()->window()) << "Discard left the editor up";
}

namespace {

// False for a view with room of its own that nothing of it shows: outside
// the window, or scrolled out of what clips it (a strip's far names).
bool showsOnScreen(const ui::View& view, const ui::Window& window) {
    // A view without room counts as shown so that tapLabelled can find it and climb to the view
    // that holds it.
    if (view.bounds().width() <= 0 || view.bounds().height() <= 0) return true;  // drawn by what holds it
    // Starts with the part inside the window and cuts it down by each clipping ancestor; any rest
    // counts as shown. In a window 320 wide, a view from x 340 to 400 leaves nothing, while one
    // from 300 to 360 leaves 20 and passes.
    ui::Rect shown = view.convertRect(view.bounds(), nullptr).intersection(window.bounds());
    for (const ui::View* a = view.superview(); a && !shown.isNull() && !shown.isEmpty(); a = a->superview())
        if (a->clipsToBounds()) shown = shown.intersection(a->convertRect(a->bounds(), nullptr));
    return !shown.isNull() && !shown.isEmpty();
}

// Later subviews are drawn on top, so they are searched first, and children before their parent: a
// button on an alert wins over one with the same label on the page beneath. A hidden or fully
// transparent view rules out its whole subtree. A match that is off the screen does not end the
// search.
ui::View* frontMostLabelled(ui::View& view, const std::string& label, const ui::Window& window) {
    if (view.isHidden() || view.alpha() <= 0) return nullptr;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (ui::View* found = frontMostLabelled(**it, label, window)) return found;
    // By the name the dump shows: a picture button is found by its name.
    return ui::SpokenLabel(view) == label && showsOnScreen(view, window) ? &view : nullptr;
}

}  // namespace

// Goes the other way round from frontMostLabelled: a parent before its children and the back
// before the front. Only hidden views are left out; transparency and clipping are not considered.
ui::View* AppTest::findShownView(ui::View& root, const std::function<bool(ui::View&)>& match) {
    if (root.isHidden()) return nullptr;
    if (match(root)) return &root;
    for (const auto& child : root.subviews())
        if (ui::View* found = child ? findShownView(*child, match) : nullptr) return found;
    return nullptr;
}

// Walks the whole window without skipping hidden views, so a hidden alert with this title is
// counted too. That makes it fit for finding a reminder that was put up twice.
int AppTest::alertsTitled(const std::string& title) {
    int count = 0;
    std::function<void(ui::View&)> walk = [&](ui::View& view) {
        if (auto* alert = dynamic_cast<ui::AlertView*>(&view); alert && alert->title() == title) ++count;
        for (const auto& child : view.subviews())
            if (child) walk(*child);
    };
    walk(host->window());
    return count;
}

ui::View* AppTest::barBackControl() {
    return findShownView(host->window(), [](ui::View& v) {
        auto* button = dynamic_cast<ui::Button*>(&v);
        if (!button) return false;
        const ui::Rect r = button->convertRect(button->bounds(), nullptr);
        // The control is known by its place and not by its label, so the language does not matter.
        // A button at (8, 26) that is 50 wide matches; one at x 250 does not.
        return r.y() < 70 && r.x() < 60 && r.width() > 20;
    });
}

// The text goes in by the paste key and no field is named, so the test has to choose the field
// beforehand; pasteByFieldMenu goes to a given one.
void AppTest::pasteText(const std::string& text, double settleSeconds) {
    ui::Pasteboard::general().setString(text);
    host->pressKey(ui::Key::Paste);
    host->advance(settleSeconds);
}

// Signs, separators and points are dropped, so "1,234.50" gives "123450" and grouping marks of
// different languages compare equal.
std::string AppTest::digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

void AppTest::openMenu() {
    pager().pressMenu();
    host->finishAnimations();
    host->advance(0.3);
}

ui::View* AppTest::viewLabelled(const std::string& label) {
    host->window().renderFrame();  // lists hold the rows a frame shows
    return frontMostLabelled(host->window(), label, host->window());
}

// Reports a miss as false and not as a test failure, so callers must check the result.
bool AppTest::tapLabelled(const std::string& label) {
    ui::View* view = viewLabelled(label);
    // A title drawn by its button (a bar button's) has no room of its own:
    // the tap goes to what holds it.
    while (view && (view->bounds().width() <= 0 || view->bounds().height() <= 0)) view = view->superview();
    // A climb past the root leaves null, which counts as a miss just as a tap the host refuses
    // does.
    if (!view || !host->tap(view)) {
        // What the screen showed instead, for the failure's reader.
        if (std::getenv("ZORVEX_DUMP_ON_MISS")) std::cerr << "no \"" << label << "\" in:\n" << host::DescribeViewTree(host->window());
        return false;
    }
    // The second finish ends animations that only began during the 0.3 seconds, such as those
    // started when the first ones ended.
    host->finishAnimations();
    host->advance(0.3);
    host->finishAnimations();
    return true;
}

// Takes row indexes, not percentages or head counts; column 0 is the percentage and column 1 the
// people. The view is told of each choice by a direct call after the picker has moved.
void AppTest::pickTip(ZRTipCalcView& tip, int percentRow, int peopleRow) {
    tip.picker()->selectRow(percentRow, 0, false);
    tip.didSelectRow(*tip.picker(), percentRow, 0);
    tip.picker()->selectRow(peopleRow, 1, false);
    tip.didSelectRow(*tip.picker(), peopleRow, 1);
}

void AppTest::tapTableRow(ui::TableView& table, int row) {
    table.layoutIfNeeded();
    // Nothing is scrolled here, so the row must already have a cell; shownCell is the one that
    // scrolls.
    ui::TableViewCell* cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    ASSERT_NE(cell, nullptr);
    // Together with the 5 added below, the tap lands 15 right of and 10 below the cell's corner: a
    // cell at (0, 100) is tapped at (15, 110).
    const ui::Rect r = cell->convertRect(ui::Rect(10, 5, 10, 10), nullptr);
    host->tap(ui::Point{r.x() + 5, r.y() + 5});
    host->finishAnimations();
    host->advance(0.2);
}

ZRFormulaController& AppTest::openFormulaFoundBy(const std::string& search) {
    pager().displayModule(kModuleFormula);
    settle();
    host->finishAnimations();
    ZRFormulaController& formula = *pager().formulaController();
    FormulaViewController& list = *formula.formulaViewController();
    host->tap(list.searchBar());
    host->typeText(search);
    host->pressKey(ui::Key::Return);
    host->advance(0.2);
    list.searchBar()->resignFirstResponder();
    // The search must leave exactly one formula, because row 0 is tapped next whatever the count
    // was.
    EXPECT_EQ(list.tableView()->numberOfRowsInSection(0), 1) << search;
    tapTableRow(*list.tableView(), 0);
    return formula;
}

// The finger moves left to go to the next page and right to go back, 220 points either way.
void AppTest::swipe(bool toNext, double seconds) {
    const double y = 250;
    if (toNext)
        host->drag({280, y}, {60, y}, seconds);
    else
        host->drag({40, y}, {260, y}, seconds);
}

// The last 0.3 seconds let work run that the end of the animations set off.
void AppTest::settle() {
    host->advance(1.0);
    host->finishAnimations();
    host->advance(0.3);
}

// The pictures go to a folder named by the environment or to the system's temporary folder, not to
// the test's home, whose files are cleared between rounds.
std::string AppTest::snapshotFolder() {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder = chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-app-snapshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}

void AppTest::writeSnapshotFile(const std::string& name) {
    host->finishAnimations();
    host->advance(0.1);
    ASSERT_TRUE(host->writeSnapshot(snapshotFolder() + "/" + name));
}

void RealPagesAppTest::SetUp() {
    AppTest::SetUp();
    // The flag is read when the app is launched, so setting it after the base's set-up is early
    // enough.
    useRecordingControllers = false;
}

void FormulaAppTest::SetUp() {
    // The formula module's state lives as long as the process: a test that
    // showed the formula page without this fixture leaves its books loaded,
    // and the start's checks would not run again.
    resetFormulaModuleState();
    RealPagesAppTest::SetUp();
    // The order file goes into the home, which the base's SetUp has to put in place first.
    writeOrder({{kModuleFormula, true}});
}

void FormulaAppTest::TearDown() {
    AppTest::TearDown();
    // Comes after the base has let the delegate go, so no page is still using the state.
    resetFormulaModuleState();
}

ZRFormulaController& FormulaCalculateAppTest::page() { return *pager().formulaController(); }

void FormulaCalculateAppTest::tapField(int row) {
    MyLedViewLite* field = page().rowViews(row).m_pLEDView.get();
    ASSERT_NE(field, nullptr);
    host->snapshot();  // laid out as the frame the user sees
    ASSERT_TRUE(host->tap(field)) << "row " << row;
    host->advance(0.3);
}

// Asks the field itself for its text, so the result does not depend on the format of the dump.
std::string FormulaCalculateAppTest::shown(int row) {
    std::string text;
    page().rowViews(row).m_pLEDView->OutputParsedString(text);
    return text;
}

FormulaViewController& FormulaListAppTest::list() { return *pager().formulaController()->formulaViewController(); }

void FormulaListAppTest::showPage() {
    showModule(kModuleFormula);
    host->finishAnimations();
}

// The second finish ends what began during the half second, for instance a page that slides in
// after a tap.
void FormulaListAppTest::calm() {
    host->finishAnimations();
    host->advance(0.5);
    host->finishAnimations();
}

// Searches only the rows the list shows now and returns the first with this name, or -1. The row
// number goes stale as soon as the list changes.
int FormulaListAppTest::rowOf(const std::string& name) {
    const int count = list().tableView()->numberOfRowsInSection(0);
    for (int row = 0; row < count; ++row) {
        const auto item = list().itemAtRow(row);
        if (item && item->formulaName() == name) return row;
    }
    return -1;
}

ui::TableViewCell* FormulaListAppTest::shownCell(ui::TableView& table, int row) {
    // The first layout gives the table its rows before it scrolls, and the second builds the cells
    // for the new position. The scroll is not animated, so the cell can be asked for at once.
    table.layoutIfNeeded();
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::None, false);
    table.layoutIfNeeded();
    host->runPending();
    return table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
}

void FormulaListAppTest::browse(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Looked up afresh at each step, because the tap before may have replaced the list: with
        // {"A", "B"}, B is sought among the rows that opening A brought up.
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name;
        ui::TableViewCell* cell = shownCell(*list().tableView(), row);
        ASSERT_NE(cell, nullptr);
        const ui::Rect r = cell->convertRect(ui::Rect(10, 5, 10, 10), nullptr);
        host->tap(ui::Point{r.x() + 5, r.y() + 5});
        calm();
    }
}

NewFormulaViewController* FormulaListAppTest::openNewFormulaWizard() {
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The result can
    // therefore be null, and callers must check it.
    EXPECT_TRUE(host->tap(list().addButton()));
    calm();
    ui::NavigationController* page = list().editorPage();
    EXPECT_NE(page, nullptr) << "no editor page";
    auto* wizard = page ? dynamic_cast<NewFormulaViewController*>(page->viewControllers().front().get()) : nullptr;
    EXPECT_NE(wizard, nullptr) << "no wizard";
    return wizard;
}

void FormulaListAppTest::showWizardPage(NewFormulaViewController& wizard, int index) {
    ui::ScrollView& pages = *wizard.m_pScrollView();
    // The pages lie side by side, each as wide as the scroll view: index 2 at a width of 320 gives
    // an offset of 640.
    pages.setContentOffset(ui::Point{index * pages.bounds().width(), 0}, false);
    calm();
}

void FormulaListAppTest::beginTheory(const std::string& name) {
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    // A theory needs no parameters.
    ui::SegmentedControl* type = wizard->m_pForm1()->m_pSegCtrl();
    const ui::Rect box = type->convertRect(type->bounds(), nullptr);
    // The middle of the control has to fall in segment 1, and the assertion below confirms it:
    // with two equal segments the second begins there, with three it lies around it.
    host->tap({box.x() + box.width() / 2, box.midY()});
    calm();
    ASSERT_EQ(type->selectedSegmentIndex(), 1);
    ASSERT_TRUE(host->tap(wizard->m_pForm1()->m_pEditFormulaName()));
    for (char c : name) host->typeText(std::string(1, c));  // a key event a character, as typed
}

void FormulaListAppTest::tapDone(const std::string& word) {
    ui::NavigationController* page = list().editorPage();
    ASSERT_NE(page, nullptr);
    auto* wizard = dynamic_cast<NewFormulaViewController*>(page->viewControllers().front().get());
    ASSERT_NE(wizard, nullptr);
    // The button is sought only once the last page is showing, so the count is turned into an
    // index by taking one off.
    showWizardPage(*wizard, wizard->m_nPageCount() - 1);
    host->snapshot();  // the bar laid out as the frame the user sees
    ui::View* done = nullptr;
    std::function<void(ui::View&)> walk = [&](ui::View& view) {
        if (view.isHidden()) return;
        // The word may be just part of the label. Later matches replace earlier ones, so the last
        // in tree order is tapped; views without room are passed over because a tap needs a place
        // to land.
        if (view.accessibilityLabel().find(word) != std::string::npos && !view.bounds().isEmpty()) done = &view;
        for (const auto& sub : view.subviews()) walk(*sub);
    };
    walk(page->navigationBar());
    ASSERT_NE(done, nullptr) << "no \"" << word << "\"";
    ASSERT_TRUE(host->tap(done));
    calm();
}

ZRScientificController& ScientificPageAppTest::scientific() {
    pager().displayModule(kModuleScientific);
    settle();
    return *pager().scientificController();
}

// Taps the key where it has a view that takes the tap, and otherwise sends the code straight to
// the keyboard, so codes whose keys are not on show can be used as well.
void ScientificPageAppTest::key(ZRScientificController& page, int code) {
    auto keys = page.keyboard()->keyViewHasKeyCode(code);
    if (!keys.empty() && host->tap(keys.front())) {
        host->advance(0.05);
        return;
    }
    page.keyboard()->pressCode(code);
    host->advance(0.05);
}

// Takes off one quote at each end if it is there, then undoes the escapes inside.
std::string UnquotedDumpText(std::string part) {
    if (!part.empty() && part.front() == '"') part.erase(0, 1);
    if (!part.empty() && part.back() == '"') part.pop_back();
    std::string out;
    for (size_t k = 0; k < part.size(); ++k) {
        if (part[k] == '\\' && k + 1 < part.size()) {
            out += part[k + 1] == 'n' ? '\n' : part[k + 1];
            // Both characters of an escape are used up together, so an escaped backslash followed
            // by the letter n stays a backslash and an n and does not become a line break. A lone
            // backslash at the end is kept.
            ++k;
        } else {
            out += part[k];
        }
    }
    return out;
}

// Returns the label or the value of the first line of this class that is not hidden. "(none)"
// means there is no such line, while an empty string means the line is there without that part, so
// the two can be told apart.
std::string ShownInDump(const std::string& dump, const std::string& viewClass, bool label) {
    const std::string key = viewClass + " (";
    for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
        // The class begins its line (after the indent), so "Foo (" is not
        // found inside "MyFoo (" or a quoted text.
        const size_t start = dump.rfind('\n', at) + 1;
        // On the first line rfind finds no line break, and npos + 1 wraps to 0, which is still the
        // line's start.
        if (dump.find_first_not_of(' ', start) != at) continue;
        const std::string line = dump.substr(at, dump.find('\n', at) - at);
        if (line.find(") hidden") != std::string::npos) continue;
        // Splits the label from the value. For a line like Foo (0 0 10 10) "Total" = "42" the
        // label is Total and the value 42; adding 3 lands on the value's opening quote. Without a
        // value the whole line is searched for the label.
        const size_t equals = line.find(" = \"");
        const std::string part =
            label ? line.substr(0, equals) : (equals == std::string::npos ? "" : line.substr(equals + 3));
        const size_t q = part.find('"');
        return q == std::string::npos ? "" : UnquotedDumpText(part.substr(q));
    }
    return "(none)";
}
