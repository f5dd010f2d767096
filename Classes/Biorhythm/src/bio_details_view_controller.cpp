/*
 * Runs the page that shows one profile's rhythms for one day: name, date, chart, four percentages
 * and a comment page. The viewed day lives both in dateToView_ and in the chart's day count, and
 * is kept in step two ways. A new date or profile sets the chart's count and reloads the values at
 * once; a drag on the chart posts a notification, from which the date is worked out and the values
 * follow shortly after. The methods that update the page check for missing views, since the
 * profile is loaded before the view is built.
 */
#include "biorhythm/bio_details_view_controller.h"

#include "biorhythm/bio_chart.h"
#include "biorhythm/bio_comment.h"
#include "biorhythm/bio_profiles.h"
#include "biorhythm/bio_ui.h"
#include "shell/language_manager.h"
#include "foundation/clock.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "services/web_view.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"

using namespace biorhythm;

namespace {

// Indexed by cycle, in the order of kBioCycles: the first two fill the left column, the last two
// the right.
constexpr ui::Rect kPercentageFrames[] = {{10, 220, 140, 23}, {10, 243, 140, 23}, {175, 220, 140, 23},
                                          {175, 243, 140, 23}};

foundation::Date detailsNow() { return foundation::Date{foundation::currentClock().wallTime()}; }

}  // namespace

// dateToView_ is set before the profile is loaded, because birthday() falls back on it.
UIBioDetailsViewController::UIBioDetailsViewController() : dateToView_(detailsNow()) {
    setTitle("mainView");
    loadCurrentProfile();
    auto& centre = foundation::NotificationCenter::defaultCenter();
    reloadObserver_ = centre.addObserver(this, kReloadCommentNotification, [this](const auto&) { reloadComment(); });
    reload2Observer_ = centre.addObserver(this, kReloadComment2Notification, [this](const auto&) { reloadComment2(); });
    reload3Observer_ = centre.addObserver(this, kReloadComment3Notification, [this](const foundation::Notification& n) {
        // A notification without a date is ignored.
        if (auto date = dateFromInfo(n.userInfo)) reloadComment3(*date);
    });
}

// reloadComment() leaves delayed calls that hold a bare this; they must not run once the
// controller is gone.
UIBioDetailsViewController::~UIBioDetailsViewController() { foundation::RunLoop::main().cancelPerforms(this); }

