// The on-screen keyboard: a simple panel of keys that types into the
// window's first responder, and the bookkeeping of which window shows it.
#include "ui/keyboard.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "graphics/text_metrics.h"
#include "ui/window.h"

namespace ui {

std::string returnKeyTitle(ReturnKeyType type) {
    switch (type) {
        case ReturnKeyType::Default:
            return "return";
        case ReturnKeyType::Go:
            return "Go";
        case ReturnKeyType::Google:
            return "Google";
        case ReturnKeyType::Join:
            return "Join";
        case ReturnKeyType::Next:
            return "Next";
        case ReturnKeyType::Route:
            return "Route";
        case ReturnKeyType::Search:
            return "Search";
        case ReturnKeyType::Send:
            return "Send";
        case ReturnKeyType::Yahoo:
            return "Yahoo";
        case ReturnKeyType::Done:
            return "Done";
        case ReturnKeyType::EmergencyCall:
            return "Emergency Call";
    }
    return "return";
}

namespace {

Keyboard::KeyWords& keyWords() {
    static Keyboard::KeyWords words;
    return words;
}

// A key's word in the user's language.
std::string shownWord(const std::string& english) { return keyWords() ? keyWords()(english) : english; }

foundation::Dictionary rectValue(const Rect& r) {
    foundation::Dictionary d;
    d.set("x", r.x());
    d.set("y", r.y());
    d.set("width", r.width());
    d.set("height", r.height());
    return d;
}

// ---------------------------------------------------------------- the panel

enum class KeyAction { Text, Space, Backspace, Return, Shift, Mode, None };

struct KeyCap {
    std::string label;
    KeyAction action = KeyAction::Text;
    Rect frame;
};

const char* const kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
const char* const kSymbolRows[] = {"1234567890", "-/:;()$&@\"", ".,?!'"};

class KeyboardPanel : public View {
public:
    KeyboardPanel() {
        setOpaque(true);
        setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin);
    }

    void configure(const TextInputTraits& traits, bool hasText) {
        traits_ = traits;
        pad_ = traits.keyboardType == KeyboardType::NumberPad || traits.keyboardType == KeyboardType::DecimalPad ||
               traits.keyboardType == KeyboardType::PhonePad;
        symbols_ = traits.keyboardType == KeyboardType::NumbersAndPunctuation;
        shift_ = capitalsWanted(hasText);
        layoutKeys();
    }

    // Capitals come on by themselves for an empty text, and stay on for
    // all-capitals input.
    bool capitalsWanted(bool hasText) const {
        return traits_.autocapitalizationType == TextAutocapitalizationType::AllCharacters ||
               (!hasText && traits_.autocapitalizationType != TextAutocapitalizationType::None);
    }
    void refreshCapitals(bool hasText) {
        bool want = capitalsWanted(hasText);
        if (want == shift_) return;
        shift_ = want;
        layoutKeys();
    }

    void layoutSubviews() override { layoutKeys(); }

    void draw(gfx::Context& ctx, const Rect&) override {
        Rect b = bounds();
        ctx.drawLinearGradient(Gradient::evenly({Color::rgb255(152, 158, 170), Color::rgb255(108, 114, 126)}),
                               {0, b.y()}, {0, b.maxY()});
        ctx.setFillColor(Color::rgb255(60, 64, 72));
        ctx.fillRect(Rect(b.x(), b.y(), b.width(), 1));
        for (size_t i = 0; i < keys_.size(); ++i) drawKey(ctx, keys_[i], static_cast<int>(i) == pressed_);
    }

