// What the main pager asks of every module's controller: save its data,
// redraw in a new skin, take a new language, and refresh when its page
// comes on screen. The defaults do nothing, so a module answers only the
// messages it cares about.
//
// Until a module's own screens exist, its controller is a placeholder page
// that shows the module's icon and name under a bar with the menu button.
//
//   class ZRGraphController : public ZRModuleController {
//   public:
//       ZRGraphController() : ZRModuleController(kModuleGraph) {}
//       void saveData() override { writeInputs(); }
//   };
#pragma once

#include <memory>
#include <string>

#include "ui/view_controller.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

// The responder-chain action every module page's menu button sends; the
// main pager answers it by presenting the module menu.
inline constexpr const char* kPressMenuAction = "pressMenu";
// Sent up the responder chain by a page whose quick help came or went (the
// pager then asks shouldShowQuickHelp again).
inline constexpr const char* kQuickHelpStateAction = "updateQuickHelpState";

class ZRModuleController : public ui::ViewController {
public:
    explicit ZRModuleController(int moduleId);
    ~ZRModuleController() override;

    // The ModuleId of the page this controller serves.
    int moduleId() const { return moduleId_; }

    // ---- messages from the pager ----
    virtual void saveData() {}
    virtual void updateSkin() {}
    virtual void updateLanguage();
    virtual void updateViewAppear() {}
    // What takes the desktop keyboard's keys while the page is on screen (its
    // number pad, or the screen it has open over the pad); null for a page
    // that types nothing.
    virtual ui::Responder* typingResponder() { return nullptr; }
    // Asked of the page the program opens on, before the rest of the first
    // screen is built: begins on a worker what building the page's view
    // would otherwise wait for, so that it runs meanwhile.
    virtual void prepareAhead() {}

    void loadView() override;
    // Shows the module's name in the current language on the placeholder
    // page; does nothing once the module has its own page.
    void refreshPlaceholder();

protected:
    // The name shown on the placeholder page (the menu's label of the module).
    virtual std::string displayName() const;
    void setModuleId(int moduleId);

private:
    int moduleId_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> iconView_;
};
