#include "ui/form_keys.h"

#include <memory>

#include "ui/text_field.h"
#include "ui/text_view.h"
#include "ui/typing_note.h"
#include "ui/window.h"

namespace ui {

namespace {

std::function<std::string()>& wordsSource() {
    static std::function<std::string()> words;
    return words;
}

// The refusal's line, and the strip along the screen's top it is laid
// above (on the top bar, where the screen has one).
class FormKeysNote : public TypingNote {};
class FormKeysAnchor : public View {
public:
    FormKeysAnchor() {
        setUserInteractionEnabled(false);
        setBackgroundColor(std::nullopt);
    }
};

template <typename T>
T* childOfKind(const View& parent) {
    for (const auto& sub : parent.subviews())
        if (auto* found = dynamic_cast<T*>(sub.get())) return found;
    return nullptr;
}

bool editable(const View& view) {
    if (const auto* field = dynamic_cast<const TextField*>(&view)) return field->isEnabled();
    if (const auto* box = dynamic_cast<const TextView*>(&view)) return box->isEditable();
    return false;
}

bool holdsBox(const View& view, const Window& window) {
    if (view.isHidden() || view.alpha() < 0.05 || !view.isUserInteractionEnabled()) return false;
    if (!view.convertRect(view.bounds(), nullptr).intersects(window.bounds())) return false;
    if (editable(view)) return true;
    for (const auto& sub : view.subviews())
        if (holdsBox(*sub, window)) return true;
    return false;
}

// The view of the front-most view controller in `view` that shows: the
// screen the boxes stand on (a page's form inside the window's layer).
View* frontController(View& view, View* front) {
    if (view.isHidden() || view.alpha() <= 0 || !view.isUserInteractionEnabled()) return front;
    if (view.viewController()) front = &view;
    for (const auto& sub : view.subviews()) front = frontController(*sub, front);
    return front;
}

}  // namespace

void FormKeys::setWords(std::function<std::string()> words) { wordsSource() = std::move(words); }

bool FormKeys::showsBox(const Window& window, const View& screen) { return holdsBox(screen, window); }

namespace {

// The words over `screen`: in its top bar's title's place.
void showNote(View& screen, const std::string& words) {
    FormKeysAnchor* anchor = childOfKind<FormKeysAnchor>(screen);
    if (!anchor) {
        auto made = std::make_shared<FormKeysAnchor>();
        anchor = made.get();
        screen.addSubview(made);
    }
    // Laid above the screen's top edge: on the top bar's title, beside the
    // way back, where it covers no box a click could aim at.
    anchor->setFrame(Rect(0, 0, screen.bounds().width(), 0));
    FormKeysNote* note = childOfKind<FormKeysNote>(screen);
    if (!note) {
        auto made = std::make_shared<FormKeysNote>();
        note = made.get();
        screen.addSubview(made);
    }
    screen.bringSubviewToFront(note);
    note->note(words);
    note->placeAbove(*anchor);
}

}  // namespace

bool FormKeys::refuse(Window& window, View& layer) {
    if (!showsBox(window, layer)) return false;
    View* controller = frontController(layer, nullptr);
    View& screen = controller && showsBox(window, *controller) ? *controller : layer;
    showNote(screen, wordsSource() ? wordsSource()() : std::string(kEnglishWords));
    return true;
}

void FormKeys::say(View& box, const std::string& words) {
    View* screen = &box;
    while (screen->superview() && !screen->viewController() && !dynamic_cast<Window*>(screen->superview()))
        screen = screen->superview();
    showNote(*screen, words);
}

namespace {

TypingNote* shownNoteIn(const View& view) {
    if (auto* note = dynamic_cast<const FormKeysNote*>(&view))
        return note->isHidden() ? nullptr : const_cast<FormKeysNote*>(note);
    for (const auto& sub : view.subviews())
        if (TypingNote* found = shownNoteIn(*sub)) return found;
    return nullptr;
}

}  // namespace

TypingNote* FormKeys::shownRefusal(const Window& window) { return shownNoteIn(window); }

void FormKeys::endRefusal(Window& window) {
    if (TypingNote* note = shownRefusal(window)) note->endNote();
}

}  // namespace ui
