/*
 * Manages the description and detail records that hang off node records, and fills the nodes'
 * fixed text fields. The copy functions take the address of the target pointer: a null target gets
 * a new record, an existing one is overwritten in place, so that pointer must be null or valid
 * beforehand. The node-level copies build on this and take the two records only as a pair.
 */
#include "store/formula_records.h"

#include <cstring>

#include "tree/formula_tree.h"

void ClearFormulaDes(_tag_formula_des* des) {
    if (!des) return;
    des->m_nID = 0;
    des->m_strName.clear();
    des->m_strDescription.clear();
    des->m_strMime.clear();
    des->m_vecImages.clear();
}

// The parameter slots keep their strings; the count of 0 is what marks them as unused.
void ClearFormulaDetail(_tag_formula_detail* det) {
    if (!det) return;
    det->m_nID = 0;
    det->m_nParamCount = 0;
    det->m_vecFormulas.clear();
}

void DeleteFormulaDes(_tag_formula_des** holder) {
    if (!holder || !*holder) return;
    ClearFormulaDes(*holder);
    delete *holder;
    *holder = nullptr;
}

void DeleteFormulaDetail(_tag_formula_detail** holder) {
    if (!holder || !*holder) return;
    ClearFormulaDetail(*holder);
    delete *holder;
    *holder = nullptr;
}

void CopyFormulaDes(_tag_formula_des** dst, const _tag_formula_des* src) {
    if (!src || !dst) return;
    if (!*dst) *dst = new _tag_formula_des();
    if (*dst == src) return;
    (*dst)->m_strDescription = src->m_strDescription;
    (*dst)->m_strMime = src->m_strMime;
    (*dst)->m_strName = src->m_strName;
    (*dst)->m_nID = src->m_nID;
    (*dst)->m_vecImages = src->m_vecImages;
}

void CopyFormulaDetail(_tag_formula_detail** dst, const _tag_formula_detail* src) {
    if (!src || !dst) return;
    if (!*dst) *dst = new _tag_formula_detail();
    if (*dst == src) return;
    (*dst)->m_nID = src->m_nID;
    (*dst)->m_nParamCount = src->m_nParamCount;
    (*dst)->m_vecFormulas = src->m_vecFormulas;
    // All slots are copied, not just the first m_nParamCount, so a reused target keeps no old
    // parameters.
    for (std::uint32_t i = 0; i < kMaxFormulaParameters; ++i) (*dst)->m_arrParameters[i] = src->m_arrParameters[i];
}

void CopyTextToField(char* field, std::size_t size, std::string_view text) {
    if (size == 0) return;
    std::size_t n = text.size();
    if (n > size - 1) {
        // One byte stays free for the terminator. With size 4 and "abé" (4 bytes) n starts at 3,
        // text[3] is a continuation byte, n drops to 2 and "ab" is kept.
        n = size - 1;
        // Step back over UTF-8 continuation bytes so no character is split.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

// Leaves the node id alone, and keeps the target's own records when the node lacks either of the
// two. A false result still leaves the record filled, with the cut text.
bool TreeNodeToRecord(_fornode* dst, const CTreeNode* node) {
    if (!dst || !node) return false;
    CopyTextToField(dst->m_szNodeName, kNodeNameSize, node->m_strNodeName);
    dst->m_uiNodeType = node->m_uiNodeType;
    dst->m_nLevelNode = node->m_nLevelNode;
    CopyTextToField(dst->m_szTrace, kTraceSize, node->m_strTrace);
    if (node->pFormulasDes && node->pFormulasDet) {
        CopyFormulaDes(&dst->pFormulasDes, node->pFormulasDes);
        CopyFormulaDetail(&dst->pFormulasDet, node->pFormulasDet);
    }
    return node->m_strNodeName.size() < kNodeNameSize && node->m_strTrace.size() < kTraceSize;
}

// Because src is a separate value, the memcpy calls do not overlap even when the caller passes
// *dst itself; the record pointers are then equal and the copy functions return early.
void CopyNodeRecord(_fornode* dst, _fornode src) {
    if (!dst) return;
    dst->m_nLevelNode = src.m_nLevelNode;
    dst->m_uiNodeType = src.m_uiNodeType;
    std::memcpy(dst->m_szNodeName, src.m_szNodeName, kNodeNameSize);
    std::memcpy(dst->m_szNodeId, src.m_szNodeId, kNodeIdSize);
    std::memcpy(dst->m_szTrace, src.m_szTrace, kTraceSize);
    dst->m_szNodeName[kNodeNameSize - 1] = 0;
    dst->m_szNodeId[kNodeIdSize - 1] = 0;
    dst->m_szTrace[kTraceSize - 1] = 0;
    if (src.pFormulasDes && src.pFormulasDet) {
        CopyFormulaDes(&dst->pFormulasDes, src.pFormulasDes);
        CopyFormulaDetail(&dst->pFormulasDet, src.pFormulasDet);
    }
}
