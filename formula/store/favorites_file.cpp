#include "store/favorites_file.h"

#include <memory>
#include <string>

#include "library/string_helpers.h"

namespace {

// Longest string of a description or detail record.
constexpr std::uint32_t kMaxRecordString = 4095;

// Reads little-endian values while keeping count of the bytes left in the
// file, so that no length or count can ask for more than is there.
class RecordReader {
public:
    explicit RecordReader(std::FILE* stream) : stream_(stream) {
        long here = std::ftell(stream);
        if (here >= 0 && std::fseek(stream, 0, SEEK_END) == 0) {
            long end = std::ftell(stream);
            std::fseek(stream, here, SEEK_SET);
            if (end >= here) left_ = static_cast<unsigned long>(end - here);
        }
    }

    bool u32(std::uint32_t& value) {
        unsigned char bytes[4];
        if (left_ < 4 || std::fread(bytes, 1, 4, stream_) != 4) return false;
        left_ -= 4;
        value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
        return true;
    }

    // A length-prefixed string of minLength..maxLength bytes, taken up to its
    // first zero byte.
    bool text(std::string& out, std::uint32_t minLength, std::uint32_t maxLength) {
        std::uint32_t length = 0;
        if (!u32(length) || length < minLength || length > maxLength || length > left_) return false;
        out.assign(length, '\0');
        if (length > 0 && std::fread(out.data(), 1, length, stream_) != length) return false;
        left_ -= length;
        out.resize(std::char_traits<char>::length(out.c_str()));
        return true;
    }

    // A count of entries that each take at least `bytesEach` bytes.
    bool count(std::uint32_t& value, std::uint32_t bytesEach) {
        return u32(value) && static_cast<unsigned long long>(value) * bytesEach <= left_;
    }

private:
    std::FILE* stream_;
    unsigned long left_ = 0;
};

bool readDescription(RecordReader& in, _tag_formula_des& des) {
    std::uint32_t images = 0;
    if (!in.u32(des.m_nID) || !in.text(des.m_strName, 0, kMaxRecordString) ||
        !in.text(des.m_strDescription, 0, kMaxRecordString) || !in.text(des.m_strMime, 0, kMaxRecordString) ||
        !in.count(images, 4))
        return false;
    for (std::uint32_t i = 0; i < images; ++i) {
        std::string name;
        if (!in.text(name, 0, kMaxRecordString)) return false;
        des.m_vecImages.push_back(ReplaceAll(name, ".PNG", ".png"));
    }
    return true;
}

bool readDetail(RecordReader& in, _tag_formula_detail& det) {
    if (!in.u32(det.m_nID) || !in.u32(det.m_nParamCount) || det.m_nParamCount > kMaxFormulaParameters) return false;
    for (std::uint32_t i = 0; i < det.m_nParamCount; ++i) {
        _tag_formula_parameter& p = det.m_arrParameters[i];
        if (!in.text(p.m_strName, 0, kMaxRecordString) || !in.text(p.m_strDescription, 0, kMaxRecordString) ||
            !in.text(p.m_strAlias, 0, kMaxRecordString) || !in.text(p.m_strUnit, 0, kMaxRecordString) ||
            !in.text(p.m_strValue, 0, kMaxRecordString))
            return false;
    }
    std::uint32_t formulas = 0;
    if (!in.count(formulas, 4)) return false;
    for (std::uint32_t i = 0; i < formulas; ++i) {
        std::string formula;
        if (!in.text(formula, 0, kMaxRecordString)) return false;
        det.m_vecFormulas.push_back(std::move(formula));
    }
    return true;
}

}  // namespace

bool ReadFavoriteRecord(FORMULA_NODE_INFO* record, std::FILE* stream) {
    if (!record || !stream) return false;
    RecordReader in(stream);
    std::string book, name, trace;
    std::uint32_t level = 0, type = 0, hasData = 0;
    if (!in.text(book, 1, kBookNameSize - 1) || !in.u32(level) || !in.text(name, 1, kNodeNameSize - 1) ||
        !in.u32(type) || !in.text(trace, 0, kTraceSize - 1) || !in.u32(hasData))
        return false;
    // A stored name of zero bytes only counts as empty.
    if (book.empty() || name.empty()) return false;

    std::unique_ptr<_tag_formula_des> des;
    std::unique_ptr<_tag_formula_detail> det;
    if (hasData == 1) {
        des = std::make_unique<_tag_formula_des>();
        det = std::make_unique<_tag_formula_detail>();
        if (!readDescription(in, *des) || !readDetail(in, *det)) return false;
    }
    CopyTextToField(record->m_szBook, kBookNameSize, book);
    record->m_NodeInfo.m_nLevelNode = static_cast<std::int32_t>(level);
    CopyTextToField(record->m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    record->m_NodeInfo.m_uiNodeType = type;
    CopyTextToField(record->m_NodeInfo.m_szTrace, kTraceSize, trace);
    if (des) {
        record->m_NodeInfo.pFormulasDes = des.release();
        record->m_NodeInfo.pFormulasDet = det.release();
    }
    return true;
}