    void touchesBegan(const TouchList& touches, const Event&) override {
        pressed_ = keyAt(touches.front()->locationInView(this));
        setNeedsDisplay();
    }
    void touchesMoved(const TouchList& touches, const Event&) override {
        int k = keyAt(touches.front()->locationInView(this));
        if (k != pressed_) {
            pressed_ = k;
            setNeedsDisplay();
        }
    }
    void touchesEnded(const TouchList& touches, const Event&) override {
        int k = keyAt(touches.front()->locationInView(this));
        int pressed = pressed_;
        pressed_ = -1;
        setNeedsDisplay();
        if (k >= 0 && k == pressed) press(keys_[k]);
    }
    void touchesCancelled(const TouchList&, const Event&) override {
        pressed_ = -1;
        setNeedsDisplay();
    }

private:
    int keyAt(Point p) const {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i].frame.insetBy(-3, -5).contains(p) && keys_[i].action != KeyAction::None)
                return static_cast<int>(i);
        return -1;
    }

    void press(const KeyCap& key) {
        Window* w = window();
        if (!w) return;
        auto keep = weak_from_this().lock();
        switch (key.action) {
            case KeyAction::Text:
                w->sendText(key.label);
                if (shift_ && traits_.autocapitalizationType != TextAutocapitalizationType::AllCharacters) {
                    shift_ = false;
                    layoutKeys();
                }
                break;
            case KeyAction::Space:
                w->sendText(" ");
                break;
            case KeyAction::Backspace:
                w->sendKey(KeyPress{Key::Backspace, 0});
                break;
            case KeyAction::Return:
                w->sendKey(KeyPress{Key::Return, 0});
                break;
            case KeyAction::Shift:
                shift_ = !shift_;
                layoutKeys();
                break;
            case KeyAction::Mode:
                symbols_ = !symbols_;
                layoutKeys();
                break;
            case KeyAction::None:
                break;
        }
    }

    static std::string upper(const std::string& s) {
        std::string out = s;
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return out;
    }

    void layoutKeys() {
        keys_.clear();
        Rect b = bounds();
        if (pad_) {
            layoutPad(b);
        } else {
            layoutTyping(b);
        }
        setNeedsDisplay();
    }

    void layoutPad(const Rect& b) {
        const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        double w = b.width() / 3, h = b.height() / 4;
        for (int i = 0; i < 9; ++i)
            keys_.push_back({digits[i], KeyAction::Text, Rect(b.x() + (i % 3) * w, b.y() + (i / 3) * h, w, h)});
        std::string corner = traits_.keyboardType == KeyboardType::DecimalPad ? "."
                             : traits_.keyboardType == KeyboardType::PhonePad ? "+"
                                                                              : "";
        keys_.push_back({corner, corner.empty() ? KeyAction::None : KeyAction::Text, Rect(b.x(), b.y() + 3 * h, w, h)});
        keys_.push_back({"0", KeyAction::Text, Rect(b.x() + w, b.y() + 3 * h, w, h)});
        keys_.push_back({"\u232B", KeyAction::Backspace, Rect(b.x() + 2 * w, b.y() + 3 * h, w, h)});
    }

    void layoutTyping(const Rect& b) {
        const double top = 10, keyHeight = (b.height() - top - 3 * 12) / 4, gap = 12;
        const double pitch = b.width() / 10, keyWidth = pitch - 6;
        const char* const* rows = symbols_ ? kSymbolRows : kLetterRows;
        for (int r = 0; r < 3; ++r) {
            std::string row = rows[r];
            double y = b.y() + top + r * (keyHeight + gap);
            double width = row.size() * pitch;
            double x = b.x() + (b.width() - width) / 2 + 3;
            for (size_t i = 0; i < row.size(); ++i) {
                std::string label(1, row[i]);
                if (shift_ && !symbols_) label = upper(label);
                keys_.push_back({label, KeyAction::Text, Rect(x + i * pitch, y, keyWidth, keyHeight)});
            }
        }
        double y3 = b.y() + top + 2 * (keyHeight + gap);
        double side = pitch * 1.3;
        if (!symbols_) keys_.push_back({"\u21E7", KeyAction::Shift, Rect(b.x() + 3, y3, side, keyHeight)});
        keys_.push_back({"\u232B", KeyAction::Backspace, Rect(b.maxX() - 3 - side, y3, side, keyHeight)});
        double y4 = b.y() + top + 3 * (keyHeight + gap);
        double wide = pitch * 2.4;
        keys_.push_back({symbols_ ? "ABC" : "123", KeyAction::Mode, Rect(b.x() + 3, y4, wide, keyHeight)});
        keys_.push_back({shownWord("space"), KeyAction::Space, Rect(b.x() + 9 + wide, y4, b.width() - 2 * wide - 18, keyHeight)});
        keys_.push_back({shownWord(returnKeyTitle(traits_.returnKeyType)), KeyAction::Return,
                         Rect(b.maxX() - 3 - wide, y4, wide, keyHeight)});
    }

    void drawKey(gfx::Context& ctx, const KeyCap& key, bool pressed) const {
        if (key.action == KeyAction::None && key.label.empty()) {
            if (pad_) {
                ctx.setFillColor(Color::rgb255(170, 176, 188));
                ctx.fillRect(key.frame.insetBy(0.5, 0.5));
            }
            return;
        }
        bool special = key.action != KeyAction::Text && key.action != KeyAction::Space;
        bool blue = key.action == KeyAction::Return && traits_.returnKeyType != ReturnKeyType::Default;
        Color top = Color::white(0.99), bottom = Color::white(0.87), text = Color::black();
        if (special) {
            top = Color::rgb255(172, 178, 190);
            bottom = Color::rgb255(138, 145, 158);
            text = Color::whiteColor();
        }
        if (blue) {
            top = Color::rgb255(86, 140, 240);
            bottom = Color::rgb255(30, 90, 210);
        }
        if (key.action == KeyAction::Shift && shift_) {
            top = Color::white(0.99);
            bottom = Color::white(0.87);
            text = Color::rgb255(40, 100, 230);
        }
        if (pressed) {
            top = Color::white(0.7);
            bottom = Color::white(0.55);
        }
        Rect r = pad_ ? key.frame.insetBy(0.5, 0.5) : key.frame;
        double radius = pad_ ? 0 : 5;
        ctx.save();
        if (!pad_) ctx.setShadow({0, 1}, 1, Color(0, 0, 0, 0.6));
        ctx.setFillColor(bottom);
        ctx.addRoundedRect(r, radius);
        ctx.fillPath();
        ctx.restore();
        ctx.save();
        ctx.beginPath();
        ctx.addRoundedRect(r, radius);
        ctx.clip();
        ctx.drawLinearGradient(Gradient::evenly({top, bottom}), {0, r.y()}, {0, r.maxY()});
        ctx.restore();
        bool word = key.label.size() > 3 && key.action != KeyAction::Text;
        Font font = word ? Font::boldSystem(15) : key.action == KeyAction::Text ? Font::system(pad_ ? 26 : 22)
                                                                                 : Font::boldSystem(18);
        double lh = gfx::defaultTextMetrics().fontMetrics(font).lineHeight;
        ctx.setFillColor(text);
        ctx.drawText(key.label, Rect(r.x(), r.y() + (r.height() - lh) / 2, r.width(), lh), font, LineBreakMode::Clip,
                     TextAlignment::Center);
    }

    TextInputTraits traits_;
    bool pad_ = false;
    bool symbols_ = false;
    bool shift_ = false;
    int pressed_ = -1;
    std::vector<KeyCap> keys_;
};

