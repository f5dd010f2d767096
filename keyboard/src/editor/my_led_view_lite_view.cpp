// The compact editor on screen: layout, drawing, touches with the arrow
// repeat, the Copy and Paste menu, and the saved record.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "editor_text.h"
#include "foundation/file_system.h"
#include "foundation/image.h"
#include "foundation/user_file.h"
#include "graphics/text_metrics.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/clipboard_text.h"
#include "keyboard/zr_keyboard.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/gesture_recognizer.h"
#include "ui/image_loading.h"
#include "ui/pasteboard.h"
#include "ui/window.h"

namespace {

const ui::Color kCaretBlue(0, 0, 1, 0.5);
const ui::Color kDigitColor(0, 0, 0, 1);
const ui::Color kOperatorColor(0, 0, 1, 1);
const ui::Color kBracketColor(0, 128 / 255.0, 0, 1);
const ui::Color kIndexColor(1, 0, 128 / 255.0, 1);
const ui::Color kOtherColor(128 / 255.0, 0, 0, 1);

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The keyboard hyphen and the minus sign U+2212 are separate characters here: U+2212 gets the
// operator colour, the hyphen the index colour. Letters, points and root signs fall to the
// default; DrawLEDContent overrides this choice for the index of a root and when one simple colour
// is set.
ui::Color colorOf(char16_t c) {
    if (isDigit(c)) return kDigitColor;
    switch (c) {
    case u'+':
    case u'\u00D7':
    case u'\u00F7':
    case u'\u2212':
        return kOperatorColor;
    case u'(':
    case u')':
    case u',':
        return kBracketColor;
    case u'-':
        return kIndexColor;
    default:
        return kOtherColor;
    }
}

}  // namespace

MyLedViewLite::MyLedViewLite(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    setOpaque(false);
    const double w = frame.size.width, h = frame.size.height;
    // Worked for a 320 by 90 frame: arrow is 20, top 10 and height 80, so the text region runs
    // from x 22 to 298 and the right arrow region from 284 to 304. The two overlap by 14, so one
    // touch there can both place the caret and start the arrow repeat. The font size comes out as
    // 47.
    const double arrow = w / 16, top = h / 9, height = h - h / 9;
    regions_[0] = ui::Rect(0, top, arrow, height);
    regions_[1] = ui::Rect(arrow + 2, top, w - 2 * arrow - 4, height);
    regions_[2] = ui::Rect(w - arrow - 16, top, arrow, height);
    _fontInputExpStr = ui::Font{kEditorFontFamily, height * 0.5 + 7};
    _leftArrowImage = ui::imageFrom(foundation::Image::resourceImageNamed("images/arrow_left.png"));
    _rightArrowImage = ui::imageFrom(foundation::Image::resourceImageNamed("images/arrow_right.png"));
    auto longPress = std::make_shared<ui::LongPressGestureRecognizer>(this, [this](ui::GestureRecognizer& g) {
        if (g.state() == ui::GestureRecognizer::State::Began) doLongTouch(g.locationInView(this));
    });
    addGestureRecognizer(longPress);
    // The callback captures this directly, so the observer handle must not outlive the view; the
    // destructor resets it first.
    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) {
            followOutputMode();
            setNeedsDisplay();
        });
}

MyLedViewLite::~MyLedViewLite() {
    settingsObserver_.reset();
    // The run loop holds the repeating timer apart from this view, so it has to be cancelled here
    // or it would go on firing with nothing to act on.
    stopHoldTimer();
    delegate_ = nullptr;
}

void MyLedViewLite::setSelectedState(bool selected) {
    blSelected = selected;
    setNeedsDisplay();
}

void MyLedViewLite::setSimpleColor(std::optional<ui::Color> color) {
    simpleColor_ = color;
    setNeedsDisplay();
}

// ---- drawing ----

double MyLedViewLite::characterWidth(char16_t c) const {
    // Each distinct character is measured once and then found by a linear search. A stored width
    // belongs to the font in use when it was measured, so a change of _fontInputExpStr needs this
    // list emptied.
    for (const auto& [ch, width] : characterWidths_)
        if (ch == c) return width;
    const double width = measure(std::u16string_view(&c, 1));
    characterWidths_.emplace_back(c, width);
    return width;
}

