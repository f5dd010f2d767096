/*
 * Creates the module controllers, a new object on each call. Nothing is kept here, so the caller
 * owns the result, and asking twice gives two independent controllers. The return types are the
 * concrete classes, which lets the caller use what a class adds to the common base.
 */
#include "modules/module_controllers.h"

#include "screens/formula_view_controller.h"

// Nothing is configured here: a controller meant for the basic page has to be switched by its
// caller through setBasicMode.
std::shared_ptr<ZRScientificController> ModuleControllerFactory::makeScientificController() {
    return std::make_shared<ZRScientificController>();
}
std::shared_ptr<ZRBaseConversionController> ModuleControllerFactory::makeBaseConversionController() {
    return std::make_shared<ZRBaseConversionController>();
}
// As in the other methods, no arguments are passed, so a class put in under the same name must
// stay default-constructible.
std::shared_ptr<ZREquationSolverController> ModuleControllerFactory::makeEquationSolverController() {
    return std::make_shared<ZREquationSolverController>();
}
std::shared_ptr<ZRStatisticsController> ModuleControllerFactory::makeStatisticsController() {
    return std::make_shared<ZRStatisticsController>();
}
std::shared_ptr<ZRFinanceController> ModuleControllerFactory::makeFinanceController() {
    return std::make_shared<ZRFinanceController>();
}
std::shared_ptr<ZRGraphController> ModuleControllerFactory::makeGraphController() {
    return std::make_shared<ZRGraphController>();
}
std::shared_ptr<ZRUnitConverterController> ModuleControllerFactory::makeUnitConverterController() {
    return std::make_shared<ZRUnitConverterController>();
}
std::shared_ptr<ZRDateCalculatorController> ModuleControllerFactory::makeDateCalculatorController() {
    return std::make_shared<ZRDateCalculatorController>();
}
std::shared_ptr<ZRTipCalcViewController> ModuleControllerFactory::makeTipCalcController() {
    return std::make_shared<ZRTipCalcViewController>();
}
std::shared_ptr<ZRFormulaController> ModuleControllerFactory::makeFormulaController() {
    return std::make_shared<ZRFormulaController>();
}
std::shared_ptr<ZRPeriodicTableMainViewController> ModuleControllerFactory::makePeriodicTableController() {
    return std::make_shared<ZRPeriodicTableMainViewController>();
}
std::shared_ptr<ZRBiorhythmController> ModuleControllerFactory::makeBiorhythmController() {
    return std::make_shared<ZRBiorhythmController>();
}

// This method holds no flag of its own; the once-a-run limit rests with the called function.
void ModuleControllerFactory::tellStartProblems() { WarnOfDamagedBooksOnce(); }
