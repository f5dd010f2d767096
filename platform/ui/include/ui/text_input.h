// What text controls share: ranges of characters, the keyboard settings a
// control asks for, and the interface the on-screen keyboard talks to.
// Positions and lengths count characters (Unicode code points), not bytes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace ui {

class View;

struct TextRange {
    size_t location = 0;
    size_t length = 0;
    constexpr bool operator==(const TextRange&) const = default;
    constexpr size_t end() const { return location + length; }
};

// The platform's numbering of each setting.
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
};
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class TextAutocorrectionType { Default = 0, No = 1, Yes = 2 };
enum class TextAutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    TextAutocorrectionType autocorrectionType = TextAutocorrectionType::Default;
    TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::Sentences;
    // The return key works only while there is text.
    bool enablesReturnKeyAutomatically = false;
};

// The label on the keyboard's return key for a return key type.
std::string returnKeyTitle(ReturnKeyType type);

// A control the keyboard types into.
class TextInput {
public:
    virtual ~TextInput() = default;
    virtual const TextInputTraits& inputTraits() const = 0;
    // Shown in the keyboard's place when set.
    virtual std::shared_ptr<View> inputView() const { return nullptr; }
    virtual bool hasText() const = 0;
};

// A text control's keyboard settings and the view shown in the keyboard's
// place, kept for the keyboard to read.
class EditableTextInput : public TextInput {
public:
    const TextInputTraits& inputTraits() const override { return traits_; }
    void setKeyboardType(KeyboardType type) { traits_.keyboardType = type; }
    void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
    void setAutocorrectionType(TextAutocorrectionType type) { traits_.autocorrectionType = type; }
    void setAutocapitalizationType(TextAutocapitalizationType type) { traits_.autocapitalizationType = type; }
    std::shared_ptr<View> inputView() const override { return inputView_; }
    // Shown in place of the keyboard while editing (an empty view hides it).
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }

protected:
    TextInputTraits traits_;
    std::shared_ptr<View> inputView_;
};

}  // namespace ui