void MyLedViewLite::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    (void)dirty;
    ctx.setShouldAntialias(true);
    DrawLEDContent(ctx);
}

std::string MyLedViewLite::shownText() {
    // Brings the visible range up to date before it is read, as drawing does, so the text returned
    // matches what DrawLEDContent would paint.
    updateVisiblePart();
    const auto& s = _curActiveFullExpInput;
    std::u16string shown;
    for (int k = s.iBeginIndexVisPart; k <= s.iEndIndexVisPart && k < objectCount(); ++k) {
        const size_t o = static_cast<size_t>(k);
        for (int u = 0; u < s.arrObjLen[o]; ++u)
            shown += shownCharacter(s.strMutRawInput[static_cast<size_t>(s.arrObjLoc[o] + u)]);
    }
    return EditorUtf8(shown);
}

void MyLedViewLite::DrawLEDContent(gfx::Context& ctx) {
    // Must run before the begin and end indices are read below. Those indices and the caret count
    // objects, not characters: arrObjLoc and arrObjLen give the first unit of an object and its
    // number of units, so a function name can be a single step.
    updateVisiblePart();
    const auto& s = _curActiveFullExpInput;
    const int n = objectCount();
    const int caret = shownCaret();
    const ui::Rect text = regions_[1];
    const double barHeight = text.size.height - (m_bIsEquationSolverMode ? 12 : 6);
    const double lineHeight = gfx::defaultTextMetrics().fontMetrics(_fontInputExpStr).lineHeight;
    const double textTop = text.origin.y + std::floor((text.size.height - lineHeight) * 0.5);

    // The digits and points right before a root sign are its index.
    std::vector<bool> index(s.strMutRawInput.size(), false);
    // The first unit on screen, or 0 when there is no such object, as with an empty text. The
    // index search stops here because characters scrolled off to the left are not drawn.
    const int visibleStart = s.iBeginIndexVisPart < n ? s.arrObjLoc[static_cast<size_t>(s.iBeginIndexVisPart)] : 0;
    for (size_t i = 0; i < s.strMutRawInput.size(); ++i) {
        if (s.strMutRawInput[i] != u'\u221A') continue;
        // The test compares before it decrements, so the unsigned j is not used after passing the
        // start. In 2+13√5, shown from its beginning, the root is unit 4; units 3 and 2 are marked
        // as index, and the plus at unit 1 ends the search.
        for (size_t j = i; j-- > static_cast<size_t>(visibleStart);) {
            const char16_t c = s.strMutRawInput[j];
            if (!isDigit(c) && c != u'.' && c != u'\u00B8') break;
            index[j] = true;
        }
    }

    double offset = 0;
    for (int k = s.iBeginIndexVisPart; k <= s.iEndIndexVisPart && k < n; ++k) {
        const size_t o = static_cast<size_t>(k);
        // The caret is a block over the whole object it stands on. It is filled before the
        // characters so that they are painted on top of it.
        if (blSelected && caret == k) {
            ctx.setFillColor(kCaretBlue);
            ctx.fillRect({text.origin.x + offset, text.origin.y + 3, s.arrObjWidthInPixel[o], barHeight});
        }
        for (int u = 0; u < s.arrObjLen[o]; ++u) {
            const size_t at = static_cast<size_t>(s.arrObjLoc[o] + u);
            const char16_t c = s.strMutRawInput[at];
            const double width = characterWidth(c);
            ctx.setFillColor(simpleColor_ ? *simpleColor_ : index[at] ? kIndexColor : colorOf(c));
            const ui::Rect cell(text.origin.x + offset, text.origin.y, width, text.size.height);
            // The clip keeps a glyph from spilling into its neighbour's cell. It has to be undone
            // for each character, or the next cell would be cut by this one.
            ctx.save();
            ctx.clipToRect(cell);
            const char16_t shown = shownCharacter(c);
            ctx.drawText(EditorUtf8(std::u16string_view(&shown, 1)), {cell.origin.x, textTop}, _fontInputExpStr);
            ctx.restore();
            // Each character starts on a whole pixel: with two widths of 10.7 the offset goes 0,
            // 10, 20 and not 21.4.
            offset = std::trunc(offset + width);
        }
    }
    // A caret just past the last visible object has nothing to cover, so it becomes a bar 2 wide
    // at the end of the text. With an empty text and an end index of -1, caret 0 lands here too.
    if (blSelected && caret == s.iEndIndexVisPart + 1) {
        ctx.setFillColor(kCaretBlue);
        ctx.fillRect({text.origin.x + offset, text.origin.y + 3, 2, barHeight});
    }
    // Arrows show only where objects are hidden on that side, and not at all in simple colour. The
    // solver's shift of 10 is made on a copy, so the touch region stays where the constructor put
    // it.
    if (!simpleColor_) {
        if (s.iBeginIndexVisPart != 0 && _leftArrowImage) ctx.drawImage(_leftArrowImage, regions_[0]);
        if (s.iEndIndexVisPart != n - 1 && _rightArrowImage) {
            ui::Rect r = regions_[2];
            if (m_bIsEquationSolverMode) r.origin.x += 10;
            ctx.drawImage(_rightArrowImage, r);
        }
    }
}

