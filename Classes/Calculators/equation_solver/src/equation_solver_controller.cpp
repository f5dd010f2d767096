#include "equation/equation_solver_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "equation/equation_tokens.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "graphics/text_metrics.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/clipboard_text.h"
#include "keyboard/led/engine_text.h"
#include "keyboard/keyboard_info.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "ui/accessibility_name.h"
#include "ui/animate_transition.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"
#include "ui/window.h"

// ---- the editor as the input sees it ----

class LedEquationEditor : public EquationEditor {
public:
    void attach(MyLedViewLite* editor) { editor_ = editor; }
    std::string text() const override { return editor_ ? editor_->GetRawInputString() : std::string(); }
    void sendKey(int code) override {
        if (editor_) editor_->InputCommand(code);
    }
    void undoLastKey() override {
        // One place left, then the object after the caret goes.
        if (!editor_) return;
        editor_->InputCommand(KeyCode::KeyCaretLeft);
        editor_->InputCommand(KeyCode::KeyDelete);
    }
    void clear() override {
        if (editor_) editor_->Clear();
    }
    void insertText(const std::string& text) override {
        if (editor_) editor_->InsertString(text, false, "/-");
    }

private:
    MyLedViewLite* editor_ = nullptr;
};

namespace {

// The settings keys of the page's input (saved with the settings).
constexpr const char* kSettingEquationPolynomial = "Setting_EquationSolverPolynomial";
constexpr const char* kSettingEquationRows = "Setting_EquationSolverRows";

// The model writes its failure lines in English; the screen shows them in
// the current language. Each phrase as the model writes it, and its text.
struct ShownPhrase {
    const char* english;
    LanguageText text;
};
const ShownPhrase kShownPhrases[] = {
    {kNoUnknownPhrase, {"kRowHasNoUnknown", "EquationSolver"}},
    {"Invalid Parameters!", {"kInvalidParameters", "EquationSolver"}},
    {"Invalid parameters!", {"kInvalidParameters", "EquationSolver"}},
    {"Cannot be solved!", {"kCannotBeSolved", "EquationSolver"}},
    {"Row", {"kRow", "EquationSolver"}},
    // What an empty or too long row or result shows in its place.
    {"Empty", {"kEmpty", "EquationSolver"}},
    {"Overlength", {"kOverlength", "EquationSolver"}},
};

std::string InCurrentLanguage(std::string latex) {
    const LanguageManager& texts = LanguageManager::shared();
    for (const ShownPhrase& phrase : kShownPhrases) {
        const std::string english = phrase.english;
        const std::string shown = texts.getText(phrase.text.key, phrase.text.module, english);
        for (std::size_t at = latex.find(english); at != std::string::npos; at = latex.find(english, at + shown.size()))
            latex.replace(at, english.size(), shown);
    }
    return latex;
}

constexpr int kEquationKeyboardRecord = 31;
constexpr int kRowPictureTag = 7282;
constexpr int kResultViewTag = 8282;
constexpr double kRowHeight = 38;
constexpr double kResultHeaderHeight = 26;
// LaTeX sizes from the smallest up; rows start at \large and shrink to fit,
// down to \small at the least: a row wider than that scrolls sideways in its
// strip, where \tiny drew a system of ten unknowns 5 to 7 pixels high.
const char* const kLatexSizes[] = {"\\tiny", "\\small", "\\normalsize", "\\large", "\\Large"};
constexpr int kRowSize = 3;
constexpr int kSmallestRowSize = 1;
constexpr int kEquationSize = 4;
constexpr int kSmallestEquationSize = 2;
// The width of the "…" marks beside a picture that scrolls sideways.
constexpr double kMoreMarkWidth = 22;

ui::Image resourceImage(const char* path) { return ui::imageFrom(foundation::Image::resourceImageNamed(path)); }

int currentOutputMode() {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode)) : 1;
}

double pictureHeight(const MIMEView& picture) {
    return picture.m_bmHeight() > kRowHeight ? picture.m_bmHeight() + 4 : kRowHeight;
}

}  // namespace

// ---- the table cell ----

