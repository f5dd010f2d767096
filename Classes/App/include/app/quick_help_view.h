// The quick-help overlay: a light panel with rounded corners over the
// current module, showing that module's HTML help (for the scientific page,
// the help of the input mode in force). A touch outside the text closes it.
#pragma once

#include <memory>
#include <string>

#include "ui/view.h"

namespace services {
class WebView;
}

class ZR_QuickHelp : public ui::View {
public:
    // Where the panel and the text sit on the screen.
    static constexpr ui::Rect kPanel{25, 160, 270, 295};
    static constexpr ui::Rect kText{29, 166, 262, 283};

    ZR_QuickHelp(const ui::Rect& frame, int moduleId);

    // The help file of a module in an input mode; empty when it has none.
    static std::string helpFileFor(int moduleId, int inputMode);
    // The input mode the help follows: the scientific, basic and base
    // conversion pages' own settings, 0 for the others.
    static int inputModeFor(int moduleId);

    int module() const { return curModule_; }
    int inputMode() const { return curInputMode_; }
    const std::string& helpFile() const { return helpFile_; }
    services::WebView* webView() const { return webView_.get(); }

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    // Escape closes it, as a touch outside the text does.
    bool keyDown(const ui::KeyPress& key) override;

private:
    void fadeAway();

    int curModule_;
    int curInputMode_ = 0;
    std::string helpFile_;
    std::shared_ptr<services::WebView> webView_;
};
