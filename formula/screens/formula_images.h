// Where the formula screens take their pictures from: the module's own
// pictures by name among the bundle's resources ("fImages/edit.png"), and the
// bar and row pictures the unit converter draws, read from the bundle's
// resource folder ("images/unitConverter/btn_small.png"). A missing picture
// is the null image, which shows nothing.
#pragma once

#include <string>

#include "ui/types.h"

ui::Image FormulaResourceImage(const std::string& name);
ui::Image FormulaBundleFileImage(const std::string& relativePath);
