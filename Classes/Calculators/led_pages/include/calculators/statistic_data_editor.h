// The statistics data editor: a full-screen page on which the user types or
// pastes the values of the data set, with a number pad, the count of values,
// the separator's name and a back button that stores the data set.
//
//   ZRStatisticDataViewController  the page, and the data set's three forms
//                                  (items, register 29, the data file)
//   StatisticLedView               the text area: the text view and its
//                                  text model, always alike
//   MyUITextView                   the text view; cut and paste go to the
//                                  text area instead of editing
//   SpaceViewController            the separator chooser pop-up
//
// Notifications (default centre, object = the sender, payload in userInfo):
// "Done" (the editor is left), "Space" ("row": the chosen row), "Change
// Space" ("separator"), "updateCount", "cut", "paste" ("string").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/statistic_data_set.h"
#include "calculators/statistic_text_model.h"
#include "foundation/notification_center.h"
#include "keyboard/zr_keyboard.h"
#include "shell_ui/window_pages.h"
#include "ui/label.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"
#include "ui/text_view.h"
#include "ui/view_controller.h"

class ZorvexCore;

inline constexpr const char* kNotifyStatisticDone = "Done";
inline constexpr const char* kNotifyStatisticSpace = "Space";
inline constexpr const char* kNotifyStatisticChangeSpace = "Change Space";
inline constexpr const char* kNotifyStatisticUpdateCount = "updateCount";
inline constexpr const char* kNotifyStatisticCut = "cut";
inline constexpr const char* kNotifyStatisticPaste = "paste";
inline constexpr const char* kSetting_SpaceSatistics = "kSetting_SpaceSatistics";
// What the editor's text held after its last separator (a value still being
// typed), kept with the data so that a start shows the text as it was left.
inline constexpr const char* kSetting_StatisticsTyping = "kSetting_StatisticsTyping";

class MyUITextView : public ui::TextView {
public:
    using ui::TextView::TextView;
    // Posts "paste" with the pasteboard's text instead of pasting.
    void paste() override;
    // The selection goes to the pasteboard and leaves the display; then "cut".
    void cut() override;
    // The selection, written with the number format's decimal mark: the
    // editor shows a point in every format, and a page pasting "1.234" in
    // a format with a decimal comma reads a thousand and more.
    void copy() override;
    // Typed text goes through the editor's pad, never straight in: the pad
    // takes what it has keys for and refuses the rest with a word.
    void insertText(std::string_view text) override;
    // Backspace is the pad's delete (or takes back a refused key).
    void deleteBackward() override;
    // Tab and Shift+Tab end a value, as a blank does.
    bool keyDown(const ui::KeyPress& key) override;

    // The editor's pad, which reads typed text as its keys.
    ZRKeyboard* pad = nullptr;

private:
    std::string cutText_;
};

class StatisticLedView : public ui::View, public ui::TextViewDelegate {
public:
    explicit StatisticLedView(const ui::Rect& frame);
    ~StatisticLedView() override;

    void setForcus();
    // The text becomes the items, each followed by the separator, and the
    // value that was being typed (StatisticTextModel::setItems).
    void setDataToLed(const std::vector<std::string>& items, const std::string& separator,
                      std::string_view typing = {});
    std::string getStringInLed() const { return model_.text(); }
    // Every value followed by the new separator.
    void parserString(const std::string& oldSeparator, const std::string& newSeparator);
    // False when the key was refused (see StatisticTextModel::InputCommand).
    bool InputCommand(int code);
    int m_iCount() const { return model_.count(); }
    std::string m_pStrSpace() const { return std::string(1, model_.separator()); }
    // Keeps the first `limit` values; true when some were dropped.
    bool limitValues(int limit);

    void pastedString(const std::string& pasted);
    // Whether a value is being typed before the caret (a separator typed
    // there ends it; with none, a separator has nothing to end).
    bool valueBeforeCaret();
    // The display has cut `removed` at its selection.
    void cutString(const std::string& removed);

    MyUITextView* textView() const { return m_pTextView.get(); }
    const StatisticTextModel& model() const { return model_; }

private:
    void readSelection();
    void showModel();
    void onPasteTruncated();

    StatisticTextModel model_;
    std::shared_ptr<MyUITextView> m_pTextView;
    foundation::ObserverToken pasteObserver_;
    foundation::ObserverToken cutObserver_;
};

class SpaceViewController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    SpaceViewController();
    void setChoseSpace(const std::string& separator);
    int selectedRow() const { return selected_; }
    void selectRow(int row);

    void loadView() override;
    int numberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    int selected_ = 0;
    std::shared_ptr<ui::TableView> table_;
};

