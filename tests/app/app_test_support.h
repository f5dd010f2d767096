// The application on the headless host, in a private home, on the virtual
// clock, with recording services (alerts, URLs, sounds, sheets) and module
// controllers that record every message the pager sends them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/share_sheet.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "modules/module_controllers.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"

class FormulaViewController;
class NewFormulaViewController;
class ZRFormulaController;
class ZRKeyboard;
class MyLedViewLite;
class ZRTipCalcView;
namespace ui {
class TableView;
class TableViewCell;
class TextField;
class ViewController;
}

// What the recording controllers heard, as "Module.message" in order.
struct MessageLog {
    std::vector<std::string> entries;
    std::vector<std::string> made;  // controllers created, by module name
    void clear() { entries.clear(); }
    size_t count(const std::string& entry) const;
    // The entries that start with "Module.".
    std::vector<std::string> of(const std::string& module) const;
};

// Makes controllers that note each message in a shared log.
class RecordingFactory : public ModuleControllerFactory {
public:
    explicit RecordingFactory(std::shared_ptr<MessageLog> log) : log_(std::move(log)) {}
    std::shared_ptr<ZRScientificController> makeScientificController() override;
    std::shared_ptr<ZRBaseConversionController> makeBaseConversionController() override;
    std::shared_ptr<ZREquationSolverController> makeEquationSolverController() override;
    std::shared_ptr<ZRStatisticsController> makeStatisticsController() override;
    std::shared_ptr<ZRFinanceController> makeFinanceController() override;
    std::shared_ptr<ZRGraphController> makeGraphController() override;
    std::shared_ptr<ZRUnitConverterController> makeUnitConverterController() override;
    std::shared_ptr<ZRDateCalculatorController> makeDateCalculatorController() override;
    std::shared_ptr<ZRTipCalcViewController> makeTipCalcController() override;
    std::shared_ptr<ZRFormulaController> makeFormulaController() override;
    std::shared_ptr<ZRPeriodicTableMainViewController> makePeriodicTableController() override;
    std::shared_ptr<ZRBiorhythmController> makeBiorhythmController() override;

private:
    std::shared_ptr<MessageLog> log_;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Launches the application (with these launch options) and lets the
    // first activation run. The reminder alert of the first activation is
    // left visible unless `dismissReminder`.
    void launch(const foundation::Dictionary& launchOptions = {}, bool dismissReminder = true);
    // Launches as the window does before it draws its first frame: the host
    // has not yet run what launching queued.
    void launchBeforeTheFirstTurn(const foundation::Dictionary& launchOptions = {});
    // The application quits as the window's close quits it, and is gone;
    // the home stays for the next launch().
    void quitApp();
    // The application quits and starts again in the same home.
    void relaunch();
    // The home as a kill leaves it: what the disk held when `end` began (the
    // disk worker's writes done), nothing `end` writes; `end` takes the
    // application down.
    void endAsAKill(const std::function<void()>& end);
    // The application ends as `kill -9` ends it; the home stays for the next launch().
    void killApp() { endAsAKill([this] { quitApp(); }); }
    // The test's process state torn down and set up again on an empty home,
    // for a first start: the pages write what is typed as it is typed, so
    // the same home would show the last round's input.
    void startOverInAnEmptyHome();
    // Runs `round` in the two variants whose words and room differ most:
    // English on the 480-point screen, German on the 568-point one, each on
    // an empty home with its language chosen before `round` launches.
    void inEnglishShortAndGermanTall(const std::function<void()>& round);
    // Only `module` switched on, the application launched and that page shown.
    void launchOnlyOn(int module);
    // The page of `module` shown, as the menu shows it, and settled.
    void showModule(int module);
    // Writes the order file before launch: every id with its shown flag.
    void writeOrder(const std::vector<std::pair<int, bool>>& items);
    // Every module switched on in id order, then the utility items.
    void writeAllModulesOn();
    // Saves `skin` as the chosen skin before launch, as the settings page
    // leaves it.
    static void chooseSkinBeforeLaunch(const std::string& skin);
    // Saves `language` as the chosen language before launch, as a user who
    // chose it earlier has it.
    static void chooseLanguageBeforeLaunch(const std::string& language);
    // On the settings page: the language row (showing `current`) tapped,
    // `wanted` picked, and the language and settings pages left by Escape.
    void switchLanguageOnSettingsPage(const std::string& current, const std::string& wanted);

