// Modules 0 (scientific) and 9 (basic): an LED calculator on top and a
// keyboard below it. The page picks the keyboard of the input mode, key
// page and screen, handles the keys that change the page itself (menu, key
// pages, the function and stack lists) and hands every other key to the LED
// calculator unchanged.
#pragma once

#include <memory>

#include "keyboard/led/led_view.h"
#include "keyboard/lists/constant_list_controller.h"
#include "keyboard/lists/function_list_controller.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controller.h"
#include "shell/module_catalogue.h"

class ZRScientificController : public ZRModuleController,
                               public ZRKeyboardDelegate,
                               public ConstantListDelegate,
                               public ZRListControllerDelegate {
public:
    ZRScientificController() : ZRModuleController(kModuleScientific) {}
    // true serves the basic page, false the scientific page.
    virtual void setBasicMode(bool basic);
    bool isBasic() const { return bBasic_; }
    bool isTrigPage() const { return bTrig_; }

    void loadView() override;
    // Makes the keyboard and begins cutting its key pictures.
    void prepareAhead() override;
    // Loads the keyboard of the page, input mode, key page and screen. An
    // input mode outside 0..2 keeps the keys the keyboard has.
    void refreshKeyboard();
    // Sets the keyboard record the input mode and the angle keys ask for.
    void setKeyboardRecord();

    // ---- messages from the pager ----
    void saveData() override;
    void updateSkin() override;
    void updateLanguage() override;
    void updateViewAppear() override;
    ui::Responder* typingResponder() override { return m_pKeyboard.get(); }
    // Ctrl+C and Ctrl+V copy the result and paste, from the pad's chain.
    bool keyDown(const ui::KeyPress& key) override;

    // ---- keyboard ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // Backspace, Delete, Home, End, Up and Down edit at the display's caret.
    bool takesEditingKey(ZRKeyboard*, ui::Key) override { return m_pLEDView != nullptr; }
    void didPressEditingKey(ZRKeyboard* keyboard, ui::Key key) override;
    // Typed letters spell function names into an expression ("sin", "pi"),
    // as a paste of them does; the other input modes take no names.
    bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) override;
    // The input mode in force says which typed signs it takes; a blank
    // parts words in an expression.
    bool takesTypedCode(ZRKeyboard*, int code) override { return m_pLEDView && m_pLEDView->takesTypedCode(code); }
    bool didTypeBlank(ZRKeyboard*) override { return m_pLEDView && m_pLEDView->typeBlank(); }
    // A constant chosen in the constants list is entered as a number.
    void constantListController(ConstantListController& list, const std::string& value) override;
    // A function chosen in a function list acts as its key.
    void listController(ZRListController& list, int keyCode) override;

    // The function list of key 233 (made anew on each press) and the stack
    // list of key 237 (made once); null until first shown.
    ZRListController* functionList() const { return functionList_.get(); }
    ZRListController* functionListRPN() const { return functionListRPN_.get(); }

    UILEDView* ledView() const { return m_pLEDView.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    int keyboardRecord() const { return record_; }

private:
    bool bBasic_ = false;
    bool bTrig_ = false;
    int record_ = -1;
    std::shared_ptr<UILEDView> m_pLEDView;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    std::shared_ptr<ZRListController> functionList_;
    std::shared_ptr<ZRListController> functionListRPN_;

    int inputModeSetting() const;
    void showFunctionList();
    void showStackList();
};
