// The formula module's one process-wide state. The book store's fields keep
// their names; the calculator's shared objects (library navigator, list
// colours and font, character sizes, history and favourites roots, default
// result precision) live beside them. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/color.h"
#include "graphics/font.h"
#include "graphics/geometry.h"
#include "library/formula_dictionary.h"
#include "store/formula_records.h"

class CTreeDataFormula;
class FormulaEngine;

// The books the module knows, in display order; the last is the user's own.
inline constexpr std::array<const char*, 8> kBuiltInBookList = {
    "Astrophysic", "Dynamics and Mechanics", "Electric Engineering", "Math",
    "Optics",      "Thermodynamics",         "Finance",              "User Define"};
inline constexpr const char* kUserDefineBook = "User Define";

// The 71 characters whose sizes m_vecCharSizes holds, in this order.
inline constexpr const char* kFormulaCharSizeAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -+_&.()'";

struct FormulaModuleState {
    FormulaModuleState();
    ~FormulaModuleState();
    FormulaModuleState(const FormulaModuleState&) = delete;
    FormulaModuleState& operator=(const FormulaModuleState&) = delete;

    // ---- Book store -----------------------------------------------------
    std::string m_strCurrentBook;
    // The damaged books were named to the user in this run.
    bool m_bDamagedBooksTold = false;
    std::unique_ptr<CTreeDataFormula> m_pOpenBookTree;
    _tag_formula_des* m_pCurrentDes = nullptr;
    _tag_formula_detail* m_pCurrentDet = nullptr;
    std::int32_t m_nCurrentNode = -1;
    std::vector<_fornode> m_vecBookNodes;

    // ---- The formula list screen and its editors -------------------------
    std::vector<_fornode> m_vecShownNodes;
    std::vector<std::string> m_vecOpenPath;
    std::vector<BookSearchResult> m_vecSearchResults;
    std::uint8_t m_bSearchMode = 0;
    FORMULA_NODE_INFO m_SelectedItemInfo{};
    std::int32_t m_nActionRow = 0;
    std::int32_t m_nPendingMove = 0;
    std::uint8_t m_bMovedInBook = 0;
    std::vector<FORMULA_NODE_INFO> m_vecFavorites;
    std::vector<FORMULA_NODE_INFO> m_vecHistory;
    std::string m_strEditCategoryPath;
    std::int32_t m_nWizardStep = 0;
    // The new-formula wizard: the image the picker chose (at most 255 bytes)
    // and the formula box's first Return, which ends nothing.
    std::string m_strPickedImageName;
    std::uint8_t m_bSkipNextLineBreak = 0;
    bool m_bResetLastSession = true;
    bool m_bReloadBooks = false;
    void* m_pFormulaController = nullptr;

    // ---- The book explorer's path bar --------------------------------------
    // The destination book and the names below it, topmost first; shared by
    // every path bar, so "Choose" and the replace confirmation read it even
    // after a bar is gone.
    std::string PathBarBook;
    std::vector<std::string> PathBarNodes;

    // ---- Shared by the calculator's screens -------------------------------
    std::unique_ptr<FormulaEngine> m_pFormulaEngine;
    std::string m_strResourcePath;
    gfx::Color m_pTextColor;
    gfx::Color m_pMatchColor;
    gfx::Font m_pListFont;
    std::vector<gfx::Size> m_vecCharSizes;
    QMFormulaDictionary m_pHistoryRoot;
    QMFormulaDictionary m_pFavoritesRoot;
    std::uint8_t m_bOpenedFromHistory = 0;
    // Fixed decimals of a result unless a parameter's "Precision" says
    // otherwise (0..15).
    int m_nDefaultPrecision = 5;
};

FormulaModuleState& formulaModuleState();
// Back to the start values (tests); the lists free the records they own.
void resetFormulaModuleState();
inline void resetForTesting() { resetFormulaModuleState(); }

// The bundled library: <resources>/Formulas/formulas.data.
std::string FormulaLibraryResourcePath();
