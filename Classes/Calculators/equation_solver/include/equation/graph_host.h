// The equation solver's full-screen graph: a plot of the polynomial in the
// lower part of the window, over the page; a touch beside the plot closes it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "graph/draw_graph_view.h"
#include "ui/view_controller.h"

class UIGraphViewController : public ui::ViewController {
public:
    void loadView() override;
    // The polynomial as a function of x; "" shows an empty plot.
    void setGraph(const std::string& functionText);
    DrawGraphView* graphView() const { return m_pGraphView.get(); }
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    // Takes the host off the window (a touch beside the plot, or Escape).
    void close();
    void setClosedHandler(std::function<void()> handler) { closedHandler_ = std::move(handler); }

private:
    std::function<void()> closedHandler_;
    std::shared_ptr<DrawGraphView> m_pGraphView;
};
