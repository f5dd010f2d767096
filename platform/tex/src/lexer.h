// Splits a LaTeX byte text into tokens: characters (decoded from UTF-8),
// commands, braces, script marks, alignment tabs and blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tex {

enum class TokenKind : std::uint8_t {
    kEnd,
    kChar,           // cp
    kInvalid,        // a byte that is not valid UTF-8
    kCommand,        // name: letters after a backslash, or one other character
    kOpenBrace,
    kCloseBrace,
    kSuperscript,
    kSubscript,
    kAlign,          // &
    kBlank,          // a run of blanks, tabs and line ends
    kMathShift,      // $
    kTie,            // ~
};

struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::uint32_t cp = 0;
    std::string_view name;
    bool is(TokenKind k) const { return kind == k; }
    bool isCommand(std::string_view n) const { return kind == TokenKind::kCommand && name == n; }
};

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}
    const Token& peek();
    Token next();
    // Drops blank tokens ahead.
    void skipBlanks();
    std::size_t position() const { return hasPeeked_ ? peekedAt_ : pos_; }

private:
    Token scan();

    std::string_view text_;
    std::size_t pos_ = 0;
    bool hasPeeked_ = false;
    std::size_t peekedAt_ = 0;
    Token peeked_;
};

}  // namespace tex
