#include "back_control_checks.h"

#include <string>

#include "shown_views.h"
#include "ui/control.h"
#include "ui/header_bar.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"

namespace tour {

namespace {

// Points two frames may share along an edge (anti-aliased rims, a shadow's
// rounding) before one counts as lying over the other.
constexpr double kOverlapSlack = 1.5;

struct BarPart {
    const ui::View* view;
    const char* what;
};

// The parts of a bar that must stay in sight: its way back (the back
// button, or the controls on its left that stand in its place) and its title.
std::vector<BarPart> partsOf(const ui::View& bar) {
    std::vector<BarPart> parts;
    if (const auto* nav = dynamic_cast<const ui::NavigationBar*>(&bar)) {
        const ui::Rect b = bar.bounds();
        for (const auto& sub : bar.subviews())
            if (dynamic_cast<const ui::Control*>(sub.get()) && sub->frame().midX() < b.midX())
                parts.push_back({sub.get(), sub.get() == nav->backButton() ? "back control" : "left control"});
        if (const ui::Label* title = nav->titleLabel(); title && !title->text().empty())
            parts.push_back({title, "title"});
    } else if (const auto* header = dynamic_cast<const ui::QMHeaderBar*>(&bar)) {
        if (const ui::Button* left = header->leftItem()) parts.push_back({left, "left control"});
        if (const ui::Label* title = header->titleLabel(); title && !title->text().empty())
            parts.push_back({title, "title"});
        if (const ui::View* title = header->customTitleView()) parts.push_back({title, "title"});
    }
    return parts;
}

// Does the view put paint of its own on the screen (not a clear holder of
// other views)?
bool paintsOwn(const ShownEntry& e) {
    const ui::View& v = *e.view;
    if (const auto tint = v.backgroundColor(); tint && tint->a * e.alpha > 0.05) return true;
    if (const auto* label = dynamic_cast<const ui::Label*>(&v)) return !label->text().empty();
    if (const auto* picture = dynamic_cast<const ui::ImageView*>(&v)) return !picture->image().isNull();
    return dynamic_cast<const ui::Control*>(&v) != nullptr;
}

}  // namespace

std::vector<Finding> ViewsOverWayBack(const ui::View& root) {
    const std::vector<ShownEntry> shown = ShownViews(root);
    std::vector<Finding> out;
    for (size_t i = 0; i < shown.size(); ++i) {
        const ui::View& bar = *shown[i].view;
        if (!dynamic_cast<const ui::NavigationBar*>(&bar) && !dynamic_cast<const ui::QMHeaderBar*>(&bar)) continue;
        if (!HasRoom(shown[i].visible) || HiddenBehind(shown, i, shown[i].visible)) continue;
        for (const BarPart& part : partsOf(bar)) {
            if (part.view->isHidden() || part.view->alpha() < 0.05) continue;
            const ui::Rect at = CommonPart(part.view->convertRect(part.view->bounds(), nullptr), shown[i].visible);
            if (!HasRoom(at)) continue;
            // Views painted after the bar, its own parts aside.
            for (size_t j = shown[i].end; j < shown.size(); ++j) {
                if (!paintsOwn(shown[j])) continue;
                const ui::Rect over = CommonPart(shown[j].visible, at);
                if (over.width() <= kOverlapSlack || over.height() <= kOverlapSlack) continue;
                out.push_back({FindingKind::BackCovered, FindingViewName(*shown[j].view),
                               "lies over " + FindingFigure(over.width()) + " x " + FindingFigure(over.height()) +
                                   " pt of the bar's " + part.what + " " + FindingViewName(*part.view)});
                break;
            }
        }
    }
    return out;
}

}  // namespace tour