namespace {

// The picture button at a system row's end that deletes the row: a class
// of its own, so the dump tells it from the page's other picture buttons.
class RowDeleteButton : public ui::Button {
public:
    using ui::Button::Button;
};

// The strip a system row's picture lies in. A row wider than the strip
// scrolls sideways in it, under a finger or the wheel, and a mark at each
// edge where the row goes on beyond what the strip shows says so (its
// right-hand side is at its end). A sideways wheel turn past the row's end
// stays in the strip: it never turns the page behind to the next module.
class RowStrip : public ui::ScrollView {
public:
    explicit RowStrip(const ui::Rect& frame) : ui::ScrollView(frame) {
        for (auto* mark : {&moreLeft_, &moreRight_}) {
            *mark = std::make_shared<ui::Label>(ui::Rect());
            (*mark)->setText("\u2026");
            (*mark)->setFont(gfx::Font::boldSystem(20));
            (*mark)->setTextColor(ui::Color::rgb255(70, 70, 70));
            (*mark)->setBackgroundColor(ui::Color::rgb255(255, 255, 255).withAlpha(0.75));
            (*mark)->setTextAlignment(ui::TextAlignment::Center);
            (*mark)->setUserInteractionEnabled(false);
            (*mark)->setHidden(true);
        }
    }
    // The picture, and the marks over it.
    void show(const std::shared_ptr<ui::View>& picture) {
        addSubview(picture);
        addSubview(moreLeft_);
        addSubview(moreRight_);
        placeMarks();
    }
    bool wheelTurned(ui::Point location, ui::Point delta) override {
        if (ui::ScrollView::wheelTurned(location, delta)) return true;
        return delta.x != 0 && std::fabs(delta.x) >= std::fabs(delta.y) && contentSize().width > bounds().width();
    }
    void layoutSubviews() override {
        ui::ScrollView::layoutSubviews();
        placeMarks();
    }
    const ui::Label& moreLeft() const { return *moreLeft_; }
    const ui::Label& moreRight() const { return *moreRight_; }

protected:
    void contentOffsetDidChange() override { placeMarks(); }

private:
    // At the edges of what the strip shows, on the row's middle line.
    void placeMarks() {
        if (!moreLeft_) return;
        const ui::Rect shown = bounds();
        const double y = std::max(0.0, std::floor((shown.height() - kMarkHeight) / 2));
        moreLeft_->setFrame(ui::Rect(shown.x(), y, kMarkWidth, kMarkHeight));
        moreRight_->setFrame(ui::Rect(shown.maxX() - kMarkWidth, y, kMarkWidth, kMarkHeight));
        moreLeft_->setHidden(shown.x() <= 0.5);
        moreRight_->setHidden(contentSize().width <= shown.maxX() + 0.5);
    }
    static constexpr double kMarkWidth = 22;
    static constexpr double kMarkHeight = 28;
    std::shared_ptr<ui::Label> moreLeft_, moreRight_;
};

// Where a row's picture may begin so that the widest row number of a
// section ("10:" once there are ten rows) keeps as much paper before it as
// a one-digit number has: the number's end plus 8 points.
double RowContentStart(int rowCount) {
    const double widest =
        gfx::defaultTextMetrics().measureLine(std::to_string(std::max(1, rowCount)) + ":", gfx::Font::boldSystem(16)).width;
    return 3 + widest + 8;
}
}  // namespace

UIMIMETableViewCell::UIMIMETableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    m_lblOrder = std::make_shared<ui::Label>(ui::Rect(3, 1, 30, 32));
    m_lblOrder->setTextAlignment(ui::TextAlignment::Left);
    m_lblOrder->setBackgroundColor(ui::Color::clear());
    m_lblOrder->setTextColor(ui::Color::rgb255(110, 110, 110));
    m_lblOrder->setFont(gfx::Font::boldSystem(16));
    contentView()->addSubview(m_lblOrder);
}

void UIMIMETableViewCell::setFocused(bool focused) {
    m_bFocused = focused;
    setNeedsDisplay();
}

void UIMIMETableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    m_lblOrder->setFrame(ui::Rect(3, 1, 30, bounds().height() - 6));
}

void UIMIMETableViewCell::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    ui::TableViewCell::draw(ctx, dirty);
    if (!m_bFocused) return;
    ctx.setStrokeColor(ui::Color::black());
    ctx.strokeRect(bounds().insetBy(0.5, 0.5));
}

// ---- the page ----

std::string ZREquationSolverController::infoPath() {
    return foundation::applicationDocumentsPath() + "/" + kEquationSolverInfoFile;
}

ZREquationSolverController::ZREquationSolverController()
    : ZRModuleController(kModuleEquationSolver), editorAccess_(std::make_unique<LedEquationEditor>()) {
    input_ = std::make_unique<EquationSolverInput>(*editorAccess_, *this);
    input_->setOutputMode(currentOutputMode());
    const EquationSolverInfo info = loadInfo(infoPath());
    input_->setEquationType(info.equationType);
    // The polynomial and the rows come back as the user left them, as every
    // other page keeps its input.
    if (SettingsDictionary) {
        std::vector<std::string> rows;
        if (auto stored = SettingsDictionary->getArray(kSettingEquationRows))
            for (const foundation::Value& row : *stored)
                if (const std::string* text = row.asString()) rows.push_back(*text);
        input_->restore(SettingsDictionary->getString(kSettingEquationPolynomial), rows, info.focusedRow);
    }
    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) { updateSettingChanges(); });
}

ZREquationSolverController::~ZREquationSolverController() {
    if (m_pGraphViewCtrl && m_pGraphViewCtrl->isViewLoaded()) m_pGraphViewCtrl->view()->removeFromSuperview();
}

double ZREquationSolverController::pageHeight() const {
    return foundation::screenMetrics().heightPoints - kStatusStripHeight;
}

