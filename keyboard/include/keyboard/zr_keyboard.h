// The on-screen keyboard of every module: a view that lays out one key
// view per key of a KeyboardInfo, cuts the key pictures out of the skin's
// strips, and reports presses to its owner as key codes.
//
//   auto keyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, 174, 320, 306));
//   keyboard->setDelegate(this);
//   keyboard->setKeys(&KeyboardTable[25]);
//   keyboard->clearCachedImages();
//   keyboard->layoutUI();
//
// The constants key (175) opens the constants list in a popover beside the
// key; the chosen value goes to the delegate (its ConstantListDelegate side
// when it has one, else didSelectConstantValue). The list is kept, so it
// reopens at the level last shown.
//
// A press reaches the delegate in a later turn of the main run loop, after
// the keyboard has reset its shift mode and laid itself out again. Digits
// and delete repeat while held: the first code 0.4 s after the finger came
// down, then one every 0.1 s, and nothing at release. The count follows the
// time held, even when a touch reaches the key late (a scrolling page holds
// it back for a moment) or the window falls behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/image.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/lists/constant_list_controller.h"
#include "ui/button.h"
#include "ui/typing_note.h"
#include "ui/view.h"

class ZRKeyboard;

class ZRKeyboardDelegate {
public:
    virtual ~ZRKeyboardDelegate() = default;
    virtual void didPressKey(ZRKeyboard* keyboard, int keyCode) { (void)keyboard, (void)keyCode; }
    virtual void keyboardDidLayoutUI(ZRKeyboard* keyboard) { (void)keyboard; }
    // Pictures that replace the keyboard's own; nullopt keeps the keyboard's.
    virtual std::optional<ui::Image> imageForKeyAtIndex(ZRKeyboard*, int) { return std::nullopt; }
    virtual std::optional<ui::Image> backgroundImageForKeyAtIndex(ZRKeyboard*, int) { return std::nullopt; }
    virtual std::optional<ui::Image> highlightedBackgroundImageForKeyAtIndex(ZRKeyboard*, int) {
        return std::nullopt;
    }
    virtual std::optional<ui::Image> optionImageForKeyAtIndex(ZRKeyboard*, int, int) { return std::nullopt; }
    // A constant chosen in the constants list, for a delegate that does not
    // derive from ConstantListDelegate itself.
    virtual void didSelectConstantValue(ZRKeyboard* keyboard, const std::string& value) {
        (void)keyboard, (void)value;
    }
    // Letters typed on the desktop keyboard ("sin", "pi", one or more at a
    // time), in order with the typed keys, for pages whose expressions take
    // function names. True when taken; false refuses them (with the reason
    // the owner gave refuseTyped, else the keyboard's own word).
    virtual bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) {
        return (void)keyboard, (void)letters, false;
    }
    // Whether a typed key reaches the owner as `keyCode` (a digit, an
    // operator, the decimal mark). By default the pad decides: it takes the
    // code of a key it has and that is not resting (see takesCodeOnPad).
    virtual bool takesTypedCode(ZRKeyboard* keyboard, int keyCode);
    // A typed blank where the pad has no space key: true when taken.
    virtual bool didTypeBlank(ZRKeyboard* keyboard) { return (void)keyboard, false; }
    // Why a typed key that reached the owner as `keyCode` changed nothing on
    // the page (a digit on a full box), for the line over the pad; empty
    // says the general "changes nothing here".
    virtual std::string whyTypedCodeChangedNothing(ZRKeyboard* keyboard, int keyCode) {
        return (void)keyboard, (void)keyCode, std::string();
    }
    // What the owner holds that its page does not show (the unit
    // converter's rows show a number only: after 5, a "+" leaves them as
    // they were and waits for its operand), as text without the character
    // 0x1D. A typed key that changes only this was taken: it is said to
    // wait for the number typed next, never to change nothing.
    virtual std::string heldButNotShown(const ZRKeyboard& keyboard) const { return (void)keyboard, std::string(); }
    // The desktop keyboard's editing keys (Backspace, Delete, Home, End, Up,
    // Down) for an owner with a caret of its own. When takesEditingKey says
    // yes, the key reaches didPressEditingKey, in order with the typed keys;
    // otherwise Backspace is the pad's delete key and the others go up the
    // responder chain.
    virtual bool takesEditingKey(ZRKeyboard* keyboard, ui::Key key) { return (void)keyboard, (void)key, false; }
    virtual void didPressEditingKey(ZRKeyboard* keyboard, ui::Key key) { (void)keyboard, (void)key; }
    // Whether Escape is the pad's clear key. An owner whose input has no way
    // back once cleared says no: Escape then only ends a refusal, and
    // otherwise says that the pad's clear key empties the input.
    virtual bool escapeClears(ZRKeyboard* keyboard) { return (void)keyboard, true; }
    // For the line over the pad (ui::TypingNote::placeAbove): the field the
    // keys type into, which the line leaves in sight; and a label of the
    // page whose place the line may take where the page leaves it no clear
    // band (it shows again when the line goes). None by default.
    virtual const ui::View* fieldTypedInto(ZRKeyboard* keyboard) { return (void)keyboard, nullptr; }
    virtual ui::Label* labelTheNoteMayReplace(ZRKeyboard* keyboard) { return (void)keyboard, nullptr; }
    // The face a key shows in the language in force: by default the pack's
    // word for it (KeyFaceWord); a page whose key does less than the face
    // says elsewhere gives its own (the finance forms' clear key empties one
    // box).
    virtual std::string faceWordForKey(ZRKeyboard* keyboard, int keyCode);
    // The decimal mark the pad's decimal key types, which its face shows:
    // by default the number format's (a comma in Europa and France). A page
    // that writes a point in every format (the statistics data editor) says
    // so.
    virtual char decimalMarkOnPad(ZRKeyboard* keyboard);
};

