// Text fields, text views, search bars, the keyboard and the pasteboard.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "foundation/notification_center.h"
#include "graphics/text_metrics.h"
#include "host/headless_host.h"
#include "text_editing.h"
#include "ui/keyboard.h"
#include "ui/pasteboard.h"
#include "ui/search_bar.h"
#include "ui/text_field.h"
#include "ui/text_view.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// Writes a range as location and length, so a caret with nothing selected shows a length of 0, as
// in "[2,0] 'x'".
std::string describe(TextRange r, const std::string& text) {
    return "[" + std::to_string(r.location) + "," + std::to_string(r.length) + "] '" + text + "'";
}

class FieldLog : public TextFieldDelegate {
public:
    Log log;
    // Only affects shouldChangeCharactersInRange. The request is logged before the answer is
    // given, so refused edits appear in the log as well.
    bool refuse = false;
    bool textFieldShouldBeginEditing(TextField&) override {
        log.push_back("shouldBegin");
        return true;
    }
    void textFieldDidBeginEditing(TextField&) override { log.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { log.push_back("didEnd"); }
    bool shouldChangeCharactersInRange(TextField&, TextRange r, const std::string& s) override {
        log.push_back("change " + describe(r, s));
        return !refuse;
    }
    bool textFieldShouldReturn(TextField&) override {
        log.push_back("return");
        return true;
    }
};

class TextFieldTest : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, so a field that reports the end of its editing
    // during teardown still finds its delegate.
    FieldLog delegate;
    host::HeadlessHost host;
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(10, 40, 300, 31));
    std::shared_ptr<TextField> other = std::make_shared<TextField>(Rect(10, 90, 300, 31));
    int changes = 0;
    Log keyboardLog;
    foundation::ObserverToken changeToken, showToken, hideToken;

    void SetUp() override {
        // The general pasteboard is shared by all tests in the process. Without a backend, copying
        // and pasting here leaves the desktop's clipboard alone.
        Pasteboard::general().setBackend(nullptr);
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        field->setDelegate(&delegate);
        host.window().addSubview(field);
        host.window().addSubview(other);
        auto& centre = foundation::NotificationCenter::defaultCenter();
        changeToken = centre.addObserver(this, UITextFieldTextDidChangeNotification,
                                         [this](const foundation::Notification& n) {
                                             // Edits in the second field are not counted, so the
                                             // number speaks for this field alone.
                                             if (n.object == field.get()) ++changes;
                                         });
        // Turns the keyboard's end frame into "top+height". On a 480-point window a shown keyboard
        // gives 264+216, and a hidden one 480+216, just below the edge.
        auto frame = [](const foundation::Notification& n) {
            Rect r = keyboardFrameFromUserInfo(n.userInfo, UIKeyboardFrameEndUserInfoKey);
            return std::to_string(static_cast<int>(r.y())) + "+" + std::to_string(static_cast<int>(r.height()));
        };
        showToken = centre.addObserver(this, UIKeyboardWillShowNotification, [this, frame](const foundation::Notification& n) {
            keyboardLog.push_back("willShow " + frame(n));
        });
        hideToken = centre.addObserver(this, UIKeyboardWillHideNotification, [this, frame](const foundation::Notification& n) {
            keyboardLog.push_back("willHide " + frame(n));
        });
    }
};

TEST_F(TextFieldTest, ATapStartsEditingAndShowsTheKeyboard) {
    host.tap(field.get());
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(delegate.log, (Log{"shouldBegin", "didBegin"}));
    ASSERT_TRUE(Keyboard::isVisible(host.window()));
    host.finishAnimations();
    EXPECT_EQ(Keyboard::visibleView(host.window())->frame(), Rect(0, 480 - 216, 320, 216));
    EXPECT_EQ(keyboardLog, (Log{"willShow 264+216"}));
    // Moving to another field keeps the keyboard where it is.
    other->becomeFirstResponder();
    // Runs work that was put off, so a hide and show caused by the change of field would have
    // reached the log by now.
    host.runPending();
    EXPECT_EQ(keyboardLog, (Log{"willShow 264+216"}));
    // Only the first field has this delegate, so the last entry shows that it was told when the
    // other field took over.
    EXPECT_EQ(delegate.log.back(), "didEnd");
    other->resignFirstResponder();
    host.runPending();
    EXPECT_EQ(keyboardLog, (Log{"willShow 264+216", "willHide 480+216"}));
    host.finishAnimations();
    EXPECT_FALSE(Keyboard::isVisible(host.window()));
}

