#include "keyboard/zr_keyboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/folders.h"
#include "foundation/image.h"
#include "keyboard/key_codes.h"
#include "keyboard/key_faces.h"
#include "keyboard/strip_parts_cache.h"
#include "foundation/notification_center.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "shell/app_notifications.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/event.h"
#include "ui/image_loading.h"
#include "ui/label.h"

namespace {

foundation::Rect toFoundation(const gfx::Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

constexpr double kHoldDelay = 0.4;
constexpr double kRepeatInterval = 0.1;
// How much of a resting key's face shows: plainly there, plainly not in use.
constexpr double kRestingFaceAlpha = 0.4;

int clampCount(int n, int limit) { return std::clamp(n, 0, limit); }

double clockNow() { return foundation::RunLoop::main().clock().now(); }

// When the finger on the key came down: a touch held back by a scrolling
// page reaches the key later than that.
std::optional<double> touchStart(const ui::Event* event, const ui::View* key) {
    if (!event) return std::nullopt;
    std::optional<double> start;
    for (const auto& t : event->allTouches()) {
        bool onKey = false;
        for (const ui::View* v = t->view(); v && !onKey; v = v->superview()) onKey = v == key;
        if (onKey && t->phase() == ui::TouchPhase::Began)
            start = std::min(start.value_or(t->timestamp()), t->timestamp());
    }
    return start;
}

}  // namespace

void CopyKeyInfo(KeyInfo& to, const KeyInfo& from) {
    to.normalCode = from.normalCode;
    to.shiftCode = from.shiftCode;
    to.imageIdx = from.imageIdx;
    to.backgroundImageIdx = from.backgroundImageIdx;
    to.xBaseSize = from.xBaseSize;
    to.yBaseSize = from.yBaseSize;
    to.type = from.type;
    to.optionCount = clampCount(from.optionCount, kMaxOptions);
    for (int i = 0; i < to.optionCount; ++i) {
        to.options[i] = from.options[i];
        to.optionImageIdx[i] = from.optionImageIdx[i];
    }
}

// ---------------------------------------------------------------- key views

ZRKeyboardNormalKey::ZRKeyboardNormalKey(const ui::Rect& frame) : ui::Button(frame, ui::ButtonType::Custom) {
    setAdjustsImageWhenHighlighted(false);
    setAdjustsImageWhenDisabled(false);
}

void ZRKeyboardNormalKey::setHighlighted(bool highlighted) {
    if (highlighted && pressedBackgroundWanted_) {
        pressedBackgroundWanted_ = false;
        if (auto* keyboard = dynamic_cast<ZRKeyboard*>(superview()))
            setBackgroundImage(keyboard->pressedBackgroundFor(*this), ui::kControlStateHighlighted);
    }
    ui::Button::setHighlighted(highlighted);
}

ZRKeyboardOptionKey::ZRKeyboardOptionKey(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    setOpaque(false);
}

void ZRKeyboardOptionKey::setKeyInfo(const KeyInfo& info) {
    CopyKeyInfo(keyInfo_, info);
    setNeedsDisplay();
}

void ZRKeyboardOptionKey::setImages(std::vector<ui::Image> images) {
    images_ = std::move(images);
    setNeedsDisplay();
}

void ZRKeyboardOptionKey::setBackgroundImage(ui::Image image) {
    background_ = std::move(image);
    setNeedsDisplay();
}

void ZRKeyboardOptionKey::setSelectedItem(int code) {
    selectedItem_ = code;
    setNeedsDisplay();
}

void ZRKeyboardOptionKey::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
    (void)event;
    if (touches.empty() || keyInfo_.optionCount < 1) return;
    const double y = touches.front()->locationInView(this).y;
    const double slot = bounds().height() / keyInfo_.optionCount;
    // A touch on a boundary belongs to the slot above it.
    int index = slot > 0 ? static_cast<int>(std::ceil(y / slot)) - 1 : 0;
    index = std::clamp(index, 0, keyInfo_.optionCount - 1);
    setSelectedItem(keyInfo_.options[index]);
    if (action_) action_(selectedItem_);
}

