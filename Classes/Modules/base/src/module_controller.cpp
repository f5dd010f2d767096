/*
 * Fills a module's placeholder page from the module catalogue. Name and icon path are looked up by
 * module id at every refresh, so a new id or language shows as soon as refreshPlaceholder runs.
 */
#include "modules/module_controller.h"

#include "placeholder_page.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/screen.h"

namespace {

// "images/menu/menu_graph.png" -> "images/modules/menu_graph.png": the
// large variant of the menu icon.
std::string largeIconPath(int moduleId) {
    const std::string icon = getTextandImage(moduleId).getString(MenuImgStateNormal);
    const auto slash = icon.rfind('/');
    // No slash means no file name to carry over, and substr(npos) would throw.
    if (icon.empty() || slash == std::string::npos) return {};
    return "images/modules" + icon.substr(slash);
}

}  // namespace

ZRModuleController::ZRModuleController(int moduleId) : moduleId_(moduleId) {}

ZRModuleController::~ZRModuleController() = default;

std::string ZRModuleController::displayName() const {
    return getTextandImage(moduleId_).getString(MenuNameKey);
}

void ZRModuleController::setModuleId(int moduleId) {
    moduleId_ = moduleId;
    refreshPlaceholder();
}

void ZRModuleController::loadView() {
    // A page of the pager: the screen less the status strip.
    const ui::Rect screen = ui::Screen::main().bounds();
    auto page = std::make_shared<PlaceholderPage>(ui::Rect(0, 0, screen.width(), screen.height() - kStatusStripHeight));
    setView(page);
    refreshPlaceholder();
}

void ZRModuleController::refreshPlaceholder() {
    // An id set before the view exists is not lost: loadView refreshes once the page is in place.
    if (!isViewLoaded()) return;
    // The cast yields null for a subclass's own view.
    if (auto* page = dynamic_cast<PlaceholderPage*>(view().get())) page->show(displayName(), largeIconPath(moduleId_));
}

void ZRModuleController::updateLanguage() { refreshPlaceholder(); }
