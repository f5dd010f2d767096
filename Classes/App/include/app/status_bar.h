// The 20-point strip across the top of the main screen: the names of the
// switched-on modules in page order with the current one highlighted, a
// lock button at the left end that switches paging by swipe on and off, and
// a quick-help button at the right end. While paging is locked the row of
// names gives way to one label with the current module's name.
//
// The strip's names are fixed when it is made; the pager makes a new strip
// when the module list or the language changes.
#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/label.h"
#include "ui/scroll_view.h"

// What the strip's buttons ask of the screen around it.
class StatusBarDelegate {
public:
    virtual ~StatusBarDelegate() = default;
    // Paging by swipe allowed or not (the setting is already stored).
    virtual void showQuickSelFnc(bool on) = 0;
    virtual void showQuickHelp() = 0;
    virtual bool shouldShowQuickHelp() const = 0;
};

class ZRStatusBar : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr unsigned kNoItem = UINT_MAX;
    static constexpr double kNameGap = 20;
    // The lock and help buttons' pictures, and the room names keep from them.
    static constexpr double kButtonWidth = 20;
    static constexpr double kButtonClearance = 6;

    ZRStatusBar(const ui::Rect& frame, StatusBarDelegate* delegate);

    // Highlights the name of that page and scrolls it into view.
    void setCurrentIndex(unsigned index);
    unsigned currentIndex() const { return curItemIndex_; }
    // Shows the lock state of "kSetting_OnOffQuickSelFuntion".
    void updateScrollLockState();
    // Shows the help button only when the current module has quick help.
    void updateQuickHelpState();

    void pressScrollLock();
    void pressHelp();

    // ---- parts, for the pager and for tests ----
    const std::vector<std::string>& names() const { return arrText_; }
    const std::vector<std::shared_ptr<ui::Label>>& labels() const { return arrLabel_; }
    ui::ScrollView* namesView() const { return scrollView_.get(); }
    ui::Button* helpButton() const { return helpBtn_.get(); }
    ui::Button* scrollLockButton() const { return scrollLockBtn_.get(); }
    ui::Label* currentNameLabel() const { return lblShow_.get(); }
    bool showsLockedImage() const { return locked_; }

private:
    StatusBarDelegate* delegate_;  // not owned
    std::vector<std::shared_ptr<ui::Label>> arrLabel_;
    std::vector<std::string> arrText_;
    int numItemOnScreen_ = 4;
    std::shared_ptr<ui::ScrollView> scrollView_;
    unsigned curItemIndex_ = kNoItem;
    std::shared_ptr<ui::Button> helpBtn_;
    std::shared_ptr<ui::Button> scrollLockBtn_;
    std::shared_ptr<ui::Label> lblShow_;
    bool locked_ = false;
};