TEST_F(TextFieldTest, TextDidChangeComesForTheUsersEditsOnly) {
    field->setText("from code");
    EXPECT_EQ(changes, 0);
    field->becomeFirstResponder();
    // Two characters sent in one call arrive as one edit, hence a single notification.
    host.typeText("12");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field->text(), "from code12");
    host.pressKey(Key::Backspace);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(field->text(), "from code1");
    // A refused edit changes nothing and tells no one.
    delegate.refuse = true;
    // The delegate is asked before the text changes, so a refusal leaves nothing to undo and no
    // notification to send.
    host.typeText("x");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(field->text(), "from code1");
    delegate.refuse = false;
    // The clear button counts as the user's.
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    // Lays out the field again so that the clear button allowed by the new mode exists before it
    // is looked up.
    host.snapshot();
    ASSERT_NE(field->clearButton(), nullptr);
    host.tap(field->clearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 3);
}

TEST_F(TextFieldTest, APasteArrivesAsOneReplacement) {
    field->setText("ab");
    field->becomeFirstResponder();
    Pasteboard::general().setString("12.5e3");
    delegate.log.clear();
    field->paste();
    // The caret stands after "ab" once the text is set, so the paste replaces an empty range at 2.
    // The delegate sees the whole string at once and can judge it as one piece, not character by
    // character.
    EXPECT_EQ(delegate.log, (Log{"change [2,0] '12.5e3'"}));
    EXPECT_EQ(field->text(), "ab12.5e3");
    EXPECT_EQ(changes, 1);
    // Over a selection, through the desktop's shortcut.
    field->setSelectedRange({1, 3});
    delegate.log.clear();
    host.pressKey(Key::Paste, kModControl);
    EXPECT_EQ(delegate.log, (Log{"change [1,3] '12.5e3'"}));
    EXPECT_EQ(field->text(), "a12.5e3.5e3");
}

TEST_F(TextFieldTest, CopyAndCutUseThePasteboard) {
    field->setText("Ohm’s law");
    field->becomeFirstResponder();
    // The curly apostrophe is one character but three bytes in UTF-8. Five characters give
    // "Ohm’s", whereas five bytes would cut the apostrophe short.
    field->setSelectedRange({0, 5});
    host.pressKey(Key::Copy, kModControl);
    EXPECT_EQ(Pasteboard::general().string(), "Ohm’s");  // characters, not bytes
    // The copy left the selection in place, so the cut removes the same five characters. It is
    // also the only one of the two that counts as a change.
    field->cut();
    EXPECT_EQ(field->text(), " law");
    EXPECT_EQ(changes, 1);
}

TEST_F(TextFieldTest, KeysEditAtTheCaret) {
    field->setText("abc");
    field->becomeFirstResponder();
    // The caret starts at the end, at 3, and two steps left bring it to 1. After the X it stands
    // at 2, so Delete takes the "b" in front of it and Backspace would have taken the X.
    host.pressKey(Key::Left);
    host.pressKey(Key::Left);
    host.typeText("X");
    EXPECT_EQ(field->text(), "aXbc");
    host.pressKey(Key::Delete);
    EXPECT_EQ(field->text(), "aXc");
    host.pressKey(Key::Home);
    host.pressKey(Key::Backspace);  // nothing before the caret
    EXPECT_EQ(field->text(), "aXc");
    host.pressKey(Key::Return);
    EXPECT_EQ(delegate.log.back(), "return");
    // Holds although the delegate answered true. A client that wants the keyboard gone must resign
    // first responder itself.
    EXPECT_TRUE(field->isEditing());  // returning does not end editing by itself
}