void UIBioDetailsViewController::loadView() {
    const double h = screenHeight();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h - 20));
    root->setBackgroundColor(std::nullopt);
    root->setOpaque(false);
    root->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);

    nameLabel_ = makeLabel({0, 0, 320, 44}, ui::Font::boldSystem(20), ui::Color::whiteColor(), ui::TextAlignment::Center);
    root->addSubview(nameLabel_);
    root->addSubview(std::make_shared<ui::ImageView>(ui::Rect(5, 50, 245, 33)));
    // Reaches the name bar just added as the last subview, so no other view may be added between
    // these two lines.
    static_cast<ui::ImageView&>(*root->subviews().back()).setImage(pulvaneImage("nameBar.png"));
    line1Image_ = std::make_shared<ui::ImageView>(ui::Rect(0, 217, 320, 2));
    line1Image_->setImage(pulvaneImage("line.png"));
    root->addSubview(line1Image_);
    line2Image_ = std::make_shared<ui::ImageView>(ui::Rect(0, 266, 320, 2));
    line2Image_->setImage(pulvaneImage("line.png"));
    root->addSubview(line2Image_);

    gotoDateBtn_ = ui::Button::create(ui::ButtonType::Custom, {247, 50, 72, 32});
    gotoDateBtn_->setBackgroundImage(pulvaneImage("btnGotodate.png"), ui::kControlStateNormal);
    gotoDateBtn_->setTitle(LanguageManager::shared().getText("kGoToDate", "Biorhythm", "Go to date"), ui::kControlStateNormal);
    gotoDateBtn_->setTitleColor(kGreyText, ui::kControlStateNormal);
    gotoDateBtn_->titleLabel()->setFont(ui::Font::boldSystem(12));
    gotoDateBtn_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    gotoDateBtn_->titleLabel()->setMinimumFontSize(9);  // "Zum Datum" fits the plate at 9 points
    // The words stay inside the picture's rounded plate.
    gotoDateBtn_->setContentEdgeInsets({0, kGotoDateInset, 0, kGotoDateInset});
    gotoDateBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressGotoDateButton(); },
                            ui::kControlEventTouchUpInside);
    root->addSubview(gotoDateBtn_);

    dateLabel_ = makeLabel({5, 50, 240, 31}, ui::Font::system(15), ui::Color::whiteColor(), ui::TextAlignment::Center);
    root->addSubview(dateLabel_);
    for (int i = 0; i < 4; ++i) {
        percentageLabels_[i] = makeLabel(kPercentageFrames[i], ui::Font::system(16), cycleTextColor(i));
        percentageLabels_[i]->setAdjustsFontSizeToFitWidth(true);
        percentageLabels_[i]->setMinimumFontSize(11);
        root->addSubview(percentageLabels_[i]);
    }

    webView_ = std::make_shared<services::WebView>(ui::Rect(0, 270, 320, h - 340));
    webView_->setBackgroundColor(std::nullopt);
    webView_->setOpaque(false);

    chart_ = std::make_shared<UIMyBioChart>(ui::Rect(0, 90, 320, 127));
    chart_->setDays(chart_->getDaysWithToDate(birthday(), detailsNow()));
    root->addSubview(chart_);
    root->addSubview(webView_);

    zoomBtn_ = ui::Button::create(ui::ButtonType::Custom, {275, 258, 50, 45});
    zoomBtn_->setImage(pulvaneImage("zoomOut.png"), ui::kControlStateNormal);
    zoomBtn_->setShowsTouchWhenHighlighted(true);
    zoomBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { zoom(); }, ui::kControlEventTouchUpInside);
    // Added last so that it lies above the web view, which overlaps the button's frame in both
    // sizes.
    root->addSubview(zoomBtn_);

    isZoomOut_ = true;
    setView(root);
    displayDateToView(dateToView_);
    displayProfile(currentProfile_);
    // The chart asks for the day's percentages and comments once drawn;
    // until then the page would show blank labels and an empty comment page.
    reloadView();  // the day's values from the first frame
}

// Without a valid birthday the viewed date stands in, so moveChartToViewedDate() counts 0 days and
// each cycle shows 50 percent.
foundation::Date UIBioDetailsViewController::birthday() const {
    if (const foundation::Date* d = currentProfile_.get(kProfileBirthday).asDate()) return *d;
    return dateToView_;
}

void UIBioDetailsViewController::moveChartToViewedDate() {
    if (!chart_) return;
    chart_->setDays(chart_->getDaysWithToDate(birthday(), dateToView_));
    chart_->setNeedsDisplay();
    // The day's values follow setDays at once: the labels and the comment
    // take them now, not from inside the chart's next drawing (text set
    // while a frame draws was taken as drawn, and the old values stayed on
    // screen; a zoomed chart is not drawn at all).
    reloadView();
}

// Changes the person but keeps the viewed date. Called from the constructor too, when there is
// neither label nor chart and only the profile is stored.
void UIBioDetailsViewController::loadCurrentProfile() {
    currentProfile_ = biorhythm::loadCurrentProfile(foundation::applicationDocumentsPath(), detailsNow());
    displayProfile(currentProfile_);
    moveChartToViewedDate();
}

void UIBioDetailsViewController::closeGotoDate(std::optional<foundation::Date> date) {
    if (!date) return;
    dateToView_ = *date;
    displayDateToView(dateToView_);
    moveChartToViewedDate();
}

void UIBioDetailsViewController::reloadComment3(foundation::Date date) { closeGotoDate(date); }

