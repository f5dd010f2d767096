// What the user typed and chose on the calculate page outlives the page, a
// quit and a kill: each change is handed to the disk in the turn that made
// it, and the formula opened again shows its page as it was left. One file
// holds the page of the formula last typed into; opening another formula, or
// a page left as it opened, writes nothing.
#include <algorithm>

#include "keyboard/key_codes.h"
#include "screens/formula_controller.h"

bool ZRFormulaController::pageFillsField(int row) const {
    if (isFixedRow(row)) return true;
    const std::string type = parameterAt(row).parameterType().value_or("");
    return type == kParameterTypeCheckBox || type == kParameterTypeValueList;
}

KeptCalculatePage ZRFormulaController::shownPage() const {
    KeptCalculatePage page;
    const auto& node = curNode();
    if (!node) return page;
    page.uuid = node->formulaUUID().value_or("");
    page.form = curForm();
    const auto& types = boxTypes();
    const int count = rowCount();
    for (int r = 0; r < count; ++r) {
        const CELL_OBJECT& cell = calculation_.m_arrCellObjects[static_cast<std::size_t>(r)];
        KeptCalculateRow row;
        row.name = parameterAt(r).parameterName().value_or("");
        row.boxType = static_cast<std::size_t>(r) < types.size() ? types[static_cast<std::size_t>(r)] : kBoxInputOnly;
        row.check = cell.m_nCheck ? 1 : 0;
        row.valueIndex = std::max(0, cell.m_nValueIndex);
        if (const MyLedViewLite* field = rows_[static_cast<std::size_t>(r)].m_pLEDView.get();
            field && !pageFillsField(r)) {
            row.objects = field->objects();
            row.caret = field->state().iCaretIndex;
        }
        page.rows.push_back(std::move(row));
    }
    const int selected = getCurrentSelectedLedIndex();
    page.selected = selected < count ? selected : -1;
    return page;
}

void ZRFormulaController::showKeptPage(const KeptCalculatePage& kept) {
    auto& types = calculation_.m_arrBoxType;
    const int count = std::min(rowCount(), static_cast<int>(kept.rows.size()));
    for (int r = 0; r < count; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const KeptCalculateRow& row = kept.rows[i];
        if (i < types.size()) types[i] = row.boxType;
        CELL_OBJECT& cell = calculation_.m_arrCellObjects[i];
        cell.m_nBoxType = row.boxType;
        cell.m_nCheck = row.check;
        cell.m_nValueIndex = row.valueIndex;
        MyLedViewLite* field = rows_[i].m_pLEDView.get();
        if (!field || pageFillsField(r)) continue;
        field->Clear();
        bool whole = true;
        for (std::size_t k = 0; whole && k < row.objects.size(); ++k)
            whole = field->InsertObject(static_cast<int>(k), row.objects[k]);
        // A field the editor cannot hold whole shows nothing rather than its start.
        if (!whole) {
            field->Clear();
            continue;
        }
        for (int guard = 0; field->state().iCaretIndex > row.caret && guard <= field->objectCount(); ++guard)
            field->InputCommand(static_cast<unsigned>(KeyCode::KeyCaretLeft));
        field->setNeedsDisplay();
    }
    // The keys go where they went: to the field last chosen, when it still
    // takes them (else the page's own first choice stays).
    const int selected = kept.selected;
    if (selected == -1 || (selected < count && rowTakesFocus(selected) && !pageFillsField(selected))) {
        for (int r = 0; r < kFormulaRowCount; ++r)
            if (rows_[static_cast<std::size_t>(r)].m_pLEDView)
                rows_[static_cast<std::size_t>(r)].m_pLEDView->setSelectedState(r == selected);
        if (selected >= 0) showKeyboard();
    }
    reloadTable();
}

const std::optional<KeptCalculatePage>& ZRFormulaController::keptPage() {
    if (!keptPageRead_) {
        keptPageRead_ = true;
        // A file of another kind, or one that does not read, keeps nothing.
        // A page it cannot take back whole is a damaged file: kept aside and told.
        static const auto kPage = foundation::PlistShape::usableWhen(
            foundation::PlistShape::dictionary({}), [](const foundation::Value& v) {
                return KeptCalculatePage::fromDictionary(*v.asDictionary()).has_value();
            });
        if (const auto stored = keptPageFile_.read(kPage)) keptPage_ = KeptCalculatePage::fromDictionary(*stored);
    }
    return keptPage_;
}

std::uint32_t ZRFormulaController::keptFormOf(const QMFormulaDictionary& item) {
    const auto& kept = keptPage();
    if (!kept || kept->uuid.empty() || item.formulaUUID().value_or("") != kept->uuid) return 0;
    const std::size_t forms = item.formulaFormArray().value_or(foundation::Array()).size();
    return kept->form < forms ? kept->form : 0;
}

void ZRFormulaController::openKeptPage() {
    freshPage_.reset();
    const auto& node = curNode();
    // A page with no field to type into, or a formula without an identity
    // to find its values by again, keeps nothing.
    if (!node || rowCount() == 0 || node->formulaUUID().value_or("").empty()) return;
    freshPage_ = shownPage();
    const auto& kept = keptPage();
    if (kept && kept->fits(*node, curForm(), boxTypes())) showKeptPage(*kept);
}

void ZRFormulaController::keepTypedValues() {
    if (!freshPage_) return;
    const KeptCalculatePage shown = shownPage();
    const auto& kept = keptPage();
    const bool keptHere = kept && kept->uuid == shown.uuid && kept->form == shown.form;
    if (shown.sameValues(*freshPage_)) {
        // Brought back to the page as it opened: nothing is left to keep.
        if (keptHere) {
            keptPageFile_.drop();
            keptPage_.reset();
        }
        return;
    }
    if (kept && *kept == shown) return;
    keptPageFile_.keep(shown.toDictionary());
    keptPage_ = shown;
}