// Copies a key description the way the keyboard keeps it: the first eight
// fields, and the options up to optionCount (clamped to 10).
void CopyKeyInfo(KeyInfo& to, const KeyInfo& from);

class ZRKeyboardNormalKey : public ui::Button {
public:
    explicit ZRKeyboardNormalKey(const ui::Rect& frame = ui::Rect());
    const KeyInfo& keyInfo() const { return keyInfo_; }
    void setKeyInfo(const KeyInfo& info) { CopyKeyInfo(keyInfo_, info); }
    int keyIdx() const { return keyIdx_; }
    void setKeyIdx(int index) { keyIdx_ = index; }
    // A key draws nothing but its background picture (the face and the title
    // are subviews), so the keys cut from one place share that picture.
    ui::Image sharedPicture(ui::Rect& where) const override {
        where = bounds();
        return currentBackgroundImage();
    }
    // The pressed look is asked of the keyboard holding the key when the key
    // is first pressed: a start shows no key pressed, and cutting every
    // pressed picture at each layout read a whole strip for nothing.
    void askForPressedBackground() { pressedBackgroundWanted_ = true; }
    void setHighlighted(bool highlighted) override;

private:
    KeyInfo keyInfo_{};
    int keyIdx_ = 0;
    bool pressedBackgroundWanted_ = false;
};

class ZRKeyboardOptionKey : public ui::View {
public:
    explicit ZRKeyboardOptionKey(const ui::Rect& frame = ui::Rect());
    const KeyInfo& keyInfo() const { return keyInfo_; }
    void setKeyInfo(const KeyInfo& info);
    int keyIdx() const { return keyIdx_; }
    void setKeyIdx(int index) { keyIdx_ = index; }
    void setImages(std::vector<ui::Image> images);
    const std::vector<ui::Image>& images() const { return images_; }
    void setBackgroundImage(ui::Image image);
    int selectedItem() const { return selectedItem_; }
    void setSelectedItem(int code);
    int listType() const { return listType_; }
    void setListType(int type) { listType_ = type; }
    // Called with the chosen code on a touch-down.
    void setTarget(std::function<void(int code)> action) { action_ = std::move(action); }

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    KeyInfo keyInfo_{};
    int keyIdx_ = 0;
    std::vector<ui::Image> images_;
    ui::Image background_;
    int selectedItem_ = 0;
    int listType_ = 0;
    std::function<void(int)> action_;
};

// A key's face in the language shown: the language pack's word where the
// face is a word (NEXT is WEITER in German), else the face itself.
std::string KeyFaceWord(int code);

class ZRKeyboard : public ui::View {
public:
    explicit ZRKeyboard(const ui::Rect& frame = ui::Rect());
    ~ZRKeyboard() override;

    ZRKeyboardDelegate* delegate() const { return delegate_; }
    void setDelegate(ZRKeyboardDelegate* delegate) { delegate_ = delegate; }

