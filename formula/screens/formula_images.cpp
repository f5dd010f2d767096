#include "screens/formula_images.h"

#include "foundation/folders.h"
#include "foundation/image.h"
#include "library/module_state.h"
#include "ui/image_loading.h"

ui::Image FormulaResourceImage(const std::string& name) {
    return ui::imageFrom(foundation::Image::resourceImageNamed(name));
}

ui::Image FormulaBundleFileImage(const std::string& relativePath) {
    // The resource folder kept at start-up, as the module's other paths use.
    std::string folder = formulaModuleState().m_strResourcePath;
    if (folder.empty()) folder = foundation::resourcePath();
    return ui::imageFrom(foundation::Image::imageWithPath(folder + "/" + relativePath));
}