void ZRKeyboardOptionKey::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    (void)dirty;
    if (background_) ctx.drawImage(background_, bounds());
    if (keyInfo_.optionCount < 1) return;
    const auto selected = ui::imageFrom(foundation::Image::resourceImageNamed("images/base_conversion_option_selected.png"));
    const auto normal = ui::imageFrom(foundation::Image::resourceImageNamed("images/base_conversion_option_normal.png"));
    const double s = std::trunc(bounds().height() / keyInfo_.optionCount);
    for (int i = 0; i < keyInfo_.optionCount; ++i) {
        const double top = i * s;
        const ui::Image& mark = keyInfo_.options[i] == selectedItem_ ? selected : normal;
        ctx.drawImage(mark, ui::Point{10, top + (s - mark.size().height) / 2});
        if (i < static_cast<int>(images_.size()) && images_[i]) {
            const ui::Image& pic = images_[i];
            ctx.drawImage(pic, ui::Point{std::trunc(10 + selected.size().width),
                                         std::trunc(top + (s - pic.size().height) / 2)});
        }
    }
}

// ---------------------------------------------------------------- keyboard

ZRKeyboard::ZRKeyboard(const ui::Rect& frame) : ui::View(frame) {
    setClipsToBounds(false);
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    // Faces that are words are the pack's: a switch of language lays the
    // keys out again, on screen or not, as a start in that language would.
    languageObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kLanguageDidChangeNotification, [this](const foundation::Notification&) {
            if (keyboardInfo_.count > 0) layoutUI();
        });
    // The decimal key shows the number format's mark: a change of format
    // shows the new one as it is chosen.
    formatObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNumberFormatDidChangeNotification, [this](const foundation::Notification&) {
            if (keyboardInfo_.count > 0 && decimalMarkOnPad() != laidOutDecimalMark_) layoutUI();
        });
}

ZRKeyboard::~ZRKeyboard() {
    stopHoldTimer();
    stopRepeatTimer();
}

void ZRKeyboard::setKeys(const KeyboardInfo* info) {
    if (!info) return;
    KeyboardInfo copy{};
    copy.layout = info->layout;
    auto copySeparators = [](KeySeparators& to, const KeySeparators& from) {
        to.count = clampCount(from.count, kMaxSeparators);
        for (int i = 0; i < to.count; ++i) {
            to.indexes[i] = from.indexes[i];
            to.spaces[i] = from.spaces[i];
        }
    };
    copySeparators(copy.horizontalSeparators, info->horizontalSeparators);
    copySeparators(copy.verticalSeparators, info->verticalSeparators);
    auto copyStrip = [](KeyImageStrip& to, const KeyImageStrip& from) {
        std::memcpy(to.path, from.path, sizeof to.path);
        to.path[sizeof to.path - 1] = '\0';
        to.numColumn = from.numColumn;
        to.cellWidth = from.cellWidth;
        to.cellHeight = from.cellHeight;
        to.margin = from.margin;
    };
    copyStrip(copy.images, info->images);
    copyStrip(copy.backgroundImages, info->backgroundImages);
    copyStrip(copy.highlightedBackgroundImages, info->highlightedBackgroundImages);
    copyStrip(copy.optionImages, info->optionImages);
    copy.isSameSizeSingleLineKeyImageList = info->isSameSizeSingleLineKeyImageList;
    copy.count = clampCount(info->count, kMaxKeys);
    for (int k = 0; k < copy.count; ++k) CopyKeyInfo(copy.keys[k], info->keys[k]);
    keyboardInfo_ = copy;
}

void ZRKeyboard::clearCachedImages() {
    reuseImages_.clear();
    commaFaces_.clear();
    faceImages_.clear();
    missingStrips_.clear();
    stripCache_.clear();
    stripHeights_.clear();
}

void ZRKeyboard::removeAllKeyViews() {
    for (auto& view : keyViews_) {
        int type = 0;
        if (auto* option = dynamic_cast<ZRKeyboardOptionKey*>(view.get())) type = option->keyInfo().type;
        reusableKeyViews_[type == 0 ? 0 : 1].push_back(view);
        view->removeFromSuperview();
    }
    keyViews_.clear();
}

int ZRKeyboard::laidOutKeyCount() const { return static_cast<int>(keyViews_.size()); }

std::string ZRKeyboard::stripPath(const KeyImageStrip& strip) const {
    std::string skinFolder;
    if (SkinDictionary) skinFolder = SkinDictionary->getString(SKIN_PATH_KEY);
    if (skinFolder.empty()) skinFolder = ResourcePath + "/skins/" + kDefaultSkinName;
    return skinFolder + "/" + strip.path;
}

