// Conversion of legacy book records and trees into formula items.
#include <cstring>
#include <string>
#include <vector>

#include "library/formula_engine.h"
#include "store/formula_records.h"
#include "tree/formula_tree.h"

using foundation::Array;
using foundation::Dictionary;

namespace {

// Walks the text one code point at a time: the lead byte decides how many continuation bytes must
// follow and gives the top bits of the code point. An empty text is valid.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            // Reached by a continuation byte in lead position (0x80 to 0xBF) and by any byte from
            // 0xF8 up.
            return false;
        }
        // The last continuation byte sits at i + extra, so this check must come before the loop
        // reads it: with two bytes left and extra = 2 the sequence is cut short and the text is
        // refused.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses encodings longer than needed, surrogates and values past the end of Unicode. The
        // bytes C0 80 give cp = 0 with extra = 1, below the minimum 0x80, so they fail although
        // their bit patterns fit.
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Legacy texts are UTF-8; anything else becomes the empty text.
std::string legacyText(std::string_view text) { return isValidUtf8(text) ? std::string(text) : std::string(); }

// strnlen stops at the field's size, so a name that fills its field without a terminating zero is
// not read past the end.
std::string fieldText(const char* field, std::size_t size) { return legacyText(std::string_view(field, strnlen(field, size))); }

const char* typeText(std::uint32_t type) {
    switch (type) {
        case kFormulaNodeUncalculable: return kFormulaTypeUncalculableLeaf;
        case kFormulaNodeCalculable: return kFormulaTypeCalculableLeaf;
        case kFormulaNodeCheatsheet: return kFormulaTypeCheatsheetLeaf;
        default: return kFormulaTypeList;
    }
}

// The temporary record owns its description and detail. Their texts are copied into strings while
// the item is built, so both can be freed before the item is returned.
QMFormulaDictionary convertTreeNode(const CTreeNode* node) {
    _fornode record{};
    TreeNodeToRecord(&record, node);
    QMFormulaDictionary item = FormulaEngine::dictionaryForNode(record);
    DeleteFormulaDes(&record.pFormulasDes);
    DeleteFormulaDetail(&record.pFormulasDet);
    return item;
}

// Converts each chain that starts at a pending node into its category, in
// pre-order: a node's item is appended before its subtree is built.
void convertChains(const CTreeNode* first, QMFormulaDictionary category) {
    struct Pending {
        const CTreeNode* node;
        QMFormulaDictionary category;
    };
    // An explicit stack keeps the depth of the tree off the call stack. For A with child A1,
    // followed by sibling B, A pushes B and then A1, so the items are made in the order A, A1, B.
    std::vector<Pending> stack;
    if (first) stack.push_back({first, category});
    while (!stack.empty()) {
        Pending current = stack.back();
        stack.pop_back();
        QMFormulaDictionary item = convertTreeNode(current.node);
        FormulaEngine::insertItem(item, current.category);
        // The sibling is converted after the whole subtree of this node.
        if (current.node->m_pNext) stack.push_back({current.node->m_pNext, current.category});
        if (current.node->m_pChild) stack.push_back({current.node->m_pChild, item});
    }
}

}  // namespace

QMFormulaDictionary FormulaEngine::dictionaryForNode(const _fornode& node) {
    QMFormulaDictionary item;
    item.setFormulaName(fieldText(node.m_szNodeName, kNodeNameSize));
    item.setFormulaType(typeText(node.m_uiNodeType));
    // Goes with the default branch of typeText: a category, or a type number above the known ones,
    // becomes a list with an empty child array, and its description and detail are not looked at.
    if (node.m_uiNodeType > kFormulaNodeCheatsheet || node.m_uiNodeType == kFormulaNodeCategory) {
        item.setFormulaChildArray(Array());
        return item;
    }
    Dictionary form;
    Array parameters;
    form.set("Parameters", parameters);
    // The form and its parameter array go into the item while still empty and are filled below, so
    // this relies on copies of a Dictionary or Array sharing one content.
    item.setFormulaFormArray(Array{form});

    if (const _tag_formula_des* des = node.pFormulasDes) {
        // A description's name takes the place of the one read from the node's fixed-size field.
        item.setFormulaName(legacyText(des->m_strName));
        item.setFormulaDescription(legacyText(des->m_strDescription));
        form.set("Mime", legacyText(des->m_strMime));
        if (!des->m_vecImages.empty()) {
            Array images;
            for (const std::string& image : des->m_vecImages) images.append(legacyText(image));
            form.set("Images", images);
        }
    }
    if (const _tag_formula_detail* det = node.pFormulasDet) {
        // The stored count is capped at kMaxFormulaParameters before it is used to index
        // m_arrParameters.
        const std::uint32_t count = std::min(det->m_nParamCount, kMaxFormulaParameters);
        for (std::uint32_t i = 0; i < count; ++i) {
            const _tag_formula_parameter& p = det->m_arrParameters[i];
            FormulaParameterDictionary parameter;
            parameters.append(parameter.dictionary());
            parameter.setParameterName(legacyText(p.m_strName));
            parameter.setParameterDescription(legacyText(p.m_strDescription));
            parameter.setParameterAlias(legacyText(p.m_strAlias));
            parameter.setParameterType(kParameterTypeInputBox);
            parameter.setParameterUnit(legacyText(p.m_strUnit));
            if (!p.m_strValue.empty())
                parameter.setParameterValueArray(Array{Dictionary{{"Value", legacyText(p.m_strValue)}, {"Name", ""}}});
            // An empty formula entry is the record's way of saying "none":
            // the parameter is only given, never solved for.
            if (i < det->m_vecFormulas.size() && !det->m_vecFormulas[i].empty()) {
                parameter.setParameterFormula(legacyText(det->m_vecFormulas[i]));
                parameter.setParameterType(kParameterTypeCalculable);
            }
        }
    }
    return item;
}

// Converts this node and what lies below it, but not the siblings after it. The node must not be
// null.
QMFormulaDictionary FormulaEngine::createFormulaFromHTREENODE(const CTreeNode* node) {
    QMFormulaDictionary item = convertTreeNode(node);
    if (node->m_pChild) convertChains(node->m_pChild, item);
    return item;
}

// Unlike createFormulaFromHTREENODE, this also converts the siblings that follow the node, all
// into the same category; a null node adds nothing.
void FormulaEngine::insertFormulaFromHTREENODE(const CTreeNode* node, QMFormulaDictionary category) {
    convertChains(node, std::move(category));
}
