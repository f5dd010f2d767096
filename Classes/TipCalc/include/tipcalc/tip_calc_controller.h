// The tip page's controller (module 8): it makes the page view, which does
// all the work, and passes language changes on to it.
#pragma once

#include <memory>

#include "modules/module_controller.h"
#include "tipcalc/tip_calc_view.h"

class ZRTipCalcViewController : public ZRModuleController {
public:
    ZRTipCalcViewController();
    void loadView() override;
    void updateLanguage() override;
    ZRTipCalcView* tipView() const { return tipView_.get(); }
    ui::Responder* typingResponder() override { return tipView_.get(); }

private:
    std::shared_ptr<ZRTipCalcView> tipView_;
};
