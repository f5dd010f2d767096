#include "ui/header_bar.h"

#include "foundation/image.h"
#include "ui/image_loading.h"

namespace ui {

QMHeaderBar::QMHeaderBar(const Rect& frame, int style) : View(frame), barStyle_(style) { setOpaque(false); }

void QMHeaderBar::setM_pImgPath(std::string path) {
    imgPath_ = std::move(path);
    picture_ = imgPath_.empty() ? Image() : imageFrom(foundation::Image::resourceImageNamed(imgPath_));
    setNeedsDisplay();
}

void QMHeaderBar::configTitleViewWithText(const std::string& text) {
    if (!titleLabel_) {
        Rect b = bounds();
        titleLabel_ = std::make_shared<Label>(Rect(kItemWidth, 0, b.width() - 2 * kItemWidth, b.height()));
        titleLabel_->setMinimumFontSize(15);
        titleLabel_->setAdjustsFontSizeToFitWidth(true);
        titleLabel_->setShadowOffset({0, -1});
        titleLabel_->setShadowColor(Color::darkGray());
        titleLabel_->setTextColor(Color::whiteColor());
        titleLabel_->setFont(Font::named("Georgia-Bold", 18));
        titleLabel_->setBackgroundColor(Color::clear());
        titleLabel_->setOpaque(false);
        titleLabel_->setTextAlignment(TextAlignment::Center);
        addSubview(titleLabel_);
    }
    titleLabel_->setText(text);
}

void QMHeaderBar::configTitleViewWithImage(const Image& image) {
    if (!titleImageView_) {
        titleImageView_ = std::make_shared<ImageView>();
        addSubview(titleImageView_);
    }
    titleImageView_->setImage(image);
    titleImageView_->sizeToFit();
    titleImageView_->setCenter(bounds().center());
}

void QMHeaderBar::configCustomTitleView(std::shared_ptr<View> view) {
    if (customTitleView_) customTitleView_->removeFromSuperview();
    customTitleView_ = std::move(view);
    if (!customTitleView_) return;
    customTitleView_->setCenter(bounds().center());
    addSubview(customTitleView_);
}

void QMHeaderBar::configRightItemWithImage(const Image& normal, const Image& highlighted, const void* target,
                                           Control::Action action) {
    if (!rightItem_) {
        Rect b = bounds();
        rightItem_ = Button::create(ButtonType::Custom, Rect(b.width() - kItemWidth, 0, kItemWidth, b.height()));
        rightItem_->setContentEdgeInsets(EdgeInsets{0, -10, 0, 0});
        addSubview(rightItem_);
    }
    rightItem_->setImage(normal, kControlStateNormal);
    rightItem_->setImage(highlighted, kControlStateHighlighted);
    rightItem_->addTarget(target, std::move(action), kControlEventTouchUpInside);
}

void QMHeaderBar::configLeftItemWithImage(const Image& normal, const Image& highlighted, const void* target,
                                          Control::Action action) {
    if (!leftItem_) {
        leftItem_ = Button::create(ButtonType::Custom, Rect(5, 0, kItemWidth, bounds().height()));
        addSubview(leftItem_);
    }
    leftItem_->setImage(normal, kControlStateNormal);
    leftItem_->setImage(highlighted, kControlStateHighlighted);
    leftItem_->addTarget(target, std::move(action), kControlEventTouchUpInside);
}

void QMHeaderBar::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    if (barStyle_ == 1) {
        ctx.drawImage(picture_, b);
        return;
    }
    // Two gradients, each over its own half, then the edge lines.
    double mid = b.y() + b.height() / 2;
    ctx.save();
    ctx.clipToRect(Rect(b.x(), b.y(), b.width(), mid - b.y()));
    ctx.drawLinearGradient(Gradient::evenly({Color(0.69, 0.737, 0.804), Color(0.533, 0.608, 0.702)}), {0, b.y()},
                           {0, mid});
    ctx.restore();
    ctx.save();
    ctx.clipToRect(Rect(b.x(), mid, b.width(), b.maxY() - mid));
    ctx.drawLinearGradient(Gradient::evenly({Color(0.506, 0.584, 0.686), Color(0.427, 0.518, 0.635)}), {0, mid},
                           {0, b.maxY()});
    ctx.restore();
    ctx.setFillColor(Color::whiteColor());
    ctx.fillRect(Rect(b.x(), b.y(), b.width(), 1));
    ctx.setFillColor(Color::black());
    ctx.fillRect(Rect(b.x(), b.maxY() - 1, b.width(), 1));
}

}  // namespace ui
