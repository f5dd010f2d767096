// Frames per second of a full 320 x 568 screen of about 200 views at 2x:
//  - FullRedraw: every view redraws its layer, then the screen is composited;
//  - Composite: layers are reused, the whole screen is composited (what an
//    animation of a big container costs);
//  - MoveOneView: one small view moves; only its old and new places are redone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "graphics/bitmap.h"
#include "host/headless_host.h"
#include "ui/ui.h"

namespace {

using namespace ui;

Image keyImage() {
    gfx::Bitmap b({20, 20}, 2);
    {
        gfx::Context ctx(b);
        ctx.addRoundedRect({1, 1, 18, 18}, 6);
        ctx.clip();
        ctx.drawLinearGradient(Gradient::evenly({Color::white(0.45), Color::white(0.2)}), {0, 0}, {0, 20});
    }
    return b.image().stretchable(8, 8);
}

struct Screen {
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<View> content;
    std::shared_ptr<View> mover;
    int views = 0;

    Screen() {
        host::HeadlessOptions o;
        o.height = ScreenHeight::Phone568;
        host = std::make_unique<host::HeadlessHost>(o);
        auto root = std::make_shared<ViewController>();
        host->window().setRootViewController(root);
        content = root->view();
        content->setBackgroundColor(Color::rgb255(30, 32, 36));
        // A display with labels.
        auto display = std::make_shared<View>(Rect(6, 6, 308, 140));
        display->setBackgroundColor(Color::rgb255(190, 205, 175));
        content->addSubview(display);
        for (int i = 0; i < 6; ++i) {
            auto l = std::make_shared<Label>(Rect(8, 4 + i * 22, 292, 22));
            l->setText("sin(30)\u00d72+\u221a(16)\u00f74 = " + std::to_string(1234.5678 * (i + 1)));
            l->setFont(Font::named("Arial", 16));
            l->setTextAlignment(TextAlignment::Right);
            l->setBackgroundColor(std::nullopt);
            l->setAdjustsFontSizeToFitWidth(true);
            display->addSubview(l);
        }
        // 8 x 6 keys: a button with a background image and a title label
        // (its image view stays hidden): three views each.
        Image key = keyImage();
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c) {
                auto b = Button::create(ButtonType::Custom, {4.0 + c * 52, 152.0 + r * 51, 50, 48});
                b->setBackgroundImage(key, kControlStateNormal);
                b->setTitle(std::to_string(r * 6 + c), kControlStateNormal);
                b->titleLabel()->setFont(Font::named("Helvetica-Bold", 18));
                b->setTitleShadowColor(Color(0, 0, 0, 0.5), kControlStateNormal);
                b->titleLabel()->setShadowOffset({0, -1});
                content->addSubview(b);
            }
        // A strip of small icons.
        for (int i = 0; i < 40; ++i) {
            auto dot = std::make_shared<ImageView>(key);
            dot->setFrame({4.0 + (i % 20) * 15.5, 150.0 + (i / 20) * 1.0, 12, 2});
            content->addSubview(dot);
        }
        mover = std::make_shared<View>(Rect(10, 10, 30, 30));
        mover->setBackgroundColor(Color::red());
        content->addSubview(mover);
        views = count(*host->window().rootViewController()->view());
        host->window().renderFrame();
    }

    static int count(const View& v) {
        int n = 1;
        for (auto& s : v.subviews()) n += count(*s);
        return n;
    }

    static void redrawAll(View& v) {
        v.setNeedsDisplay();
        for (auto& s : v.subviews()) redrawAll(*s);
    }
};

void report(benchmark::State& state, int views) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["views"] = views;
}

void BM_FullRedraw(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        Screen::redrawAll(*s.content);
        s.host->window().invalidateAll();
        benchmark::DoNotOptimize(s.host->window().renderFrame());
    }
    report(state, s.views);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_Composite(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        s.host->window().invalidateAll();
        benchmark::DoNotOptimize(s.host->window().renderFrame());
    }
    report(state, s.views);
}
BENCHMARK(BM_Composite)->Unit(benchmark::kMillisecond);

void BM_MoveOneView(benchmark::State& state) {
    Screen s;
    double x = 10;
    for (auto _ : state) {
        x = x > 250 ? 10 : x + 3;
        s.mover->setCenter({x, 300});
        benchmark::DoNotOptimize(s.host->window().renderFrame());
    }
    report(state, s.views);
}
BENCHMARK(BM_MoveOneView)->Unit(benchmark::kMillisecond);

}  // namespace