const foundation::Image* ZRKeyboard::stripImage(const KeyImageStrip& strip, bool bundleFallback) {
    if (!strip.path[0]) return nullptr;
    const std::string full = stripPath(strip);
    // The cached strip itself: a strip is a large picture, and a copy per key
    // made every relayout slow.
    if (auto it = stripCache_.find(full); it != stripCache_.end()) return &it->second;
    if (missingStrips_.count(full)) return nullptr;
    auto image = foundation::Image::imageImmediateLoadWithContentsOfFile(full);
    if (!image) image = foundation::Image::imageImmediateLoadWithContentsOfFile(
                    ResourcePath + "/skins/" + kDefaultSkinName + "/" + strip.path);
    if (!image && bundleFallback) image = foundation::Image::resourceImageNamed(strip.path);
    if (!image) {
        missingStrips_[full] = true;
        return nullptr;
    }
    stripHeights_[full] = image->pointHeight();
    return &(stripCache_[full] = std::move(*image));
}

std::optional<double> ZRKeyboard::stripHeight(const KeyImageStrip& strip) {
    if (!strip.path[0]) return std::nullopt;
    if (auto it = stripHeights_.find(stripPath(strip)); it != stripHeights_.end()) return it->second;
    const foundation::Image* image = stripImage(strip, false);
    return image ? std::optional<double>(image->pointHeight()) : std::nullopt;
}

bool ZRKeyboard::mayCut(const KeyImageStrip& strip, const std::vector<gfx::Rect>& rects) const {
    return strip.path[0] && !rects.empty() && !missingStrips_.count(stripPath(strip));
}

std::vector<std::string> ZRKeyboard::stripFiles(const KeyImageStrip& strip, bool bundleFallback) const {
    // The same files, in the same order, as stripImage tries.
    std::vector<std::string> files{stripPath(strip), ResourcePath + "/skins/" + kDefaultSkinName + "/" + strip.path};
    if (bundleFallback) files.push_back(foundation::resourcePath() + "/" + strip.path);
    return files;
}

bool ZRKeyboard::cutFromStrip(const KeyImageStrip& strip, bool bundleFallback, const std::vector<gfx::Rect>& rects,
                              const std::vector<std::string>& keys, std::map<std::string, ui::Image>& cache) {
    if (!mayCut(strip, rects)) return false;
    const std::vector<std::string> files = stripFiles(strip, bundleFallback);
    const std::string kept = StripPartsKey(files, rects);
    auto images = StripPartsCache::shared().find(kept);
    if (!images) {
        auto cut = CutStripParts(files, rects);
        if (!cut) return false;
        images.emplace();
        for (auto& part : *cut) images->push_back(ui::imageFrom(std::move(part)));
        StripPartsCache::shared().store(kept, *images);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) cache[keys[i]] = (*images)[i];
    return true;
}

void ZRKeyboard::cutPartsForLayout() {
    for (const StripCut& cut : cutsForLayout())
        cutFromStrip(*cut.strip, cut.bundleFallback, cut.rects, cut.keys, *cut.cache);
}

void ZRKeyboard::cutAheadForLayout() {
    for (StripCut& cut : cutsForLayout()) {
        if (!mayCut(*cut.strip, cut.rects)) continue;
        std::vector<std::string> files = stripFiles(*cut.strip, cut.bundleFallback);
        std::string key = StripPartsKey(files, cut.rects);
        StripPartsCache::shared().cutAhead(key, std::move(files), std::move(cut.rects));
    }
}