void ZREquationSolverController::loadView() {
    const double screen = foundation::screenMetrics().heightPoints;
    const double p = pageHeight();
    // The tall screen has a paper of its own height: the 480-point one,
    // stretched, would lose its ruling where it stretches.
    const char* paper = screen >= 568 ? "images/EquationSolver/bgr_tall.jpg" : "images/EquationSolver/bgr.jpg";
    auto root = std::make_shared<ui::ImageView>(resourceImage(paper).stretchable(10, 40));
    root->setFrame(ui::Rect(0, 0, 320, screen));
    root->setUserInteractionEnabled(true);

    m_pScrollHeaderView = std::make_shared<ui::ScrollView>(equationArea());
    m_pScrollHeaderView->setBackgroundColor(ui::Color::clear());
    m_pScrollHeaderView->setShowsVerticalScrollIndicator(false);
    m_pScrollHeaderView->setContentSize(equationArea().size);
    m_pMimeEquationView = std::make_shared<MIMEView>(ui::Rect(1, 0, 310, p - 277));
    m_pMimeEquationView->setBackgroundColor(ui::Color::clear());
    m_pScrollHeaderView->addSubview(m_pMimeEquationView);
    m_pScrollHeaderView->setDelegate(this);
    root->addSubview(m_pScrollHeaderView);
    // A long equation scrolls sideways; a mark at the edge where it goes on
    // says so while the rest is out of sight.
    auto makeMoreMark = [&](ui::TextAlignment alignment) {
        auto mark = std::make_shared<ui::Label>(ui::Rect());
        mark->setText("\u2026");
        mark->setFont(gfx::Font::boldSystem(20));
        mark->setTextColor(ui::Color::rgb255(70, 70, 70));
        mark->setBackgroundColor(ui::Color::rgb255(255, 255, 255).withAlpha(0.75));
        mark->setTextAlignment(alignment);
        mark->setUserInteractionEnabled(false);
        mark->setHidden(true);
        root->addSubview(mark);
        return mark;
    };
    m_lblMoreLeft = makeMoreMark(ui::TextAlignment::Center);
    m_lblMoreRight = makeMoreMark(ui::TextAlignment::Center);

    // The hint below takes two lines: a German hint on one line shrank to
    // 7 points.
    constexpr double kHelpHeight = 40;
    m_tblEquations =
        std::make_shared<ui::TableView>(ui::Rect(1, 0, 319, p - 251 - kHelpHeight), ui::TableViewStyle::Plain);
    m_tblEquations->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    m_tblEquations->setDirectionalLockEnabled(true);
    m_tblEquations->setBackgroundColor(ui::Color::clear());
    m_tblEquations->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tblEquations->setDataSource(this);
    m_tblEquations->setDelegate(this);
    root->addSubview(m_tblEquations);

    m_pLblHelp = std::make_shared<ui::Label>(ui::Rect(0, p - 251 - kHelpHeight, 280, kHelpHeight));
    m_pLblHelp->setTextAlignment(ui::TextAlignment::Center);
    m_pLblHelp->setBackgroundColor(ui::Color::clear());
    m_pLblHelp->setTextColor(ui::Color::black());
    m_pLblHelp->setFont(gfx::Font::italicSystem(14.5));
    m_pLblHelp->setNumberOfLines(2);
    m_pLblHelp->setLineBreakMode(ui::LineBreakMode::WordWrap);
    m_pLblHelp->setAdjustsFontSizeToFitWidth(true);
    m_pLblHelp->setMinimumFontSize(11);
    m_pLblHelp->setText(LanguageManager::shared().getText("kEquationSolver_TapPolynominal", "EquationSolver"));
    root->addSubview(m_pLblHelp);

    m_pKeyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, p - 204, 320, 200));
    m_pKeyboard->setBackgroundColor(ui::Color::black());
    m_pKeyboard->setDelegate(this);
    root->addSubview(m_pKeyboard);
    refreshKeyboard();

    m_ledEquationEdit = std::make_shared<MyLedViewLite>(ui::Rect(2, p - 249, 316, 44));
    m_ledEquationEdit->setBackgroundColor(ui::Color::clear());
    m_ledEquationEdit->setDelegate(this);
    m_ledEquationEdit->setSelectedState(true);
    m_ledEquationEdit->setM_bIsEquationSolverMode(true);
    root->addSubview(m_ledEquationEdit);
    editorAccess_->attach(m_ledEquationEdit.get());

    m_pBtnNext = std::make_shared<ui::Button>(ui::Rect(270, p - 249, 50, 46));
    m_pBtnNext->setImage(resourceImage("images/EquationSolver/add_btn.png"), ui::kControlStateNormal);
    m_pBtnNext->setShowsTouchWhenHighlighted(true);
    m_pBtnNext->addTarget(this, [this](ui::Control&, const ui::Event*) { onAddExpression(); },
                          ui::kControlEventTouchUpInside);
    root->addSubview(m_pBtnNext);

    m_pBtnGraph = std::make_shared<ui::Button>(ui::Rect(270, p - 300, 50, 50));
    m_pBtnGraph->setImage(resourceImage("images/EquationSolver/showGraph_btn.png"), ui::kControlStateNormal);
    m_pBtnGraph->setContentEdgeInsets(ui::EdgeInsets{22, 8, -2, -2});
    m_pBtnGraph->addTarget(this, [this](ui::Control&, const ui::Event*) { onShowGraph(); },
                           ui::kControlEventTouchUpInside);
    root->addSubview(m_pBtnGraph);
    nameButtons();

    setView(root);
    if (m_arrMimeViews.empty()) m_arrMimeViews.push_back(std::make_shared<MIMEView>(ui::Rect(0, 0, 320, 38), 0));
    input_->showEquation();
    input_->changeInterfaceToMode(input_->equationType());
}

