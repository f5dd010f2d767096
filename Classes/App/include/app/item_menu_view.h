// One tile of the module menu: an icon and a label on a highlight picture.
// A touch shows the pressed look (and goes back to rest 0.3 s later, or at
// once for items that do not stay pressed), then reports the tile's item id.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/value.h"
#include "ui/image_view.h"
#include "ui/label.h"

// Keys of a tile's information, besides the catalogue's MenuNameKey,
// MenuImgStateNormal, MenuImgStatePress and MenuStateRelease.
inline constexpr const char* MenuColorStateNormal = "MenuColorStateNormal";
inline constexpr const char* MenuColorStatePress = "MenuColorStatePress";
inline constexpr const char* MenuID = "MenuID";
inline constexpr const char* MenuSizeFont = "MenuSizeFont";

// The menu's two colours: labels at rest, and pressed or chosen ones.
inline constexpr ui::Color kMenuRestColor = ui::Color::rgb255(167, 169, 172);
inline constexpr ui::Color kMenuPressColor = ui::Color::rgb255(0, 204, 255);
// A colour as a tile's information holds it: {red, green, blue}, 0-255.
foundation::Array MenuColorValue(ui::Color color);

class ItemMenuViewDelegate {
public:
    virtual ~ItemMenuViewDelegate() = default;
    virtual void didSelItemMenuAtIndex(int itemId) = 0;
};

class UIItemMenuView : public ui::View {
public:
    static constexpr double kTileHeight = 80;

    explicit UIItemMenuView(const ui::Rect& frame);
    UIItemMenuView(const ui::Rect& frame, const foundation::Dictionary& info);

    void setInfo(const foundation::Dictionary& info);
    const std::optional<foundation::Dictionary>& info() const { return m_pDictInfo_; }
    void setLable(const std::string& text);
    void setIconMenuItem(const ui::Image& image);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Empty label, no icon, no information, not selected.
    void refreshItemMenu();
    // The resting look.
    void releaseTouch();

    bool captureTouchEnd() const { return m_bCaptureTouchEnd_; }
    void setCaptureTouchEnd(bool on) { m_bCaptureTouchEnd_ = on; }
    void setDelegate(ItemMenuViewDelegate* delegate) { delegate_ = delegate; }

    ui::Label* label() const { return m_pLblText_.get(); }
    ui::ImageView* iconView() const { return m_pImgViewIcon_.get(); }
    // The item id reported by a touch (-1 without information).
    int itemId() const;

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void initView();
    ui::Color colorFor(const char* key, ui::Color fallback) const;
    ui::Image iconFor(const char* key) const;

    std::shared_ptr<ui::Label> m_pLblText_;
    std::optional<foundation::Dictionary> m_pDictInfo_;
    std::shared_ptr<ui::ImageView> m_pImgViewSelect_;
    std::shared_ptr<ui::ImageView> m_pImgViewIcon_;
    bool m_bCaptureTouchEnd_ = true;
    bool selected_ = false;
    ItemMenuViewDelegate* delegate_ = nullptr;  // not owned
};
