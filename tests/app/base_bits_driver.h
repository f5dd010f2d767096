// Drives the base conversion page through the cases of base_bits_check.py
// as a user does: the radix and word size picked on the toolbar, operands
// typed one key event per character, operation keys tapped where the
// keyboard shows them (with 2nd for their second faces), Return; and reads
// the result line the display shows. Shared by the app test (a fixed-seed
// sample) and the long run under bench/.
#pragma once

#include <string>
#include <vector>

class UILEDView;
class ZRBaseConversionController;
namespace host {
class HeadlessHost;
}

struct BaseBitsCase {
    int word = 32;   // bits
    int radix = 10;
    std::string op;  // and ... rtr, not, cpl, show
    std::string x, y;
    std::string line;  // as the generator wrote it
};

// The cases of a generator's output, one a line.
std::vector<BaseBitsCase> ParseBaseBitsCases(const std::string& generated);

// A key sequence of base_keys_check.py: "WORD RADIX<TAB>BRANCHES<TAB>KEYS".
struct BaseKeysCase {
    int word = 32;
    int radix = 10;
    std::vector<std::string> keys;  // typed characters, "=", toolbar names, pad labels
    std::string line;
};
std::vector<BaseKeysCase> ParseBaseKeysCases(const std::string& generated);


class BaseBitsDriver {
public:
    BaseBitsDriver(host::HeadlessHost& host, ZRBaseConversionController& page) : host_(host), page_(page) {}
    // The page's word size can be picked here when it is 8, 16 or 32 bits
    // (the toolbar's list); a 64-bit case needs a page started with it.
    bool canRun(const BaseBitsCase& c) const;
    // The result line for the case without its "= ", or a note starting
    // with "(" when a step could not be taken.
    std::string shown(const BaseBitsCase& c);
    // The same for a key sequence: a word of one character typed, "=" the
    // Return key, HEX ... BIN and BYTE ... DWORD picked on the toolbar, any
    // other word the pad's key with that label (2nd first where it sits on
    // the second face).
    std::string shown(const BaseKeysCase& c);

private:
    bool tapLabelled(const std::string& label);
    bool tapKey(int code);
    bool tapPadLabel(const std::string& label);
    void type(const std::string& text);
    bool pickRadix(int radix);
    bool pickWord(int word);
    std::string clearIn(int word, int radix);
    std::string result(UILEDView& led);

    host::HeadlessHost& host_;
    ZRBaseConversionController& page_;
};