// ---- touches ----

void MyLedViewLite::stopHoldTimer() {
    if (_touchHoldTimer) foundation::RunLoop::main().cancelTimer(*_touchHoldTimer);
    // touchesBegan starts a timer only when this is empty, so it must be cleared for the next
    // press to repeat.
    _touchHoldTimer.reset();
}

void MyLedViewLite::onHoldTouchTimer() { InputCommand(static_cast<unsigned>(m_nCurCommandInput)); }

void MyLedViewLite::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
    (void)event;
    if (touches.empty()) return;
    const ui::Point p = touches.front()->locationInView(this);
    if (delegate_) delegate_->myLedViewLiteDidReceiveTouch(this);
    bool refused = false;
    // Outside the solver, focus is asked for only when the field is not yet selected; in solver
    // mode it is asked for at each touch. Without a delegate nothing is refused. A refusal does
    // not end the touch: the caret and arrow handling below still run.
    if (!blSelected || m_bIsEquationSolverMode) {
        refused = delegate_ && !delegate_->myLedViewLiteShouldReceiveFocus(this);
        if (!refused && delegate_) delegate_->selectedMyLedViewLite(this);
    }
    // _curPointTouch moves along during a drag, while _FirstTouchBeginPoint stays put, so
    // touchesEnded can judge the arrow by where the finger came down.
    _curPointTouch = p;
    _FirstTouchBeginPoint = p;
    m_bLButtonDown = true;

    auto& s = _curActiveFullExpInput;
    const int n = objectCount();
    const int repeatBefore = m_nCurCommandInput;
    bool repeat = false;
    if (regions_[1].contains(p)) {
        double x = regions_[1].origin.x;
        // Walks the visible objects, adding up their widths. With the text at x 22 and widths 10,
        // 12 and 8, a touch at 35 falls within 32 to 44 and sets the caret to object 1. Any point
        // on an object selects that object, whichever half was hit.
        for (int k = s.iBeginIndexVisPart; k <= s.iEndIndexVisPart && k < n; ++k) {
            const double right = x + s.arrObjWidthInPixel[static_cast<size_t>(k)];
            if (p.x >= x && p.x < right) {
                s.iCaretIndex = k;
                break;
            }
            x = right;
            // A touch right of the last object puts the caret after the text, but only if that
            // object is on screen. When more objects are hidden to the right, the caret stays
            // where it was.
            if (k == s.iEndIndexVisPart && k == n - 1 && p.x >= x) s.iCaretIndex = n;
        }
        setNeedsDisplay();
    }
    if (regions_[0].contains(p) && s.iBeginIndexVisPart != 0) {
        // The caret may be out of view at this point, so after a refusal it is brought to the
        // visible edge and the arrow commands start from there.
        if (refused) s.iCaretIndex = s.iBeginIndexVisPart;
        m_nCurCommandInput = KeyCode::KeyCaretLeft;
        repeat = true;
    } else if (regions_[2].contains(p) && s.iEndIndexVisPart != n - 1) {
        if (refused) s.iCaretIndex = s.iEndIndexVisPart;
        m_nCurCommandInput = KeyCode::KeyCaretRight;
        repeat = true;
    }
    (void)repeatBefore;
    if (repeat && !_touchHoldTimer) {
        // The timer holds a weak reference, so it does not keep the view alive, and a late tick
        // finds nothing to call. Locking it also keeps the view in existence while the command
        // runs.
        std::weak_ptr<ui::View> self = weak_from_this();
        _touchHoldTimer = foundation::RunLoop::main().addRepeatingTimer(kArrowRepeatSeconds, [self] {
            if (auto view = self.lock()) static_cast<MyLedViewLite*>(view.get())->onHoldTouchTimer();
        });
    }
}

