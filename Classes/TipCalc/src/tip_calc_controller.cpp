/*
 * Hosts the tip page as a module: its view is 320 points wide and fills the screen's height less
 * the status strip, and language changes reach it once loaded.
 */
#include "tipcalc/tip_calc_controller.h"

#include "foundation/image.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"

ZRTipCalcViewController::ZRTipCalcViewController() : ZRModuleController(kModuleTip) {}

void ZRTipCalcViewController::loadView() {
    tipView_ = std::make_shared<ZRTipCalcView>(
        ui::Rect(0, 0, 320, foundation::screenMetrics().heightPoints - kStatusStripHeight));
    setView(tipView_);
}

void ZRTipCalcViewController::updateLanguage() {
    if (tipView_) tipView_->updateLanguage();
}