// ---------------------------------------------------------------- which window shows what

struct KeyboardState {
    std::weak_ptr<View> window;  // tells a new window at an old one's address apart
    bool tracked = false;
    std::shared_ptr<KeyboardPanel> panel;
    std::shared_ptr<View> shown;
    const Responder* owner = nullptr;
    int generation = 0;
    // A key of the desktop's own keyboard reached the window: its text
    // fields type from there, and the panel is in the way.
    bool desktopTyped = false;
};

std::map<const Window*, KeyboardState>& states() {
    static std::map<const Window*, KeyboardState> map;
    return map;
}

void forgetGoneWindows() {
    auto& map = states();
    for (auto it = map.begin(); it != map.end();)
        it = Window::exists(it->first) ? std::next(it) : map.erase(it);
}

double heightFor(const Window& w, const View& view, bool panel) {
    if (!panel) return view.frame().height();
    Rect b = w.bounds();
    return b.width() > b.height() ? Keyboard::kLandscapeHeight : Keyboard::kHeight;
}

void post(const char* name, const Rect& begin, const Rect& end) {
    foundation::Dictionary info;
    info.set(UIKeyboardFrameBeginUserInfoKey, rectValue(begin));
    info.set(UIKeyboardFrameEndUserInfoKey, rectValue(end));
    info.set(UIKeyboardAnimationDurationUserInfoKey, Keyboard::kAnimationDuration);
    foundation::NotificationCenter::defaultCenter().post(name, nullptr, info);
}

void hideNow(Window& w, KeyboardState& st) {
    std::shared_ptr<View> view = st.shown;
    st.shown.reset();
    st.owner = nullptr;
    if (!view || view->superview() != &w) return;
    Rect from = view->frame();
    Rect to = from.offsetBy(0, from.height());
    post(UIKeyboardWillHideNotification, from, to);
    if (!View::areAnimationsEnabled()) {
        view->removeFromSuperview();
        return;
    }
    std::weak_ptr<View> weak = view;
    View::animate(Keyboard::kAnimationDuration, [&] { view->setFrame(to); }, [weak, &w](bool) {
        auto v = weak.lock();
        if (!v || !Window::exists(&w)) return;
        // Shown again meanwhile: it stays.
        if (states()[&w].shown != v) v->removeFromSuperview();
    });
}

}  // namespace

