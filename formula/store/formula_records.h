// The fixed-layout records of the formula books: a node record per category
// or formula, and for a formula a description record and a detail record
// (its parameters and the formulas that compute them). The records a node
// points to belong to whoever holds the node record and are freed explicitly
// with DeleteFormulaDes / DeleteFormulaDetail; a plain value copy of a node
// shares them, while the Copy* operations below make independent copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTreeNode;

// FormulaNodeType, the legacy code of an item's "Type".
enum FormulaNodeType : std::uint32_t {
    kFormulaNodeUncalculable = 0,
    kFormulaNodeCalculable = 1,
    kFormulaNodeCategory = 2,
    kFormulaNodeCheatsheet = 3,
};

// One slot per alias letter a..z.
constexpr std::uint32_t kMaxFormulaParameters = 26;

constexpr std::size_t kNodeIdSize = 32;
constexpr std::size_t kNodeNameSize = 256;
constexpr std::size_t kTraceSize = 4096;
constexpr std::size_t kBookNameSize = 256;

struct _tag_formula_parameter {
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strAlias;
    std::string m_strUnit;
    std::string m_strValue;
};

struct _tag_formula_des {
    std::uint32_t m_nID = 0;
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strMime;
    std::vector<std::string> m_vecImages;
};

struct _tag_formula_detail {
    std::uint32_t m_nID = 0;
    std::uint32_t m_nParamCount = 0;
    _tag_formula_parameter m_arrParameters[kMaxFormulaParameters];
    std::vector<std::string> m_vecFormulas;
};

struct _tag_formula_pos {
    std::uint32_t m_nID;
    std::uint32_t m_nPosDes;
    std::uint32_t m_nPosDet;
};

// Plain data: value-initialise (`_fornode node{};`) for an all-zero record.
struct _fornode {
    std::int32_t m_nLevelNode;
    char m_szNodeId[kNodeIdSize];
    char m_szNodeName[kNodeNameSize];
    char m_szTrace[kTraceSize];
    std::uint32_t m_uiNodeType;
    _tag_formula_des* pFormulasDes;
    _tag_formula_detail* pFormulasDet;
};

struct FORMULA_NODE_INFO {
    _fornode m_NodeInfo;
    char m_szBook[kBookNameSize];
};

struct BookSearchResult {
    _fornode m_NodeInfo{};
    std::string m_strBook;
    std::vector<std::string> m_vecPath;
};

void ClearFormulaDes(_tag_formula_des* des);
void ClearFormulaDetail(_tag_formula_detail* det);
void DeleteFormulaDes(_tag_formula_des** holder);
void DeleteFormulaDetail(_tag_formula_detail** holder);
void CopyFormulaDes(_tag_formula_des** dst, const _tag_formula_des* src);
void CopyFormulaDetail(_tag_formula_detail** dst, const _tag_formula_detail* src);
// False when the node's name or trace is longer than its field and was cut
// (at a UTF-8 character boundary).
bool TreeNodeToRecord(_fornode* dst, const CTreeNode* node);
void CopyNodeRecord(_fornode* dst, _fornode src);

// Copies `text` into a fixed array of `size` bytes, cut at a UTF-8 character
// boundary when it is longer than size - 1, and always terminated.
void CopyTextToField(char* field, std::size_t size, std::string_view text);
