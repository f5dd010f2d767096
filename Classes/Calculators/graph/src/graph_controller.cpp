#include "graph/graph_controller.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/folders.h"
#include "foundation/image.h"
#include "graph/goto_xy_view.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell/user_files.h"
#include "ui/animate_transition.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"
#include "ui/screen.h"
#include "ui/scroll_view.h"
#include "ui/window.h"

namespace {

constexpr int kGraphKeyboardRecord = 15;
constexpr int kGraphKeyboardRecordTall = 16;
const char* const kInputFiles[3] = {"graph_led1.dat", "graph_led2.dat", "graph_led3.dat"};
const char* const kColourKeys[3] = {"1", "2", "3"};

bool tallScreen() { return foundation::screenMetrics().heightPoints >= 568; }

ui::Image resourceImage(const char* path) { return ui::imageFrom(foundation::Image::resourceImageNamed(path)); }

// "255 0 128" -> the three numbers; nothing unless there are exactly three
// parts between single blanks.
std::optional<GraphColor> ParseColour(const std::string& text) {
    int parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = text.find(' ', start);
        if ((i < 2) != (end != std::string::npos)) return std::nullopt;
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        parts[i] = std::clamp(std::atoi(part.c_str()), 0, 255);
        start = end + 1;
    }
    return GraphColor::rgb(static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                           static_cast<std::uint8_t>(parts[2]));
}

}  // namespace

std::optional<std::array<GraphColor, 3>> ParseGraphColours(const foundation::Dictionary& stored) {
    std::array<GraphColor, 3> colours;
    for (int i = 0; i < 3; ++i) {
        const foundation::Value* value = stored.find(kColourKeys[i]);
        const std::string* text = value != nullptr ? value->asString() : nullptr;
        if (text == nullptr) return std::nullopt;
        std::optional<GraphColor> colour = ParseColour(*text);
        if (!colour) return std::nullopt;
        colours[static_cast<size_t>(i)] = *colour;
    }
    return colours;
}

foundation::Dictionary GraphColoursDictionary(const std::array<GraphColor, 3>& colours) {
    foundation::Dictionary out;
    for (int i = 0; i < 3; ++i) {
        const GraphColor& c = colours[static_cast<size_t>(i)];
        char text[32];
        std::snprintf(text, sizeof text, "%d %d %d", c.red, c.green, c.blue);
        out.set(kColourKeys[i], std::string(text));
    }
    return out;
}

std::string ZRGraphController::documentPath(const char* file) {
    return foundation::applicationDocumentsPath() + "/" + file;
}

ZRGraphController::ZRGraphController() : ZRModuleController(kModuleGraph) {}

ZRGraphController::~ZRGraphController() {
    if (drawGraphView) drawGraphView->removeFromSuperview();
    if (picker_) picker_->removeFromSuperview();
}