void MyLedViewLite::touchesMoved(const ui::TouchList& touches, const ui::Event& event) {
    (void)event;
    if (touches.empty()) return;
    auto& s = _curActiveFullExpInput;
    const int n = objectCount();
    // Dragging scrolls the text only while the caret stands strictly inside the visible part. This
    // also turns away an empty text before any width is looked up.
    if (!(s.iCaretIndex > s.iBeginIndexVisPart && s.iCaretIndex < s.iEndIndexVisPart)) return;
    const ui::Point p = touches.front()->locationInView(this);
    double dx = p.x - _curPointTouch.x;
    if (dx > 0 && s.iBeginIndexVisPart >= 1) {
        int i = s.iBeginIndexVisPart;
        // A step needs the drag to cover the width of the edge object. With the first visible
        // object at 5, widths 10 for object 5 and 8 for object 4, a drag of 15 uses up 10, moves
        // to object 4 and stops, since the 5 left is less than 8.
        while (i > 0 && dx >= s.arrObjWidthInPixel[static_cast<size_t>(i)]) {
            dx -= s.arrObjWidthInPixel[static_cast<size_t>(i)];
            --i;
        }
        if (i != s.iBeginIndexVisPart) {
            s.iBeginIndexVisPart = i;
            // The reference point moves only when a step was made, so slow small movements add up.
            // What was left over from a step is dropped.
            _curPointTouch = p;
            // The value 1 goes with a new begin index and 2 with a new end index; the wrong one
            // would not match the edge that was just set.
            m_iUpdate_ = 1;
            setNeedsDisplay();
        }
    } else if (dx < 0 && s.iEndIndexVisPart != n - 1) {
        dx = -dx;
        int i = s.iEndIndexVisPart;
        while (i < n - 1 && dx >= s.arrObjWidthInPixel[static_cast<size_t>(i)]) {
            dx -= s.arrObjWidthInPixel[static_cast<size_t>(i)];
            ++i;
        }
        if (i != s.iEndIndexVisPart) {
            s.iEndIndexVisPart = i;
            _curPointTouch = p;
            m_iUpdate_ = 2;
            setNeedsDisplay();
        }
    }
}

void MyLedViewLite::touchesEnded(const ui::TouchList& touches, const ui::Event& event) {
    (void)touches, (void)event;
    // A lift after a cancelled touch finds the flag cleared and adds no step.
    if (!m_bLButtonDown) return;
    m_bLButtonDown = false;
    stopHoldTimer();
    const auto& s = _curActiveFullExpInput;
    // A short tap gets its single step here, on release. After a long hold the edge is tested
    // again, so no step is added once the first object has come into view.
    if (regions_[0].contains(_FirstTouchBeginPoint) && s.iBeginIndexVisPart != 0) {
        InputCommand(KeyCode::KeyCaretLeft);
    } else if (regions_[2].contains(_FirstTouchBeginPoint) && s.iEndIndexVisPart != objectCount() - 1) {
        InputCommand(KeyCode::KeyCaretRight);
    }
}

void MyLedViewLite::touchesCancelled(const ui::TouchList& touches, const ui::Event& event) {
    (void)touches, (void)event;
    // A cancelled touch (the long press took it, or the window lost it) ends
    // the arrow repeat without the step a lift would add.
    m_bLButtonDown = false;
    stopHoldTimer();
}

// ---- Copy and Paste ----

