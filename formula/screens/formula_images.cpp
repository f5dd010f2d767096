#include "screens/formula_images.h"

#include <functional>
#include <map>

#include "foundation/folders.h"
#include "foundation/image.h"
#include "library/module_state.h"
#include "ui/image_loading.h"

namespace {

// Decoded once per picture: the bar and star pictures are set again at every
// tab change and every opened formula. A missing file is not remembered, so
// a picture that appears later is still found.
ui::Image cachedImage(const std::string& key, const std::function<ui::Image()>& load) {
    static std::map<std::string, ui::Image> cache;
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    ui::Image image = load();
    if (!image.isNull()) cache.emplace(key, image);
    return image;
}

}  // namespace

ui::Image FormulaResourceImage(const std::string& name) {
    return cachedImage("resource:" + name,
                       [&] { return ui::imageFrom(foundation::Image::resourceImageNamed(name)); });
}

ui::Image FormulaBundleFileImage(const std::string& relativePath) {
    // The resource folder kept at start-up, as the module's other paths use.
    std::string folder = formulaModuleState().m_strResourcePath;
    if (folder.empty()) folder = foundation::resourcePath();
    const std::string path = folder + "/" + relativePath;
    return cachedImage("file:" + path, [&] { return ui::imageFrom(foundation::Image::imageWithPath(path)); });
}
