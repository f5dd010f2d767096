// The title bar some screens draw themselves: a title in the middle and an
// image button on either side, over a blue-grey gradient (style 0) or a
// picture stretched over the bar (style 1).
//
//   auto bar = std::make_shared<ui::QMHeaderBar>(ui::Rect(0, 0, 320, 44), 1);
//   bar->setM_pImgPath("images/history_bar.png");
//   bar->configTitleViewWithText("History");
//   bar->configRightItemWithImage(done, donePressed, this, [this](ui::Control&, const ui::Event*) { close(); });
#pragma once

#include <memory>
#include <string>

#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"

namespace ui {

class QMHeaderBar : public View {
public:
    static constexpr double kItemWidth = 45;

    explicit QMHeaderBar(const Rect& frame, int style = 0);

    int barStyle() const { return barStyle_; }
    // The picture drawn in style 1, by its resource name.
    const std::string& m_pImgPath() const { return imgPath_; }
    void setM_pImgPath(std::string path);

    void configTitleViewWithText(const std::string& text);
    void configTitleViewWithImage(const Image& image);
    void configCustomTitleView(std::shared_ptr<View> view);
    void configRightItemWithImage(const Image& normal, const Image& highlighted, const void* target,
                                  Control::Action action);
    void configLeftItemWithImage(const Image& normal, const Image& highlighted, const void* target,
                                 Control::Action action);

    Button* leftItem() const { return leftItem_.get(); }
    Button* rightItem() const { return rightItem_.get(); }
    ImageView* titleImageView() const { return titleImageView_.get(); }
    Label* titleLabel() const { return titleLabel_.get(); }
    View* customTitleView() const { return customTitleView_.get(); }

    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    int barStyle_;
    std::string imgPath_;
    Image picture_;
    std::shared_ptr<Button> leftItem_, rightItem_;
    std::shared_ptr<ImageView> titleImageView_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> customTitleView_;
};

}  // namespace ui