    // Copies the description (at most 70 keys, 10 separators, 10 options);
    // nothing is laid out until layoutUI.
    void setKeys(const KeyboardInfo* info);
    const KeyboardInfo& keyboardInfo() const { return keyboardInfo_; }
    void clearCachedImages();
    void layoutUI();
    // The language's word on a key whose face is a word (empty: none).
    static void showFaceWord(ui::View& key, const std::string& word);
    // Starts cutting the pictures the next layoutUI takes from the strips on
    // a worker (StripPartsCache::cutAhead); that layout waits for them. A
    // page calls it once its keys are set, before it builds the rest of its
    // screen, so that the two overlap.
    void cutAheadForLayout();
    // The pressed look of one of this keyboard's keys, cut from its strip
    // (or the delegate's own) when the key is first pressed.
    ui::Image pressedBackgroundFor(const ZRKeyboardNormalKey& key);

    bool isShiftMode() const { return bShiftMode_; }
    void setShiftMode(bool on) { bShiftMode_ = on; }

    // The key view at that position of the description, or null.
    ui::View* keyViewAtIndex(int index) const;
    std::vector<ui::View*> keyViewHasKeyCode(int code) const;
    void disableKeyViewHasKeyCodes(int code);
    void enableAllKeyView();
    void setEnable(bool enable, ui::View* keyView);
    // How many keys the last layout placed (a description larger than the
    // grid keeps only the keys that fit).
    int laidOutKeyCount() const;

    // ---- desktop keyboard: the keyboard of the page on screen types ----
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool keyDown(const ui::KeyPress& key) override;
    // The desktop key as one of the pad's keys; false (and nothing passed on)
    // when the pad has no key for it. For views that hand their keys to a pad.
    bool pressDesktopKey(const ui::KeyPress& key);
    // Whether the pad has a key with this code, in either shift layer, that
    // is not resting (a digit beyond the radix, the point in base conversion).
    bool takesCodeOnPad(int code) const;
    // Whether the pad shows keys with this code and every one of them rests.
    bool restsOnPad(int code) const;
    // The pad shows digits and no point key: its numbers are whole.
    bool wholeNumbersOnly() const;

    // ---- refused typed keys ----
    // A typed key the page does not take is refused: the reason shows on a
    // line over the pad, and every key typed after it is held back too,
    // until Backspace (which takes the refused key back), Escape (the pad's
    // clear) or a tap on the pad. What follows a refused key is never read
    // as if it had not been typed. Owners call it with their own reason.
    void refuseTyped(const std::string& reason);
    bool isHoldingTypedKeys() const { return typingNote_ && typingNote_->isHolding(); }
    // A key of the owner's own (its Return, Tab, paste) run in order with
    // the typed keys before it, in a later turn of the run loop; while typed
    // keys are held it is refused as they are, unless it changes nothing
    // (`heldBack` false: a copy).
    void actInOrder(std::function<void()> action, bool heldBack = true);
    // A typed key that was taken but changes nothing on the display (a
    // second blank in the data editor): the line says why, until the next
    // key, and holds nothing back.
    void noteTyped(const std::string& note);
    // The note of the pad the desktop keys reach now (the window's first
    // responder), for a display or field beside it that has something to
    // say of what it took (a paste of several lines); nothing where no pad
    // takes the keys.
    static void NoteOnTheTypingPad(const std::string& note);
    // A pad that leaves the window lets its held keys go.
    void willMoveToWindow(ui::Window* newWindow) override;