void ZRGraphController::loadView() {
    const bool tall = tallScreen();
    const double t = tall ? 30 : 0;
    auto root = std::make_shared<ui::View>(
        ui::Rect(0, 0, 320, foundation::screenMetrics().heightPoints - kStatusStripHeight));
    root->setBackgroundColor(ui::Color::rgb255(22, 23, 27));

    const ui::Rect keyboardFrame = tall ? ui::Rect(0, 192, 320, 350) : ui::Rect(0, 135, 320, 325);
    // The header reaches down to the keyboard. On the tall screen the inputs
    // sit 30 points lower over a taller picture drawn for it: the short one
    // stretched to the keyboard would lose its grid, and one of its own
    // height would leave a dark band above the keyboard.
    ui::Image header = resourceImage(tall ? "images/Graph/graph_bgr_tall.jpg" : "images/Graph/graph_bgr.jpg");
    auto background = std::make_shared<ui::ImageView>(header.stretchable(2, 2));
    background->setFrame(ui::Rect(0, -2, 320, std::max(header.size().height, keyboardFrame.y() + 2)));
    root->addSubview(background);

    // The inputs lie in a strip of their own above the keyboard. It holds
    // them whole; where the line over the pad needs the room (the short
    // screen leaves none between the third input and the keys), the strip
    // ends above the line and its inputs scroll, as a list's rows do.
    auto inputs = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 320, keyboardFrame.y()));
    inputs->setBackgroundColor(ui::Color::clear());
    inputs->setContentSize({320, keyboardFrame.y()});
    inputs->setShowsVerticalScrollIndicator(false);
    inputs->setShowsHorizontalScrollIndicator(false);
    inputs->setDelaysContentTouches(false);
    root->addSubview(inputs);
    const double inputTops[3] = {t + 2, t + 44, t + 88};
    const double buttonTops[3] = {t + 3, t + 50, t + 93};
    for (int i = 0; i < 3; ++i) {
        auto field = std::make_shared<ui::ImageView>(InputFieldImage({265, 42}));
        field->setFrame(ui::Rect(8, inputTops[i] - 2, 265, 42));
        inputs->addSubview(field);
        auto input = std::make_shared<MyLedViewLite>(ui::Rect(9, inputTops[i], 263, 38));
        input->setBackgroundColor(ui::Color::clear());
        input->setDelegate(this);
        inputs->addSubview(input);
        graphFunc_[static_cast<size_t>(i)] = input;

        auto button = std::make_shared<ui::Button>(ui::Rect(274, buttonTops[i], 37, 37));
        button->addTarget(this, [this](ui::Control& sender, const ui::Event*) {
            openColorPicker(static_cast<ui::Button&>(sender));
        }, ui::kControlEventTouchUpInside);
        inputs->addSubview(button);
        colourButtons_[static_cast<size_t>(i)] = button;
        auto frame = std::make_shared<ui::ImageView>(resourceImage("images/Graph/graph_colour.png"));
        frame->setFrame(ui::Rect(273, buttonTops[i] - 1, 39, 39));
        frame->setUserInteractionEnabled(false);
        inputs->addSubview(frame);
        paintColourButton(i);
    }

    m_pKeyboard = std::make_shared<ZRKeyboard>(keyboardFrame);
    m_pKeyboard->setDelegate(this);
    root->addSubview(m_pKeyboard);
    setView(root);
    refreshKeyboard();

    selectedGraphFunc = graphFunc_[0].get();
    prevSelectedGraphFunc = nullptr;
    selectedGraphFunc->setSelectedState(true);
    loadData();
}

void ZRGraphController::paintColourButton(int index) {
    auto& button = colourButtons_[static_cast<size_t>(index)];
    if (button) button->setBackgroundColor(colours_[static_cast<size_t>(index)].opaque());
}

void ZRGraphController::loadData() {
    for (int i = 0; i < 3; ++i) graphFunc_[static_cast<size_t>(i)]->LoadData(documentPath(kInputFiles[i]));
    // Colours it cannot read are a file it cannot use: kept aside and told.
    static const auto kColours = foundation::PlistShape::usableWhen(
        foundation::PlistShape::dictionary({}),
        [](const foundation::Value& v) { return ParseGraphColours(*v.asDictionary()).has_value(); });
    UserFile stored = LoadUserFile(documentPath(kGraphColourFile), kColours);
    if (stored.status != UserFileStatus::Read) return;
    colours_ = *ParseGraphColours(*stored.value.asDictionary());
    for (int i = 0; i < 3; ++i) paintColourButton(i);
}

void ZRGraphController::saveData() {
    if (!isViewLoaded()) return;
    for (int i = 0; i < 3; ++i) graphFunc_[static_cast<size_t>(i)]->SaveData(documentPath(kInputFiles[i]));
    SaveUserFile(documentPath(kGraphColourFile), foundation::Value(GraphColoursDictionary(colours_)));
}

void ZRGraphController::updateSkin() {
    refreshKeyboard();
    if (drawGraphView) drawGraphView->updateSkin();
}

void ZRGraphController::updateViewAppear() {
    // The page on screen types: its keyboard takes the desktop keys.
    if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
}

