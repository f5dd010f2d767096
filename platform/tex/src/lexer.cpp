/*
 * Turns raw bytes into tokens on demand, with one token of lookahead. The scanner moves the read
 * position forward, while peeking stores its result until the next read hands it over, so a token
 * is scanned once however often it is looked at. Bytes that do not decode become tokens of their
 * own instead of stopping the scan. Command names are views into the input, so that text must
 * outlive the tokens.
 */
#include "lexer.h"

namespace tex {
namespace {

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Decodes one UTF-8 sequence at `text[pos]`; returns its length, or 0 when the
// bytes there are not a valid, shortest-form sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, std::uint32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
        // ASCII skips the checks below, which concern longer sequences.
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 88 9A gives 0x2, then 0x88, then 0x221A.
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 AF decodes to 0x2F, which is below 0x80. Surrogates
    // and values above 0x10FFFF are refused too.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

const Token& Lexer::peek() {
    if (!hasPeeked_) {
        // Must be saved before scan() moves pos_, because position() reports the start of the
        // waiting token.
        peekedAt_ = pos_;
        peeked_ = scan();
        hasPeeked_ = true;
    }
    return peeked_;
}

Token Lexer::next() {
    if (hasPeeked_) {
        hasPeeked_ = false;
        return peeked_;
    }
    return scan();
}

void Lexer::skipBlanks() {
    while (peek().is(TokenKind::kBlank)) next();
}

Token Lexer::scan() {
    Token token;
    for (;;) {
        if (pos_ >= text_.size()) return token;  // kEnd
        const unsigned char c = static_cast<unsigned char>(text_[pos_]);
        // Control characters other than blanks carry nothing to draw.
        if ((c < 0x20 && !IsBlank(c)) || c == 0x7F) {
            ++pos_;
            continue;
        }
        break;
    }
    const unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (IsBlank(c)) {
        while (pos_ < text_.size() && IsBlank(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        token.kind = TokenKind::kBlank;
        return token;
    }
    ++pos_;
    switch (c) {
        case '{': token.kind = TokenKind::kOpenBrace; return token;
        case '}': token.kind = TokenKind::kCloseBrace; return token;
        case '^': token.kind = TokenKind::kSuperscript; return token;
        case '_': token.kind = TokenKind::kSubscript; return token;
        case '&': token.kind = TokenKind::kAlign; return token;
        case '$': token.kind = TokenKind::kMathShift; return token;
        case '~': token.kind = TokenKind::kTie; return token;
        default: break;
    }
    if (c == '\\') {
        token.kind = TokenKind::kCommand;
        const std::size_t start = pos_;
        // A lone backslash at the end of the text is a command with an empty name.
        if (pos_ >= text_.size()) {
            token.name = std::string_view();
            return token;
        }
        if (IsLetter(static_cast<unsigned char>(text_[pos_]))) {
            while (pos_ < text_.size() && IsLetter(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            token.name = text_.substr(start, pos_ - start);
            // A blank after a command word only ends the word.
            while (pos_ < text_.size() && IsBlank(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            return token;
        }
        std::uint32_t cp = 0;
        const std::size_t length = DecodeUtf8(text_, pos_, cp);
        // An undecodable byte after the backslash still counts as a one-byte name, so the scan
        // moves on.
        const std::size_t taken = length == 0 ? 1 : length;
        token.name = text_.substr(start, taken);
        pos_ += taken;
        return token;
    }
    // Step back so that the decoder sees the lead byte again.
    --pos_;
    std::uint32_t cp = 0;
    const std::size_t length = DecodeUtf8(text_, pos_, cp);
    if (length == 0) {
        // Only one byte is given up, so decoding resumes at the next one: E2 28 yields an invalid
        // token and then "(".
        ++pos_;
        token.kind = TokenKind::kInvalid;
        return token;
    }
    pos_ += length;
    token.kind = TokenKind::kChar;
    token.cp = cp;
    return token;
}

}  // namespace tex
