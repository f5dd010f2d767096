/*
 * Reads, checks and writes the description and detail records of a formula as a run of numbers and
 * strings. Readers and writers go through the fields in the same order, and each list is stored as
 * a count followed by its entries, so a change on one side needs the same change on the other. The
 * writers do not test string lengths; that is the work of DesRecordFits and DetailRecordFits
 * before a record is written.
 */
#include "store/record_codec.h"

#include <algorithm>

#include "library/string_helpers.h"

bool ReadDesRecord(ByteCursor& in, _tag_formula_des& des, EmptyImageNames images) {
    // The 4 given to in.count is the size of the length field that opens a string, the least an
    // entry can take.
    std::uint32_t count = 0;
    if (!in.u32(des.m_nID) || !in.text(des.m_strName, 0, kMaxStringBytes) ||
        !in.text(des.m_strDescription, 0, kMaxStringBytes) || !in.text(des.m_strMime, 0, kMaxStringBytes) ||
        !in.count(count, 4))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (!in.text(name, 0, kMaxStringBytes)) return false;
        // The name's bytes are already consumed here, so dropping it keeps the cursor in step; the
        // list may then be shorter than the stored count.
        if (name.empty() && images == EmptyImageNames::Drop) continue;
        des.m_vecImages.push_back(ReplaceAll(name, ".PNG", ".png"));
    }
    return true;
}

bool ReadDetailRecord(ByteCursor& in, _tag_formula_detail& det) {
    std::uint32_t params = 0;
    // The parameter count bounds the writes into the fixed array below, so it is refused before it
    // is stored: 27 gives false with m_nParamCount untouched.
    if (!in.u32(det.m_nID) || !in.u32(params) || params > kMaxFormulaParameters) return false;
    det.m_nParamCount = params;
    for (std::uint32_t i = 0; i < params; ++i) {
        _tag_formula_parameter& p = det.m_arrParameters[i];
        if (!in.text(p.m_strName, 0, kMaxStringBytes) || !in.text(p.m_strDescription, 0, kMaxStringBytes) ||
            !in.text(p.m_strAlias, 0, kMaxStringBytes) || !in.text(p.m_strUnit, 0, kMaxStringBytes) ||
            !in.text(p.m_strValue, 0, kMaxStringBytes))
            return false;
    }
    std::uint32_t formulas = 0;
    if (!in.count(formulas, 4)) return false;
    for (std::uint32_t i = 0; i < formulas; ++i) {
        std::string formula;
        if (!in.text(formula, 0, kMaxStringBytes)) return false;
        det.m_vecFormulas.push_back(std::move(formula));
    }
    return true;
}

namespace {
bool fits(const std::string& s) { return s.size() <= kMaxStringBytes; }
}  // namespace

bool DesRecordFits(const _tag_formula_des& des) {
    return fits(des.m_strName) && fits(des.m_strDescription) && fits(des.m_strMime) &&
           std::all_of(des.m_vecImages.begin(), des.m_vecImages.end(), fits);
}

bool DetailRecordFits(const _tag_formula_detail& det) {
    // Tested first because the count bounds the loop over the fixed array.
    if (det.m_nParamCount > kMaxFormulaParameters) return false;
    for (std::uint32_t i = 0; i < det.m_nParamCount; ++i) {
        const _tag_formula_parameter& p = det.m_arrParameters[i];
        if (!fits(p.m_strName) || !fits(p.m_strDescription) || !fits(p.m_strAlias) || !fits(p.m_strUnit) ||
            !fits(p.m_strValue))
            return false;
    }
    return std::all_of(det.m_vecFormulas.begin(), det.m_vecFormulas.end(), fits);
}

void WriteDesRecord(BookWriter& out, const _tag_formula_des& des) {
    out.u32(des.m_nID);
    out.text(des.m_strName);
    out.text(des.m_strDescription);
    out.text(des.m_strMime);
    out.u32(static_cast<std::uint32_t>(des.m_vecImages.size()));
    for (const std::string& image : des.m_vecImages) out.text(image);
}

void WriteDetailRecord(BookWriter& out, const _tag_formula_detail& det, AliasCase aliases) {
    // The clamped count is both written and looped over, so the number in the file matches the
    // parameters that follow it, and the loop stays inside the array.
    const std::uint32_t count = std::min(det.m_nParamCount, kMaxFormulaParameters);
    out.u32(det.m_nID);
    out.u32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const _tag_formula_parameter& p = det.m_arrParameters[i];
        out.text(p.m_strName);
        out.text(p.m_strDescription);
        out.text(aliases == AliasCase::Lower ? ToLowerString(p.m_strAlias) : p.m_strAlias);
        out.text(p.m_strUnit);
        out.text(p.m_strValue);
    }
    out.u32(static_cast<std::uint32_t>(det.m_vecFormulas.size()));
    for (const std::string& formula : det.m_vecFormulas) out.text(formula);
}
