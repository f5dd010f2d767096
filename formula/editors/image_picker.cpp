/*
 * Offers the pictures of two folders in a drop-down list and brings the chosen one into the
 * documents' image folder. A posted notification whose object is the asking page leads to open(),
 * which gathers the candidates and puts the list on an overlay over the page's window. A chosen
 * row comes back through pick(), which takes the list down, copies the file, leaves its stored
 * name in the module state and posts the closing notification for the current mode. The row
 * numbers of the list are indexes into candidates_, so both must be built from the same gathering.
 */
#include "editors/image_picker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "shell/language_manager.h"
#include "editors/editor_texts.h"
#include "editors/form_pages.h"
#include "editors/input_widgets.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "ui/alert_view.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "store/formula_records.h"
#include "ui/event.h"
#include "ui/window.h"

namespace {

ZRImagePicker* gShared = nullptr;

// The name must be longer than the extension, so a file called just ".png" is no picture, while
// "A.PNG" is one.
bool isPicture(const std::string& name) {
    const std::string lower = ToLowerString(name);
    for (const char* ext : {".png", ".jpg", ".jpeg"})
        if (lower.size() > std::strlen(ext) && lower.compare(lower.size() - std::strlen(ext), std::string::npos, ext) == 0)
            return true;
    return false;
}

// Everything around the list: a touch there closes it.
class PickerOverlay : public ui::View {
public:
    PickerOverlay(const ui::Rect& frame, ZRImagePicker& picker) : ui::View(frame), picker_(picker) {
        setBackgroundColor(ui::Color(0, 0, 0, 0.2));
    }
    void touchesBegan(const ui::TouchList&, const ui::Event&) override { picker_.close(); }

private:
    // The picker must outlive the overlay; its destructor calls close(), which takes the overlay
    // off its superview.
    ZRImagePicker& picker_;
};

// The longest stored name: the atomic write's temporary ("." + name +
// ".XXXXXX") must fit the file system's 255 bytes, and so the 255 a record
// holds.
constexpr std::size_t kMaxPictureName = 255 - 8;

// The name cut to fit with its extension kept, at a UTF-8 character
// boundary.
std::string fitName(const std::string& stem, const std::string& ext) {
    // Bytes left for the stem: ".png" leaves 247 - 4 = 243. The test keeps the unsigned
    // subtraction from wrapping when the extension alone is longer than the limit.
    const std::size_t room = kMaxPictureName > ext.size() ? kMaxPictureName - ext.size() : 0;
    std::string cut = stem.substr(0, std::min(stem.size(), room));
    // stem[cut.size()] is the first byte cut off; when it is a continuation byte, the cut fell
    // inside a character. With room 243 and a two-byte "é" at bytes 242 and 243, one byte is
    // popped and the whole "é" is dropped.
    while (!cut.empty() && cut.size() < stem.size() && (static_cast<unsigned char>(stem[cut.size()]) & 0xC0) == 0x80)
        cut.pop_back();
    return cut + ext;
}

}  // namespace

ZRImagePicker::ZRImagePicker() {
    if (!gShared) gShared = this;
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyOpenImagePicker, [this](const foundation::Notification& n) {
            // Each picker observes the notification, but only the shared one answers, so two
            // pickers never open two lists. The poster must pass the object as a ui::View pointer,
            // since the cast from void* checks nothing.
            if (gShared != this || !n.object) return;
            auto* page = static_cast<ui::View*>(const_cast<void*>(n.object));
            open(*page);
        });
}

ZRImagePicker::~ZRImagePicker() {
    close();
    // Another picker still alive is not promoted; the next one constructed becomes the shared one.
    if (gShared == this) gShared = nullptr;
}

ZRImagePicker* ZRImagePicker::shared() { return gShared; }

std::string ZRImagePicker::PicturesFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    return (std::filesystem::path(foundation::homeRoot()) / "Pictures").string();
}

std::string ZRImagePicker::DocumentsImageFolder() {
    return (std::filesystem::path(foundation::applicationDocumentsPath()) / "Image").string();
}

std::vector<std::string> ZRImagePicker::CandidateImages() {
    struct Entry {
        std::string path;
        double time;
    };
    std::vector<Entry> entries;
    for (const std::string& folder : {DocumentsImageFolder(), PicturesFolder()}) {
        for (const std::string& name : foundation::listDirectory(folder)) {
            if (!isPicture(name)) continue;
            const std::string path = (std::filesystem::path(folder) / name).string();
            // A file whose time can't be read gets 0 and so sorts behind those with later times.
            entries.push_back({path, foundation::modificationTime(path).value_or(0)});
        }
    }
    // The sort covers both folders before the cut to the limit, so an old picture in the first
    // folder can't displace a newer one in the second. Equal times keep the gathering order,
    // documents first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    std::vector<std::string> paths;
    for (const Entry& e : entries) {
        if (paths.size() >= kMaxCandidates) break;
        paths.push_back(e.path);
    }
    return paths;
}

