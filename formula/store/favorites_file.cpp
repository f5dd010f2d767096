/*
 * Parses one favourite at a time and fills the caller's record only after the whole favourite has
 * been read and accepted. The stream version loads everything from the current position to the
 * end, parses one record from that and moves the stream to just behind it, so repeated calls walk
 * through the file.
 */
#include "store/favorites_file.h"

#include <memory>
#include <string>
#include <vector>

#include "store/record_codec.h"

bool ReadFavoriteRecord(FORMULA_NODE_INFO* record, ByteCursor& in) {
    if (!record) return false;
    const std::size_t start = in.offset();
    std::string book, name, trace;
    std::uint32_t level = 0, type = 0, hasData = 0;
    std::unique_ptr<_tag_formula_des> des;
    std::unique_ptr<_tag_formula_detail> det;
    bool ok = in.text(book, 1, kMaxBookNameBytes) && in.u32(level) && in.text(name, 1, kMaxNodeNameBytes) &&
              in.u32(type) && in.text(trace, 0, kMaxStringBytes) && in.u32(hasData);
    // A stored name of zero bytes only counts as empty.
    ok = ok && !book.empty() && !name.empty();
    // A flag other than 1 means no records follow. Until release() the unique_ptrs own both, so a
    // failed read frees them.
    if (ok && hasData == 1) {
        des = std::make_unique<_tag_formula_des>();
        det = std::make_unique<_tag_formula_detail>();
        ok = ReadDesRecord(in, *des) && ReadDetailRecord(in, *det);
    }
    if (!ok) {
        in.seek(start);
        return false;
    }
    CopyTextToField(record->m_szBook, kBookNameSize, book);
    record->m_NodeInfo.m_nLevelNode = static_cast<std::int32_t>(level);
    CopyTextToField(record->m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    record->m_NodeInfo.m_uiNodeType = type;
    CopyTextToField(record->m_NodeInfo.m_szTrace, kTraceSize, trace);
    // Both records are created together, so testing des covers det. Old pointers are overwritten,
    // not freed, hence the zeroed record the caller must pass.
    if (des) {
        record->m_NodeInfo.pFormulasDes = des.release();
        record->m_NodeInfo.pFormulasDet = det.release();
    }
    return true;
}

bool ReadFavoriteRecord(FORMULA_NODE_INFO* record, std::FILE* stream) {
    if (!record || !stream) return false;
    const long here = std::ftell(stream);
    if (here < 0) return false;
    std::vector<std::uint8_t> rest;
    std::uint8_t buffer[16384];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) rest.insert(rest.end(), buffer, buffer + n);
    ByteCursor in(rest);
    const bool ok = ReadFavoriteRecord(record, in);
    std::fseek(stream, here + static_cast<long>(in.offset()), SEEK_SET);
    return ok;
}
