// A dark rounded box with a large spinner and a line of text, shown over a
// screen while a download runs. It starts invisible; show() fades it in,
// hide() fades it out (the caller then removes it).
//
//   auto wait = std::make_shared<ui::WaitIndicatorView>(ui::Rect(60, 150, 200, 180));
//   window.addSubview(wait);
//   wait->show("Languages pack is updating...");
#pragma once

#include <memory>
#include <string>

#include "ui/activity_indicator.h"
#include "ui/label.h"

namespace ui {

class WaitIndicatorView : public View {
public:
    static constexpr int kIndicatorTag = 1234;
    static constexpr double kShowSeconds = 0.1;
    static constexpr double kHideSeconds = 0.5;

    explicit WaitIndicatorView(const Rect& frame);

    ActivityIndicator* indicator() const { return indicator_.get(); }
    Label* label() const { return label_.get(); }

    // Both fade from whatever alpha the view has reached.
    void show(const std::string& text);
    void hide();

    // While the indicator is on the window, the screen under it takes no
    // keys: a key typed then is refused, and the indicator says so under its
    // text (`keyNote`, in the user's language; English until one is given),
    // so nothing typed is lost without a word.
    void setKeyNote(std::string keyNote) { keyNoteWords_ = std::move(keyNote); }
    void refuseTypedKey();
    // The words shown for a refused key; empty until a key was refused.
    std::string keyNote() const;
    static constexpr const char* kEnglishKeyNote = "Keys are not taken until the download ends.";

    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    std::shared_ptr<ActivityIndicator> indicator_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> keyNoteLabel_;
    std::string keyNoteWords_ = kEnglishKeyNote;
};

}  // namespace ui