Rect keyboardFrameFromUserInfo(const foundation::Dictionary& userInfo, const char* key) {
    std::optional<foundation::Dictionary> d = userInfo.getDictionary(key);
    if (!d) return Rect::null();
    return Rect(d->getReal("x"), d->getReal("y"), d->getReal("width"), d->getReal("height"));
}

void Keyboard::setKeyWords(KeyWords words) { keyWords() = std::move(words); }

namespace {

KeyboardState& stateOf(Window& w) {
    forgetGoneWindows();
    KeyboardState& st = states()[&w];
    if (st.tracked && st.window.expired()) st = KeyboardState{};
    if (!st.tracked) {
        st.window = w.weak_from_this();
        st.tracked = !st.window.expired();
    }
    return st;
}

// The one rule of when the panel of keys shows: when the user asks for it,
// by a tap or a click that starts a text control's editing (or moves on
// from a control it already shows for), and only as long as no key of the
// desktop's keyboard has been typed in the window; there it would cover
// half the window over a page typed from the desk.
bool panelAskedFor(const Window& w, const KeyboardState& st) {
    if (st.desktopTyped) return false;
    const bool showing = st.shown && st.shown == st.panel && st.shown->superview() == &w;
    return showing || w.isDeliveringTouches();
}

}  // namespace

void Keyboard::desktopKeyTyped(Window& window) {
    KeyboardState& st = stateOf(window);
    if (st.desktopTyped) return;
    st.desktopTyped = true;
    if (st.shown && st.shown == st.panel) {
        // The control typed into keeps editing, without the panel.
        const Responder* owner = st.owner;
        hideNow(window, st);
        st.owner = owner;
    }
}

void Keyboard::inputDidBegin(Responder& owner, const TextInput& input) {
    Window* w = owner.responderWindow();
    if (!w) return;
    KeyboardState& st = stateOf(*w);
    ++st.generation;  // a pending hide no longer applies
    std::shared_ptr<View> wanted = input.inputView();
    bool panel = !wanted;
    if (panel && !panelAskedFor(*w, st)) {
        if (st.shown && st.shown->superview() == w) hideNow(*w, st);
        st.owner = &owner;
        return;
    }
    st.owner = &owner;
    if (panel) {
        if (!st.panel) st.panel = std::make_shared<KeyboardPanel>();
        wanted = st.panel;
    }
    Rect b = w->bounds();
    double h = heightFor(*w, *wanted, panel);
    Rect end(0, b.height() - h, b.width(), h);
    if (panel) {
        View::performWithoutAnimation([&] { st.panel->setFrame(end); });
        st.panel->configure(input.inputTraits(), input.hasText());
    }
    bool wasShowing = st.shown && st.shown->superview() == w;
    if (wasShowing && st.shown == wanted) {
        wanted->removeAllAnimations();
        View::performWithoutAnimation([&] { wanted->setFrame(end); });
        w->bringSubviewToFront(wanted.get());
        return;
    }
    if (wasShowing) st.shown->removeFromSuperview();  // another input takes its place at once
    st.shown = wanted;
    Rect begin = wasShowing ? end : end.offsetBy(0, h);
    post(UIKeyboardWillShowNotification, begin, end);
    View::performWithoutAnimation([&] {
        wanted->removeAllAnimations();
        wanted->setFrame(begin);
        wanted->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin);
        w->addSubview(wanted);
    });
    if (begin != end) View::animate(kAnimationDuration, [&] { wanted->setFrame(end); });
}

void Keyboard::inputDidEnd(Responder& owner) {
    Window* w = owner.responderWindow();
    if (!w) return;
    auto it = states().find(w);
    if (it == states().end() || it->second.owner != &owner) return;
    int generation = ++it->second.generation;
    // Wait a moment: when focus moves to another text control, the keyboard
    // stays instead of going and coming back.
    foundation::RunLoop::main().post([w, generation] {
        if (!Window::exists(w)) return;
        auto found = states().find(w);
        if (found == states().end() || found->second.generation != generation) return;
        hideNow(*w, found->second);
    });
}

void Keyboard::inputDidChange(Responder& owner, const TextInput& input) {
    Window* w = owner.responderWindow();
    if (!w) return;
    auto it = states().find(w);
    if (it == states().end() || it->second.owner != &owner || !it->second.panel) return;
    it->second.panel->refreshCapitals(input.hasText());
}

View* Keyboard::visibleView(const Window& window) {
    auto it = states().find(&window);
    if (it == states().end() || !Window::exists(&window)) return nullptr;
    const std::shared_ptr<View>& v = it->second.shown;
    return v && v->superview() == &window ? v.get() : nullptr;
}

}  // namespace ui