// Follows the chart after a drag: the count becomes a date by adding it to the birthday, and the
// date label changes at once.
void UIBioDetailsViewController::reloadComment() {
    if (!chart_) return;
    dateToView_ = dateForDayCount(birthday(), chart_->getDays());
    displayDateToView(dateToView_);
    // A drag changes only the chart's day count; its percentages are worked out when it next
    // draws. The delay leaves time for that frame, and reloadView() then reads the values current
    // at that moment. Passing this as the last argument lets the destructor cancel the call.
    foundation::RunLoop::main().performAfterDelay(0.4, [this] { reloadView(); }, this);
}

// Rebuilds the percentages and the comment page from the chart's stored values. A new CBioComment
// is filled each time, so a change of language also changes the comment file. Values and words
// must be set before the HTML is built, since they are printed in it.
void UIBioDetailsViewController::reloadView() {
    if (!chart_) return;
    const float values[] = {chart_->getPhy(), chart_->getEmo(), chart_->getIe(), chart_->getIu()};
    auto comment = std::make_unique<CBioComment>();
    // Each language names its own comment file; one missing from an older
    // cache falls back to the English texts rather than showing no advice.
    const std::string commentFile =
        LanguageManager::shared().getText("kCommentFile", "Biorhythm", "data/Biorythm.dat");
    // LoadFile() returns false when the file cannot be read. If the English file fails as well,
    // there are no texts, and the page appears without any cycle blocks.
    if (!comment->LoadFile(resourceFolder() + "/" + commentFile))
        (void)comment->LoadFile(resourceFolder() + "/data/Biorythm.dat");
    comment->SetValues(values[0], values[1], values[2], values[3]);
    comment->SetWords(commentWords());
    for (int i = 0; i < 4; ++i) percentageLabels_[i]->setText(percentageText(i, values[i]));
    // The count may be negative for a day before birth; the page then opens with a note saying so.
    commentHtml_ = comment->BuildCommentHtml(chart_->getDays());
    webView_->loadHTMLString(commentHtml_);
}

void UIBioDetailsViewController::updateLanguage() {
    if (!isViewLoaded()) return;
    gotoDateBtn_->setTitle(LanguageManager::shared().getText("kGoToDate", "Biorhythm", "Go to date"), ui::kControlStateNormal);
    displayProfile(currentProfile_);
    displayDateToView(dateToView_);
    reloadView();
}

// Switches the comment page between its place under the chart and the chart's own area. Its lower
// edge stays at h - 70: with h = 480 it runs from 270 for 140 points, or from 90 for 320, ending
// at 410 both times.
void UIBioDetailsViewController::zoom() {
    if (!zoomBtn_) return;
    const double h = screenHeight();
    const bool enlarge = isZoomOut_;
    // The block captures locals by reference, so it has to run before zoom() returns.
    ui::View::animate(0.3, [&] {
        zoomBtn_->setFrame(enlarge ? ui::Rect(275, 80, 50, 45) : ui::Rect(275, 256, 50, 45));
        webView_->setFrame(enlarge ? ui::Rect(0, 90, 320, h - 160) : ui::Rect(0, 270, 320, h - 340));
    });
    zoomBtn_->setImage(pulvaneImage(enlarge ? "zoomIn.png" : "zoomOut.png"), ui::kControlStateNormal);
    // The flag is true while the page is small, and was read into enlarge before being turned over
    // here.
    isZoomOut_ = !enlarge;
    chart_->setHidden(enlarge);
    for (auto& label : percentageLabels_) label->setHidden(enlarge);
    line1Image_->setHidden(enlarge);
    line2Image_->setHidden(enlarge);
}

// Only asks for the date screen and passes the viewed date along; a chosen date comes back through
// closeGotoDate().
void UIBioDetailsViewController::pressGotoDateButton() {
    foundation::NotificationCenter::defaultCenter().post(kOpenGotoDateNotification, this, dateInfo(dateToView_));
}

void UIBioDetailsViewController::displayProfile(const foundation::Dictionary& profile) {
    if (nameLabel_) nameLabel_->setText(shownProfileName(profile));
}

void UIBioDetailsViewController::displayDateToView(foundation::Date date) {
    if (dateLabel_) dateLabel_->setText(getStringFromDate(date));
}

std::string UIBioDetailsViewController::getStringFromDate(foundation::Date date) { return mediumDateText(date); }
