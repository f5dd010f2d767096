#include "equation/graph_host.h"

#include "foundation/image.h"

namespace {

// The solver plots its polynomial in this colour.
constexpr GraphColor kPolynomialColor = GraphColor::rgb(255, 5, 0);

}  // namespace

void UIGraphViewController::loadView() {
    const double h = foundation::screenMetrics().heightPoints;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(ui::Color::clear());
    root->setOpaque(false);
    // The plot ends above the 50-point button bar at the foot of the panel
    // (a taller one would hide its lowest 50 points under the bar); the
    // plot view takes 20 points off the rectangle's height.
    constexpr double kPanelHeight = 277;
    constexpr double kButtonBar = 50;
    m_pGraphView = DrawGraphView::create(ui::Rect(0, h - kPanelHeight, 320, kPanelHeight),
                                         ui::Rect(1, 0, 317, kPanelHeight - kButtonBar - 1 + 20));
    m_pGraphView->setHiddenBar();
    m_pGraphView->setBackgroundColor(ui::Color::black());
    m_pGraphView->setGraphBackground(GraphColor::rgb(255, 255, 255, 0.1f), GraphColor::rgb(255, 255, 255, 1.0f),
                                     false);
    root->addSubview(m_pGraphView);
    m_pGraphView->setBackHandler([this] { close(); });
    setView(root);
}

void UIGraphViewController::setGraph(const std::string& functionText) {
    view();  // built on first use
    if (functionText.empty()) {
        m_pGraphView->setParameters(std::nullopt, std::nullopt, std::nullopt, {}, {}, {});
        return;
    }
    m_pGraphView->setParameters(functionText, std::nullopt, std::nullopt, kPolynomialColor, {}, {});
    m_pGraphView->goto00();
}

void UIGraphViewController::close() {
    if (!isViewLoaded()) return;
    if (m_pGraphView->isFirstResponder()) m_pGraphView->resignFirstResponder();
    view()->removeFromSuperview();
    if (closedHandler_) closedHandler_();
}

void UIGraphViewController::touchesBegan(const ui::TouchList&, const ui::Event&) { close(); }