void ZREquationSolverController::saveData() {
    saveInfo(infoPath(), {input_->focusedRow(), input_->equationType()});
    if (SettingsDictionary) {
        // A failure line is no input to keep.
        const std::string& polynomial = input_->equation();
        SettingsDictionary->set(kSettingEquationPolynomial,
                                polynomial.find('\\') == std::string::npos ? polynomial : std::string());
        foundation::Array rows;
        for (const std::string& row : input_->rows()) rows.append(row);
        SettingsDictionary->set(kSettingEquationRows, rows);
    }
}

void ZREquationSolverController::keepInput() {
    // Written when it changes, not only at the end: a process that ends
    // without quitting loses at most the key being pressed. The file is
    // written by the disk worker: a key does not wait for it.
    saveData();
    SaveSettingsSoon();
}

void ZREquationSolverController::updateSkin() { refreshKeyboard(); }

void ZREquationSolverController::refreshKeyboard() {
    if (!m_pKeyboard) return;
    m_pKeyboard->setKeys(&KeyboardTable[kEquationKeyboardRecord]);
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void ZREquationSolverController::nameButtons() {
    // Picture buttons: named for a screen reader and for scripts.
    const LanguageManager& texts = LanguageManager::shared();
    if (m_pBtnNext) ui::SetAccessibilityName(*m_pBtnNext, texts.getText("kAddRow", "EquationSolver", "Add row"));
    if (m_pBtnGraph) ui::SetAccessibilityName(*m_pBtnGraph, texts.getText("kShowGraph", "EquationSolver", "Show graph"));
}

void ZREquationSolverController::updateLanguage() {
    // The hint on show, in the new language: what a fresh start in that
    // language shows over the same page, not another hint.
    const std::string shown = helpKey_;
    showHelp(shown.c_str());
    nameButtons();
    if (m_tblEquations) m_tblEquations->reloadData();
}

void ZREquationSolverController::updateViewAppear() {
    if (m_pLblHelp) showHelp("kEquationSolver_TapPolynominal");
    if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
}

bool ZREquationSolverController::keyDown(const ui::KeyPress& key) {
    // Once solved, a copy is the roots as shown, one a line (a column of
    // values for the data editor or a sheet); while typing, the line.
    if (key.key == ui::Key::Copy) {
        const std::vector<std::string> roots = input_->shownRoots();
        if (!roots.empty()) {
            std::string text;
            for (const std::string& root : roots) text += (text.empty() ? "" : "\n") + root;
            CopyCalculatorText(text, currentOutputMode());
            return true;
        }
    }
    if (m_ledEquationEdit && m_ledEquationEdit->clipboardKey(key)) return true;
    return ZRModuleController::keyDown(key);
}

void ZREquationSolverController::updateSettingChanges() {
    int previous = input_->outputMode();
    input_->setOutputMode(currentOutputMode());
    if (isViewLoaded()) input_->updateSettingChanges(previous);
}

// ---- keys, editor, buttons ----

void ZREquationSolverController::didPressKey(ZRKeyboard*, int code) {
    input_->didPressKey(code);
    keepInput();
}

bool ZREquationSolverController::didTypeLetters(ZRKeyboard*, const std::string& letters) {
    input_->typedLetters(letters);
    keepInput();
    return false;
}

void ZREquationSolverController::refuseKey(const char* key) {
    showHelp(key);
    if (m_pKeyboard) m_pKeyboard->refuseTyped(helpText(key));
}

void ZREquationSolverController::noteKey(const char* key) {
    showHelp(key);
    if (m_pKeyboard) m_pKeyboard->noteTyped(helpText(key));
}

void ZREquationSolverController::didSelectConstantValue(ZRKeyboard*, const std::string&) {}

void ZREquationSolverController::selectedMyLedViewLite(MyLedViewLite* editor) {
    if (editor) editor->setSelectedState(true);
    input_->editorTapped();
}

bool ZREquationSolverController::myLedViewLiteShouldAutoHandlePasteAction(MyLedViewLite*) { return false; }

void ZREquationSolverController::myLedViewLiteDidReceivePasteActionWithText(MyLedViewLite*, const std::string& text) {
    // Each coefficient's marks are read as every page reads a paste ("1.234"
    // in Europa is 1234), then written with the line's decimal mark.
    const int mode = currentOutputMode();
    // A line break parts coefficients as a blank does, as the data editor
    // reads it: the page's own copy of two roots is one a line.
    std::string read = PastedWordsText(text, mode, " \t\r\n");
    std::replace_if(read.begin(), read.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    // A number goes in as every line reads it, written as the keys write
    // one (.5 as 0.5, 5. as 5); a fraction and any other word as pasted.
    std::vector<std::string> words = equation::SplitTokens(read);
    for (std::string& word : words)
        if (const std::optional<std::string> number = ReadNumberText(word)) word = *number;
    read = equation::JoinTokens(words);
    if (mode == 0 || mode == 2) std::replace(read.begin(), read.end(), '.', ',');
    input_->paste(read);
    keepInput();
}

void ZREquationSolverController::onAddExpression() {
    input_->onAddExpression();
    keepInput();
}

void ZREquationSolverController::onDelete(ui::Control& sender) {
    input_->onDelete(sender.tag());
    keepInput();
}

UIGraphViewController& ZREquationSolverController::graphHostController() {
    if (!m_pGraphViewCtrl) m_pGraphViewCtrl = std::make_shared<UIGraphViewController>();
    return *m_pGraphViewCtrl;
}

void ZREquationSolverController::onShowGraph() {
    ui::Window* window = ui::Window::keyWindow();
    if (window == nullptr) return;
    auto host = graphHostController().view();
    host->setHidden(false);
    if (host->superview() != window) window->addSubview(host);
    window->bringSubviewToFront(host.get());
    ui::AnimateTransition(*host, ui::TransitionType::MoveIn, ui::TransitionSubtype::FromTop);
    // The plot takes the desktop keys (Escape closes it); the keyboard has
    // them back afterwards.
    m_pGraphViewCtrl->setClosedHandler([this] {
        if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
    });
    m_pGraphViewCtrl->graphView()->becomeFirstResponder();
}

// ---- pictures ----

std::string ZREquationSolverController::helpText(const char* key) {
    // An example number ("%@": a thousandth) in the number format's own
    // decimal mark: 0.001 in USA, 0,001 in Europa and France. The hint line
    // and the line over the pad say the same words, both filled in here.
    std::string text = LanguageManager::shared().getText(key, "EquationSolver");
    if (const size_t at = text.find("%@"); at != std::string::npos) {
        char mark = '.', group = 0;
        OutputModeSeparators(SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1,
                             &mark, &group);
        text.replace(at, 2, std::string("0") + mark + "001");
    }
    return text;
}

namespace {

// Does the label draw every letter of its text (no line cut off, no
// ellipsis)? Blanks, line ends and a hyphen at a break aside.
bool drawsWhole(const ui::Label& label) {
    const auto letters = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != ' ' && c != '\n' && c != '-') out += c;
        return out;
    };
    std::string drawn;
    for (const std::string& line : label.displayLayout().block.lines) drawn += line;
    return letters(drawn) == letters(label.text());
}

}  // namespace

