// The controllers of the module pages, one class per module. The scientific
// and the basic page share one class, told apart by setBasicMode.
//
// A module not built yet has its placeholder class here; once its library
// exists (see this folder's CMakeLists.txt), its real controller's header is
// included here in place of the placeholder, under the same class name.
#pragma once

#include <functional>
#include <memory>

#include "biorhythm/biorhythm_controller.h"
#include "datecalc/date_calculator_controller.h"
#include "finance/finance_controller.h"
#include "foundation/value.h"
#include "modules/module_controller.h"
#include "periodic/periodic_table_controller.h"
#include "shell/module_catalogue.h"
#include "tipcalc/tip_calc_controller.h"
#include "unitconverter/unit_converter_controller.h"

namespace ui {
class Responder;
}

// Modules 0 (scientific) and 9 (basic): the LED calculator over its keyboard.
#include "calculators/scientific_page.h"
// Module 2: the equation solver; module 5: the graph page.
#include "equation/equation_solver_controller.h"
#include "graph/graph_controller.h"

// Module 1, base conversion, and module 3, statistics with its data editor.
#include "calculators/base_conversion_page.h"
#include "calculators/statistics_page.h"

// Module 11: the formula calculator.
#include "screens/formula_controller.h"

// Makes the module controllers; the pager asks it the first time a page
// needs its controller. Tests hand the pager one that makes recording
// controllers.
class ModuleControllerFactory {
public:
    virtual ~ModuleControllerFactory() = default;
    virtual std::shared_ptr<ZRScientificController> makeScientificController();
    virtual std::shared_ptr<ZRBaseConversionController> makeBaseConversionController();
    virtual std::shared_ptr<ZREquationSolverController> makeEquationSolverController();
    virtual std::shared_ptr<ZRStatisticsController> makeStatisticsController();
    virtual std::shared_ptr<ZRFinanceController> makeFinanceController();
    virtual std::shared_ptr<ZRGraphController> makeGraphController();
    virtual std::shared_ptr<ZRUnitConverterController> makeUnitConverterController();
    virtual std::shared_ptr<ZRDateCalculatorController> makeDateCalculatorController();
    virtual std::shared_ptr<ZRTipCalcViewController> makeTipCalcController();
    virtual std::shared_ptr<ZRFormulaController> makeFormulaController();
    virtual std::shared_ptr<ZRPeriodicTableMainViewController> makePeriodicTableController();
    virtual std::shared_ptr<ZRBiorhythmController> makeBiorhythmController();
    // Tells what the modules found wrong in their files at start (a damaged
    // formula book), whichever page the program starts on, once a run.
    virtual void tellStartProblems();
};
