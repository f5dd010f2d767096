// The help of the wizard step the user is on, or the TeX tutorial, chosen
// by a "Help" / "TeX Tuto" switch in the navigation bar. The wizard makes
// the screen once and pushes it from its help button; the step is the
// module state's m_nWizardStep (0 to 3).
#pragma once

#include <memory>
#include <string>

#include "ui/segmented_control.h"
#include "ui/view.h"
#include "ui/view_controller.h"

namespace services {
class WebView;
}

// The page of a content id: 0 to 3 the current step's help, above 3 the
// tutorial. Relative to the bundle's resources.
std::string ContextHelpPage(int contentId);

class ContextHelpView : public ui::View {
public:
    static constexpr double kLoadDelay = 0.5;
    explicit ContextHelpView(const ui::Rect& frame);
    ~ContextHelpView() override;

    void loadHelp();
    void reloadContent(int contentId);
    services::WebView* _webView() const { return webView_.get(); }
    int contentId() const { return contentId_; }

private:
    void load(const std::string& page);

    std::shared_ptr<services::WebView> webView_;
    int contentId_ = 0;
};

class ContextHelpViewController : public ui::ViewController {
public:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void segmentAction();

    ContextHelpView* helpView() const { return helpView_.get(); }
    ui::SegmentedControl* segmentedControl() const { return segments_.get(); }

private:
    std::shared_ptr<ContextHelpView> helpView_;
    std::shared_ptr<ui::SegmentedControl> segments_;
};