TEST_F(TextFieldTest, TheKeyboardPanelTypesIntoTheField) {
    field->setAutocapitalizationType(TextAutocapitalizationType::Sentences);
    host.tap(field.get());
    host.finishAnimations();
    // Where "q" sits: first row, first key.
    Rect keyboard = Keyboard::visibleView(host.window())->frame();
    Point q(keyboard.x() + 16, keyboard.y() + 30);
    host.tap(q);
    host.tap(q);
    // The capital depends on where the caret is: the first tap begins a sentence, the second
    // follows a letter. Each tap is an edit of its own, so two changes are counted.
    EXPECT_EQ(field->text(), "Qq");  // capital first, then small
    EXPECT_EQ(changes, 2);
}

// The panel of keys shows only when asked for: by a tap that starts the
// editing, before any key of the desktop's keyboard reached the window. A
// box focused from code shows none; the first desktop key sends a shown
// panel away while the box keeps editing, and later taps bring it no more;
// a control's own input view is no panel, and shows as before. The same
// rule for every kind of box (a field, a text view).
TEST(OnScreenKeyboard, ShowsOnlyWhenAskedForBeforeADesktopKeyOnEveryKindOfBox) {
    // Each kind of box is made as a plain View, so exactly the same steps run on both and neither
    // can have a rule of its own.
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<View>(Rect)> make;
    } kinds[] = {
        {"field", [](Rect r) { return std::static_pointer_cast<View>(std::make_shared<TextField>(r)); }},
        {"text view", [](Rect r) { return std::static_pointer_cast<View>(std::make_shared<TextView>(r)); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A new window for each kind, because once a desktop key has reached a window the panel
        // stays away there, and the second kind would fail its first tap.
        host::HeadlessHost host;
        auto first = kind.make(Rect(10, 40, 300, 36));
        auto second = kind.make(Rect(10, 100, 300, 36));
        host.window().addSubview(first);
        host.window().addSubview(second);
        ASSERT_TRUE(first->becomeFirstResponder());
        host.runPending();
        EXPECT_FALSE(Keyboard::isVisible(host.window())) << "a box focused from code asked for the panel";
        // Editing has to end first, since it is the tap that starts editing which asks for the
        // panel.
        first->resignFirstResponder();
        host.runPending();
        host.tap(first.get());
        host.finishAnimations();
        ASSERT_TRUE(first->isFirstResponder());
        EXPECT_TRUE(Keyboard::isVisible(host.window())) << "a tap asks for the panel";
        // typeText stands for the desktop's keyboard. It both edits the box and sends the panel
        // away.
        host.typeText("a");
        host.runPending();
        EXPECT_FALSE(Keyboard::isVisible(host.window())) << "the panel stays over a box typed from the desk";
        EXPECT_TRUE(first->isFirstResponder());
        host.tap(second.get());
        host.finishAnimations();
        EXPECT_TRUE(second->isFirstResponder());
        EXPECT_FALSE(Keyboard::isVisible(host.window())) << "a tap after a desktop key brought the panel back";
        host.typeText("b");
        // Read through the accessibility value because the boxes are held as View, which suits
        // both kinds. It also shows that typing still arrives without the panel.
        EXPECT_EQ(second->accessibilityValue(), "b");
    }
    // A control's own input view is no panel of keys: it shows, desktop keys or not.
    host::HeadlessHost host;
    auto view = std::make_shared<TextView>(Rect(0, 20, 200, 100));
    view->setInputView(std::make_shared<View>());
    host.window().addSubview(view);
    // Nothing has focus yet, so this key edits no text. It only puts the window in the state where
    // a panel of keys would stay hidden.
    host.typeText("x");
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_EQ(Keyboard::visibleView(host.window()), view->inputView().get());
}

TEST_F(TextFieldTest, LeavingTheWindowEndsEditing) {
    field->becomeFirstResponder();
    // The field is still held by the fixture, so this tests leaving the window and not
    // destruction. The window must also drop its first responder, or later keys would go to a view
    // outside it.
    field->removeFromSuperview();
    host.runPending();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate.log.back(), "didEnd");
    EXPECT_EQ(host.window().firstResponder(), nullptr);
    EXPECT_FALSE(Keyboard::isVisible(host.window()));
}

