/*
 * Loads the converter's pictures, either from the program's resources or from the folder named in
 * the skin settings.
 */
#include "unitconverter/uc_images.h"

#include "foundation/image.h"
#include "shell/settings_store.h"
#include "ui/image_loading.h"

ui::Image UCBundleImage(const std::string& relative) {
    return ui::imageFrom(foundation::Image::resourceImageNamed(relative));
}

ui::Image UCSkinImage(const std::string& relative) {
    const std::string folder = SkinDictionary ? SkinDictionary->getString(SKIN_PATH_KEY) : std::string();
    return ui::imageFrom(foundation::Image::imageWithPath(folder + "/" + relative));
}

ui::Image UCSearchBoxImage(double width) {
    (void)width;  // a stretchable picture is drawn at any width the view has
    ui::Image image = UCBundleImage("images/unitConverter/search box.png");
    // Only a loaded picture is made stretchable; an empty one goes back as it is, for the caller
    // to test.
    return image ? image.stretchable(20, 0) : image;
}