// A separator's name in the current language ("Enter", "Tab", ";", "Space"
// in English); empty for a character that separates nothing.
std::string SeparatorShownName(char separator);
// The next-value key's word in the current language ("NEXT" in English).
std::string NextKeyWord();

class ZRStatisticDataViewController : public NavigatedPage, public ZRKeyboardDelegate {
public:
    ZRStatisticDataViewController();
    ~ZRStatisticDataViewController() override;

    // ---- the data set ----
    // Takes the statistics page's engine and loads the data file into it.
    void initZorvexCore(ZorvexCore* core);
    void initData();
    bool loadData(const std::string& path);
    bool saveData(const std::string& path);
    void addDataToItemsList();
    void getItemData();
    int getItemCount() const { return static_cast<int>(arrItemStr.size()); }
    void updateStatisticData();
    // The values and the separator as the text area shows them, on disk at
    // once (the data file handed to the disk worker, the separator to the
    // settings): an end without going back keeps what was typed. Nothing
    // is written when they are what was kept last.
    void keepEdits();
    // The separator and the value being typed at the text's end, to the
    // settings.
    void keepSeparatorAndTyping();
    // Stores the data set (items, register 29, the file, the separator);
    // more than 65,535 values are cut to that with an alert.
    void commit();
    // The back button: commit, then "Done".
    void done();

    // ---- the screen ----
    void loadView() override;
    void updateLanguage();
    void refreshKeyboard();
    void updateCount();
    void setSpace(const std::string& separator);
    void changeSpace(const std::string& separator);
    void changeMoodSpace(int row);
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // Typed keys: digits, the decimal mark, a minus (the sign), "e" after a
    // digit; a blank, Tab, Return or ";" ends the value. A typed key that
    // changes nothing where the caret is is refused with a word.
    bool takesTypedCode(ZRKeyboard* keyboard, int keyCode) override;
    bool didTypeBlank(ZRKeyboard* keyboard) override;
    bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) override;
    // The separator and blank keys wear the two labels instead of pictures;
    // so does the next-value key where the language has its own word for it.
    std::optional<ui::Image> imageForKeyAtIndex(ZRKeyboard* keyboard, int index) override;
    // The editor writes a point in every number format: a comma parts values.
    char decimalMarkOnPad(ZRKeyboard*) override { return '.'; }
    void showSpaceChooser();

    StatisticLedView* statisticLed() const { return _statisticLed.get(); }
    SpaceViewController* spaceController() const { return _statisticSpaceCtrl.get(); }
    // The chooser's pop-up, made with the chooser (the editor holds it: the
    // pop-up holds the chooser, so the chooser cannot hold the pop-up).
    ui::PopoverController* spacePopover() const { return spacePopover_.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    const std::string& separator() const { return _strSpalce; }
    std::string countText() const;
    std::string separatorLabelText() const;
    const std::vector<std::string>& items() const { return arrItemStr; }
    int m_nDataSize = 0;

private:
    void ensureLoaded();
    // A key typed on the desktop keyboard, refused when it changes nothing.
    void typedKey(ZRKeyboard* keyboard, int code);
    // A typed blank, Tab, Return or ";": ends the value being typed; the
    // pad's NEXT key alone repeats a value.
    void typedSeparator(ZRKeyboard* keyboard);
    // The key given to the text area; a key that would make a value the
    // calculator cannot hold is refused on the pad's line with a word.
    bool keyTakenInRange(ZRKeyboard* keyboard, int code);

    ZorvexCore* m_calcCore = nullptr;
    CMatrixData m_data;
    std::vector<std::string> arrItemStr;
    // The value texts the data file held, until they join the items.
    std::vector<std::string> fileItems_;
    // The values the data file holds, as last read or kept.
    std::vector<std::string> keptValues_;
    std::string _strSpalce = "\n";
    std::shared_ptr<ui::Label> m_pLblNumber;
    std::shared_ptr<ui::Label> m_pLblSpace;
    // The next-value key's word where it differs from the key's picture.
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    std::shared_ptr<StatisticLedView> _statisticLed;
    std::shared_ptr<SpaceViewController> _statisticSpaceCtrl;
    std::shared_ptr<ui::PopoverController> spacePopover_;
    foundation::ObserverToken spaceObserver_;
    foundation::ObserverToken changeSpaceObserver_;
    foundation::ObserverToken countObserver_;
};
