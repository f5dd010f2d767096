// Modules 0 (scientific) and 9 (basic): an LED calculator on top and a
// keyboard below it. The page picks the keyboard of the input mode, key
// page and screen, handles the keys that change the page itself (menu, key
// pages) and hands every other key to the LED calculator. The scientific
// page issue replaces this class with its own, under the same name.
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
    // YES serves the basic page, NO the scientific page.
    virtual void setBasicMode(bool basic);
    bool isBasicMode() const { return basic_; }
    bool isTrigPage() const { return trig_; }

    void loadView() override;
    // Loads the keyboard of the page, input mode, key page and screen.
    void refreshKeyboard();

    // ---- messages from the pager ----
    void saveData() override;
    void updateSkin() override;
    void updateViewAppear() override;
    void didReceiveMemoryWarning();

    // ---- keyboard ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // A constant chosen in the constants list is entered as a number.
    void constantListController(ConstantListController& list, const std::string& value) override;
    // A function chosen in a function list acts as its key.
    void listController(ZRListController& list, int keyCode) override;
    // The open function list (233 or 237), or null.
    ZRListController* functionList() const { return openList_; }

    UILEDView* ledView() const { return m_pLEDView.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    int keyboardRecord() const { return record_; }

private:
    bool basic_ = false;
    bool trig_ = false;
    int record_ = -1;
    std::shared_ptr<UILEDView> m_pLEDView;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    std::shared_ptr<ZRListController> functionList_;
    std::shared_ptr<ZRListController> stackList_;
    ZRListController* openList_ = nullptr;

    void showFunctionList(int code);
};