std::vector<ZRKeyboard::StripCut> ZRKeyboard::cutsForLayout() {
    struct Wanted {
        std::vector<gfx::Rect> rects;
        std::vector<std::string> keys;
        void add(const gfx::Rect& rect, const std::string& key, const std::map<std::string, ui::Image>& cache) {
            if (cache.count(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) return;
            rects.push_back(rect);
            keys.push_back(key);
        }
    };
    Wanted faces, backgrounds, pressedBackgrounds;
    const KeyboardInfo& info = keyboardInfo_;
    PlaceKeysOnGrid(info, [&](int k, int) {
        const KeyInfo& key = info.keys[k];
        // The first key with an index fixes the cut size for all keys with it.
        const auto background = [&](bool pressed) {
            const KeyImageStrip& strip = pressed ? info.highlightedBackgroundImages : info.backgroundImages;
            (pressed ? pressedBackgrounds : backgrounds)
                .add(StripRect(strip, key.backgroundImageIdx, key.xBaseSize, key.yBaseSize),
                     backgroundCacheKey(key, pressed), reuseImages_);
        };
        if (key.type != 0) {
            background(false);
            return;
        }
        // A shift face's place depends on the strip's height: those are cut
        // from the decoded strip, when a shift asks for them.
        if (!bShiftMode_) faces.add(faceRect(key), faceCacheKey(faceRect(key)), faceImages_);
        background(bShiftMode_ && key.shiftCode == KeyCode::KeyShift);
    });
    std::vector<StripCut> cuts;
    cuts.push_back({&info.images, false, std::move(faces.rects), std::move(faces.keys), &faceImages_});
    cuts.push_back({&info.backgroundImages, true, std::move(backgrounds.rects), std::move(backgrounds.keys), &reuseImages_});
    // Only the held shift key shows a pressed picture before a press.
    cuts.push_back({&info.highlightedBackgroundImages, true, std::move(pressedBackgrounds.rects),
                    std::move(pressedBackgrounds.keys), &reuseImages_});
    return cuts;
}

void ZRKeyboard::cutPressedBackgrounds() {
    std::vector<gfx::Rect> rects;
    std::vector<std::string> keys;
    const KeyboardInfo& info = keyboardInfo_;
    const KeyImageStrip& strip = info.highlightedBackgroundImages;
    PlaceKeysOnGrid(info, [&](int k, int) {
        const KeyInfo& key = info.keys[k];
        const std::string cacheKey = backgroundCacheKey(key, true);
        if (key.type != 0 || reuseImages_.count(cacheKey) || std::find(keys.begin(), keys.end(), cacheKey) != keys.end())
            return;
        rects.push_back(StripRect(strip, key.backgroundImageIdx, key.xBaseSize, key.yBaseSize));
        keys.push_back(cacheKey);
    });
    cutFromStrip(strip, true, rects, keys, reuseImages_);
}

gfx::Rect ZRKeyboard::faceRect(const KeyInfo& key) const {
    const bool single = keyboardInfo_.isSameSizeSingleLineKeyImageList;
    return StripRect(keyboardInfo_.images, key.imageIdx, single ? 1 : key.xBaseSize, single ? 1 : key.yBaseSize);
}

std::string ZRKeyboard::faceCacheKey(const gfx::Rect& rect) const {
    return std::string(keyboardInfo_.images.path) + "|" + std::to_string(rect.x()) + "|" + std::to_string(rect.y()) +
           "|" + std::to_string(rect.width()) + "|" + std::to_string(rect.height());
}

std::string ZRKeyboard::backgroundCacheKey(const KeyInfo& key, bool pressed) {
    char cacheKey[32];
    std::snprintf(cacheKey, sizeof cacheKey, "%d-%d", pressed ? 2 : 1, key.backgroundImageIdx);
    return cacheKey;
}

ui::Image ZRKeyboard::imageForKey(const KeyInfo& key) {
    gfx::Rect rect = faceRect(key);
    // Cut once per strip and place: a shift relayout would otherwise cut
    // every face again.
    if (!bShiftMode_)
        if (auto it = faceImages_.find(faceCacheKey(rect)); it != faceImages_.end()) return it->second;
    // Shift faces sit at the same place in the strip's lower half. The
    // strip's height outlives the decoded strip (dropped after each layout),
    // so a shift face cut before is found without decoding it again.
    if (bShiftMode_) {
        const std::optional<double> height = stripHeight(keyboardInfo_.images);
        if (!height) return {};
        rect = rect.offsetBy(0, *height / 2);
    }
    const std::string cacheKey = faceCacheKey(rect);
    if (auto it = faceImages_.find(cacheKey); it != faceImages_.end()) return it->second;
    auto strip = stripImage(keyboardInfo_.images, false);
    if (!strip) return {};
    ui::Image face = ui::imageFrom(strip->croppedImage(toFoundation(rect)));
    faceImages_[cacheKey] = face;
    return face;
}

char ZRKeyboard::decimalMarkOnPad() {
    return delegate_ ? delegate_->decimalMarkOnPad(this) : ZRKeyboardDelegate().decimalMarkOnPad(this);
}

ui::Image ZRKeyboard::commaFace(const KeyInfo& key) {
    const std::string cacheKey = faceCacheKey(faceRect(key)) + (bShiftMode_ ? "|shift" : "");
    if (auto it = commaFaces_.find(cacheKey); it != commaFaces_.end()) return it->second;
    const ui::Image point = imageForKey(key);
    if (point.isNull()) return point;
    // The point's ink (its most opaque pixel), so that the comma reads as
    // the faces around it do on every skin's cap.
    uint32_t ink = 0;
    for (int y = 0; y < point.pixelHeight(); ++y)
        for (int x = 0; x < point.pixelWidth(); ++x)
            if ((point.pixel(x, y) >> 24) > (ink >> 24)) ink = point.pixel(x, y);
    const double alpha = (ink >> 24) / 255.0;
    const auto channel = [&](int shift) { return alpha > 0 ? ((ink >> shift) & 0xFF) / 255.0 / alpha : 0.0; };
    // Drawn as the skin's pictures draw a face: the caps' bold face, sized
    // to the place and centred on it, where the point sits on the baseline.
    const ui::Size size = point.size();
    const gfx::Font font = gfx::Font::named("Liberation Sans Bold", std::min(17.0, size.height * 0.42));
    const gfx::Size text = gfx::measureText(gfx::defaultTextMetrics(), ",", font, {1e6, 1e6}, gfx::LineBreakMode::Clip);
    gfx::Bitmap face(size, point.scale());
    gfx::Context ctx(face);
    ctx.setFillColor(gfx::Color(channel(16), channel(8), channel(0), 1));
    ctx.drawText(",", {(size.width - text.width) / 2, (size.height - text.height) / 2}, font);
    return commaFaces_[cacheKey] = face.image();
}

ui::Image ZRKeyboard::pressedBackgroundFor(const ZRKeyboardNormalKey& button) {
    if (delegate_)
        if (auto own = delegate_->highlightedBackgroundImageForKeyAtIndex(this, button.keyIdx())) return *own;
    // The first press cuts the pressed looks of every key shown, as a
    // layout cuts the others: one reading of the strip, the first key with
    // an index fixing the cut size for all keys with it.
    if (!reuseImages_.count(backgroundCacheKey(button.keyInfo(), true))) cutPressedBackgrounds();
    return backgroundImageForKey(button.keyInfo(), true);
}

ui::Image ZRKeyboard::backgroundImageForKey(const KeyInfo& key, bool pressed) {
    const std::string cacheKey = backgroundCacheKey(key, pressed);
    if (auto it = reuseImages_.find(cacheKey); it != reuseImages_.end()) return it->second;
    const KeyImageStrip& strip = pressed ? keyboardInfo_.highlightedBackgroundImages : keyboardInfo_.backgroundImages;
    auto image = stripImage(strip, true);
    if (!image) return {};
    // The first key with an index fixes the cut size for all keys with it.
    ui::Image cut = ui::imageFrom(
        image->croppedImage(toFoundation(StripRect(strip, key.backgroundImageIdx, key.xBaseSize, key.yBaseSize))));
    reuseImages_[cacheKey] = cut;
    return cut;
}

std::vector<ui::Image> ZRKeyboard::optionImagesForKey(const KeyInfo& key) {
    std::vector<ui::Image> pictures;
    if (key.optionCount < 1 || !keyboardInfo_.optionImages.path[0]) return pictures;
    auto strip = foundation::Image::resourceImageNamed(keyboardInfo_.optionImages.path);
    if (!strip) return pictures;
    for (int i = 0; i < key.optionCount; ++i) {
        auto piece = strip->croppedImage(toFoundation(StripRect(keyboardInfo_.optionImages, key.optionImageIdx[i], key.xBaseSize, 1)));
        if (piece) pictures.push_back(ui::imageFrom(piece));
    }
    return pictures;
}

namespace {

// Faces that are words of a language: the pack's word for each, looked up
// by the key's code (a sign or a name a German reader reads as it is, such
// as AC, DEL, ENTER or MODE, keeps its face).
struct WordedFace {
    int code;
    const char* key;
    const char* module;
};
constexpr WordedFace kWordedFaces[] = {
    {KeyCode::KeySelectEquation, "kKeyEquation", "Keyboard"},
    {KeyCode::KeySpace, "kKeySpace", "Keyboard"},
    {KeyCode::KeyStatData, "kKeyData", "Keyboard"},
    {KeyCode::KeyDrawGraph, "kKeyDraw", "Keyboard"},
    {KeyCode::KeyStatNext, "kStatisticNext", "Statistics"},
    {KeyCode::KeyFormCalculate, "kKeyCalculate", "Keyboard"},
};

constexpr int kFaceWordTag = 0x46574F52;  // the label of a worded face

}  // namespace

std::string KeyFaceWord(int code) {
    const std::string face(KeyFaceText(code));
    for (const WordedFace& w : kWordedFaces)
        if (w.code == code) return LanguageManager::shared().getText(w.key, w.module, face);
    return face;
}

std::string ZRKeyboardDelegate::faceWordForKey(ZRKeyboard*, int keyCode) { return KeyFaceWord(keyCode); }

void ZRKeyboard::showFaceWord(ui::View& key, const std::string& word) {
    ui::View* shown = key.viewWithTag(kFaceWordTag);
    if (word.empty()) {
        if (shown) shown->removeFromSuperview();
        return;
    }
    auto* label = dynamic_cast<ui::Label*>(shown);
    if (!label) {
        auto made = std::make_shared<ui::Label>(ui::Rect());
        made->setTag(kFaceWordTag);
        made->setTextAlignment(ui::TextAlignment::Center);
        // The face the caps' pictures are drawn in, so a word sits among
        // the drawn faces as one of them.
        made->setFont(ui::Font::named("Liberation Sans Bold", 16));
        made->setAdjustsFontSizeToFitWidth(true);
        made->setMinimumFontSize(9);
        // Worded faces sit on the dark function and equals caps, whose faces
        // are light in every skin.
        made->setTextColor(ui::Color::whiteColor());
        made->setBackgroundColor(std::nullopt);
        made->setUserInteractionEnabled(false);  // taps go to the key
        key.addSubview(made);
        label = made.get();
    }
    label->setText(word);
    label->setFrame(key.bounds().insetBy(4, 4));
}

void ZRKeyboard::layoutUI() {
    const char decimalMark = laidOutDecimalMark_ = decimalMarkOnPad();
    removeAllKeyViews();
    cutPartsForLayout();
    const KeyboardInfo& info = keyboardInfo_;
    PlaceKeysOnGrid(info, [&](int k, int cell) {
        const KeyInfo& key = info.keys[k];
        const int poolType = key.type == 0 ? 0 : 1;
        std::shared_ptr<ui::View> view;
        auto& pool = reusableKeyViews_[poolType];
        if (!pool.empty()) {
            view = pool.front();
            pool.erase(pool.begin());
        } else if (poolType == 0) {
            auto button = std::make_shared<ZRKeyboardNormalKey>();
            ZRKeyboardNormalKey* raw = button.get();
            button->addTarget(
                this, [this, raw](ui::Control&, const ui::Event* event) { keyDown(raw, touchStart(event, raw)); },
                ui::kControlEventTouchDown);
            button->addTarget(this, [this, raw](ui::Control&, const ui::Event*) { keyUp(raw); },
                              ui::kControlEventTouchUpInside);
            button->addTarget(this, [this, raw](ui::Control&, const ui::Event*) { keyCancel(raw); },
                              ui::kControlEventTouchUpOutside | ui::kControlEventTouchCancel);
            view = button;
        } else {
            auto option = std::make_shared<ZRKeyboardOptionKey>();
            option->setTarget([this](int code) {
                endRefusal();
                pressCode(code);
            });
            view = option;
        }
        addSubview(view);
        keyViews_.push_back(view);
        const ui::Rect frame = KeyFrameForCell(info, cell, key.xBaseSize, key.yBaseSize);
        if (view->frame() != frame) view->setFrame(frame);
        if (auto* option = dynamic_cast<ZRKeyboardOptionKey*>(view.get())) {
            option->setKeyInfo(key);
            option->setKeyIdx(k);
            std::vector<ui::Image> pictures;
            bool fromDelegate = false;
            if (delegate_) {
                for (int i = 0; i < key.optionCount; ++i) {
                    auto pic = delegate_->optionImageForKeyAtIndex(this, k, key.optionImageIdx[i]);
                    if (!pic) break;
                    pictures.push_back(*pic);
                    fromDelegate = true;
                }
            }
            option->setImages(fromDelegate ? pictures : optionImagesForKey(key));
            auto bg = delegate_ ? delegate_->backgroundImageForKeyAtIndex(this, k) : std::nullopt;
            option->setBackgroundImage(bg ? *bg : backgroundImageForKey(key, false));
            return;
        }
        auto* button = static_cast<ZRKeyboardNormalKey*>(view.get());
        button->setKeyInfo(key);
        button->setKeyIdx(k);
        // The face is a picture: the key is named by the text drawn on it. A
        // face that is a word has the language's word, drawn over a blank
        // picture in its place (unless the page draws the key itself, as the
        // data editor draws its separator's name).
        auto own = delegate_ ? delegate_->imageForKeyAtIndex(this, k) : std::nullopt;
        const std::string word =
            delegate_ ? delegate_->faceWordForKey(this, currentCode(key)) : KeyFaceWord(currentCode(key));
        const bool worded = !own && word != KeyFaceText(currentCode(key));
        // The decimal key shows the mark it types: the pictured point, or a
        // comma drawn in its place.
        const bool comma = !own && !worded && currentCode(key) == KeyCode::KeyPoint && decimalMark == ',';
        ui::SetAccessibilityName(*button,
                                 worded ? word : comma ? std::string(",") : std::string(KeyFaceText(currentCode(key))));
        showFaceWord(*button, worded ? word : std::string());
        const ui::Image picture = worded ? ui::Image() : own ? *own : comma ? commaFace(key) : imageForKey(key);
        if (!button->imageForState(ui::kControlStateNormal).sharesPixelsWith(picture))
            button->setImage(picture, ui::kControlStateNormal);
        button->setImage(picture, ui::kControlStateDisabled);
        // In shift mode the shift key looks held down.
        const bool heldShift = bShiftMode_ && key.shiftCode == KeyCode::KeyShift;
        auto bg = delegate_ ? delegate_->backgroundImageForKeyAtIndex(this, k) : std::nullopt;
        const ui::Image background = bg ? *bg : backgroundImageForKey(key, heldShift);
        if (!button->backgroundImageForState(ui::kControlStateNormal).sharesPixelsWith(background))
            button->setBackgroundImage(background, ui::kControlStateNormal);
        // The pressed look: taken now when it is cut already, else when the
        // key is first pressed.
        auto hbg = delegate_ ? delegate_->highlightedBackgroundImageForKeyAtIndex(this, k) : std::nullopt;
        const auto cutPressed = reuseImages_.find(backgroundCacheKey(key, true));
        if (hbg || cutPressed != reuseImages_.end()) {
            const ui::Image pressed = hbg ? *hbg : cutPressed->second;
            if (!button->backgroundImageForState(ui::kControlStateHighlighted).sharesPixelsWith(pressed))
                button->setBackgroundImage(pressed, ui::kControlStateHighlighted);
        } else {
            button->askForPressedBackground();
        }
        setEnable(true, button);
    });
    // The faces are cut and cached; the decoded strips (megabytes each, one
    // per page with keys) would only sit in memory until a shift needs faces
    // not cut yet, and are decoded again then.
    stripCache_.clear();
    if (delegate_) delegate_->keyboardDidLayoutUI(this);
}

ui::View* ZRKeyboard::keyViewAtIndex(int index) const {
    for (const auto& view : keyViews_) {
        if (auto* b = dynamic_cast<ZRKeyboardNormalKey*>(view.get()); b && b->keyIdx() == index) return b;
        if (auto* o = dynamic_cast<ZRKeyboardOptionKey*>(view.get()); o && o->keyIdx() == index) return o;
    }
    return nullptr;
}

std::vector<ui::View*> ZRKeyboard::keyViewHasKeyCode(int code) const {
    std::vector<ui::View*> found;
    for (const auto& view : keyViews_) {
        const KeyInfo* info = nullptr;
        if (auto* b = dynamic_cast<ZRKeyboardNormalKey*>(view.get())) info = &b->keyInfo();
        else if (auto* o = dynamic_cast<ZRKeyboardOptionKey*>(view.get())) info = &o->keyInfo();
        if (info && currentCode(*info) == code) found.push_back(view.get());
    }
    return found;
}

void ZRKeyboard::disableKeyViewHasKeyCodes(int code) {
    for (ui::View* view : keyViewHasKeyCode(code)) setEnable(false, view);
}

void ZRKeyboard::enableAllKeyView() {
    for (const auto& view : keyViews_) setEnable(true, view.get());
}

void ZRKeyboard::setEnable(bool enable, ui::View* keyView) {
    if (auto* b = dynamic_cast<ZRKeyboardNormalKey*>(keyView)) {
        // A key that does nothing here (A-F in decimal) keeps its face, faded,
        // so the pad still reads as the pad it is and says which keys rest.
        if (b->imageView()) b->imageView()->setAlpha(enable ? 1.0 : kRestingFaceAlpha);
        b->setUserInteractionEnabled(enable);
    } else if (keyView) {
        // An option key has no picture slot to empty; it only stops taking touches.
        keyView->setUserInteractionEnabled(enable);
    }
}

// ---------------------------------------------------------------- presses

void ZRKeyboard::stopHoldTimer() {
    if (tapTimer_) foundation::RunLoop::main().cancelTimer(*tapTimer_);
    tapTimer_.reset();
}

void ZRKeyboard::stopRepeatTimer() {
    if (repeateTimer_) foundation::RunLoop::main().cancelTimer(*repeateTimer_);
    repeateTimer_.reset();
}

void ZRKeyboard::keyDown(ZRKeyboardNormalKey* key, std::optional<double> fingerDown) {
    if (KeySoundOn) PlayKeyClickSound();
    stopHoldTimer();
    stopRepeatTimer();
    if (!KeyCode::repeatsWhileHeld(currentCode(key->keyInfo()))) return;
    const double now = clockNow();
    holdStart_ = std::min(fingerDown.value_or(now), now);
    repeatsDone_ = 0;
    std::weak_ptr<ui::View> weakKey = key->shared_from_this();
    const double untilHold = std::max(0.0, holdStart_ + kHoldDelay - now);
    tapTimer_ = foundation::RunLoop::main().addTimer(untilHold, [this, weakKey] {
        // The hold turns into repetition: the presses due now, then a check
        // every interval.
        tapTimer_.reset();
        stopRepeatTimer();
        auto k = weakKey.lock();
        if (!k) return;
        repeateTimer_ = foundation::RunLoop::main().addRepeatingTimer(kRepeatInterval, [this, weakKey] {
            if (auto held = weakKey.lock()) repeatDueKeys(static_cast<ZRKeyboardNormalKey*>(held.get()));
        });
        repeatDueKeys(static_cast<ZRKeyboardNormalKey*>(k.get()));
    });
}

void ZRKeyboard::repeatDueKeys(ZRKeyboardNormalKey* key) {
    // The first press at the hold delay, then one per interval; a little
    // slack, so that a timer landing on its time counts that press.
    const double held = clockNow() - holdStart_ - kHoldDelay;
    if (held < -1e-6) return;
    const int due = 1 + static_cast<int>(std::floor(held / kRepeatInterval + 1e-6));
    while (repeatsDone_ < due) {
        ++repeatsDone_;
        performClickKey(key);
    }
}

void ZRKeyboard::keyUp(ZRKeyboardNormalKey* key) {
    if (repeateTimer_) {
        repeatDueKeys(key);  // the window may have fallen behind the finger
        stopRepeatTimer();
    } else {
        performClickKey(key);
    }
    stopHoldTimer();
}

void ZRKeyboard::keyCancel(ZRKeyboardNormalKey*) {
    stopHoldTimer();
    stopRepeatTimer();
}

void ZRKeyboard::performClickKey(ZRKeyboardNormalKey* key) {
    endRefusal();  // a finger on the pad goes on from what it sees
    pressCode(currentCode(key->keyInfo()));
}

void ZRKeyboard::pressCode(int code) {
    if (!KeyCode::isConsumedByKeyboard(code)) {
        std::weak_ptr<ui::View> weakSelf = weak_from_this();
        foundation::RunLoop::main().post([weakSelf, code] {
            if (auto self = weakSelf.lock()) static_cast<ZRKeyboard*>(self.get())->sendKeyForDelegate(code);
        });
    }
    if (code == KeyCode::KeyShift) {
        bShiftMode_ = !bShiftMode_;
        layoutUI();
        return;
    }
    // Shift applies to one press only.
    if (bShiftMode_) {
        bShiftMode_ = false;
        layoutUI();
    }
    if (code == KeyCode::KeyConstants) showConstantList();
}

void ZRKeyboard::ConstantForwarder::constantListController(ConstantListController&, const std::string& value) {
    if (keyboard && keyboard->delegate_) keyboard->delegate_->didSelectConstantValue(keyboard, value);
}

void ZRKeyboard::showConstantList() {
    if (!contantListController_) contantListController_ = std::make_shared<ConstantListController>(0);
    // Each level hands its choice to the owner of the keyboard.
    constantForwarder_.keyboard = this;
    ConstantListDelegate* receiver = dynamic_cast<ConstantListDelegate*>(delegate_);
    if (!receiver && delegate_) receiver = &constantForwarder_;
    for (ConstantListController* c = contantListController_.get(); c; c = c->childController())
        c->setDelegate(receiver);
    auto popover = contantListController_->popoverController();
    popover->setPopoverContentSize(ConstantListController::kPopoverSize);
    contantListController_->navController().navigationBar().setTintColor(ui::Color::black());
    ui::View* host = superview();
    if (!host || !host->window()) return;
    auto keys = keyViewHasKeyCode(KeyCode::KeyConstants);
    ui::Rect anchor(bounds().width(), bounds().height() / 2, 0, 0);
    if (!keys.empty()) anchor = ui::Rect(keys.front()->frame().maxX(), keys.front()->frame().midY(), 0, 0);
    anchor = convertRect(anchor, host);
    popover->presentPopoverFromRect(anchor, host, ui::kPopoverArrowDirectionLeft, true);
    // The level on show (the list opens where it was left).
    ConstantListController* shown = contantListController_.get();
    while (shown->childController() && shown->childController()->view()->window()) shown = shown->childController();
    shown->fitWholeRows();
}

void ZRKeyboard::sendKeyForDelegate(int code) {
    if (delegate_) delegate_->didPressKey(this, code);
}