    ZorvexMainViewController& pager() { return *delegate->mainViewController(); }
    // Drags the pages one page to the left (next page) or right.
    void swipe(bool toNext, double seconds = 0.25);
    // Runs the clock until the pages have settled and the activation ran.
    void settle();
    void writeSnapshotFile(const std::string& name);
    // Taps a row of a table as a finger does, and lets it settle.
    void tapTableRow(ui::TableView& table, int row);
    // Taps the key with this code where the keyboard shows it, as a finger
    // does, and gives it `settleSeconds`.
    void tapKeyCode(ZRKeyboard* keyboard, int code, double settleSeconds = 0.05);
    // `text` put on the pasteboard, then a long press in the middle of the
    // field's text and its menu's Paste tapped, as a finger does.
    void pasteByFieldMenu(MyLedViewLite& field, const std::string& text);
    // The front-most shown view whose accessibility label (the name the
    // dump gives it) is `label`; null when nothing on screen has it.
    ui::View* viewLabelled(const std::string& label);
    // Taps that view where it shows and lets the screen settle; false when
    // nothing on screen is so named.
    bool tapLabelled(const std::string& label);
    // The first view under `root` (itself included), shown, that `match`
    // accepts; hidden views and what they hold are passed over.
    static ui::View* findShownView(ui::View& root, const std::function<bool(ui::View&)>& match);
    // How many alerts of that title the window holds, shown or hidden under
    // another: a question asked twice is two.
    int alertsTitled(const std::string& title);
    // The back control of a page's top bar: the button at its left end.
    ui::View* barBackControl();
    // `text` put on the clipboard and pasted with Ctrl+V, as a desktop user pastes.
    void pasteText(const std::string& text, double settleSeconds = 0.1);
    // The decimal digits of `text`, in order.
    static std::string digitsOf(const std::string& text);
    // The menu over the pages, as its button on the page opens it.
    void openMenu();
    // Runs script lines, named as the window host names keys ("type 12",
    // "key Down"), giving each `stepSeconds`; fails at the first that cannot run.
    void runScriptLines(const std::vector<std::string>& lines, double stepSeconds = 0.1);
    // The screen's dump as a script's `dump` step writes it, read back.
    std::string dumpText();
    // Leaving a screen over typed text (`leave`: Escape, or a tap on its
    // Cancel) asks "Unsaved changes" first: "Keep editing" keeps the screen,
    // whose `shown()` text is still `typed`; leaving again, "Discard" lets it go.
    void expectLeavingAsksFirst(const std::function<void()>& leave, const std::function<std::string()>& shown,
                                const std::string& typed);
    // `name` typed into `field` (already tapped) one key event a character,
    // then `editor` left by Escape or by its Cancel button: the question of
    // expectLeavingAsksFirst comes first, and Discard takes the editor away.
    void expectTypedNameAsksBeforeItGoes(bool byEscape, ui::TextField& field, const std::string& name,
                                         ui::ViewController& editor);
    // Turns the tip page's wheels to these rows (percent, people) as a pick does.
    static void pickTip(ZRTipCalcView& tip, int percentRow, int peopleRow);
    // The formula page showing the one formula a search finds (typed in the
    // list's search field, as a user finds it), on its calculate tab.
    ZRFormulaController& openFormulaFoundBy(const std::string& search);

    // The folder test pictures go to.
    static std::string snapshotFolder();

