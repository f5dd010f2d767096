// The records the wizard's pages fill and show: one per step, and one per
// parameter page. The pages never keep a record; the wizard owns the ones
// it collects on Done, and the check and the saves read them there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Which screen a page serves: composing a new formula, or editing one. The
// step 2 and step 3 pages choose their notification names by it, so that a
// wizard and an editor never act on each other's.
enum class WizardViewMode : std::int32_t { Create = 1982, Edit = 1985 };

struct FORM1_INFO {
    std::string m_strName;
    std::string m_strDescription;
    std::int32_t m_nType = 1;  // FormulaNodeType: 1 calculable, 0 theory, 3 cheat sheet
};

struct FORM2_INFO {
    std::string m_strMime;
    std::vector<std::string> m_vecImages;
};

struct FORM3_INFO {
    std::int32_t m_nParamCount = 0;
};

struct FORM4_INFO {
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strAlias;
    std::string m_strUnit;
    bool m_bCalculable = false;
    std::string m_strFormula;
};

// Everything Done collects: the three step records and one record per
// parameter page, in parameter order.
struct WizardRecords {
    FORM1_INFO m_pFormInfo1;
    FORM2_INFO m_pFormInfo2;
    FORM3_INFO m_pFormInfo3;
    std::vector<FORM4_INFO> m_arrFormInfo4;

    // Every parameter's alias, in order, with no separator.
    std::string getAllAlias() const {
        std::string all;
        for (const FORM4_INFO& p : m_arrFormInfo4) all += p.m_strAlias;
        return all;
    }
};

// The set every page trims its texts by.
inline constexpr const char* kFormTrimSet = " \r\n\t";