void ZREquationSolverController::showHelp(const char* key) {
    helpKey_ = key;
    if (!m_pLblHelp) return;
    const std::string text = helpText(key);
    m_pLblHelp->setText(text);
    // A reason longer than the hint's two lines shows its first clause
    // whole: the line over the pad says all of it.
    if (const size_t colon = text.find(": "); colon != std::string::npos && !drawsWhole(*m_pLblHelp))
        m_pLblHelp->setText(text.substr(0, colon));
}

void ZREquationSolverController::showEquation(const std::string& latex, const std::string& narrower) {
    if (!m_pMimeEquationView) return;
    // The first that shows whole in the area: \Large, else down to
    // \normalsize; then the same with each root of two parts on two lines
    // (a root off the real axis, a root written exactly and as a decimal),
    // down to \small (four roots off the axis take nine lines). When none
    // does, the first as wide as the area (it scrolls down), else the
    // narrowest form at \normalsize, which scrolls sideways (a part of
    // eighty digits).
    const ui::Rect whole = equationArea();
    const ui::Size area = whole.size;
    struct Form {
        std::string latex;
        int size;
    };
    std::vector<Form> forms;
    for (int size = kEquationSize; size >= kSmallestEquationSize; --size) forms.push_back({latex, size});
    if (narrower != latex)
        for (int size = kEquationSize; size >= kSmallestEquationSize - 1; --size) forms.push_back({narrower, size});
    const Form* wideEnough = nullptr;
    const Form* chosen = nullptr;
    for (const Form& form : forms) {
        m_pMimeEquationView->renderExpression(InCurrentLanguage(form.latex).c_str(), kLatexSizes[form.size]);
        if (m_pMimeEquationView->m_bmWidth() + 5 > area.width) continue;
        if (!wideEnough) wideEnough = &form;
        if (m_pMimeEquationView->m_bmHeight() + 16 <= area.height) {
            chosen = &form;
            break;
        }
    }
    if (!chosen) {
        const Form fallback{narrower, kSmallestEquationSize};
        const Form& shown = wideEnough ? *wideEnough : fallback;
        m_pMimeEquationView->renderExpression(InCurrentLanguage(shown.latex).c_str(), kLatexSizes[shown.size]);
    }
    const double w = m_pMimeEquationView->m_bmWidth();
    const double h = m_pMimeEquationView->m_bmHeight();
    // A picture wider than the area scrolls sideways between the "…" marks,
    // which stand beside it in margins of their own: they never lie over
    // its lines.
    const bool sideways = w + 5 > area.width;
    m_pScrollHeaderView->setFrame(sideways ? ui::Rect(whole.x() + kMoreMarkWidth, whole.y(),
                                                      whole.width() - 2 * kMoreMarkWidth, whole.height())
                                           : whole);
    const ui::Size shown = m_pScrollHeaderView->bounds().size;
    m_pScrollHeaderView->setContentSize({std::max(shown.width, w + 5), std::max(shown.height, h + 16)});
    // The place it was scrolled to, as far as the new picture reaches.
    const ui::Point offset = m_pScrollHeaderView->contentOffset();
    m_pScrollHeaderView->setContentOffset({std::clamp(offset.x, 0.0, std::max(0.0, w + 5 - shown.width)),
                                           std::clamp(offset.y, 0.0, std::max(0.0, h + 16 - shown.height))});
    // Centred across the area while it fits, from the left edge when wider.
    const double x = std::max(0.0, std::floor((shown.width - (w + 5)) / 2));
    m_pMimeEquationView->setFrame(ui::Rect(x, 0, w + 5, h + 16));
    markEquationOverflow();
}

