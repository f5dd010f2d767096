// The about page: the about picture with the product's version, and the
// function reference page: the HTML function reference in a web view. Both
// are window pages with the shell's back button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell_ui/window_pages.h"
#include "ui/label.h"

namespace services {
class WebView;
}

class ZRAboutController : public NavigatedPage {
public:
    void close();
    void updateLanguage();
    static std::string getProductVersion();
    // The feedback mail, as the menu sends it; tell-friends does nothing here.
    void pressFeedback();
    void pressTellFriends() {}
    ui::Label* versionLabel() const { return m_plblVersion_.get(); }

    void loadView() override;

private:
    // The tagline, the feature list and the closing line over the picture,
    // in the language of the texts.
    void showTexts();

    std::shared_ptr<ui::Label> m_plblVersion_;
    std::shared_ptr<ui::Label> tagline_;
    std::vector<std::shared_ptr<ui::Label>> features_;
    std::shared_ptr<ui::Label> closing_;
};

class ZRFunctionReferenceController : public NavigatedPage {
public:
    void close();
    void updateLanguage();
    services::WebView* webView() const { return webView_.get(); }

    void loadView() override;

private:
    // Loads the reference page of the language in use, unless it shows.
    void showReference();

    std::shared_ptr<services::WebView> webView_;
    std::string shownFile_;
};
