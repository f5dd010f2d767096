/*
 * Builds the about page and the function reference page, which close through one shared helper.
 * The about page lays its labels over a picture, at points fixed in the picture's own coordinates.
 * The reference page holds a web view filled from an HTML file that the current language's texts
 * name. Each loadView ends by calling the routine that updateLanguage also uses, so a language
 * change rewrites the views already built, and before loading it sets only the title.
 */
#include "app/about_controller.h"

#include "app/menu_view_controller.h"
#include "foundation/file_system.h"
#include "foundation/image.h"
#include "services/url_resolve.h"
#include "services/web_view.h"
#include "shell/app_info.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

// The navigation controller's page closes first, then the key window plays the reveal. A page
// without a navigation controller skips the first step, and without a key window nothing is
// animated.
void closeWindowPage(NavigatedPage& page) {
    if (page.hasNavController()) CloseWindowPage(*page.navController());
    if (ui::Window* window = ui::Window::keyWindow())
        ui::AnimateTransition(*window, ui::TransitionType::Reveal, ui::TransitionSubtype::FromBottom);
}

std::string versionText() {
    return LanguageManager::shared().getText("kVersion", "About") + " " + AppInfo::getProductVersion();
}

// The texts the about picture leaves to the page, under their keys: the
// tagline, the five lines of what the application holds, the closing line.
constexpr LanguageText kTagline{"kTagline", "About"};
// The index is both the row on the page and the link to the label in features_, so the order here
// is the order shown.
constexpr LanguageText kFeatures[] = {{"kFeatureCalculators", "About"},
                                      {"kFeatureBases", "About"},
                                      {"kFeatureSolver", "About"},
                                      {"kFeatureMoney", "About"},
                                      {"kFeatureScience", "About"}};
constexpr LanguageText kClosing{"kFeatureClosing", "About"};

std::shared_ptr<ui::Label> pictureLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& colour,
                                        ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    // No background and not opaque, so the picture shows through around the letters.
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    // A longer language shrinks its line rather than cutting it.
    label->setAdjustsFontSizeToFitWidth(true);
    // The floor for shrinking: a feature line at 11 points can give up 3, the closing line at 9.5
    // only 1.5.
    label->setMinimumFontSize(8);
    return label;
}

}  // namespace

// ---------------------------------------------------------------- about

std::string ZRAboutController::getProductVersion() { return AppInfo::getProductVersion(); }

void ZRAboutController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setTitle(LanguageManager::shared().getText("kAbout", "About"));
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), screen.height() - 44));
    page->setBackgroundColor(ui::Color(0.12, 0.14, 0.18));
    setView(page);

    auto picture = std::make_shared<ui::ImageView>(
        ui::imageFrom(foundation::Image::imageInResourcePath(ResourcePath, "about.jpg")));
    // The frame takes the image's own size, so the picture isn't scaled and the fixed label
    // positions below stay on their places in it.
    picture->setFrame({0, 0, picture->image().size().width, picture->image().size().height});
    picture->setUserInteractionEnabled(true);
    page->addSubview(picture);

    // The controller's own navigation item keeps this handler, so a strong pointer in it would be
    // a cycle that keeps the page alive. The cast is sound because the pointer came from this same
    // object.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([weak] {
        if (auto self = weak.lock()) static_cast<ZRAboutController*>(self.get())->close();
    }));

    m_plblVersion_ = std::make_shared<ui::Label>(ui::Rect(0, 185, 320, 30));
    m_plblVersion_->setText(versionText());
    m_plblVersion_->setTextAlignment(ui::TextAlignment::Center);
    m_plblVersion_->setBackgroundColor(std::nullopt);
    m_plblVersion_->setOpaque(false);
    m_plblVersion_->setTextColor(ui::Color::rgb255(63, 79, 108));
    m_plblVersion_->setShadowColor(ui::Color::lightGray());
    m_plblVersion_->setShadowOffset({0, 0.3});
    m_plblVersion_->setFont(ui::Font::named("Verdana-Bold", 17));
    page->addSubview(m_plblVersion_);

    // Where the picture leaves room for them: the tagline under the name,
    // the list beside its bullets, the closing line at the card's foot.
    const double pictureHeight = picture->image().size().height;
    // Small type on the card's pale ground: an ink that reads at 4.5:1 on it.
    const ui::Color smallInk = ui::Color::rgb255(63, 79, 108);
    tagline_ = pictureLabel({24, 156, 272, 16}, ui::Font::named("Verdana", 10.5), smallInk, ui::TextAlignment::Center);
    page->addSubview(tagline_);
    // If the view is loaded again, old labels left here would take the five texts in showTexts and
    // the new ones would stay blank.
    features_.clear();
    for (size_t i = 0; i < std::size(kFeatures); ++i) {
        // Rows are centred 22 points apart from 248, and the 9 is half the height of 18: the first
        // runs from 239 to 257, the fifth from 327 to 345.
        auto line = pictureLabel({58, 248 + 22.0 * static_cast<double>(i) - 9, 238, 18}, ui::Font::named("Verdana", 11),
                                 ui::Color::rgb255(40, 48, 62), ui::TextAlignment::Left);
        page->addSubview(line);
        features_.push_back(line);
    }
    // Measured up from the picture's foot: 16 tall and starting 48 above it, the line ends 32
    // above it.
    closing_ = pictureLabel({24, pictureHeight - 48, 272, 16}, ui::Font::named("Verdana", 9.5), smallInk,
                            ui::TextAlignment::Center);
    page->addSubview(closing_);
    showTexts();
}

