// A drag that starts on the chart moves the chart's day and never turns the
// module pager's page.
#include <gtest/gtest.h>

#include "app/zr_scroll_view.h"
#include "bio_test_support.h"
#include "biorhythm/bio_chart.h"

namespace {

using PagerDragTest = BioModuleTest;

TEST_F(PagerDragTest, DragOnTheChartStaysWithTheChart) {
    host::HeadlessOptions options;
    options.scale = 1;
    host.emplace(options);
    auto root = std::make_shared<ui::ViewController>();
    host->window().setRootViewController(root);
    auto pager = std::make_shared<ZRScrollView>(ui::Rect(0, 0, 320, 460));
    pager->setContentSize({640, 460});
    pager->setPagingEnabled(true);
    auto chart = std::make_shared<UIMyBioChart>(ui::Rect(0, 90, 320, 127));
    chart->setDays(100);
    pager->addSubview(chart);
    root->view()->addSubview(pager);
    run(0.1);

    host->drag({250, 150}, {60, 150}, 0.3, 12);
    run(0.5);
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_LT(chart->getDays(), 100);

    // Elsewhere on the page the same drag turns it.
    host->drag({250, 350}, {60, 350}, 0.3, 12);
    run(1.0);
    EXPECT_EQ(pager->contentOffset().x, 320);
}

}  // namespace
