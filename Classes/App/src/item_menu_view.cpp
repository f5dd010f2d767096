/*
 * Shows one menu tile built from a dictionary and tells a delegate when it is tapped. setInfo
 * keeps its own copy of the dictionary, and the icon, colour and id lookups read that copy, so a
 * tile without one falls back to default colours, an empty icon and the id -1. A touch first shows
 * the pressed look in touchesBegan; releaseTouch brings back the resting look, called when the
 * touch ends or is cancelled, or by a timer started with the touch.
 */
#include "app/item_menu_view.h"

#include <cmath>

#include "foundation/image.h"
#include "foundation/run_loop.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/image_loading.h"

namespace {

// On a tile 200 wide the label gets 200 - 60 - 4 = 136.
constexpr double kLabelX = 60;
constexpr double kLabelMargin = 4;

constexpr const char* kReleaseTouch = "releaseTouch";

ui::Image loadResourceImage(const std::string& path) {
    // A single blank counts as no picture, just like an empty path, so neither reaches the
    // resource lookup.
    if (path.empty() || path == " ") return {};
    return ui::imageFrom(foundation::Image::resourceImageNamed(path));
}

}  // namespace

// Rounds instead of cutting off: a component of 0.5 gives 127.5 and is stored as 128. colorFor
// reads the same three-number form back.
foundation::Array MenuColorValue(ui::Color color) {
    return foundation::Array{static_cast<int>(std::lround(color.r * 255)), static_cast<int>(std::lround(color.g * 255)),
                             static_cast<int>(std::lround(color.b * 255))};
}

UIItemMenuView::UIItemMenuView(const ui::Rect& frame) : ui::View(frame) { initView(); }

UIItemMenuView::UIItemMenuView(const ui::Rect& frame, const foundation::Dictionary& info) : ui::View(frame) {
    initView();
    setInfo(info);
}

void UIItemMenuView::initView() {
    const double width = bounds().width();
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    // Added first, so the highlight lies behind the icon and the label.
    m_pImgViewSelect_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, kTileHeight));
    addSubview(m_pImgViewSelect_);
    // This size is provisional: setIconMenuItem gives the view the size of its picture and keeps
    // only the origin (5, 19).
    m_pImgViewIcon_ = std::make_shared<ui::ImageView>(ui::Rect(5, 19, 60, kTileHeight));
    addSubview(m_pImgViewIcon_);
    // The label starts just clear of the icon's picture and keeps a margin
    // from the tile's edge, so long German names fit whole.
    m_pLblText_ = std::make_shared<ui::Label>(ui::Rect(kLabelX, 0, width - kLabelX - kLabelMargin, kTileHeight));
    m_pLblText_->setTextAlignment(ui::TextAlignment::Left);
    m_pLblText_->setNumberOfLines(0);
    m_pLblText_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // Long names ("Funktionsübersicht") shrink rather than break inside a word.
    m_pLblText_->setAdjustsFontSizeToFitWidth(true);
    m_pLblText_->setMinimumFontSize(11);
    m_pLblText_->setBackgroundColor(std::nullopt);
    m_pLblText_->setOpaque(false);
    m_pLblText_->setFont(InterfaceFont.withSize(16));
    m_pLblText_->setTextColor(kMenuRestColor);
    addSubview(m_pLblText_);
}

// A missing dictionary, a missing array or one with fewer than three numbers gives the fallback;
// numbers after the third are ignored.
ui::Color UIItemMenuView::colorFor(const char* key, ui::Color fallback) const {
    if (!m_pDictInfo_) return fallback;
    auto rgb = m_pDictInfo_->getArray(key);
    if (!rgb || rgb->size() < 3) return fallback;
    return ui::Color::rgb255(static_cast<int>(rgb->at(0).toInt()), static_cast<int>(rgb->at(1).toInt()),
                             static_cast<int>(rgb->at(2).toInt()));
}

ui::Image UIItemMenuView::iconFor(const char* key) const {
    return m_pDictInfo_ ? loadResourceImage(m_pDictInfo_->getString(key)) : ui::Image();
}

int UIItemMenuView::itemId() const {
    return m_pDictInfo_ && m_pDictInfo_->contains(MenuID) ? static_cast<int>(m_pDictInfo_->getInt(MenuID)) : -1;
}

void UIItemMenuView::setInfo(const foundation::Dictionary& info) {
    // Must come before the lookups below, since iconFor and colorFor read the member and not the
    // argument.
    m_pDictInfo_ = info.deepCopy();
    setLable(info.getString(MenuNameKey));
    if (info.contains(MenuImgStateNormal)) setIconMenuItem(iconFor(MenuImgStateNormal));
    m_pLblText_->setTextColor(colorFor(MenuColorStateNormal, kMenuRestColor));
    m_pLblText_->setFont(InterfaceFont.withSize(info.getReal(MenuSizeFont, 16)));
}

void UIItemMenuView::setLable(const std::string& text) { m_pLblText_->setText(text); }

void UIItemMenuView::setIconMenuItem(const ui::Image& image) {
    m_pImgViewIcon_->setImage(image);
    const ui::Point origin = m_pImgViewIcon_->frame().origin;
    m_pImgViewIcon_->setFrame({origin, image.size()});
}

void UIItemMenuView::setSelected(bool selected) {
    selected_ = selected;
    m_pImgViewSelect_->setImage(selected ? loadResourceImage("images/menu/bgr_menu_focus.jpg") : ui::Image());
}

void UIItemMenuView::refreshItemMenu() {
    setLable("");
    m_pImgViewIcon_->setImage(ui::Image());
    // Without the dictionary releaseTouch does nothing, so a timer still pending from an earlier
    // touch cannot bring the old item's look back.
    m_pDictInfo_.reset();
    setSelected(false);
}

void UIItemMenuView::releaseTouch() {
    if (!m_pDictInfo_) return;
    setIconMenuItem(iconFor(MenuImgStateNormal));
    m_pLblText_->setTextColor(colorFor(MenuColorStateNormal, kMenuRestColor));
}

void UIItemMenuView::touchesBegan(const ui::TouchList&, const ui::Event&) {
    if (m_pDictInfo_) {
        // An item without a pressed icon keeps its resting one.
        const ui::Image pressed = iconFor(MenuImgStatePress);
        if (pressed) setIconMenuItem(pressed);
        m_pLblText_->setTextColor(colorFor(MenuColorStatePress, kMenuPressColor));
    }
    // The tile may be gone before the 0.3 seconds are over, so the timer holds it weakly. A finger
    // held longer sees the resting look return while it is still down.
    std::weak_ptr<ui::View> weak = weak_from_this();
    foundation::RunLoop::main().performAfterDelay(0.3, [weak] {
        if (auto self = weak.lock()) static_cast<UIItemMenuView*>(self.get())->releaseTouch();
    }, this, kReleaseTouch);
}

void UIItemMenuView::touchesEnded(const ui::TouchList&, const ui::Event&) {
    // The resting look returns at once unless the item sets MenuStateRelease to false; a missing
    // key counts as true.
    const bool release = !m_pDictInfo_ || m_pDictInfo_->getBool(MenuStateRelease, true);
    if (release) releaseTouch();
    if (delegate_) delegate_->didSelItemMenuAtIndex(itemId());
}

void UIItemMenuView::touchesCancelled(const ui::TouchList&, const ui::Event&) { releaseTouch(); }