void MyLedViewLite::doLongTouch(ui::Point point) {
    // Holding an arrow means repeat, so a long press there opens no menu.
    if (regions_[0].contains(point) || regions_[2].contains(point)) return;
    const auto pasted = ui::Pasteboard::general().string();
    const bool canPaste = pasted && !pasted->empty();
    const bool canCopy = !_curActiveFullExpInput.strMutRawInput.empty();
    if (!canCopy && !canPaste) return;
    // The view takes the keys while the menu is up; handBackKeys returns them to the owner's
    // responder at the next key typed.
    becomeFirstResponder();
    LanguageManager& lm = LanguageManager::shared();
    std::vector<ui::MenuItem> items;
    if (canCopy) items.push_back({lm.getText("kCopy", "More", "Copy"), kCopyAction});
    if (canPaste) items.push_back({lm.getText("kPaste", "More", "Paste"), kPasteAction});
    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuItems(std::move(items));
    menu.setTargetRect(ui::Rect(0, 0, frame().size.width, frame().size.height), this);
    menu.setMenuVisible(true, true);
}

bool MyLedViewLite::handBackKeys() {
    ui::Window* w = window();
    ui::Responder* back = delegate_ ? delegate_->myLedViewLiteKeysReturnTo(this) : nullptr;
    // Handing back to this view itself would send the forwarded key straight here again, without
    // end. The same holds if the other responder does not take over, which is why the result is
    // checked against the window below. A true result also means the window exists, so callers use
    // window() without a test.
    if (!w || !back || back == this || w->firstResponder() != this) return false;
    auto& menu = ui::MenuController::sharedMenuController();
    if (menu.isMenuVisible()) menu.setMenuVisible(false, false);
    return back->becomeFirstResponder() && w->firstResponder() == back;
}

void MyLedViewLite::insertText(std::string_view text) {
    if (handBackKeys()) window()->sendText(text);
}

void MyLedViewLite::deleteBackward() {
    if (handBackKeys()) window()->sendKey({ui::Key::Backspace, 0});
}

bool MyLedViewLite::keyDown(const ui::KeyPress& key) {
    // Unlike insertText and deleteBackward, which drop the input when the keys cannot be handed
    // back, a key press then goes on to the base view.
    if (handBackKeys()) return window()->sendKey(key);
    return ui::View::keyDown(key);
}

bool MyLedViewLite::canPerformAction(std::string_view action, const void* sender) const {
    (void)sender;
    return action == kCopyAction || action == kPasteAction;
}

bool MyLedViewLite::handleAction(std::string_view action, ui::Control* sender) {
    if (action == kCopyAction) {
        copySelection();
        return true;
    }
    if (action == kPasteAction) {
        pasteToSelection();
        return true;
    }
    return ui::View::handleAction(action, sender);
}

// Despite the name, the whole text is copied, whatever the caret or the visible part.
void MyLedViewLite::copySelection() {
    std::u16string t = _curActiveFullExpInput.strMutRawInput;
    if (t.empty()) return;
    std::u16string out;
    for (size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (t.compare(i, 5, u"[ans]") == 0) {
            out += u"[VRE]";
            // Together with the loop's own increment this skips the five units of the token. Near
            // the end of the text compare looks at fewer than five units and simply does not
            // match.
            i += 4;
        } else if (c == u'\u00D7') out += u'*';
        else if (c == u'\u00F7') out += u'/';
        else if (c == u'\u2212') out += u'-';
        else out += c;
    }
    // Written with the decimal mark the field shows, as every copy is; it
    // stands for the text with a point.
    std::u16string value = out;
    // The copy has to be taken before the marks in out are replaced, since U+00B8 can no longer be
    // found afterwards. A stored 2×1¸5 is remembered as 2*1.5 and written with the mark on display
    // in place of the point.
    std::replace(value.begin(), value.end(), u'\u00B8', u'.');
    std::replace(out.begin(), out.end(), u'\u00B8', shownCharacter(u'\u00B8'));
    const std::string written = EditorUtf8(out);
    ui::Pasteboard::general().setString(written);
    RememberCopiedText(written, EditorUtf8(value));
}

