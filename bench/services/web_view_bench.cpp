// How long a help page takes to show: parsing and layout of the HTML, and a
// full redraw of the 320-point-wide view at scale 2.
#include <benchmark/benchmark.h>

#include <string>

#include "host/headless_host.h"
#include "services/web_view.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

// A help page of the usual kind: headings, paragraphs, a table, lists.
std::string helpPage() {
    std::string html = "<html><head><title>Functions</title><style>"
                       "body{font-family:Helvetica;font-size:15px} th{background:#1a3d7c;color:#fff}"
                       "td{border-bottom:1px solid #bbb;padding:3px}</style></head><body>";
    for (int section = 0; section < 8; ++section) {
        html += "<h2>Section " + std::to_string(section) + "</h2><p>The <b>function</b> takes its argument in "
                "radians or degrees, as the angle mode says, and returns <i>a value</i> rounded to the display.</p>"
                "<table><tr><th>Key</th><th>Meaning</th></tr>";
        for (int row = 0; row < 6; ++row)
            html += "<tr><td>sin" + std::to_string(row) + "</td><td>the sine of x times " + std::to_string(row) + "</td></tr>";
        html += "</table><ul><li>first point</li><li>second point</li></ul>";
    }
    return html + "</body></html>";
}

void BM_LoadAndLayOutHelpPage(benchmark::State& state) {
    host::HeadlessHost host;
    auto root = std::make_shared<ui::ViewController>();
    auto web = std::make_shared<services::WebView>(ui::Rect(0, 0, 320, 480));
    root->view()->addSubview(web);
    host.window().setRootViewController(root);
    const std::string page = helpPage();
    for (auto _ : state) {
        web->loadHTMLString(page);
        host.runPending();
        benchmark::DoNotOptimize(web->contentSize());
    }
}
BENCHMARK(BM_LoadAndLayOutHelpPage)->Unit(benchmark::kMillisecond);

void BM_RedrawHelpPageAtScale2(benchmark::State& state) {
    host::HeadlessHost host;
    auto root = std::make_shared<ui::ViewController>();
    auto web = std::make_shared<services::WebView>(ui::Rect(0, 0, 320, 480));
    root->view()->addSubview(web);
    host.window().setRootViewController(root);
    web->loadHTMLString(helpPage());
    host.runPending();
    double y = 0;
    for (auto _ : state) {
        // Each frame scrolls a little, so the whole view is drawn again.
        y = y > 1000 ? 0 : y + 7;
        web->setContentOffset({0, y});
        host.window().renderFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RedrawHelpPageAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace
