#include "host/window_host.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "desktop_keys.h"
#include "foundation/run_loop.h"
#include "foundation/user_defaults.h"
#include "host/window_fit.h"
#include "rest_report.h"
#include "sdl/sdl_library.h"
#include "ui/keyboard.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/pasteboard.h"
#include "ui/scroll_view.h"
#include "ui/screen.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace host {

namespace {

// The simulated second finger of a pinch.
constexpr int kMouseFinger = 0;
constexpr int kPinchFinger = 1;
// Longest wait for an event when nothing is scheduled, so a stuck timer
// source can never freeze the window.
constexpr double kMaxWait = 0.25;
// The scale the user chose last (Ctrl+plus, Ctrl+minus, a resize).
constexpr const char* kWindowScaleKey = "ZorvexWindowScale";
// The ground around the phone in a window of another shape.
constexpr Uint8 kGround[3] = {32, 32, 34};

double rememberedWindowScale() { return foundation::UserDefaults::standard().real(kWindowScaleKey); }

void rememberWindowScale(double scale) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.set(kWindowScaleKey, foundation::Value(scale));
    defaults.synchronize();
}

// The general pasteboard on the desktop's clipboard.
class SdlClipboard : public ui::Pasteboard::Backend {
public:
    explicit SdlClipboard(const sdl::Library* sdl) : sdl(sdl) {}
    std::optional<std::string> read() override {
        if (!sdl->HasClipboardText()) return std::nullopt;
        char* text = sdl->GetClipboardText();
        if (!text) return std::nullopt;
        std::string out(text);
        sdl->free(text);
        return out;
    }
    void write(const std::string& text) override { sdl->SetClipboardText(text.c_str()); }

private:
    const sdl::Library* sdl;
};

}  // namespace

struct WindowHost::Impl {
    WindowOptions options;
    // SDL's functions, once open() has found them; nothing below is made before.
    const sdl::Library* sdl = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Uint32 wakeEvent = 0;
    bool sdlStarted = false;
    bool mouseDown = false;
    // The mouse as last heard of, and the presses taken, for the rest report.
    PointerState pointer;
    std::optional<RestReport> restReport = RestReport::FromEnvironment();
    // The last key pressed was a shortcut (Ctrl or Super held, or a window
    // key): the text the desktop sends for it is not typed.
    bool shortcutText = false;
    bool pinching = false;
    bool quit = false;
    std::optional<SdlClipboard> clipboard;
    // Where the phone lies in the window's drawable pixels, and how many of
    // them a window coordinate (what the mouse reports) is.
    PhonePlacement place{1, 0, 0, 0, 0};
    double pixelRatio = 1;

    ~Impl() {
        if (clipboard && ui::Pasteboard::general().backend() == &*clipboard)
            ui::Pasteboard::general().setBackend(nullptr);
        if (texture) sdl->DestroyTexture(texture);
        if (renderer) sdl->DestroyRenderer(renderer);
        if (window) sdl->DestroyWindow(window);
        if (sdlStarted) sdl->Quit();
    }

    double now() const { return foundation::RunLoop::main().clock().now(); }

    ui::Point toPoints(int x, int y) const {
        const double k = place.scale > 0 ? place.scale : 1;
        return {(x * pixelRatio - place.x) / k, (y * pixelRatio - place.y) / k};
    }

    void sendMouse(ui::TouchPhase phase, int x, int y) {
        ui::Window* w = ui::Window::keyWindow();
        if (!w) return;
        ui::Point p = toPoints(x, y);
        if (!pinching) {
            w->sendTouch(kMouseFinger, phase, p, now());
            return;
        }
        ui::Point c = w->bounds().center();
        ui::Point mirror(2 * c.x - p.x, 2 * c.y - p.y);
        w->sendTouches({{kMouseFinger, phase, p}, {kPinchFinger, phase, mirror}}, now());
    }

    // A wheel notch (or a touchpad's finer steps) scrolls what lies under
    // the pointer; SDL counts "up" as positive, content offsets count down.
    void sendWheel(ui::Window& w, const SDL_MouseWheelEvent& wheel) {
        double dx = wheel.preciseX, dy = wheel.preciseY;
        if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        const double step = ui::ScrollView::kWheelStep;
        w.sendScrollWheel(toPoints(wheel.mouseX, wheel.mouseY), {dx * step, -dy * step});
    }