void ZRGraphController::refreshKeyboard() {
    if (!m_pKeyboard) return;
    record_ = tallScreen() ? kGraphKeyboardRecordTall : kGraphKeyboardRecord;
    m_pKeyboard->setKeys(&KeyboardTable[record_]);
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void ZRGraphController::didPressKey(ZRKeyboard*, int code) {
    switch (code) {
        case KeyCode::KeyMenu:
            // Up the responder chain to the pager, which opens the module menu.
            for (ui::Responder* r = this; r; r = r->nextResponder())
                if (r->handleAction(kPressMenuAction, nullptr)) break;
            return;
        case KeyCode::KeyDrawGraph:
        case KeyCode::KeyEquals:
            openGraph();
            return;
        default:
            if (selectedGraphFunc) selectedGraphFunc->InputCommand(code);
            saveData();  // each change at once: an end without a quit keeps it
    }
}

bool ZRGraphController::didTypeBlank(ZRKeyboard*) {
    if (!selectedGraphFunc) return false;
    selectedGraphFunc->InputCommand(KeyCode::KeySpace);
    saveData();
    return true;
}

bool ZRGraphController::didTypeLetters(ZRKeyboard*, const std::string& letters) {
    if (!selectedGraphFunc) return false;
    selectedGraphFunc->InsertString(letters, false);
    selectedGraphFunc->setNeedsDisplay();
    saveData();
    return true;
}

bool ZRGraphController::keyDown(const ui::KeyPress& key) {
    if (selectedGraphFunc && selectedGraphFunc->clipboardKey(key)) return true;
    // Tab and Down go to the next input, Shift+Tab and Up to the one before,
    // round from the last to the first.
    const bool back = key.key == ui::Key::Up || (key.key == ui::Key::Tab && (key.modifiers & ui::kModShift));
    if ((key.key == ui::Key::Tab || key.key == ui::Key::Down || key.key == ui::Key::Up) && graphFunc_[0]) {
        int at = 0;
        for (size_t k = 0; k < graphFunc_.size(); ++k)
            if (graphFunc_[k].get() == selectedGraphFunc) at = static_cast<int>(k);
        const int count = static_cast<int>(graphFunc_.size());
        const int next = selectedGraphFunc ? (at + (back ? count - 1 : 1)) % count : 0;
        if (MyLedViewLite* field = graphFunc_[static_cast<size_t>(next)].get()) selectedMyLedViewLite(field);
        return true;
    }
    return ZRModuleController::keyDown(key);
}

void ZRGraphController::didSelectConstantValue(ZRKeyboard*, const std::string& value) {
    if (selectedGraphFunc) selectedGraphFunc->setString(value);
    saveData();
}

void ZRGraphController::selectedMyLedViewLite(MyLedViewLite* editor) {
    prevSelectedGraphFunc = selectedGraphFunc;
    selectedGraphFunc = editor;
    editor->setSelectedState(true);
    if (prevSelectedGraphFunc && prevSelectedGraphFunc != editor) prevSelectedGraphFunc->setSelectedState(false);
}

void ZRGraphController::openColorPicker(ui::Button& button) {
    selectedFunc = &button;
    if (picker_) picker_->removeFromSuperview();
    ui::Window* window = view()->window();
    if (window == nullptr) return;
    // On the window, where the page showed it: in front of the page, it takes
    // what is typed from the inputs under it (nothing reaches them) and
    // Escape closes it, as for every panel over a page.
    picker_ = std::make_shared<ColorPickerView>(view()->convertRect(ui::Screen::main().bounds(), nullptr));
    picker_->setDelegate(this);
    window->addSubview(picker_);
}

void ZRGraphController::didSelectColor(ColorPickerView* picker, std::uint8_t red, std::uint8_t green,
                                       std::uint8_t blue) {
    for (int i = 0; i < 3; ++i)
        if (colourButtons_[static_cast<size_t>(i)].get() == selectedFunc) {
            colours_[static_cast<size_t>(i)] = GraphColor::rgb(red, green, blue);
            paintColourButton(i);
        }
    saveData();
    if (picker) picker->removeFromSuperview();
    if (picker_.get() == picker) picker_.reset();
}

void ZRGraphController::openGraph() {
    ui::Window* window = ui::Window::keyWindow();
    if (window == nullptr) return;
    if (drawGraphView) drawGraphView->removeFromSuperview();
    const double h = foundation::screenMetrics().heightPoints;
    drawGraphView = DrawGraphView::create(ui::Rect(0, 0, 320, h), ui::Rect(5, 55, 310, h - 100));
    // The page plots at 8 points a unit; the labels stay at every fifth tick.
    drawGraphView->zoomOut();
    window->addSubview(drawGraphView);
    ui::AnimateTransition(*drawGraphView, ui::TransitionType::MoveIn, ui::TransitionSubtype::FromTop);
    std::optional<std::string> texts[3];
    for (int i = 0; i < 3; ++i) {
        std::string text;
        graphFunc_[static_cast<size_t>(i)]->OutputParsedString(text);
        texts[i] = text;
    }
    drawGraphView->setParameters(texts[0], texts[1], texts[2], colours_[0], colours_[1], colours_[2]);
    // The plot takes the desktop keys (Escape closes it); the page's
    // keyboard has them back afterwards.
    drawGraphView->setClosedHandler([this] {
        if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
    });
    drawGraphView->becomeFirstResponder();
}
