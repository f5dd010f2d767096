/*
 * Copies a library item into a legacy node record. The type text decides how far the copy goes: a
 * category gets only the node fields, while a formula or cheat sheet also gets newly allocated
 * description and detail records, which the caller has to free.
 */
#include "library/item_to_record.h"

#include <algorithm>

#include "library/formula_engine.h"

// An absent type matches none of the texts and falls through to category, as an unknown one does.
std::uint32_t FormulaNodeTypeForType(const std::optional<std::string>& type) {
    if (type == std::string(kFormulaTypeUncalculableLeaf)) return kFormulaNodeUncalculable;
    if (type == std::string(kFormulaTypeCalculableLeaf)) return kFormulaNodeCalculable;
    if (type == std::string(kFormulaTypeCheatsheetLeaf)) return kFormulaNodeCheatsheet;
    return kFormulaNodeCategory;
}

void FormulaItemToRecord(const QMFormulaDictionary& item, std::string_view trace, std::int32_t level,
                         std::uint32_t packedId, _fornode& record) {
    const std::string name = item.formulaName().value_or("");
    CopyTextToField(record.m_szNodeName, kNodeNameSize, name);
    CopyTextToField(record.m_szTrace, kTraceSize, trace);
    record.m_nLevelNode = level;
    record.m_uiNodeType = FormulaNodeTypeForType(item.formulaType());
    // The two detail pointers are not touched for a category, so they stay null only because the
    // caller zero-filled the record.
    if (record.m_uiNodeType == kFormulaNodeCategory) return;

    auto* des = new _tag_formula_des();
    auto* det = new _tag_formula_detail();
    des->m_nID = det->m_nID = packedId;
    des->m_strName = name;
    des->m_strDescription = item.formulaDescription().value_or("");
    des->m_strMime = item.formulaMime().value_or("");
    if (auto images = item.formulaImageArray())
        for (const foundation::Value& image : *images)
            if (const std::string* text = image.asString()) des->m_vecImages.push_back(*text);

    // Holds one entry per parameter slot, empty where there is no formula, so that entry i belongs
    // to m_arrParameters[i].
    std::vector<std::string> formulas;
    if (auto parameters = item.formulaParameterArray()) {
        for (const foundation::Value& value : *parameters) {
            // The limit is tested before a slot is taken, so parameters past it are dropped. An
            // entry that is not a dictionary uses up no slot.
            if (det->m_nParamCount >= kMaxFormulaParameters) break;
            const foundation::Dictionary* d = value.asDictionary();
            if (!d) continue;
            FormulaParameterDictionary parameter(*d);
            _tag_formula_parameter& slot = det->m_arrParameters[det->m_nParamCount++];
            slot.m_strName = parameter.parameterName().value_or("");
            slot.m_strDescription = parameter.parameterDescription().value_or("");
            slot.m_strAlias = parameter.parameterAlias().value_or("");
            slot.m_strUnit = parameter.parameterUnit().value_or("");
            slot.m_strValue = parameter.parameterValue().value_or("");
            const auto type = parameter.parameterType();
            const bool selector = type == std::string(kParameterTypeValueList) || type == std::string(kParameterTypeCheckBox);
            // A selector gets an empty entry even if it has a formula, which keeps the later
            // entries on their slots.
            formulas.push_back(selector ? std::string() : parameter.parameterFormula().value_or(""));
        }
    }
    // A record's formula list ends at the last calculable parameter.
    while (!formulas.empty() && formulas.back().empty()) formulas.pop_back();
    det->m_vecFormulas = std::move(formulas);
    record.pFormulasDes = des;
    record.pFormulasDet = det;
}
