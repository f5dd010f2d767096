// The compact editor's model: objects, caret, visible part, keys, texts in
// and out. Drawing, touches, the menu and the record are in
// my_led_view_lite_view.cpp.
#include "keyboard/editor/my_led_view_lite.h"
#include "shell/language_manager.h"

#include <algorithm>
#include <cmath>

#include "editor_keys.h"
#include "editor_text.h"
#include "graphics/text_metrics.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_texts.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"

namespace {

// Stored in place of the decimal point or comma, so the text stays the same when the output mode
// changes; shownCharacter picks the visible sign.
constexpr char16_t kDecimalMark = u'\u00B8';
// GroupDecimalDigits works on single bytes: U+00B8 stands in as this byte
// while it runs.
constexpr char kDecimalMarkStandIn = '\x1F';
// The expression record keeps each object's length in one byte, which 255 just fills.
constexpr int kMaxObjectUnits = 255;

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop finds a match at every place.
void replaceAll(std::u16string& s, std::u16string_view from, std::u16string_view to) {
    for (size_t p = s.find(from); p != std::u16string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

}  // namespace

int MyLedViewLite::outputMode() const {
    const int mode = SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
    // Modes 0 and 2 show a comma. Any other stored value, or no settings at all, counts as mode 1,
    // the point.
    return mode == 0 || mode == 2 ? mode : 1;
}

char16_t MyLedViewLite::shownCharacter(char16_t c) const {
    return c == kDecimalMark ? (outputMode() == 1 ? u'.' : u',') : c;
}

// Widths are cached per object, and the point and the comma may differ in width. updateVisiblePart
// calls this first, so that its sums use the widths of the signs now shown.
void MyLedViewLite::followOutputMode() {
    const int mode = outputMode();
    if (mode == widthsMode_) return;
    widthsMode_ = mode;
    // The mark is drawn as the new mode's point or comma: the objects that
    // hold it are measured again, the others keep their widths.
    std::erase_if(characterWidths_, [](const auto& entry) { return entry.first == kDecimalMark; });
    auto& s = _curActiveFullExpInput;
    for (size_t i = 0; i < s.arrObjLen.size(); ++i) {
        const std::u16string_view object = std::u16string_view(s.strMutRawInput)
                                               .substr(static_cast<size_t>(s.arrObjLoc[i]), static_cast<size_t>(s.arrObjLen[i]));
        if (object.find(kDecimalMark) != std::u16string_view::npos) s.arrObjWidthInPixel[i] = measure(object);
    }
}

void MyLedViewLite::storeDecimalMarks(std::u16string& text) const {
    // The equation solver mode keeps the visible sign itself in the text, so its points are left
    // as they are.
    if (!m_bIsEquationSolverMode) std::replace(text.begin(), text.end(), u'.', kDecimalMark);
}

double MyLedViewLite::measure(std::u16string_view text) const {
    // Measured as shown, not as stored: the width of U+00B8 would not match the point or comma
    // drawn for it.
    std::u16string shown(text);
    for (char16_t& c : shown) c = shownCharacter(c);
    return gfx::defaultTextMetrics().measureLine(EditorUtf8(shown), _fontInputExpStr).width;
}

// ---- objects ----

bool MyLedViewLite::InsertObject(int k, std::string_view text) {
    auto& s = _curActiveFullExpInput;
    const std::u16string t = EditorUtf16(text);
    const int count = objectCount();
    const int len = static_cast<int>(t.size());
    // Every check comes before the first change, so false means that nothing was touched. k may
    // equal count, which appends.
    if (k < 0 || k > count || len == 0 || len > kMaxObjectUnits) return false;
    if (count + 1 > kEditorMaxObjects || static_cast<int>(s.strMutRawInput.size()) + len > kEditorMaxUnits)
        return false;
    // The offset is read before the loop moves object k. With "sin(" and "2", inserting "x" at k =
    // 1 takes offset 4, and "2" moves from 4 to 5.
    const int offset = k == count ? static_cast<int>(s.strMutRawInput.size()) : s.arrObjLoc[static_cast<size_t>(k)];
    for (int i = k; i < count; ++i) s.arrObjLoc[static_cast<size_t>(i)] += len;
    s.strMutRawInput.insert(static_cast<size_t>(offset), t);
    s.arrObjLoc.insert(s.arrObjLoc.begin() + k, offset);
    s.arrObjLen.insert(s.arrObjLen.begin() + k, len);
    s.arrObjWidthInPixel.insert(s.arrObjWidthInPixel.begin() + k, measure(t));
    // The caret steps on whatever k is; callers here pass the caret as k, so it ends up behind the
    // new object.
    ++s.iCaretIndex;
    // m_iUpdate_ tells updateVisiblePart which edge holds: 1 keeps the first visible object and
    // finds the last, 2 keeps the last and finds the first. An insert at or behind the last
    // visible object moves that end along; in an empty editor it goes from -1 to 0.
    if (k < s.iEndIndexVisPart) {
        m_iUpdate_ = 1;
    } else {
        ++s.iEndIndexVisPart;
        m_iUpdate_ = 2;
    }
    return true;
}

void MyLedViewLite::insertObjectsAtCaret(const std::vector<std::u16string>& texts) {
    // All or nothing: an insert that would pass a limit changes nothing.
    size_t units = 0;
    for (const auto& t : texts) {
        // InsertObject would refuse such a text too, but only after the ones before it had gone
        // in.
        if (t.empty() || t.size() > kMaxObjectUnits) return;
        units += t.size();
    }
    if (objectCount() + texts.size() > static_cast<size_t>(kEditorMaxObjects) ||
        _curActiveFullExpInput.strMutRawInput.size() + units > static_cast<size_t>(kEditorMaxUnits)) {
        if (delegate_) delegate_->myLedViewLiteRefusedLongText(this);
        return;
    }
    // The caret is read anew for each text, since InsertObject moves it; that keeps "^" and "2" in
    // order.
    for (const auto& t : texts) InsertObject(_curActiveFullExpInput.iCaretIndex, EditorUtf8(t));
}

// Deletes the object at index k, which for the delete key is the caret. With three objects and the
// caret at 3, the last one goes and the caret becomes 2; with the caret at 1, the second object
// goes and the caret stays.
void MyLedViewLite::DeleteObject(int k) {
    auto& s = _curActiveFullExpInput;
    if (s.strMutRawInput.empty()) return;
    const int count = objectCount();
    if (k == count) {
        --k;
        --s.iCaretIndex;
    }
    if (k < 0 || k >= count) return;
    const size_t i = static_cast<size_t>(k);
    const int loc = s.arrObjLoc[i], len = s.arrObjLen[i];
    s.strMutRawInput.erase(static_cast<size_t>(loc), static_cast<size_t>(len));
    s.arrObjLoc.erase(s.arrObjLoc.begin() + k);
    s.arrObjLen.erase(s.arrObjLen.begin() + k);
    s.arrObjWidthInPixel.erase(s.arrObjWidthInPixel.begin() + k);
    // The entry of the deleted object is already gone, so index i is now its follower and needs
    // the shift too.
    for (size_t j = i; j < s.arrObjLoc.size(); ++j) s.arrObjLoc[j] -= len;
    s.iCaretIndex = std::clamp(s.iCaretIndex, 0, objectCount());
    if (s.iCaretIndex < s.iBeginIndexVisPart) {
        s.iBeginIndexVisPart = std::max(0, s.iBeginIndexVisPart - 1);
        m_iUpdate_ = 1;
    } else if (s.iEndIndexVisPart == objectCount()) {
        --s.iEndIndexVisPart;
        m_iUpdate_ = 2;
    } else {
        m_iUpdate_ = 1;
    }
}

// Empties the text and the object lists as well as the visible range. An end of -1 stands for
// nothing visible, and the first InsertObject raises it to 0. It asks for no redraw; the callers
// do.
void MyLedViewLite::resetVisiblePart() {
    auto& s = _curActiveFullExpInput;
    s.strMutRawInput.clear();
    s.arrObjLoc.clear();
    s.arrObjLen.clear();
    s.arrObjWidthInPixel.clear();
    s.iCaretIndex = 0;
    s.iBeginIndexVisPart = 0;
    s.iEndIndexVisPart = -1;
}

void MyLedViewLite::Clear() {
    resetVisiblePart();
    m_iUpdate_ = 0;
    setNeedsDisplay();
}

void MyLedViewLite::CaretToStart() {
    _curActiveFullExpInput.iCaretIndex = 0;
    _curActiveFullExpInput.iBeginIndexVisPart = 0;
    // Update 1 keeps the start at 0 and lets the end be found from there. No redraw is asked for
    // here.
    m_iUpdate_ = 1;
}

std::vector<std::string> MyLedViewLite::objects() const {
    const auto& s = _curActiveFullExpInput;
    std::vector<std::string> out;
    for (size_t i = 0; i < s.arrObjLen.size(); ++i)
        out.push_back(EditorUtf8(std::u16string_view(s.strMutRawInput)
                                     .substr(static_cast<size_t>(s.arrObjLoc[i]), static_cast<size_t>(s.arrObjLen[i]))));
    return out;
}

// Gives the stored text, in which the decimal sign may be U+00B8; accessibilityValue gives the
// text as the display shows it.
std::string MyLedViewLite::GetRawInputString() const { return EditorUtf8(_curActiveFullExpInput.strMutRawInput); }

std::string MyLedViewLite::accessibilityValue() const {
    std::u16string shown = _curActiveFullExpInput.strMutRawInput;
    for (char16_t& c : shown) c = shownCharacter(c);
    return EditorUtf8(shown);
}

// ---- texts in ----

void MyLedViewLite::InsertString(std::string_view text, bool clearFirst, std::optional<std::string_view> exclude) {
    if (text.empty()) return;
    std::u16string t = EditorUtf16(text);
    const std::u16string excluded = exclude ? EditorUtf16(*exclude) : std::u16string();
    // Characters named in `exclude` stay as they came: with "/" in it, "1/2" keeps its slash
    // instead of getting the division sign.
    const auto keeps = [&](char16_t c) { return excluded.find(c) != std::u16string::npos; };
    for (char16_t& c : t) {
        if (c == u'*' && !keeps(c)) c = u'\u00D7';
        else if (c == u'/' && !keeps(c)) c = u'\u00F7';
        else if (c == u'-' && !keeps(c)) c = u'\u2212';
    }
    replaceAll(t, u"[VRE]", u"[ans]");

    // The decimal point becomes the display's mark and group separators go.
    // GroupDecimalDigits leaves texts with names, powers or "[ans]" alone;
    // their points must not be lost, so every point left over becomes the
    // mark as well.
    const int mode = outputMode();
    std::string bytes = EditorUtf8(t);
    if (mode == 1) {
        GroupDecimalDigits(bytes, '.', kDecimalMarkStandIn, m_iBase);
        std::erase(bytes, kDecimalMarkStandIn);
    } else {
        std::string grouped = bytes;
        GroupDecimalDigits(grouped, kDecimalMarkStandIn, '.', m_iBase);
        const auto points = std::count(bytes.begin(), bytes.end(), '.');
        const auto marks = std::count(grouped.begin(), grouped.end(), kDecimalMarkStandIn);
        // For "sin(1.5)", which is left alone, there is one point and no mark, so the untouched
        // bytes are taken and their point is replaced directly.
        if (marks == points) {
            std::erase(grouped, '.');  // the group separators it put in
            bytes = grouped;
        } else {
            std::replace(bytes.begin(), bytes.end(), '.', kDecimalMarkStandIn);
        }
    }
    t.clear();
    // The mark goes in only now, as one UTF-16 unit; in UTF-8 it takes two bytes.
    for (char16_t c : EditorUtf16(bytes)) t.push_back(c == kDecimalMarkStandIn ? kDecimalMark : c);
    if (m_bIsEquationSolverMode) {
        // In mode 0 the solver gets "1,5" from "1.5", but "1.5" when an exclude list is given.
        const char16_t shown = exclude ? u'.' : (mode == 1 ? kDecimalMark : u',');
        std::replace(t.begin(), t.end(), kDecimalMark, shown);
    }
    storeDecimalMarks(t);
    if (t.empty()) return;

    // Each character becomes an object of its own, so "sin(" counts as four here, while the sine
    // key inserts it as one.
    const std::vector<std::u16string> characters = EditorCharacters(t);
    // Text about to be cleared does not count against the limits.
    const size_t objectsBefore = clearFirst ? 0 : _curActiveFullExpInput.arrObjLen.size();
    const size_t unitsBefore = clearFirst ? 0 : _curActiveFullExpInput.strMutRawInput.size();
    if (objectsBefore + characters.size() > static_cast<size_t>(kEditorMaxObjects) ||
        unitsBefore + t.size() > static_cast<size_t>(kEditorMaxUnits)) {
        // Refused whole: the editor stays as it was, and its owner says why.
        if (delegate_) delegate_->myLedViewLiteRefusedLongText(this);
        return;
    }
    // Cleared only once the new text is known to fit, so a refused text does not cost the user the
    // old one.
    if (clearFirst) resetVisiblePart();
    for (const auto& c : characters) InsertObject(_curActiveFullExpInput.iCaretIndex, EditorUtf8(c));
    setNeedsDisplay();
}

// Adds at the caret and clears nothing. Only '-' is exchanged for the display's minus; every other
// character goes in as it is, one object each, and all of them or none.
void MyLedViewLite::setString(std::string_view text) {
    if (text.empty()) return;
    std::u16string t = EditorUtf16(text);
    std::replace(t.begin(), t.end(), u'-', u'\u2212');
    insertObjectsAtCaret(EditorCharacters(t));
    setNeedsDisplay();
}

// ---- texts out ----

void MyLedViewLite::ParseRawString(std::string_view display, std::string& out) const {
    if (display.empty()) return;
    out = ConvertExpressionToEngineText(display);
}

void MyLedViewLite::OutputParsedString(std::string& out) const {
    std::string parsed;
    ParseRawString(GetRawInputString(), parsed);
    // `out` keeps its former content when there is nothing to give, so a caller that wants to
    // notice this passes an empty string.
    if (parsed.empty()) return;
    // The editor keeps one decimal mark whatever the output mode: a function
    // typed in one number format reads the same in another.
    std::u16string t = EditorUtf16(parsed);
    std::replace(t.begin(), t.end(), kDecimalMark, u'.');
    out = EditorUtf8(t);
}

// ---- keys ----

bool MyLedViewLite::TakesKeyCode(int keyCode) {
    // The point key has no row in the table because its text depends on the mode. Clear, delete
    // and the caret keys give false, although InputCommand acts on them.
    return keyCode == KeyCode::KeyPoint || EditorKeyObjectsFor(keyCode) != nullptr;
}

std::string MyLedViewLite::LongTextRefusal() {
    return LanguageManager::shared().getText("kTyped_InputTooLong", "Keyboard",
                                             "An input holds at most 512 characters: this would pass that");
}

void MyLedViewLite::InputCommand(unsigned keyCode) {
    using namespace KeyCode;
    const int code = static_cast<int>(keyCode);
    switch (code) {
    case KeyClear:
        Clear();
        return;
    case KeyPoint: {
        const bool pointMode = outputMode() == 1;
        // The solver mode stores the visible sign; otherwise it is the UTF-8 form of U+00B8.
        const char* mark = m_bIsEquationSolverMode ? (pointMode ? "." : ",") : "\xC2\xB8";
        insertObjectsAtCaret({EditorUtf16(mark)});
        break;
    }
    case KeyDelete:
        DeleteObject(_curActiveFullExpInput.iCaretIndex);
        break;
    case KeyCaretLeft:
    case KeyCaretRight:
    case KeyCaretLeft10:
    case KeyCaretRight10:
        caretKey(code);
        break;
    default:
        if (const EditorKeyObjects* key = EditorKeyObjectsFor(code)) {
            std::vector<std::u16string> texts;
            for (const char* o : key->objects) texts.push_back(EditorUtf16(o));
            // All pieces go in with one call, so that a key with several is checked against the
            // limits as a whole.
            insertObjectsAtCaret(texts);
        }
        break;
    }
    setNeedsDisplay();
}

void MyLedViewLite::caretKey(int code) {
    using namespace KeyCode;
    // The caret is a gap between objects, from 0 before the first to n behind the last.
    auto& s = _curActiveFullExpInput;
    const int n = objectCount();
    switch (code) {
    case KeyCaretLeft:
        if (s.iCaretIndex <= 0) return;
        --s.iCaretIndex;
        if (s.iCaretIndex < s.iBeginIndexVisPart) {
            --s.iBeginIndexVisPart;
            m_iUpdate_ = 1;
        }
        return;
    case KeyCaretRight:
        if (s.iCaretIndex >= n) return;
        ++s.iCaretIndex;
        // A caret past the visible part brings its object into view; at the
        // end the last object is shown, so the end can always be reached.
        if (s.iCaretIndex > s.iEndIndexVisPart) {
            // With n = 8 and end 4, a step from 4 to 5 makes object 5 the last visible one; at
            // caret 8 the end stops at 7.
            s.iEndIndexVisPart = std::min(s.iCaretIndex, n - 1);
            m_iUpdate_ = 2;
        } else {
            m_iUpdate_ = 1;
        }
        return;
    case KeyCaretLeft10:
        if (s.iCaretIndex <= 0) return;
        s.iCaretIndex = std::max(0, s.iCaretIndex - 10);
        if (s.iCaretIndex < s.iBeginIndexVisPart) {
            // A jump can pass several hidden objects, so the visible part starts at the caret
            // itself instead of one object earlier.
            s.iBeginIndexVisPart = s.iCaretIndex;
            m_iUpdate_ = 1;
        }
        return;
    case KeyCaretRight10:
        // With n = 15, caret 3 goes to 13 and the next press stops at 15.
        s.iCaretIndex = n - s.iCaretIndex >= 10 ? s.iCaretIndex + 10 : n;
        // In an empty editor the caret 0 is greater than the end -1; the second test keeps that
        // case out of this branch.
        if (s.iCaretIndex > s.iEndIndexVisPart && s.iCaretIndex > 0) {
            s.iEndIndexVisPart = std::min(s.iCaretIndex, n - 1);
            m_iUpdate_ = 2;
        } else {
            m_iUpdate_ = 1;
        }
        return;
    default:
        return;
    }
}

// ---- visible part ----

void MyLedViewLite::UpdateStartIndex() {
    // Walks left from the last visible object until the room is used up. The sum starts at 10,
    // which leaves that much free: with room for 100, widths of 30 and end 5, the sums are 40, 70,
    // 100 and 130, so object 3 is the first visible.
    auto& s = _curActiveFullExpInput;
    const int n = objectCount();
    const double available = regions_[1].size.width;
    s.iEndIndexVisPart = std::clamp(s.iEndIndexVisPart, -1, n - 1);
    double total = 10;
    int first = 0;
    for (int i = s.iEndIndexVisPart; i >= 0; --i) {
        total += s.arrObjWidthInPixel[static_cast<size_t>(i)];
        if (total > available) {
            first = i + 1;
            break;
        }
    }
    s.iBeginIndexVisPart = first;
    // A caret left of the visible part is pulled to its first object.
    if (s.iCaretIndex < first) s.iCaretIndex = first;
    if (s.iCaretIndex < 0) s.iCaretIndex = 0;
}

void MyLedViewLite::UpdateStopIndex() {
    auto& s = _curActiveFullExpInput;
    const int n = objectCount();
    s.iBeginIndexVisPart = std::clamp(s.iBeginIndexVisPart, 0, std::max(0, n - 1));
    const double available = std::trunc(regions_[1].size.width);
    double total = 10;
    int last = n - 1;
    for (int i = s.iBeginIndexVisPart; i < n; ++i) {
        // Fractions are dropped at every step, so the sum does not exceed the one in
        // UpdateStartIndex, and a range that fitted there fits here too. Widths of 30.6 give 40,
        // 70 and 100, and three objects fit into 100.
        total = std::trunc(total + s.arrObjWidthInPixel[static_cast<size_t>(i)]);
        if (total > available) {
            last = i - 1;
            break;
        }
    }
    s.iEndIndexVisPart = last;
    // last + 1 is the gap behind the last visible object, the furthest the caret may stand.
    if (s.iCaretIndex > last + 1) s.iCaretIndex = last + 1;
    if (s.iCaretIndex < 0) s.iCaretIndex = 0;
}

void MyLedViewLite::updateVisiblePart() {
    followOutputMode();
    // The order matters: the start is found from a fixed end, then the stop is always found from
    // that start, which also takes in objects on the right if room is left.
    if (m_iUpdate_ == 2) UpdateStartIndex();
    UpdateStopIndex();
    m_iUpdate_ = 0;
}

int MyLedViewLite::shownCaret() const {
    const auto& s = _curActiveFullExpInput;
    const int n = objectCount();
    int caret = n;
    // With n = 8 and end 4, a caret at 5 is shown at 4, while a caret at the very end is given as
    // 8. The lower bound of 0 covers an end of -1.
    if (s.iCaretIndex < n) caret = s.iCaretIndex > s.iEndIndexVisPart ? s.iEndIndexVisPart : s.iCaretIndex;
    return std::max(0, caret);
}
