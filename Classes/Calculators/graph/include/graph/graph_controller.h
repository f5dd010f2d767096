// The graph module's page (module 5): three function inputs with a colour
// button each over the graph keyboard. The graph key opens the plot over the
// whole window. Inputs and colours are kept in the documents folder
// ("graph_led1.dat" .. "graph_led3.dat", "graph_colour.dat").
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "foundation/value.h"
#include "graph/color_picker_view.h"
#include "graph/draw_graph_view.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controller.h"
#include "ui/button.h"

inline constexpr const char* kGraphColourFile = "graph_colour.dat";

// The three colours of a "graph_colour.dat" dictionary ("1", "2", "3", each
// "red green blue"); nullopt unless all three hold exactly three numbers.
std::optional<std::array<GraphColor, 3>> ParseGraphColours(const foundation::Dictionary& stored);
foundation::Dictionary GraphColoursDictionary(const std::array<GraphColor, 3>& colours);

class ZRGraphController : public ZRModuleController,
                          public ZRKeyboardDelegate,
                          public MyLedViewLiteDelegate,
                          public ColorPickerViewDelegate {
public:
    static constexpr std::array<GraphColor, 3> kDefaultColours = {
        GraphColor::rgb(255, 0, 0), GraphColor::rgb(0, 255, 0), GraphColor::rgb(255, 255, 0)};

    ZRGraphController();
    ~ZRGraphController() override;

    void loadView() override;
    void loadData();
    void saveData() override;
    void updateSkin() override;
    void updateViewAppear() override;
    ui::Responder* typingResponder() override { return m_pKeyboard.get(); }
    // Ctrl+C and Ctrl+V copy and paste the picked input, from the pad's
    // chain; Tab and Down pick the next input, Shift+Tab and Up the one before.
    bool keyDown(const ui::KeyPress& key) override;
    void refreshKeyboard();

    // The graph key stands where the other pads have "=": a typed "=" or
    // Return (the evaluate code) draws the graph.
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // Typed letters ("x", "sin") go into the picked input as a paste of them does.
    bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) override;
    // A typed blank parts words as on the calculators' line (7 mod 3, sin 30).
    bool didTypeBlank(ZRKeyboard* keyboard) override;
    // A function typed into an input has no way back once cleared, so Escape
    // leaves it; the pad's clear key still empties the input.
    bool escapeClears(ZRKeyboard*) override { return false; }
    // The line over the pad leaves the picked input in sight.
    const ui::View* fieldTypedInto(ZRKeyboard*) override { return selectedGraphFunc; }
    // After the copy and paste menu the keys go back to the page's pad.
    ui::Responder* myLedViewLiteKeysReturnTo(MyLedViewLite*) override { return typingResponder(); }
    // A paste by Ctrl+V or by the input's own menu is kept at once, as a key is.
    void myLedViewLiteDidPaste(MyLedViewLite*) override { saveData(); }
    // The picked input takes every sign its editor has; Return draws.
    bool takesTypedCode(ZRKeyboard*, int code) override {
        return code == KeyCode::KeyEquals || (selectedGraphFunc && MyLedViewLite::TakesKeyCode(code));
    }
    void myLedViewLiteRefusedLongText(MyLedViewLite*) override {
        if (m_pKeyboard) m_pKeyboard->refuseTyped(MyLedViewLite::LongTextRefusal());
    }
    void didSelectConstantValue(ZRKeyboard* keyboard, const std::string& value) override;
    void selectedMyLedViewLite(MyLedViewLite* editor) override;
    void openColorPicker(ui::Button& button);
    void didSelectColor(ColorPickerView* picker, std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    void openGraph();

    // ---- for the page's tests ----
    MyLedViewLite* input(int index) const { return graphFunc_[static_cast<size_t>(index)].get(); }
    MyLedViewLite* selectedInput() const { return selectedGraphFunc; }
    ui::Button* colourButton(int index) const { return colourButtons_[static_cast<size_t>(index)].get(); }
    GraphColor colour(int index) const { return colours_[static_cast<size_t>(index)]; }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    int keyboardRecord() const { return record_; }
    DrawGraphView* plotView() const { return drawGraphView.get(); }
    ColorPickerView* colourPicker() const { return picker_.get(); }
    static std::string documentPath(const char* file);

private:
    void paintColourButton(int index);

    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    std::array<std::shared_ptr<MyLedViewLite>, 3> graphFunc_;
    MyLedViewLite* selectedGraphFunc = nullptr;
    MyLedViewLite* prevSelectedGraphFunc = nullptr;
    std::array<GraphColor, 3> colours_ = kDefaultColours;
    std::array<std::shared_ptr<ui::Button>, 3> colourButtons_;
    ui::Button* selectedFunc = nullptr;
    std::shared_ptr<ColorPickerView> picker_;
    std::shared_ptr<DrawGraphView> drawGraphView;
    int record_ = -1;
};
