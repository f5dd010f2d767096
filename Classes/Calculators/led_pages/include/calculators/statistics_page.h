// Module 3, statistics: an LED calculator over the statistics keyboard. Its
// keys type statistics of the data set ("avg(X)", "N(X)", ...) into the
// expression; the data set is register 29 of the LED calculator's engine,
// entered in the full-screen data editor that key 164 opens and "Done"
// closes. The editor is made with the page, so the saved data set is in the
// engine before the editor was ever opened.
#pragma once

#include <memory>

#include "calculators/statistic_data_editor.h"
#include "foundation/notification_center.h"
#include "keyboard/led/led_typed_keys.h"
#include "keyboard/led/led_view.h"
#include "keyboard/lists/function_list_controller.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controller.h"
#include "shell/module_catalogue.h"

class ZRStatisticsController : public ZRModuleController,
                               public ZRKeyboardDelegate,
                               public ZRListControllerDelegate {
public:
    ZRStatisticsController() : ZRModuleController(kModuleStatistics) {}
    ~ZRStatisticsController() override;

    void loadView() override;
    // The statistics keyboard: 12, or 13 on the tall screen.
    void refreshKeyboard();
    void initNotification();
    // Opens the data editor over the whole window (key 164).
    void openDataEditor();
    // Closes it ("Done").
    void dissmisPopover();
    bool isDataEditorShown() const;

    // ---- messages from the pager ----
    // Saves the LED calculator, and the data editor's values when it is open.
    void saveData() override;
    void updateSkin() override;
    void updateLanguage() override;
    void updateViewAppear() override;
    // The pad, unless the data editor (which types for itself) is open.
    ui::Responder* typingResponder() override;
    // Ctrl+C and Ctrl+V copy the result and paste, from the pad's chain.
    bool keyDown(const ui::KeyPress& key) override;

    // ---- keyboard ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // Backspace, Delete, Home, End, Up and Down edit at the display's caret.
    bool takesEditingKey(ZRKeyboard*, ui::Key) override { return m_pLEDView != nullptr; }
    void didPressEditingKey(ZRKeyboard* keyboard, ui::Key key) override;
    // Typed letters spell function names, as on the scientific page.
    bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) override {
        return TypeLettersOnLED(m_pLEDView.get(), keyboard, letters);
    }
    bool takesTypedCode(ZRKeyboard*, int code) override { return m_pLEDView && m_pLEDView->takesTypedCode(code); }
    bool didTypeBlank(ZRKeyboard*) override { return m_pLEDView && m_pLEDView->typeBlank(); }
    void didSelectConstantValue(ZRKeyboard* keyboard, const std::string& value) override;
    // A distribution chosen in the list acts as its key.
    void listController(ZRListController& list, int keyCode) override;
    // The distribution list of key 234: made on first use and kept.
    ZRListController* functionList() const { return functionList_.get(); }

    UILEDView* ledView() const { return m_pLEDView.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    ZRStatisticDataViewController* dataEditor() const { return _statisticDataCtrl.get(); }
    int keyboardRecord() const { return record_; }

private:
    int record_ = -1;
    // The editor before the LED view: it lets go of register 29 before the
    // engine goes.
    std::shared_ptr<UILEDView> m_pLEDView;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    std::shared_ptr<ZRStatisticDataViewController> _statisticDataCtrl;
    std::shared_ptr<ZRListController> functionList_;
    foundation::ObserverToken doneObserver_;

    void showDistributionList();
};