// The labels are missing until loadView has made them, hence the checks; the loop stops at the
// shorter of the two lists.
void ZRAboutController::showTexts() {
    const LanguageManager& texts = LanguageManager::shared();
    if (tagline_) tagline_->setText(texts.getText(kTagline));
    for (size_t i = 0; i < features_.size() && i < std::size(kFeatures); ++i)
        features_[i]->setText(texts.getText(kFeatures[i]));
    if (closing_) closing_->setText(texts.getText(kClosing));
}

void ZRAboutController::updateLanguage() {
    setTitle(LanguageManager::shared().getText("kAbout", "About"));
    if (m_plblVersion_) m_plblVersion_->setText(versionText());
    showTexts();
}

void ZRAboutController::close() { closeWindowPage(*this); }

void ZRFunctionReferenceController::updateLanguage() {
    setTitle(LanguageManager::shared().getText("kFunctionReference", "HelpAndFeedback", "Function Reference"));
    // A reference already opened turns to the page of the new language.
    if (webView_) showReference();
}

// Needs webView_ to exist; both callers see to that.
void ZRFunctionReferenceController::showReference() {
    // The reference is written in each language the texts come in; the
    // language's texts name its page.
    const std::string file =
        ResourcePath + "/" + LanguageManager::shared().getText("kFunctionReferencePage", "HelpAndFeedback", "Help.html");
    // Languages that name the same page don't load it again.
    if (file == shownFile_) return;
    shownFile_ = file;
    // A file that can't be read gives an empty page. The file's own address is the base, so
    // relative links and pictures in the page resolve beside it.
    webView_->loadHTMLString(foundation::readFileText(file).value_or(""), services::fileUrlFromPath(file));
}

void ZRAboutController::pressFeedback() { ComposeFeedbackMail(); }

// ---------------------------------------------------------------- function reference

void ZRFunctionReferenceController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), screen.height() - 44));
    page->setBackgroundColor(ui::Color::whiteColor());
    page->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    setView(page);
    // On the first load webView_ is still null, so this sets only the title; the page itself is
    // loaded at the end.
    updateLanguage();

    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([weak] {
        if (auto self = weak.lock()) static_cast<ZRFunctionReferenceController*>(self.get())->close();
    }));

    webView_ = std::make_shared<services::WebView>(page->bounds());
    webView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    page->addSubview(webView_);
    // With the old path kept, showReference would return early for the same file and leave the new
    // web view empty.
    shownFile_.clear();  // a fresh view shows nothing yet
    showReference();
}

void ZRFunctionReferenceController::close() { closeWindowPage(*this); }
