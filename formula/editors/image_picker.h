// The answer to a step 2 page's "openImagePicker": a drop-down list of the
// PNG and JPEG pictures of documents/Image and of the pictures folder
// ($XDG_PICTURES_DIR, else ~/Pictures), newest first, at most 50, then
// "Cancel", over the asking page; with no picture to offer, an alert
// that says where pictures are looked for. A pick copies the picture into
// documents/Image under a free name, leaves that name in the module state's
// m_strPickedImageName and posts "closeImagePicker" (create mode) or
// "closeImagePickerEdit"; "Cancel" or a touch outside the list posts
// nothing.
//
// The formula module's controller owns the one picker; a picker made while
// none is shared becomes the shared one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/notification_center.h"

namespace ui {
class View;
}
class UIxPickerView;

class ZRImagePicker {
public:
    static constexpr int kMaxCandidates = 50;

    ZRImagePicker();
    ~ZRImagePicker();
    ZRImagePicker(const ZRImagePicker&) = delete;
    ZRImagePicker& operator=(const ZRImagePicker&) = delete;

    static ZRImagePicker* shared();

    void setM_bOpenInCreateMode(bool create) { createMode_ = create; }
    bool m_bOpenInCreateMode() const { return createMode_; }

    // Shows the list over `page` (on its window).
    void open(ui::View& page);
    // Row `index` of the shown list: a picture, or "Cancel".
    void pick(int index);
    void close();
    bool isOpen() const { return overlay_ != nullptr; }
    UIxPickerView* pickerView() const { return picker_.get(); }
    const std::vector<std::string>& candidates() const { return candidates_; }

    // ---- the files, without views ----
    static std::string PicturesFolder();
    static std::string DocumentsImageFolder();
    // Full paths, newest first, at most 50.
    static std::vector<std::string> CandidateImages();
    // Copies the picture into documents/Image: its own name, or "-2", "-3"
    // ... before the extension when taken, shortened to 247 bytes. The
    // stored name; none when the copy failed.
    static std::optional<std::string> CopyIntoDocuments(const std::string& path);

private:
    bool createMode_ = true;
    std::vector<std::string> candidates_;
    std::shared_ptr<ui::View> overlay_;
    std::shared_ptr<UIxPickerView> picker_;
    foundation::ObserverToken observer_;
};