    void handle(const SDL_Event& e) {
        ui::Window* w = ui::Window::keyWindow();
        if (e.type == SDL_MOUSEMOTION) pointer.x = e.motion.x, pointer.y = e.motion.y;
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            pointer.x = e.button.x, pointer.y = e.button.y;
        switch (e.type) {
            case SDL_QUIT:
                // The program may stay to ask about typed work first.
                quit = ui::Application::shared().requestTerminate();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The right button opens what a long press opens, at once.
                if (e.button.button == SDL_BUTTON_RIGHT && !mouseDown && w) {
                    ++pointer.rightClicks;
                    w->sendSecondaryClick(toPoints(e.button.x, e.button.y), now());
                    break;
                }
                if (e.button.button != SDL_BUTTON_LEFT || mouseDown) break;
                mouseDown = true;
                ++pointer.presses;
                pinching = (sdl->GetModState() & (KMOD_ALT | KMOD_CTRL)) != 0;
                sendMouse(ui::TouchPhase::Began, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown) sendMouse(ui::TouchPhase::Moved, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
                ++pointer.releases;
                sendMouse(ui::TouchPhase::Ended, e.button.x, e.button.y);
                mouseDown = pinching = false;
                break;
            case SDL_MOUSEWHEEL:
                if (w) sendWheel(*w, e.wheel);
                break;
            case SDL_TEXTINPUT:
                // The desktop sends the text of a key after the key itself,
                // also with Ctrl held: Ctrl+plus would zoom and type "+".
                if (w && !shortcutText) {
                    ui::Keyboard::desktopKeyTyped(*w);
                    w->sendText(e.text.text);
                }
                shortcutText = false;
                break;
            case SDL_KEYDOWN:
                shortcutText = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
                if (windowKey(e.key.keysym)) {
                    shortcutText = true;
                    break;
                }
                if (auto press = desktopKeyPress(e.key.keysym.sym, e.key.keysym.mod); press && w) {
                    ui::Keyboard::desktopKeyTyped(*w);
                    // The pad's decimal key types its text where nothing takes it as the mark.
                    if (w->sendKey(*press) && press->key == ui::Key::DecimalMark) shortcutText = true;
                }
                // Ctrl+R turns the phone, when the screen on top accepts the other way up.
                if ((e.key.keysym.mod & KMOD_CTRL) && e.key.keysym.sym == SDLK_r && w) {
                    const ui::InterfaceOrientation turned =
                        ui::Screen::main().orientation() == ui::InterfaceOrientation::Portrait
                            ? ui::InterfaceOrientation::Landscape
                            : ui::InterfaceOrientation::Portrait;
                    if (ui::InterfaceOrientationAllowed(w->topSupportedInterfaceOrientations(), turned))
                        w->rotateToInterfaceOrientation(turned);
                }
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(e.window.event);
                break;
            default:
                break;
        }
    }

    void handleWindowEvent(Uint8 event) {
        ui::Application& app = ui::Application::shared();
        ui::Window* w = ui::Window::keyWindow();
        switch (event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                app.enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                app.enterForeground();
                if (w) w->invalidateAll();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                pointer.focused = false;
                if (mouseDown && w) w->cancelAllTouches(now());
                mouseDown = pinching = false;
                app.resignActive();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                pointer.focused = true;
                app.becomeActive();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                present(true);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                quit = app.requestTerminate();
                break;
            default:
                break;
        }
    }

    bool ensureTexture(int w, int h) {
        int tw = 0, th = 0;
        if (texture) sdl->QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (texture && tw == w && th == h) return true;
        if (texture) sdl->DestroyTexture(texture);
        texture = sdl->CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        return texture != nullptr;
    }

    // The phone as large as the window allows, its shape kept, rendered at
    // that scale (one frame pixel per window pixel: crisp at any size). The
    // window keeps its size when the screen turns; the turned screen is laid
    // out inside it.
    void fitPhone(ui::Window& w) {
        int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
        sdl->GetWindowSize(window, &windowW, &windowH);
        if (sdl->GetRendererOutputSize(renderer, &drawableW, &drawableH) != 0 || drawableW <= 0) {
            drawableW = windowW;
            drawableH = windowH;
        }
        pixelRatio = windowW > 0 ? static_cast<double>(drawableW) / windowW : 1;
        const ui::Rect phone = w.bounds();
        place = placePhone(drawableW, drawableH, phone.width(), phone.height());
        if (place.scale > 0) w.setContentsScale(place.scale);
    }

    // Sets the window to show the phone at `scale` (Ctrl+plus, Ctrl+minus,
    // Ctrl+0) and remembers the choice for the next start.
    void zoomTo(double scale) {
        const ui::Rect phone = ui::Screen::main().bounds();
        if (sdl->GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) sdl->RestoreWindow(window);
        sdl->SetWindowSize(window, static_cast<int>(std::lround(phone.width() * scale)),
                          static_cast<int>(std::lround(phone.height() * scale)));
        options.zoom = scale;
        rememberWindowScale(scale);
        present(true);
    }

    // The scale that fits the display the window is on, ignoring the last choice.
    double displayScale(double remembered) const {
        const ui::Rect phone = ui::Screen::main().bounds();
        SDL_Rect usable{0, 0, 0, 0};
        const int display = window ? std::max(0, sdl->GetWindowDisplayIndex(window)) : 0;
        if (sdl->GetDisplayUsableBounds(display, &usable) != 0 || usable.h <= 0) return remembered > 0 ? remembered : 1;
        return std::min(initialWindowScale(usable.h, phone.height(), remembered),
                        initialWindowScale(usable.w + kWindowFrameAllowance, phone.width(), remembered));
    }

    // Ctrl+plus, Ctrl+minus, Ctrl+0 zoom the window; F11 turns full screen
    // on and off. True when the key was one of them.
    bool windowKey(const SDL_Keysym& k) {
        if (k.sym == SDLK_F11 && !(k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            const bool full = sdl->GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            sdl->SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            return true;
        }
        if (!(k.mod & KMOD_CTRL)) return false;
        const double current = place.scale > 0 ? place.scale / pixelRatio : options.zoom;
        switch (k.sym) {
            case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS:
                zoomTo(steppedWindowScale(current, 1, displayScale(0)));
                return true;
            case SDLK_MINUS: case SDLK_KP_MINUS: zoomTo(steppedWindowScale(current, -1)); return true;
            case SDLK_0: case SDLK_KP_0: zoomTo(displayScale(0)); return true;
            default: return false;
        }
    }

    // Writes the rest report when the turn's tasks left nothing to run,
    // nothing moves and the frame is drawn. A timer that came due while the
    // frame was drawn is the clock moving on (a running clock's next tick on
    // a slow machine), not work left undone: it runs in the next turn.
    void reportRest(double turn) {
        ui::Window* w = ui::Window::keyWindow();
        if (!w || w->needsRender() || ui::Animator::shared().isAnimating()) return;
        pointer.leftDown = mouseDown;
        const double k = place.scale > 0 ? place.scale : 1;
        const PhoneInWindow phone{place.x / pixelRatio, place.y / pixelRatio, k / pixelRatio};
        restReport->rested(turn, pointer, phone, *w);
    }

    // Renders the window when something changed and shows it.
    void present(bool force) {
        ui::Window* w = ui::Window::keyWindow();
        if (!w) return;
        fitPhone(*w);
        ui::Animator::shared().tick();
        bool changed = false;
        ui::Rect dirty = ui::Rect::null();
        if (w->needsRender() || force) {
            dirty = w->renderFrame();
            changed = !dirty.isNull();
        }
        const gfx::Bitmap& frame = w->frameBuffer();
        if (frame.isNull() || !ensureTexture(frame.pixelWidth(), frame.pixelHeight())) return;
        if (changed || force) {
            cairo_surface_t* s = frame.cairoSurface();
            cairo_surface_flush(s);
            double k = frame.scale();
            SDL_Rect r{0, 0, frame.pixelWidth(), frame.pixelHeight()};
            if (changed && !force) {
                r.x = std::max(0, static_cast<int>(std::floor(dirty.x() * k)));
                r.y = std::max(0, static_cast<int>(std::floor(dirty.y() * k)));
                r.w = std::min(frame.pixelWidth() - r.x, static_cast<int>(std::ceil(dirty.width() * k)) + 1);
                r.h = std::min(frame.pixelHeight() - r.y, static_cast<int>(std::ceil(dirty.height() * k)) + 1);
            }
            int stride = cairo_image_surface_get_stride(s);
            const uint8_t* pixels = cairo_image_surface_get_data(s) + r.y * stride + r.x * 4;
            if (r.w > 0 && r.h > 0) sdl->UpdateTexture(texture, &r, pixels, stride);
        } else {
            return;
        }
        sdl->SetRenderDrawColor(renderer, kGround[0], kGround[1], kGround[2], 255);
        sdl->RenderClear(renderer);
        const SDL_Rect phone{place.x, place.y, place.width, place.height};
        sdl->RenderCopy(renderer, texture, nullptr, &phone);
        sdl->RenderPresent(renderer);
    }
};

WindowHost::WindowHost(const WindowOptions& options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }

WindowHost::~WindowHost() { foundation::RunLoop::main().setWakeHandler(nullptr); }

bool WindowHost::displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    const sdl::Library* sdl = sdl::library();
    if (!sdl) return false;
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool WindowHost::open() {
    Impl& d = *impl_;
    d.sdl = sdl::library();
    if (!d.sdl) {
        std::fprintf(stderr, "zorvex: cannot start SDL: %s\n", sdl::missing());
        return false;
    }
    const sdl::Library* sdl = d.sdl;
    // The class the desktop entry names (StartupWMClass), not the program's
    // file name; SDL reads it when its video starts. A value the user set wins.
    ::setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    if (sdl->Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zorvex: cannot start SDL: %s\n", sdl->GetError());
        return false;
    }
    d.sdlStarted = true;
    sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    ui::Rect screen = ui::Screen::main().bounds();
    // A scale asked for on the command line, else the one that fits the display.
    double zoom = d.displayScale(rememberedWindowScale());
    if (d.options.zoom > 0) {
        // Only a real display has a title bar to keep on screen; the dummy
        // one of the tests reports an invented size.
        const char* driver = sdl->GetCurrentVideoDriver();
        const bool realDisplay = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
        SDL_Rect usable{0, 0, 0, 0};
        if (!realDisplay || sdl->GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        zoom = askedWindowScale(d.options.zoom, usable.w, usable.h, screen.width(), screen.height());
    }
    d.options.zoom = zoom;
    d.window = sdl->CreateWindow(d.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(std::lround(screen.width() * zoom)),
                                static_cast<int>(std::lround(screen.height() * zoom)),
                                SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!d.window) {
        std::fprintf(stderr, "zorvex: cannot open a window: %s\n", sdl->GetError());
        return false;
    }
    // A border drag cannot make the phone's text too small to read.
    const WindowSize smallest = smallestWindowSize(screen.width(), screen.height(), zoom);
    sdl->SetWindowMinimumSize(d.window, smallest.width, smallest.height);
    // On X11 the frame, drawn by the processor anyway, goes to the window
    // through shared memory: a GPU renderer would load OpenGL and the
    // graphics driver (with Mesa, a whole compiler), which took longer and
    // more memory than the rest of the start. Wayland needs a GPU renderer
    // to show a window at all.
    const char* video = sdl->GetCurrentVideoDriver();
    if (video && std::strcmp(video, "x11") == 0) {
        sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        d.renderer = sdl->CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!d.renderer) d.renderer = sdl->CreateRenderer(d.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!d.renderer) d.renderer = sdl->CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) {
        std::fprintf(stderr, "zorvex: cannot draw into the window: %s\n", sdl->GetError());
        return false;
    }
    d.wakeEvent = sdl->RegisterEvents(1);
    Uint32 wake = d.wakeEvent;
    foundation::RunLoop::main().setWakeHandler([wake, sdl] {
        SDL_Event e{};
        e.type = wake;
        sdl->PushEvent(&e);  // safe from any thread
    });
    sdl->StartTextInput();
    d.clipboard.emplace(sdl);
    ui::Pasteboard::general().setBackend(&*d.clipboard);
    return true;
}

void WindowHost::raise() {
    if (!impl_->window) return;
    impl_->sdl->RestoreWindow(impl_->window);
    impl_->sdl->RaiseWindow(impl_->window);
}

int WindowHost::run() {
    Impl& d = *impl_;
    if (!d.window) return 1;
    foundation::RunLoop& loop = foundation::RunLoop::main();
    ui::Application& app = ui::Application::shared();
    d.present(true);
    app.firstFrameShown();
    while (!d.quit && !app.isTerminated()) {
        const double turn = loop.clock().now();
        loop.runDueTasks();
        const bool tasksDone = loop.nextDueTime() > loop.clock().now();
        d.present(false);
        if (d.restReport && tasksDone) d.reportRest(turn);
        double wait = std::clamp(loop.nextDueTime() - loop.clock().now(), 0.0, kMaxWait);
        SDL_Event e;
        if (d.sdl->WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000)))) {
            d.handle(e);
            while (d.sdl->PollEvent(&e)) d.handle(e);
        }
    }
    app.terminate();
    return 0;
}

}  // namespace host