// ---------------------------------------------------------------- text view

class PastingElsewhere : public TextView {
public:
    using TextView::TextView;
    std::vector<std::string> routed;
    // Does not call the base class, so the text stays as it is and any change seen after a paste
    // would mean the override had been bypassed.
    void paste() override { routed.push_back(Pasteboard::general().string().value_or("")); }
};

TEST(TextViews, EditsSeveralLinesAndRoutesPasteWhenOverridden) {
    host::HeadlessHost host;
    Pasteboard::general().setBackend(nullptr);
    auto view = std::make_shared<PastingElsewhere>(Rect(0, 20, 200, 100));
    view->setInputView(std::make_shared<View>());  // no system keyboard
    host.window().addSubview(view);
    int changes = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        nullptr, UITextViewTextDidChangeNotification, [&](const foundation::Notification&) { ++changes; });
    view->setText("1 2");
    // As with text fields, text set from code is not reported.
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_EQ(Keyboard::visibleView(host.window()), view->inputView().get());
    // The caret goes between "1" and the space. Inserting "0" gives "10 2" with the caret at 2,
    // and Return splits the line there, leaving the caret at 3, the start of the second line.
    view->setSelectedRange({1, 0});
    view->insertText("0");
    host.pressKey(Key::Return);
    EXPECT_EQ(view->text(), "10\n 2");
    EXPECT_EQ(view->selectedRange(), (TextRange{3, 0}));
    EXPECT_EQ(changes, 2);
    Pasteboard::general().setString("3.5");
    // The shortcut has to go through the overridable paste. The routed list shows it did, and the
    // unchanged text shows that nothing was inserted as well.
    host.pressKey(Key::Paste, kModControl);
    EXPECT_EQ(view->routed, (std::vector<std::string>{"3.5"}));
    EXPECT_EQ(view->text(), "10\n 2");
    // The caret follows the lines.
    Rect second = view->caretRect();
    host.pressKey(Key::Up);
    EXPECT_LT(view->caretRect().y(), second.y());
}

TEST(TextViews, LongTextScrollsToKeepTheCaretInSight) {
    host::HeadlessHost host;
    auto view = std::make_shared<TextView>(Rect(0, 0, 200, 60));
    host.window().addSubview(view);
    view->becomeFirstResponder();
    // Twelve returns make thirteen lines, far more than 60 points can hold, so the view has to
    // scroll while the caret moves down.
    for (int i = 0; i < 12; ++i) host.pressKey(Key::Return);
    EXPECT_GT(view->contentSize().height, 60);
    Rect caret = view->caretRect();
    // The caret and the offset are both in content coordinates, so the visible part runs from the
    // offset to 60 points below it, and the caret must fit in it entirely.
    EXPECT_GE(caret.y(), view->contentOffset().y);
    EXPECT_LE(caret.maxY(), view->contentOffset().y + 60);
}

TEST(TextViews, AThousandLinesDrawWhereverTheyAreScrolledTo) {
    host::HeadlessHost host;
    auto view = std::make_shared<TextView>(Rect(0, 0, 200, 100));
    view->setFont(Font::system(18));
    view->setTextColor(Color::black());
    host.window().addSubview(view);
    std::string text;
    // Every hundredth line has wide letters and the rest are empty, so any ink found must come
    // from one of those few lines.
    for (int i = 0; i < 1000; ++i) text += i % 100 == 99 ? "WWWWWWWW\n" : "\n";
    view->setText(text);
    // Counts dark pixels in the view's own 200 by 100 points. The scale is worked out from the
    // window's width of 320, so the count covers the same area whatever the resolution of the
    // snapshot.
    auto inked = [&] {
        const gfx::Image shot = host.snapshot();
        const int scale = shot.pixelWidth() / 320;
        int dark = 0;
        for (int y = 0; y < 100 * scale; ++y)
            for (int x = 0; x < 200 * scale; ++x)
                if ((shot.pixel(x, y) & 0xFF) < 80) ++dark;
        return dark;
    };
    EXPECT_EQ(inked(), 0);  // the first lines are empty
    // The 100th line, scrolled into sight, is drawn there.
    view->scrollRangeToVisible({99, 0});
    EXPECT_GT(inked(), 50);
    view->setContentOffset({0, view->contentSize().height - 100});
    EXPECT_GT(inked(), 0);
}

