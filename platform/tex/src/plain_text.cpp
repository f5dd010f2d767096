/*
 * Reduces LaTeX source to plain UTF-8 text in one pass, without building a node tree. Braces and
 * underscores are dropped, a backslash starts a command that tex::FindCommand looks up, and other
 * bytes are copied. The command's kind decides what is written: "x_{1} \le \sin y" gives "x1 ≤sin
 * y".
 */
#include "tex/plain_text.h"

#include <cctype>

#include "symbols.h"

namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte takes the bits above the low six: 0x3B1 becomes 0xCE 0xB1.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The cast matters because std::isalpha is undefined for the negative values that a signed char
// gives bytes above 0x7F.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string TexPlainText(std::string_view tex) {
    std::string out;
    for (std::size_t i = 0; i < tex.size();) {
        const char c = tex[i];
        if (c == '{' || c == '}' || c == '_') {
            ++i;
            continue;
        }
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < tex.size() && isLetter(tex[end])) ++end;
        if (end == i + 1) {  // a control symbol: "\{" is a brace, "\," a space
            if (end < tex.size() && (tex[end] == '{' || tex[end] == '}' || tex[end] == '%' || tex[end] == '$'))
                out += tex[end];
            // After a lone backslash at the end of the text this passes the size, and the loop
            // stops.
            i = end + 1;
            continue;
        }
        const tex::CommandInfo* info = tex::FindCommand(tex.substr(i + 1, end - i - 1));
        // Known commands of other kinds write nothing, so "\frac{a}{b}" leaves just "ab".
        if (info && (info->kind == tex::CommandKind::kSymbol || info->kind == tex::CommandKind::kBigOp) && info->cp)
            appendUtf8(out, info->cp);
        else if (info && info->kind == tex::CommandKind::kOpName)
            out += tex.substr(i + 1, end - i - 1);  // \sin reads "sin", with its blank
        else if (!info)
            out += tex.substr(i, end - i);  // unknown: as typed
        // The blank that ends a symbol's name is not part of the text.
        const bool word = info && info->kind == tex::CommandKind::kOpName;
        i = !word && end < tex.size() && tex[end] == ' ' ? end + 1 : end;
    }
    return out;
}
