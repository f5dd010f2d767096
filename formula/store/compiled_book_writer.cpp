/*
 * Writes the pieces of a compiled book, one tree line or binary record per call, to an open stream
 * or into a BookWriter. The stream writers build records from little-endian integers and
 * length-prefixed strings, so the order of their calls is the file layout and a reader must follow
 * it. The buffer writers hand descriptions and details to the shared record codec. Nothing here
 * tracks positions or writes the count at the head of the index: the caller notes where each
 * record starts and passes that to WriteIndexRecord.
 */
#include "store/compiled_book_writer.h"

#include <algorithm>
#include <cctype>

#include "library/string_helpers.h"
#include "store/record_codec.h"

namespace {

void writeU32(std::FILE* stream, std::uint32_t value) {
    // Splitting by shifts fixes the byte order whatever the host's own: 0x0102 goes out as 02 01
    // 00 00.
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    std::fwrite(bytes, 1, 4, stream);
}

void writeText(std::FILE* stream, const std::string& text) {
    writeU32(stream, static_cast<std::uint32_t>(text.size()));
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

// atoi: leading blanks, an optional sign and the leading digits; 0 without
// digits. Saturates instead of overflowing.
long long leadingLongInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // Capping after each digit keeps the next value * 10 far inside long long, however many digits
    // follow.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1LL << 40);
    return negative ? -value : value;
}

}  // namespace

void WriteTreeLine(std::FILE* stream, std::string id, std::string name, std::int32_t type) {
    // empty() is tested first because back() needs a character. "3.2" becomes ".3.2" while "3.2."
    // stays, so both hold two dots.
    if (id.empty() || id.back() != '.') id.insert(id.begin(), '.');
    std::string line = id + " =" + name + "= " + std::to_string(type) + "\r\n";
    std::fwrite(line.data(), 1, line.size(), stream);
}

void AppendDesRecord(std::FILE* stream, const _tag_formula_des& des) {
    writeU32(stream, des.m_nID);
    writeText(stream, des.m_strName);
    writeText(stream, des.m_strDescription);
    writeText(stream, des.m_strMime);
    writeU32(stream, static_cast<std::uint32_t>(des.m_vecImages.size()));
    for (const std::string& image : des.m_vecImages) writeText(stream, image);
}

void AppendDetailRecord(std::FILE* stream, const _tag_formula_detail& det) {
    // The stored count is the capped one, so it matches the parameters that follow and the loop
    // stays inside the array.
    std::uint32_t count = std::min(det.m_nParamCount, kMaxFormulaParameters);
    writeU32(stream, det.m_nID);
    writeU32(stream, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const _tag_formula_parameter& p = det.m_arrParameters[i];
        writeText(stream, p.m_strName);
        writeText(stream, p.m_strDescription);
        writeText(stream, p.m_strAlias);
        writeText(stream, p.m_strUnit);
        writeText(stream, p.m_strValue);
    }
    writeU32(stream, static_cast<std::uint32_t>(det.m_vecFormulas.size()));
    for (const std::string& formula : det.m_vecFormulas) writeText(stream, formula);
}

void WriteIndexRecord(std::FILE* stream, std::uint32_t id, std::uint32_t posDes, std::uint32_t posDet) {
    writeU32(stream, id);
    writeU32(stream, posDes);
    writeU32(stream, posDet);
}

void WriteTreeLine(BookWriter& out, std::string id, std::string name, std::int32_t type) {
    if (id.empty() || id.back() != '.') id.insert(id.begin(), '.');
    out.raw(id + " =" + name + "= " + std::to_string(type) + "\r\n");
}

void AppendDesRecord(BookWriter& out, const _tag_formula_des& des) { WriteDesRecord(out, des); }

void AppendDetailRecord(BookWriter& out, const _tag_formula_detail& det) {
    WriteDetailRecord(out, det, AliasCase::AsIs);
}

void WriteIndexRecord(BookWriter& out, std::uint32_t id, std::uint32_t posDes, std::uint32_t posDet) {
    out.u32(id);
    out.u32(posDes);
    out.u32(posDet);
}

void ParseFormulaId(std::string id, std::uint32_t& packed) {
    id = TrimCopy(std::move(id), ".");
    packed = 0;
    std::size_t scan = 0;
    for (int part = 0; part < 4; ++part) {
        std::string piece;
        if (scan <= id.size()) {
            std::size_t dot = id.find('.', scan);
            std::size_t end = dot == std::string::npos ? id.size() : dot;
            piece = id.substr(scan, end - scan);
            scan = dot == std::string::npos ? id.size() + 1 : dot + 1;
        }
        // The mask keeps a part within its own byte, so it cannot disturb the parts packed before
        // it.
        packed = (packed << 8) | (static_cast<std::uint32_t>(leadingLongInteger(piece)) & 0xFFu);
    }
}