std::optional<std::string> ZRImagePicker::CopyIntoDocuments(const std::string& path) {
    const std::filesystem::path source(path);
    const std::string folder = DocumentsImageFolder();
    // A picture already in documents/Image is taken as it is.
    if (source.parent_path() == std::filesystem::path(folder) && foundation::fileExists(source))
        return source.filename().string();
    // Reading comes first, so an unreadable source returns before any folder is made.
    auto bytes = foundation::readFileBytes(source);
    if (!bytes) return std::nullopt;
    const std::string stem = source.stem().string(), ext = source.extension().string();
    std::string name = fitName(stem, ext);
    // With "map.png" and "map-2.png" present the result is "map-3.png". The number is passed as
    // part of the extension, so fitName shortens the stem again to make room for it.
    for (int n = 2; foundation::fileExists(std::filesystem::path(folder) / name); ++n)
        name = fitName(stem, "-" + std::to_string(n) + ext);
    if (!foundation::createDirectories(folder)) return std::nullopt;
    if (!foundation::writeFileAtomically(std::filesystem::path(folder) / name, std::span<const std::uint8_t>(*bytes)))
        return std::nullopt;
    return name;
}

void ZRImagePicker::open(ui::View& page) {
    // Takes down a list that is still open, so a repeated request never stacks two overlays.
    close();
    ui::Window* window = page.window();
    if (!window) return;
    candidates_ = CandidateImages();
    if (candidates_.empty()) {
        // A list holding only "Cancel" would leave the user guessing.
        const LanguageManager& texts = LanguageManager::shared();
        std::string hint = texts.getText("kFormulaNoPicturesHint", "Formula",
                                         "Put PNG or JPEG pictures in %s to add them to a formula.");
        // A translated hint without "%s" is shown as it stands.
        if (const std::size_t at = hint.find("%s"); at != std::string::npos) hint.replace(at, 2, PicturesFolder());
        auto alert = std::make_shared<ui::AlertView>(texts.getText("kFormulaNoPictures", "Formula", "No pictures"), hint,
                                                     nullptr, "OK");
        alert->show();
        return;
    }
    std::vector<std::string> rows;
    for (const std::string& path : candidates_) rows.push_back(std::filesystem::path(path).filename().string());
    // "Cancel" gets the index candidates_.size(), which pick() treats as no picture: after three
    // pictures it is row 3.
    rows.emplace_back(LanguageManager::shared().getText("kCancel", "More", "Cancel"));
    overlay_ = std::make_shared<PickerOverlay>(window->bounds(), *this);
    // Adding the origin of the page's bounds keeps the list 60 below the visible top of a scrolled
    // page: with an origin of 200, y is 260.
    const ui::Point origin = page.convertPoint(ui::Point(20, 60 + page.bounds().y()), nullptr);
    // The height 0 is only a placeholder; the list works out its own from the number of rows.
    picker_ = std::make_shared<UIxPickerView>(ui::Rect(origin.x, origin.y, 280, 0), rows);
    picker_->addTarget([this](int row) { pick(row); });
    overlay_->addSubview(picker_);
    picker_->setFrame(overlay_->convertRect(picker_->frame(), nullptr));
    window->addSubview(overlay_);
}

void ZRImagePicker::pick(int index) {
    const bool picture = index >= 0 && index < static_cast<int>(candidates_.size());
    const std::string path = picture ? candidates_[static_cast<std::size_t>(index)] : std::string();
    // Closing before the copy means that the alert for a failed copy doesn't share the window with
    // the open list.
    close();
    if (!picture) return;
    const auto stored = CopyIntoDocuments(path);
    if (!stored) {
        auto alert = std::make_shared<ui::AlertView>(LanguageManager::shared().getText("kFormulaWarning", "Formula", "Warning!"),
                                                     EditorText("The picture could not be copied."), nullptr, "OK");
        alert->show();
        return;
    }
    // The name is stored before the post, so that observers find it. A failed copy returned above
    // and leaves the earlier name in place.
    formulaModuleState().m_strPickedImageName = *stored;
    foundation::NotificationCenter::defaultCenter().post(createMode_ ? kNotifyCloseImagePicker : kNotifyCloseImagePickerEdit,
                                                         this);
}

void ZRImagePicker::close() {
    // The overlay must leave its superview while the pointer still reaches it. Calling this with
    // nothing open does nothing.
    if (overlay_) overlay_->removeFromSuperview();
    overlay_.reset();
    picker_.reset();
}
