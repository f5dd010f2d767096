// The biorhythm module's first page: the current profile's name, the viewed
// date with its "Go to date" button, the chart, the day's four percentages
// and the comment page, with a zoom button that gives the comments the
// chart's room. The viewed date and the chart's day count stay in step: a new
// date moves the chart, a drag on the chart moves the date.
#pragma once

#include <memory>

#include "foundation/notification_center.h"
#include "foundation/value.h"
#include "ui/view_controller.h"

class UIMyBioChart;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
namespace services {
class WebView;
}

class UIBioDetailsViewController : public ui::ViewController {
public:
    UIBioDetailsViewController();
    ~UIBioDetailsViewController() override;

    void loadView() override;
    // The words in the new language: the button, the profile's name when
    // it has none of its own, the cycles and the comments.
    void updateLanguage();

    // Reads the current profile file (default {"No name", now}), shows the
    // name and moves the chart to the viewed date.
    void loadCurrentProfile();
    // A date picked in the go-to-date screen becomes the viewed date.
    void closeGotoDate(std::optional<foundation::Date> date);
    // The viewed date follows the chart's day count; the labels and comments
    // 0.4 s later.
    void reloadComment();
    void reloadComment2() { reloadView(); }
    // A report day becomes the viewed date.
    void reloadComment3(foundation::Date date);
    // Labels and comments from the chart's percentages.
    void reloadView();
    void zoom();
    void pressGotoDateButton();
    void displayProfile(const foundation::Dictionary& profile);
    void displayDateToView(foundation::Date date);
    static std::string getStringFromDate(foundation::Date date);

    UIMyBioChart* m_pvBioChartView() const { return chart_.get(); }
    foundation::Date dateToView() const { return dateToView_; }
    const foundation::Dictionary& currentProfile() const { return currentProfile_; }
    ui::Label* m_pLblDateToView() const { return dateLabel_.get(); }
    ui::Label* nameLabel() const { return nameLabel_.get(); }
    ui::Label* percentageLabel(int cycle) const { return percentageLabels_[cycle].get(); }
    services::WebView* infoWebview() const { return webView_.get(); }
    ui::Button* zoomButton() const { return zoomBtn_.get(); }
    ui::Button* gotoDateButton() const { return gotoDateBtn_.get(); }
    bool isZoomOut() const { return isZoomOut_; }
    // The last page given to the web view.
    const std::string& commentHtml() const { return commentHtml_; }

private:
    foundation::Date birthday() const;
    // Sets the viewed date and moves the chart to it.
    void moveChartToViewedDate();

    std::shared_ptr<services::WebView> webView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> percentageLabels_[4];
    foundation::Dictionary currentProfile_;
    std::shared_ptr<ui::Button> gotoDateBtn_;
    std::shared_ptr<UIMyBioChart> chart_;
    foundation::Date dateToView_;
    std::shared_ptr<ui::Button> zoomBtn_;
    std::shared_ptr<ui::ImageView> line1Image_, line2Image_;
    bool isZoomOut_ = true;
    std::string commentHtml_;
    foundation::ObserverToken reloadObserver_, reload2Observer_, reload3Observer_;
};