    // Key handling steps, public for the hooks that drive them.
    // `fingerDown`: when the finger came down (the clock's time; default now).
    void keyDown(ZRKeyboardNormalKey* key, std::optional<double> fingerDown = std::nullopt);
    void keyUp(ZRKeyboardNormalKey* key);
    void keyCancel(ZRKeyboardNormalKey* key);
    void performClickKey(ZRKeyboardNormalKey* key);
    // A code as if a key carrying it was pressed (typed keys and options).
    void pressCode(int code);
    // Typed letters for the delegate (didTypeLetters), queued as codes are.
    void typeLetters(std::string letters);
    // The constants list, made by the first press of the constants key.
    ConstantListController* constantListController() const { return contantListController_.get(); }

private:
    int currentCode(const KeyInfo& info) const { return bShiftMode_ ? info.shiftCode : info.normalCode; }
    void removeAllKeyViews();
    // The strip's file in the skin in force.
    std::string stripPath(const KeyImageStrip& strip) const;
    const foundation::Image* stripImage(const KeyImageStrip& strip, bool bundleFallback);
    // The strip's height in points (decoding it only when not known yet);
    // none when it is missing.
    std::optional<double> stripHeight(const KeyImageStrip& strip);
    // The faces and backgrounds the next layout shows and no cache holds yet,
    // as one cut per strip: each strip is read once and only as far down as
    // its parts reach.
    struct StripCut {
        const KeyImageStrip* strip;
        bool bundleFallback;
        std::vector<gfx::Rect> rects;
        std::vector<std::string> keys;
        std::map<std::string, ui::Image>* cache;
    };
    std::vector<StripCut> cutsForLayout();
    void cutPartsForLayout();
    // The files a strip is taken from, the first that loads.
    // A strip with a file, parts wanted from it, and not found missing before.
    bool mayCut(const KeyImageStrip& strip, const std::vector<gfx::Rect>& rects) const;
    std::vector<std::string> stripFiles(const KeyImageStrip& strip, bool bundleFallback) const;
    // Cuts the pressed pictures of the keys shown that no cache holds yet.
    void cutPressedBackgrounds();
    // Cuts `rects` from the strip (as stripImage finds it) into the caches
    // under `keys`; false when the strip does not load.
    bool cutFromStrip(const KeyImageStrip& strip, bool bundleFallback, const std::vector<gfx::Rect>& rects,
                      const std::vector<std::string>& keys, std::map<std::string, ui::Image>& cache);
    gfx::Rect faceRect(const KeyInfo& key) const;
    std::string faceCacheKey(const gfx::Rect& rect) const;
    static std::string backgroundCacheKey(const KeyInfo& key, bool pressed);
    ui::Image imageForKey(const KeyInfo& key);
    ui::Image backgroundImageForKey(const KeyInfo& key, bool pressed);
    std::vector<ui::Image> optionImagesForKey(const KeyInfo& key);
    void sendKeyForDelegate(int code);
    // pressCode for a desktop key, which says so when it changes nothing.
    void pressCodeForKey(int code, std::string keyName);
    void showConstantList();
    void stopHoldTimer();
    void stopRepeatTimer();
    // Presses the key once for every repeat due by now since the hold began.
    void repeatDueKeys(ZRKeyboardNormalKey* key);
    // The record's evaluate key: 25, or 197 on the RPN keyboards.
    int equalsCode() const;
    // One typed character (a code point) as the pad reads it, queued in
    // order with the codes and letters before it; `uncheckedCode` for the
    // keys every page takes (a line end is Return).
    void typeCodePoint(char32_t c, std::string_view utf8);
    void deliverTypedCode(int code, const std::string& shown);
    void deliverTypedBlank();
    void deliverTypedLetters(const std::string& letters);
    // Runs `step` in a later turn of the run loop, in order with the codes
    // pressCode queues.
    void later(std::function<void(ZRKeyboard&)> step);
    // What the page around the pad shows (its views' accessibility names
    // and values) and what its owner holds beyond them, to tell whether a
    // typed key changed anything.
    std::string shownAround() const;
    void noteIfUnchanged(const std::string& before, const std::string& shown, int code = -1);
    // The held keys are let go: the refusal line goes.
    void endRefusal();
    // A typed key arrives: a note from the key before it goes.
    void endNote();
    // The line over the pad, made on first use.
    ui::TypingNote& typingNote();

    KeyboardInfo keyboardInfo_{};
    std::map<int, std::vector<std::shared_ptr<ui::View>>> reusableKeyViews_;
    foundation::ObserverToken languageObserver_;  // a switch of language lays the word faces out again
    // A change of the number format lays the decimal key's face out again.
    foundation::ObserverToken formatObserver_;
    char laidOutDecimalMark_ = '.';
    char decimalMarkOnPad();
    // The decimal key's face with a comma, made from its pictured point.
    ui::Image commaFace(const KeyInfo& key);
    std::map<std::string, ui::Image> commaFaces_;
    std::vector<std::shared_ptr<ui::View>> keyViews_;
    bool bShiftMode_ = false;
    ZRKeyboardDelegate* delegate_ = nullptr;
    std::optional<foundation::TimerId> tapTimer_;
    std::optional<foundation::TimerId> repeateTimer_;
    double holdStart_ = 0;
    int repeatsDone_ = 0;
    std::map<std::string, ui::Image> reuseImages_;
    std::map<std::string, ui::Image> faceImages_;  // key faces cut from the strip, by strip and place
    std::map<std::string, bool> missingStrips_;
    std::map<std::string, foundation::Image> stripCache_;
    // Each strip's height in points, kept when the decoded strip is dropped.
    std::map<std::string, double> stripHeights_;
    std::shared_ptr<ConstantListController> contantListController_;
    std::shared_ptr<ui::TypingNote> typingNote_;
    // Hands a chosen constant to a delegate without a ConstantListDelegate side.
    struct ConstantForwarder : ConstantListDelegate {
        ZRKeyboard* keyboard = nullptr;
        void constantListController(ConstantListController&, const std::string& value) override;
    } constantForwarder_;
};