void MyLedViewLite::pasteToSelection() {
    // The string view used below points into this value, so it must live until the end of the
    // method; the delegate is given a string of its own.
    const auto board = ui::Pasteboard::general().string();
    if (!board) return;
    // An owner that reads the text itself (the equation solver, whose blanks
    // part numbers) gets it with only the blanks around it gone.
    std::string_view text = *board;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // A clipboard of nothing but blanks ends here, before the delegate hears of any paste.
    if (text.empty()) return;
    if (delegate_ && !delegate_->myLedViewLiteShouldAutoHandlePasteAction(this)) {
        delegate_->myLedViewLiteDidReceivePasteActionWithText(this, std::string(text));
        return;
    }
    // The will and did calls enclose the insertion on this path only; an owner that handles the
    // text itself gets neither from here.
    if (delegate_) delegate_->myLedViewLiteWillPaste(this);
    // One line of a text of several, as the calculators take it.
    const PastedLine line = FirstPastedLine(PastedCalculatorText(text, outputMode()));
    InsertString(line.text, false);
    setNeedsDisplay();
    if (delegate_) delegate_->myLedViewLiteDidPaste(this);
    if (line.lines > 1) ZRKeyboard::NoteOnTheTypingPad(FirstLinePastedWords(line.lines));
}

bool MyLedViewLite::clipboardKey(const ui::KeyPress& key) {
    if (key.key == ui::Key::Copy) copySelection();
    else if (key.key == ui::Key::Paste) pasteToSelection();
    else return false;
    return true;
}

// ---- the saved record ----

_RAW_EXPRESSION_INPUT MyLedViewLite::rawRecord() const {
    // Only the text and the object lengths are kept. Locations and widths are worked out again on
    // loading, and the caret goes to the end. Each length must fit in one byte.
    _RAW_EXPRESSION_INPUT record;
    record.text = _curActiveFullExpInput.strMutRawInput;
    for (int len : _curActiveFullExpInput.arrObjLen) record.lengths.push_back(static_cast<std::uint8_t>(len));
    return record;
}

namespace {

// A record whose object lengths add up to its text, within the editor's limits.
bool RecordAddsUp(const _RAW_EXPRESSION_INPUT& record) {
    long units = 0;
    for (std::uint8_t len : record.lengths) units += len;
    // For sin(2 with lengths 4 and 1 the sum is 5, equal to the text, and the record passes;
    // lengths 4 and 2 would reach past its end. An empty record passes as well and clears the
    // editor.
    return units == static_cast<long>(record.text.size()) && record.text.size() <= kEditorMaxUnits &&
           record.lengths.size() <= kEditorMaxObjects;
}

}  // namespace

bool MyLedViewLite::SaveData(const std::string& path) const {
    const auto bytes = EncodeExpressionRecord(rawRecord());
    return foundation::writeUserFile(path, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

bool MyLedViewLite::LoadData(const std::string& path) {
    std::optional<_RAW_EXPRESSION_INPUT> record;
    foundation::readUserFile(path, [&](std::span<const std::uint8_t> bytes) {
        record = DecodeExpressionRecord(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return record && RecordAddsUp(*record);
    });
    // The callback may have left a record it turned down, or may not have run, so the result is
    // judged again. On failure the editor keeps its present content.
    if (!record || !RecordAddsUp(*record)) return false;
    SetRawInputString(*record);
    return true;
}

void MyLedViewLite::SetRawInputString(const _RAW_EXPRESSION_INPUT& record) {
    // Only a record that adds up is taken (LoadData judges files the same way).
    if (!RecordAddsUp(record)) return;
    auto& s = _curActiveFullExpInput;
    s.arrObjLoc.clear();
    s.arrObjLen.clear();
    s.arrObjWidthInPixel.clear();
    s.strMutRawInput = record.text;
    // Has to come before the widths are measured, so that they belong to the characters as stored,
    // and must leave the number of units unchanged, because the locations follow the record's
    // lengths.
    storeDecimalMarks(s.strMutRawInput);
    int loc = 0;
    // The three lists stay parallel, one entry per object. Lengths 4, 1 and 3 give locations 0, 4
    // and 5.
    for (std::uint8_t len : record.lengths) {
        s.arrObjLoc.push_back(loc);
        s.arrObjLen.push_back(len);
        s.arrObjWidthInPixel.push_back(measure(std::u16string_view(s.strMutRawInput).substr(static_cast<size_t>(loc), len)));
        loc += len;
    }
    const int n = objectCount();
    // The caret goes after the last object and the end index to the last one, which is -1 for an
    // empty text. The update value 2 matches the end index having been set, as in a drag to the
    // left.
    s.iCaretIndex = n;
    s.iEndIndexVisPart = n - 1;
    m_iUpdate_ = 2;
    setNeedsDisplay();
}