TEST(TextWrapping, BreaksBetweenWordsAndAtLineFeeds) {
    gfx::FixedTextMetrics metrics(1, 1);  // every character 10 points wide at size 10
    gfx::Font font = gfx::Font::system(10);
    // A width of 80 holds eight characters. "abc def " fills the first line with its trailing
    // space, "ghij" ends at 12 before the line feed, the empty line is 13 to 13, and "xy" is 14 to
    // 16. Line feeds belong to no line.
    auto lines = text_editing::wrap(metrics, "abc def ghij\n\nxy", font, 80);
    std::vector<std::pair<size_t, size_t>> got;
    for (auto& l : lines) got.push_back({l.start, l.end});
    EXPECT_EQ(got, (std::vector<std::pair<size_t, size_t>>{{0, 8}, {8, 12}, {13, 13}, {14, 16}}));
    auto broken = text_editing::wrap(metrics, "abcdefghijkl", font, 50);
    // Twelve letters at five to a line split into 5, 5 and 2.
    EXPECT_EQ(broken.size(), 3u);  // a word wider than the line breaks anywhere
    // Empty text still has one line, which gives the caret a place to stand.
    EXPECT_EQ(text_editing::wrap(metrics, "", font, 50).size(), 1u);
    EXPECT_EQ(text_editing::lineOf(lines, 8), 1u);
    EXPECT_EQ(text_editing::lineOf(lines, 12), 1u);
    EXPECT_EQ(text_editing::lineOf(lines, 16), 3u);
}

// Counts the measurements a wrap asks for, and how many characters they cover.
class CountingMetrics : public gfx::TextMetrics {
public:
    gfx::Size measureLine(std::string_view utf8, const gfx::Font& font) const override {
        ++calls;
        // Counts bytes, which equal characters in the plain digits and spaces used below.
        measured += utf8.size();
        return fixed.measureLine(utf8, font);
    }
    gfx::FontMetrics fontMetrics(const gfx::Font& font) const override { return fixed.fontMetrics(font); }
    gfx::FixedTextMetrics fixed{1, 1};
    // Mutable because measureLine is const in the interface, yet each call has to be counted.
    mutable size_t calls = 0;
    mutable size_t measured = 0;
};

TEST(TextWrapping, LongTextsCostTheirLengthNotItsSquare) {
    CountingMetrics metrics;
    gfx::Font font = gfx::Font::system(10);
    // One paragraph of 20,000 words: each line is found without measuring
    // the rest of the paragraph.
    std::string words;
    for (int i = 0; i < 20000; ++i) words += "1234 ";
    auto lines = text_editing::wrap(metrics, words, font, 300);
    // The text is 100,000 characters and a line holds 30, so the division is rounded up to 3334
    // lines.
    EXPECT_EQ(lines.size(), (20000u * 5 + 29) / 30);
    EXPECT_EQ(lines.front().end, 30u);
    // The limit is 2 million characters, twenty times the text. Measuring the rest of the
    // paragraph again for each line would come to well over 100 million.
    EXPECT_LT(metrics.measured, words.size() * 20);

    // 50,000 short paragraphs, the view's cache kept: an edit of one
    // paragraph measures that one again, not the others.
    std::string values;
    for (int i = 0; i < 50000; ++i) values += std::to_string(i % 1000) + "\n";
    text_editing::WrapCache cache;
    metrics.calls = 0;
    auto first = text_editing::wrap(metrics, values, font, 300, &cache);
    // One line for each paragraph, plus the empty one after the last line feed.
    EXPECT_EQ(first.size(), 50001u);
    // The paragraphs repeat the values 0 to 999, so there are 1000 different ones, and the empty
    // last one makes 1001.
    EXPECT_LE(metrics.calls, 1001u);  // equal paragraphs are measured once
    // Turns the first paragraph from "0" into "90" and shifts all the others by one character
    // without changing their text.
    values.insert(0, "9");
    metrics.calls = 0;
    auto again = text_editing::wrap(metrics, values, font, 300, &cache);
    EXPECT_LE(metrics.calls, 2u);
    EXPECT_EQ(again[0].end, first[0].end + 1);
    // Later paragraphs come from the cache yet must report their new positions, so the kept
    // results cannot be tied to offsets in the whole text.
    EXPECT_EQ(again[1].start, first[1].start + 1);
    // The same lines as without a cache.
    auto plain = text_editing::wrap(metrics, values, font, 300);
    ASSERT_EQ(plain.size(), again.size());
    // Compares every 997th line, about fifty in all, so a shift that built up along the text would
    // show without checking each line.
    for (size_t i = 0; i < plain.size(); i += 997) EXPECT_EQ(plain[i].end, again[i].end) << i;
}