ui::Rect ZREquationSolverController::equationArea() const { return ui::Rect(1, 0, 319, pageHeight() - 277); }

void ZREquationSolverController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView == m_pScrollHeaderView.get()) markEquationOverflow();
}

void ZREquationSolverController::markEquationOverflow() {
    if (!m_pScrollHeaderView || !m_lblMoreLeft || !m_lblMoreRight) return;
    const ui::Rect whole = equationArea();
    const ui::Rect area = m_pScrollHeaderView->frame();
    const double offset = m_pScrollHeaderView->contentOffset().x;
    const double shownEnd = offset + area.width();
    const bool shown = !m_pScrollHeaderView->isHidden();
    const ui::Rect ink = m_pMimeEquationView->frame();
    // The marks stand in the margins at the area's edges, on the picture's
    // middle line.
    const double y = area.y() + std::clamp(ink.y() + (ink.height() - 16) / 2 - 14, 0.0, area.height() - 28);
    m_lblMoreLeft->setFrame(ui::Rect(whole.x(), y, kMoreMarkWidth, 28));
    m_lblMoreRight->setFrame(ui::Rect(whole.maxX() - kMoreMarkWidth, y, kMoreMarkWidth, 28));
    m_lblMoreLeft->setHidden(!shown || offset <= ink.x() + 0.5);
    m_lblMoreRight->setHidden(!shown || ink.maxX() <= shownEnd + 0.5);
}

std::shared_ptr<MIMEView> ZREquationSolverController::renderRow(int row, std::shared_ptr<MIMEView> picture) {
    if (!picture) picture = std::make_shared<MIMEView>(ui::Rect(0, 0, 320, 38), 0);
    const std::string latex = InCurrentLanguage(input_->rowLatex(row));
    for (int size = kRowSize; size >= kSmallestRowSize; --size) {
        picture->renderExpression(latex.c_str(), kLatexSizes[size]);
        if (picture->m_bmWidth() < 300) break;
    }
    picture->setFrame(ui::Rect(0, 0, picture->m_bmWidth() + 15, pictureHeight(*picture)));
    return picture;
}

// Every row picture on one left edge: centred on the widest, or 30 points
// in when the widest leaves less than 60.
void ZREquationSolverController::placeRowPictures() {
    double widest = 0;
    for (const auto& picture : m_arrMimeViews) widest = std::max(widest, picture->frame().width());
    const double x = m_arrMimeViews.size() == 1 ? std::floor((300 - (widest - 15)) / 2)
                     : 320 - widest < 60      ? 30
                                              : std::floor((320 - widest) / 2);
    // A left-aligned picture's ink begins 10 points in.
    const double least = RowContentStart(static_cast<int>(m_arrMimeViews.size())) - 10;
    m_rowPictureX = std::max(least, x);
    for (const auto& picture : m_arrMimeViews) {
        ui::Rect f = picture->frame();
        picture->setFrame(ui::Rect(m_rowPictureX, 0, f.width(), f.height()));
    }
}

void ZREquationSolverController::rowChanged(int row) {
    if (!isViewLoaded() || row < 0) return;
    while (static_cast<int>(m_arrMimeViews.size()) <= row) m_arrMimeViews.push_back(nullptr);
    m_arrMimeViews[static_cast<size_t>(row)] = renderRow(row, m_arrMimeViews[static_cast<size_t>(row)]);
    placeRowPictures();
    m_tblEquations->reloadData();
}