    ui::ScreenHeight screen = ui::ScreenHeight::Phone480;
    // The calendar time the virtual clock starts at, each launch.
    double wallStart = foundation::VirtualClock::kDefaultWallStart;
    ui::InterfaceOrientation orientation = ui::InterfaceOrientation::Portrait;
    double scale = 1;
    foundation::TemporaryFolder home{"zorvex-app"};
    std::optional<foundation::ScopedHomeRoot> useHome;
    std::unique_ptr<host::HeadlessHost> host;
    std::unique_ptr<ZorvexAppDelegate> delegate;
    std::shared_ptr<MessageLog> log = std::make_shared<MessageLog>();
    std::shared_ptr<RecordingAlertPresenter> alerts;
    std::shared_ptr<RecordingUrlOpener> urls;
    std::shared_ptr<NullSoundBackend> sounds;
    std::shared_ptr<RecordingSheetPresenter> sheets;
    bool useRecordingControllers = true;
    // The application's own window services (alerts drawn on the window,
    // sheets, the wait indicator) instead of the recording stand-ins.
    bool windowServices = false;
    // The window key before the application starts (false: as on the
    // desktop, where the application makes it key after building its pages).
    bool windowKeyBeforeLaunch = true;
};

// What a dump says the first shown view of class `viewClass` shows: its
// label when `label`, else its value, with the dump's escapes undone;
// "(none)" when no such view shows in it.
std::string ShownInDump(const std::string& dump, const std::string& viewClass, bool label = false);
// A quoted text of a dump line, its quotes taken off and its escapes undone.
std::string UnquotedDumpText(std::string quoted);

// The real pages, with no recording stand-ins for the module controllers.
class RealPagesAppTest : public AppTest {
protected:
    void SetUp() override;
};

// The real pages with only the formula module on, whose module state is
// left fresh for the next test.
class FormulaAppTest : public RealPagesAppTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A formula's calculate page filled in as a user fills it: a field chosen
// by a tap where it shows, and read back as the calculation reads it.
class FormulaCalculateAppTest : public FormulaAppTest {
protected:
    ZRFormulaController& page();
    // The field of row `row`, tapped where it shows.
    void tapField(int row);
    // What the field of row `row` holds, as the calculation reads it.
    std::string shown(int row);
};

// The formula page's list (books, categories, formulas) driven as a finger
// drives it, and the new formula's wizard.
class FormulaListAppTest : public FormulaAppTest {
protected:
    FormulaViewController& list();
    // The formula page shown, its animations done.
    void showPage();
    // Lets the screen's animations and what they start run out.
    void calm();
    // The row of the list showing the item of that name; -1 when none.
    int rowOf(const std::string& name);
    // The cell of `row`, scrolled into sight and laid out.
    ui::TableViewCell* shownCell(ui::TableView& table, int row);
    // Taps the rows of these names in the list, one level after the other.
    void browse(const std::vector<std::string>& names);
    // The new formula's wizard, as the list's "+" opens it; null (and a
    // failure) when none shows.
    NewFormulaViewController* openNewFormulaWizard();
    // Shows the wizard's page `index` (0: step 1) as the page dots do.
    void showWizardPage(NewFormulaViewController& wizard, int index);
    // A new theory of that name begun: the wizard opened, step 1's type
    // switch tapped to "theory" and the name typed.
    void beginTheory(const std::string& name);
    // Goes to the editor's last step, where " Done " (`word` in the chosen
    // language) is enabled, and taps it.
    void tapDone(const std::string& word = "Done");
};

// The real pages (no recording stand-ins), with the scientific page at hand
// and its keys given as the user gives them.
class ScientificPageAppTest : public RealPagesAppTest {
protected:
    ZRScientificController& scientific();
    // Tapped where the keyboard shows the key, else pressed as the desktop
    // keyboard would.
    void key(ZRScientificController& page, int code);
};