// ---------------------------------------------------------------- search bar

class SearchLog : public SearchBarDelegate {
public:
    Log log;
    void textDidChange(SearchBar&, const std::string& text) override { log.push_back("text '" + text + "'"); }
    void searchButtonClicked(SearchBar&) override { log.push_back("search"); }
    void cancelButtonClicked(SearchBar&) override { log.push_back("cancel"); }
};

TEST(SearchBars, ReportTypingClearingSearchingAndCancel) {
    SearchLog delegate;
    host::HeadlessHost host;
    auto bar = std::make_shared<SearchBar>(Rect(0, 0, 305, 45));
    bar->setDelegate(&delegate);
    bar->setShowsCancelButton(true);
    host.window().addSubview(bar);
    // Set from code, so the delegate hears nothing, the same rule as for the field inside.
    bar->setText("Paris");
    EXPECT_TRUE(delegate.log.empty());
    ASSERT_TRUE(bar->becomeFirstResponder());
    // The bar passes its own settings on to the inner field, which is the one that takes the
    // typing.
    EXPECT_EQ(bar->searchField()->inputTraits().returnKeyType, ReturnKeyType::Search);
    host.typeText("!");
    host.pressKey(Key::Return);
    // The clear button is looked up only after a layout, once there is text to clear.
    host.snapshot();
    ASSERT_NE(bar->searchField()->clearButton(), nullptr);
    host.tap(bar->searchField()->clearButton());
    host.tap(bar->cancelButton());
    // Clearing reaches the delegate as a text change to nothing, so a client filtering a list
    // needs no separate case for it. Cancel is reported after it as an event of its own.
    EXPECT_EQ(delegate.log, (Log{"text 'Paris!'", "search", "text ''", "cancel"}));
}

// ---------------------------------------------------------------- pasteboard

TEST(Pasteboards, UseTheDesktopClipboardWhenOneIsInstalled) {
    // Plays the desktop's clipboard. The text is public so the test can change it directly, as
    // another program would.
    struct Clipboard : Pasteboard::Backend {
        std::optional<std::string> text;
        std::optional<std::string> read() override { return text; }
        void write(const std::string& t) override { text = t; }
    } desktop;
    Pasteboard& board = Pasteboard::general();
    board.setBackend(nullptr);
    board.setString("");
    EXPECT_FALSE(board.hasStrings());
    // Taken as a starting point because the shared board has been counting since earlier tests.
    long count = board.changeCount();
    board.setBackend(&desktop);
    EXPECT_FALSE(board.string());  // the desktop holds nothing yet
    board.setString("42");
    EXPECT_EQ(desktop.text, "42");
    // Changed without going through the board. The board must ask the backend on each read, as a
    // copy of its own would still say "42".
    desktop.text = "copied elsewhere";
    EXPECT_EQ(board.string(), "copied elsewhere");
    // Only the "42" written through the board is counted, not the text that was changed in the
    // backend directly.
    EXPECT_EQ(board.changeCount(), count + 1);
    // The board outlives this test while the backend is a local variable, so it has to be taken
    // out before the function ends.
    board.setBackend(nullptr);
}

}  // namespace
}  // namespace ui