void ZREquationSolverController::rowsChanged() {
    if (!isViewLoaded()) return;
    const size_t count = std::max<size_t>(1, input_->rows().size());
    m_arrMimeViews.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (input_->rows().empty()) {
            if (!m_arrMimeViews[i]) m_arrMimeViews[i] = std::make_shared<MIMEView>(ui::Rect(0, 0, 320, 38), 0);
            continue;
        }
        m_arrMimeViews[i] = renderRow(static_cast<int>(i), m_arrMimeViews[i]);
    }
    placeRowPictures();
    m_tblEquations->reloadData();
}

void ZREquationSolverController::showResults(const std::vector<std::string>& latexLines) {
    if (!isViewLoaded()) return;
    for (const auto& view : m_arrMimeResults) view->removeFromSuperview();
    m_arrMimeResults.clear();
    for (size_t i = 0; i < latexLines.size(); ++i) {
        auto picture = std::make_shared<MIMEView>(ui::Rect(0, 0, 320, 38), 0);
        picture->renderExpression(InCurrentLanguage(latexLines[i]).c_str(), kLatexSizes[kRowSize]);
        // A left-aligned picture is drawn 10 points in, so its frame is 15 wider.
        const double w = picture->m_bmWidth() + 15;
        const double h = picture->m_bmHeight() >= 39 ? picture->m_bmHeight() + 4 : kRowHeight;
        picture->setFrame(ui::Rect(0, 0, w, h));
        // Short results pair up, two to a line; a wide one has a line of its own.
        const double ink = picture->m_bmWidth();
        const bool newLine = ink > 160 || m_arrMimeResults.empty() ||
                             m_arrMimeResults.back()->frame().width() + ink >= 260 || (i % 2 == 0 && i >= 2);
        if (newLine) {
            auto container = std::make_shared<ui::View>(ui::Rect(0, 0, ink > 160 ? 320 : w, h));
            container->setBackgroundColor(ui::Color::clear());
            picture->setFrame(ui::Rect(2, 0, w, h));
            container->addSubview(picture);
            m_arrMimeResults.push_back(container);
        } else {
            auto& container = m_arrMimeResults.back();
            picture->setFrame(ui::Rect(145, 0, w, h));
            container->addSubview(picture);
            ui::Rect f = container->frame();
            container->setFrame(ui::Rect(f.x(), f.y(), 320, std::max(f.height(), h)));
        }
    }
    m_tblEquations->reloadData();
    if (!m_arrMimeResults.empty()) {
        // From the results' header down: the header stays pinned over the
        // rows that pass under it, so the first result scrolled to the top
        // would lie beneath it.
        m_tblEquations->layoutIfNeeded();
        const double header = m_tblEquations->rectForHeaderInSection(1).y();
        const double top = std::clamp(header, 0.0, std::max(0.0, m_tblEquations->maximumContentOffset().y));
        m_tblEquations->setContentOffset({0, top}, true);
    }
}

void ZREquationSolverController::hideResults() {
    for (const auto& view : m_arrMimeResults) view->removeFromSuperview();
    m_arrMimeResults.clear();
    if (m_tblEquations) m_tblEquations->reloadData();
}

void ZREquationSolverController::showInterface(int type) {
    if (!isViewLoaded()) return;
    const double p = pageHeight();
    m_pLblHelp->setFrame(ui::Rect(0, p - 277, 280, 26));
    const bool system = type == EquationSolverInput::kSystem;
    m_tblEquations->setHidden(!system);
    m_pBtnNext->setHidden(!system);
    // The row being typed ends where the add button begins, so the button
    // never covers its end.
    if (m_ledEquationEdit)
        m_ledEquationEdit->setFrame(ui::Rect(2, p - 249, system ? m_pBtnNext->frame().x() - 2 : 316, 44));
    m_pScrollHeaderView->setHidden(system);
    markEquationOverflow();
    m_pBtnGraph->setHidden(system);
    if (system) {
        view()->bringSubviewToFront(m_pBtnNext.get());
        rowsChanged();
    }
}

void ZREquationSolverController::setGraph(const std::string& functionText) {
    graphHostController().setGraph(functionText);
}

void ZREquationSolverController::showRowCountAlert() {
    LanguageManager& texts = LanguageManager::shared();
    alertPresenter().showAlert(AlertRequest::simple(texts.getText("kWarning", "More"),
                                                    texts.getText("kZR_Equations_numberofequationsandvariables",
                                                                  "EquationSolver"),
                                                    texts.getText("kOK", "More")));
}

void ZREquationSolverController::pressMenu() {
    // Up the responder chain to the pager, which opens the module menu.
    for (ui::Responder* r = this; r; r = r->nextResponder())
        if (r->handleAction(kPressMenuAction, nullptr)) break;
}

// ---- table ----

int ZREquationSolverController::numberOfSectionsInTableView(ui::TableView&) {
    return input_->showsResults() ? 2 : 1;
}

int ZREquationSolverController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 1) return static_cast<int>(m_arrMimeResults.size());
    return static_cast<int>(std::max<size_t>(1, m_arrMimeViews.size()));
}

std::optional<std::string> ZREquationSolverController::titleForHeaderInSection(ui::TableView&, int section) {
    if (section == 1 && input_->showsResults()) return LanguageManager::shared().getText("kResult", "More");
    return std::string();
}

std::optional<double> ZREquationSolverController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 1 && input_->showsResults() ? kResultHeaderHeight : 0.0;
}

std::optional<double> ZREquationSolverController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 1) {
        if (path.row >= static_cast<int>(m_arrMimeResults.size())) return kRowHeight;
        const double h = std::trunc(m_arrMimeResults[static_cast<size_t>(path.row)]->frame().height() + 4);
        return h > kRowHeight ? h : kRowHeight;
    }
    if (path.row >= static_cast<int>(m_arrMimeViews.size()) || !m_arrMimeViews[static_cast<size_t>(path.row)])
        return kRowHeight;
    const double h = m_arrMimeViews[static_cast<size_t>(path.row)]->m_bmHeight() + 4;
    return h > kRowHeight ? h : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ZREquationSolverController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
    const bool result = path.section == 1;
    const std::string identifier = result ? "section1" : "section0";
    auto cell = std::dynamic_pointer_cast<UIMIMETableViewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = std::make_shared<UIMIMETableViewCell>(identifier);
    cell->orderLabel()->setText(std::to_string(path.row + 1) + ":");
    if (result) {
        for (int tag = kResultViewTag; tag < kResultViewTag + 256; ++tag)
            if (ui::View* old = cell->contentView()->viewWithTag(tag); old && old != cell->contentView())
                old->removeFromSuperview();
        if (path.row < static_cast<int>(m_arrMimeResults.size())) {
            auto& container = m_arrMimeResults[static_cast<size_t>(path.row)];
            // A result's ink begins 12 points into its holder (2 in the
            // container, 10 in the picture).
            const double x = std::max(20.0, RowContentStart(static_cast<int>(m_arrMimeResults.size())) - 12);
            auto holder = std::make_shared<ui::View>(ui::Rect(x, 0, 320, container->frame().height()));
            holder->setBackgroundColor(ui::Color::clear());
            holder->setTag(kResultViewTag + path.row);
            container->removeFromSuperview();
            holder->addSubview(container);
            cell->contentView()->addSubview(holder);
        }
        cell->setFocused(false);
        return cell;
    }
    if (ui::View* old = cell->contentView()->viewWithTag(kRowPictureTag); old && old != cell->contentView())
        old->removeFromSuperview();
    const bool hasRow = path.row < static_cast<int>(input_->rows().size());
    if (hasRow && path.row < static_cast<int>(m_arrMimeViews.size()) && m_arrMimeViews[static_cast<size_t>(path.row)]) {
        auto& picture = m_arrMimeViews[static_cast<size_t>(path.row)];
        picture->removeFromSuperview();
        // The picture lies in a strip of its own that ends where the row's
        // content ends (before the delete button): a row too wide for it
        // (a system of many unknowns, already at the smallest size) scrolls
        // sideways in it under a finger or the wheel, instead of running past
        // the row's edge and under the button.
        const ui::Rect at = picture->frame();
        const double height = heightForRowAtIndexPath(table, path).value_or(kRowHeight);
        auto strip = std::make_shared<RowStrip>(
            ui::Rect(m_rowPictureX, 0, std::max(0.0, cell->contentView()->bounds().width() - m_rowPictureX), height));
        strip->setTag(kRowPictureTag);
        strip->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
        strip->setClipsToBounds(true);
        strip->setBackgroundColor(ui::Color::clear());
        strip->setShowsVerticalScrollIndicator(false);
        strip->setContentSize({at.width(), height});
        picture->setFrame(ui::Rect(0, at.y(), at.width(), at.height()));
        strip->show(picture);
        cell->contentView()->addSubview(strip);
    }
    cell->setFocused(path.row == input_->focusedRow());
    if (hasRow) {
        auto remove = std::dynamic_pointer_cast<RowDeleteButton>(
            cell->accessoryView() ? cell->accessoryView()->shared_from_this() : nullptr);
        if (!remove) {
            remove = std::make_shared<RowDeleteButton>(ui::Rect(0, 0, 20, 20));
            remove->setImage(resourceImage("images/EquationSolver/EquationSolver_Delete.png"), ui::kControlStateNormal);
            remove->addTarget(this, [this](ui::Control& sender, const ui::Event*) { onDelete(sender); },
                              ui::kControlEventTouchDown);
            cell->setAccessoryView(remove);
        }
        remove->setTag(path.row);
        // A picture button: named, in the language in force, for a screen
        // reader and for scripts.
        ui::SetAccessibilityName(*remove, LanguageManager::shared().getText("kDeleteRow", "EquationSolver", "Delete row"));
    } else {
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

void ZREquationSolverController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 1) return;
    input_->selectRow(path.row);
}
