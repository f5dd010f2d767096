/*
 * Builds the wizard's four steps as pages and moves their values to and from the FORM info
 * records. A page is filled by setFormInfo and read by getFormInfo; in between, delegate callbacks
 * and notifications keep its previews, lists and layout current. The pages never call one another:
 * Form1 writes the chosen type through typeRef_, Form2 reads a type through its own typeRef_
 * whenever it draws, and Form3 posts the parameter count. Picture picks reach Form2 as
 * notifications, sorted by mode_. TeX is measured against the renderer's buffer before it is
 * typeset.
 */
#include "editors/form_pages.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "editors/image_picker.h"
#include "foundation/run_loop.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "shell/language_manager.h"
#include "keyboard/latex/latex_views.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "store/formula_records.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/event.h"
#include "ui/form_keys.h"
#include "ui/keyboard.h"
#include "ui/table_view_cell.h"

namespace {

// Looks anywhere in the text, so a paste of several lines counts as a line break just as a typed
// Return does. The pages use it to refuse the change and move the focus instead.
bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string trimmed(const std::string& text) { return TrimCopy(text, kFormTrimSet); }

// The pages react to their own views only; a touch on a subview is looked up
// in the page's coordinates.
template <typename T>
bool touchOnKind(ui::View& page, const ui::TouchList& touches) {
    // Only the first touch counts, and only direct subviews are looked at. The cast also accepts
    // derived classes, so a UIxTextView is found when T is ui::TextView. Hidden views are passed
    // over, which keeps a switched-off box from claiming the touch.
    if (touches.empty()) return false;
    for (const auto& sub : page.subviews()) {
        if (!dynamic_cast<T*>(sub.get()) || sub->isHidden()) continue;
        const ui::Point p = touches.front()->locationInView(sub.get());
        if (sub->bounds().contains(p)) return true;
    }
    return false;
}

// The look and keyboard the one-line fields share. Correction and capitals are off because TeX and
// aliases must stay as typed. A field that needs another keyboard sets it after this call, as
// Form3 does for its count; set before, it would be overwritten.
void configureField(ui::TextField& field) {
    field.setBackgroundColor(ui::Color::clear());
    field.setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field.setTextColor(ui::Color::black());
    field.setAutocorrectionType(ui::TextAutocorrectionType::No);
    field.setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    field.setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field.setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    field.setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    field.setReturnKeyType(ui::ReturnKeyType::Done);
    field.setKeyboardType(ui::KeyboardType::ASCIICapable);
}

// The counterpart for multi-line boxes. It leaves the keyboard type alone, so a page that wants a
// particular one sets it itself, as Form1 does. Return reads Done because the pages refuse line
// breaks in these boxes.
void configureBox(ui::TextView& box, double fontSize) {
    box.setBackgroundColor(ui::Color::clear());
    box.setFont(ui::Font::system(fontSize));
    box.setTextColor(ui::Color::black());
    box.setAutocorrectionType(ui::TextAutocorrectionType::No);
    box.setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    box.setReturnKeyType(ui::ReturnKeyType::Done);
}

}  // namespace

// Writes only when ZORVEX_DEBUG_LOG is set in the environment, whatever its value, even an empty
// one.
void FormDeallocTrace(const char* className) {
    if (std::getenv("ZORVEX_DEBUG_LOG")) std::clog << "\ndealloc - " << className << std::endl;
}

bool FitsTexRenderer(const std::string& tex, const std::string& size) {
    // Brackets are counted one by one, with no check that they pair up. For "f(x)" at "\\large"
    // the sum is 6 + 1 + 4 + 14 + 1 = 26 bytes: six for the command and seven extra for each of
    // the two brackets.
    std::size_t brackets = 0;
    for (char c : tex) brackets += (c == '(' || c == ')' || c == '[' || c == ']') ? 1 : 0;
    // The size command, a blank, the text, a "\left " or "\right " before
    // each bracket and the terminator.
    return size.size() + 1 + tex.size() + 7 * brackets + 1 <= kLatexBufferSize;
}

void SplitNameAndDescription(const std::string& text, std::string& name, std::string& description) {
    // Splits at the first " - " only, blanks included: "Speed - in m/s - mean" gives "Speed" and
    // "in m/s - mean", while "x-axis" has no separator and stays a name with an empty description.
    // Form4::setFormInfo joins the two with the same separator, so a name that itself holds " - "
    // comes back cut there.
    const std::size_t at = text.find(" - ");
    if (at == std::string::npos) {
        name = trimmed(text);
        description.clear();
        return;
    }
    name = trimmed(text.substr(0, at));
    description = trimmed(text.substr(at + 3));
}

std::string FilterAliasText(const std::string& text) {
    // Judges the text by its last character and its length, as it is run after each change of the
    // field. "b" stays; "bc" loses the "c" because one letter is already there; "7" becomes empty.
    if (text.empty()) return text;
    const char last = text.back();
    const bool letter = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z');
    if (letter && text.size() == 1) return text;
    // The last character whole: its continuation bytes and its lead byte.
    std::size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    // The loop before this stops right behind the lead byte, and this step takes that byte too.
    // For "aé" the two bytes of "é" go together and "a" is left; dropping a single byte would
    // leave broken UTF-8 in the field.
    if (end > 0) --end;
    return text.substr(0, end);
}

// Scrolls the page so that the edited box clears the keyboard. Without a window or a visible
// keyboard nothing moves and moved_ stays as it was, so a later end() does not scroll a page that
// this never moved.
void KeyboardClearance::begin(ui::ScrollView& page, double offsetY) {
    const ui::Window* window = page.window();
    if (!window || !ui::Keyboard::isVisible(*window)) return;
    page.setContentOffset(ui::Point(0, offsetY), true);
    moved_ = true;
}

void KeyboardClearance::end(ui::ScrollView& page) {
    // Only a page that begin() scrolled goes back to its top. Clearing the flag first means a
    // second end() does nothing, and the user's own scrolling in the meantime is left alone.
    if (!moved_) return;
    moved_ = false;
    page.setContentOffset(ui::Point(0, 0), true);
}

// ---- Form1 -------------------------------------------------------------

Form1::Form1(const ui::Rect& frame) : ui::ScrollView(frame) {
    setBackgroundColor(ui::Color::clear());
    addSubview(MakeStepTitle(LanguageManager::shared().getText("kFormulaStep1", "Formula", "Step 1"), kTitleTag));
    addSubview(MakeFormLabel({5, 30, 310, 20}, LanguageManager::shared().getText("kFormulaName", "Formula", "Formula's name (*)"), ui::Font::system(15), ui::Color::black(), kNameLabelTag));
    // The positions used from here on are repeated, plus a shift, in layoutNameAtRest. Whoever
    // moves a label or box must change both places, or the page jumps when the name's typing ends.
    name_ = std::make_shared<UIxTextView>(ui::Rect(5, 55, 310, 34));
    configureBox(*name_, 18);
    name_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    name_->setDelegate(this);
    addSubview(name_);
    addSubview(MakeFormLabel({5, 95, 310, 20}, LanguageManager::shared().getText("kFormulaDescription", "Formula", "Formula's description"), ui::Font::system(15), ui::Color::black(),
                             kDescriptionLabelTag));
    description_ = std::make_shared<UIxTextView>(ui::Rect(5, 120, 310, 102));
    configureBox(*description_, 19);
    description_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    description_->setDelegate(this);
    addSubview(description_);
    addSubview(MakeFormLabel({5, 228, 310, 20}, LanguageManager::shared().getText("kFormulaType", "Formula", "Formula's type"), ui::Font::system(15), ui::Color::black(), kTypeLabelTag));
    // A third segment holds the cheat sheets, so that every formula type
    // shows and reads back as itself.
    segments_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{LanguageManager::shared().getText("kFormulaCalculable", "Formula", "Calculable"),
                                 LanguageManager::shared().getText("kFormulaTheory", "Formula", "Theory"),
                                 LanguageManager::shared().getText("kFormulaCheatSheet", "Formula", "Cheat sheet")});
    segments_->setFrame(ui::Rect(5, 253, 310, 36));
    segments_->setSelectedSegmentIndex(0);
    segments_->addTarget(this, [this](ui::Control&, const ui::Event*) { segmentCtrlChanged(); },
                         ui::kControlEventValueChanged);
    addSubview(segments_);
}

Form1::~Form1() { FormDeallocTrace("Form1"); }

namespace {
// Indexed by segment and in the order of the control's titles: Calculable is type 1, Theory is 0,
// Cheat sheet is 3. The titles and this table must be reordered together.
constexpr int kTypeOfSegment[] = {1, 0, 3};
int segmentOfType(std::int32_t type) {
    for (int i = 0; i < 3; ++i)
        if (kTypeOfSegment[i] == type) return i;
    // A type outside the table, such as 2, has no segment. setFormInfo then leaves the selection
    // as it is.
    return ui::SegmentedControl::kNoSegment;
}
}  // namespace

void Form1::setFormInfo(const FORM1_INFO& info) {
    name_->setText(info.m_strName);
    // While the name is being typed the layout waits; textViewDidEndEditing does it once the box
    // loses the focus.
    if (!name_->isFirstResponder()) layoutNameAtRest();
    description_->setText(info.m_strDescription);
    const int segment = segmentOfType(info.m_nType);
    if (segment != ui::SegmentedControl::kNoSegment) segments_->setSelectedSegmentIndex(segment);
}

void Form1::getFormInfo(FORM1_INFO& info) const {
    info.m_strName = trimmed(name_->text());
    info.m_strDescription = trimmed(description_->text());
    const int segment = segments_->selectedSegmentIndex();
    // With no segment selected, the type the caller passed in stays in the record, so the caller
    // should fill it beforehand.
    if (segment >= 0 && segment < 3) info.m_nType = kTypeOfSegment[segment];
}

// Ends any typing first, then writes the type through typeRef_ at once, without waiting for
// getFormInfo. typeRef_ may be null, in which case the choice lives in the control alone until it
// is read.
void Form1::segmentCtrlChanged() {
    name_->resignFirstResponder();
    description_->resignFirstResponder();
    const int segment = segments_->selectedSegmentIndex();
    if (typeRef_ && segment >= 0 && segment < 3) *typeRef_ = kTypeOfSegment[segment];
}

bool Form1::shouldChangeTextInRange(ui::TextView& view, ui::TextRange, const std::string& replacement) {
    if (!hasLineBreak(replacement)) return true;
    // Return in the name leads on to the description, and Return there closes the keyboard. The
    // line break itself is refused in both cases, so neither text can gain one by typing or
    // pasting.
    if (&view == name_.get()) description_->becomeFirstResponder();
    else view.resignFirstResponder();
    return false;
}

// At rest the name's box is one line (34 points) or as tall as all of the
// name's lines, from its first: a long name is read whole, never cut at the
// box's top. What follows moves down with it, and the step scrolls when it
// grows past the page. While the name is typed nothing moves: a box that
// grew or moved under the pointer took the click meant for the box below
// (the description's) on a caption, and the words typed next went nowhere.
// A name longer than its box scrolls inside it until the typing ends.
double Form1::restingNameHeight() const {
    // Measuring changes the view although the method is const: the box is set back to its resting
    // height, and the caller must give it its final frame. Starting from that height matters
    // because a box left tall by an earlier, longer name could otherwise affect the measure.
    name_->setFrame(ui::Rect(5, 55, 310, kRestingNameHeight));
    name_->setText(name_->text());  // its lines laid out at this height
    const double lines = name_->contentSize().height;
    return lines - ui::TextView::kPadding <= kRestingNameHeight ? kRestingNameHeight : std::ceil(lines);
}

void Form1::layoutNameAtRest() {
    // Everything below the name moves by the height it gained. A name box of 57 points gives a
    // shift of 23: the description's label goes from 95 to 118, its box from 120 to 143, the
    // type's label from 228 to 251 and the segments from 253 to 276.
    const double height = restingNameHeight();
    const double shift = height - kRestingNameHeight;
    name_->setFrame(ui::Rect(5, 55, 310, height));
    name_->setContentOffset({0, 0});
    if (ui::View* label = viewWithTag(kDescriptionLabelTag)) label->setFrame(ui::Rect(5, 95 + shift, 310, 20));
    description_->setFrame(ui::Rect(5, 120 + shift, 310, 102));
    if (ui::View* label = viewWithTag(kTypeLabelTag)) label->setFrame(ui::Rect(5, 228 + shift, 310, 20));
    segments_->setFrame(ui::Rect(5, 253 + shift, 310, 36));
    // Follows the segments' new frame, so it must come last. With a shift of 23 they end at 312
    // and the content needs 322 points; a page already taller than that keeps kFormPageHeight and
    // does not grow.
    setContentSize({kFormPageWidth, std::max(kFormPageHeight, segments_->frame().maxY() + 10)});
}

void Form1::textViewDidEndEditing(ui::TextView& view) {
    // Only the name's box changes height. The description keeps its 102 points and scrolls inside
    // them.
    if (&view == name_.get()) layoutNameAtRest();
}

void Form1::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
    name_->resignFirstResponder();
    description_->resignFirstResponder();
    ui::ScrollView::touchesBegan(touches, event);
}

// ---- Form2 -------------------------------------------------------------

Form2::Form2(const ui::Rect& frame) : ui::ScrollView(frame) {
    setBackgroundColor(ui::Color::clear());
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Both close notifications are observed and mode_ is tested when one arrives, not here, so the
    // mode may still be set after construction. The test keeps a page in create mode from taking a
    // picture picked for an edited formula, and the reverse.
    observers_.push_back(center.addObserver(this, kNotifyCloseImagePicker, [this](const foundation::Notification&) {
        if (mode_ == WizardViewMode::Create) imagePickerClose();
    }));
    observers_.push_back(center.addObserver(this, kNotifyCloseImagePickerEdit, [this](const foundation::Notification&) {
        if (mode_ != WizardViewMode::Create) imagePickerClose();
    }));
    observers_.push_back(center.addObserver(this, kNotifyUpdateTextViewForm1,
                                            [this](const foundation::Notification&) { updateTextView(); }));

    addSubview(MakeStepTitle(LanguageManager::shared().getText("kFormulaStep2", "Formula", "Step 2")));
    addSubview(MakeFormLabel({10, 25, 310, 20}, LanguageManager::shared().getText("kFormulaInTex", "Formula", "Formula in TeX"), ui::Font::system(15)));
    addSubview(MakeFormLabel({10, 45, 310, 20}, LanguageManager::shared().getText("kFormulaExample", "Formula", std::string("Ex: ")) + kExampleTex, ui::Font::system(11), kExampleGreen));
    tex_ = std::make_shared<UIxTextView>(ui::Rect(10, 70, 300, 72));
    configureBox(*tex_, 16);
    tex_->setDelegate(this);
    addSubview(tex_);
    addSubview(MakeFormLabel({10, 145, 310, 20}, LanguageManager::shared().getText("kFormulaPreview", "Formula", "Preview"), ui::Font::system(15)));
    auto frameView = std::make_shared<UIRoundRectView>(ui::Rect(10, 170, 300, 100));
    frameView->setRoundRect(false);
    addSubview(frameView);
    preview_ = std::make_shared<MIMEView>(ui::Rect(10, 170, 300, 100));
    preview_->setBackgroundColor(ui::Color::clear());
    addSubview(preview_);
    // Lies over the preview in the same rectangle and holds the cheat sheet's lines. It is
    // see-through and takes no touches, so when it is empty the preview beneath shows as if it
    // were not there.
    snippets_ = std::make_shared<ui::View>(ui::Rect(10, 170, 300, 100));
    snippets_->setBackgroundColor(std::nullopt);
    snippets_->setOpaque(false);
    snippets_->setClipsToBounds(true);
    snippets_->setUserInteractionEnabled(false);
    addSubview(snippets_);
    // Has to follow the creation of both preview_ and snippets_, since renderPreview returns
    // without drawing while either is missing.
    renderPreview(kExampleTex);
    addSubview(MakeFormLabel({10, 275, 310, 20}, LanguageManager::shared().getText("kFormulaImage", "Formula", "Illustrate image"), ui::Font::system(15)));
    // 41 points is the height fitImageList gives a list without pictures, so the empty page looks
    // the same before and after its first fill.
    table_ = std::make_shared<ui::TableView>(ui::Rect(0, kListTop, 320, 41), ui::TableViewStyle::Grouped);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSectionHeaderHeight(0);
    table_->setRowHeight(38);
    table_->setDataSource(this);
    table_->setDelegate(this);
    addSubview(table_);
    // Bound to this table as sender, so selections in other tables do not reach the page.
    observers_.push_back(center.addObserver(this, ui::UITableViewSelectionDidChangeNotification,
                                            [this](const foundation::Notification&) { didDeselectedRow(); },
                                            table_.get()));
}

Form2::~Form2() {
    // The delayed onAddImage captures this page. Left pending, it would run on a destroyed object
    // if the page went away within the 0.3 seconds.
    foundation::RunLoop::main().cancelPerforms(this);
    FormDeallocTrace("Form2");
}

void Form2::renderPreview(const std::string& tex) {
    if (!preview_ || !snippets_) return;
    // A copy of the list, because removing a view changes the superview's own list while the loop
    // runs. The old lines go before the type is looked at, so a switch away from the cheat sheet
    // leaves none behind.
    const auto shownSnippets = snippets_->subviews();
    for (const auto& view : shownSnippets) view->removeFromSuperview();
    // Without a typeRef_ the page draws as for an ordinary formula. The type is read anew on each
    // call, so a change made on step 1 takes effect at the next drawing.
    const bool cheatSheet = typeRef_ && *typeRef_ == static_cast<std::int32_t>(kFormulaNodeCheatsheet);
    preview_->setHidden(cheatSheet);
    if (cheatSheet) {
        renderSnippets(tex);
        return;
    }
    // A new formula with no TeX yet shows the example the page offers, not
    // an empty box. A text the renderer's buffer cannot hold shows no
    // preview rather than a cut one.
    const bool blank = TrimCopy(tex, " \t\r\n").empty();
    const std::string shown = blank && mode_ == WizardViewMode::Create ? std::string(kExampleTex) : tex;
    previewText_ = FitsTexRenderer(shown, "\\large") ? shown : std::string();
    preview_->renderExpression(previewText_.c_str(), "\\large");
    // A long formula is typeset smaller until it fits the box whole, rather
    // than cut at its ends.
    const double room = preview_->bounds().width() - 20;
    // Tests the width of the last rendering before trying the next size. In a box 300 wide the
    // room is 280: widths of 400, 330 and 270 at large, normal and small stop the loop at small.
    // The width at \tiny is not tested, as nothing smaller follows.
    for (const char* size : {"\\normalsize", "\\small", "\\footnotesize", "\\scriptsize", "\\tiny"}) {
        if (preview_->m_bmWidth() <= room) break;
        preview_->renderExpression(previewText_.c_str(), size);
    }
}

// Each snippet typeset on its own line, centred; the largest size at which
// all of them fit the box, else the smallest.
void Form2::renderSnippets(const std::string& tex) {
    // The gap stands above the first snippet and below each one, which is why height starts at
    // kGap and grows by a snippet's height plus kGap.
    constexpr double kGap = 4;
    const ui::Size box = snippets_->bounds().size;
    std::vector<std::string> snippets;
    for (const std::string& snippet : CheatSheetSnippets(tex))
        if (!snippet.empty() && FitsTexRenderer(snippet, "\\large")) snippets.push_back(snippet);
    // Rebuilt from the snippets that are really shown, one to a line. Empty ones and those too
    // long for the renderer are left out here too.
    previewText_.clear();
    for (const std::string& snippet : snippets) previewText_ += (previewText_.empty() ? "" : "\n") + snippet;
    std::vector<std::shared_ptr<MIMEView>> views;
    double height = kGap;
    for (const char* size : {"\\large", "\\normalsize", "\\small", "\\footnotesize", "\\scriptsize"}) {
        // Views and height start afresh for each size. After the loop both therefore belong to the
        // last size tried, which is the one laid out below.
        views.clear();
        height = kGap;
        double widest = 0;
        for (const std::string& snippet : snippets) {
            auto view = std::make_shared<MIMEView>(ui::Rect());
            view->renderExpression(snippet.c_str(), size);
            height += view->m_bmHeight() + kGap;
            widest = std::max(widest, double(view->m_bmWidth()));
            views.push_back(std::move(view));
        }
        if (height <= box.height && widest <= box.width - 2 * kGap) break;
    }
    // The block of snippets in the middle of the box.
    double y = std::max(kGap, std::floor((box.height - height) / 2) + kGap);
    // Two snippets, each 20 high, in a box of 100 give a height of 4 + 24 + 24 = 52 and a start at
    // 24 + 4 = 28: they lie at 28 to 48 and 52 to 72, with 28 free on both sides. A block taller
    // than the box starts at kGap and is clipped at the bottom.
    for (const auto& view : views) {
        const double h = view->m_bmHeight();
        view->setBackgroundColor(ui::Color::clear());
        view->setFrame({0, y, box.width, h});
        snippets_->addSubview(view);
        y += h + kGap;
    }
}

void Form2::setFormInfo(const FORM2_INFO& info) {
    tex_->setText(info.m_strMime);
    // Drawn explicitly from the box's text, so the preview does not depend on the box reporting a
    // change made by the program.
    renderPreview(tex_->text());
    images_ = info.m_vecImages;
    fitImageList();
}

// The list is as tall as its rows ("Tap here" and one per picture), and the
// page scrolls far enough to show its last row.
// The entries of the list that are pictures; the others are TeX lines (a
// worked example) that the detail page typesets: they are kept as they are
// but are no pictures to list or delete here.
std::vector<std::size_t> Form2::pictureIndices() const {
    // Gives positions in images_, in rising order and whatever the case of the ending: for
    // "a.PNG", "x^2", "b.jpg" the result is 0 and 2. Row 1 of the list is then entry 0 and row 2
    // is entry 2, so a row number must never be used on images_ directly.
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < images_.size(); ++i) {
        const std::string name = ToLowerString(images_[i]);
        if (name.ends_with(".png") || name.ends_with(".jpg") || name.ends_with(".jpeg")) indices.push_back(i);
    }
    return indices;
}

// To be called after each change to images_, because the row count is worked out from it and the
// table must reload to match. Three pictures make a list of 41 + 120 = 161 points; the content is
// never shorter than the page itself.
void Form2::fitImageList() {
    const double height = 41 + 40 * static_cast<double>(pictureIndices().size());
    const ui::Rect f = table_->frame();
    table_->setFrame(ui::Rect(f.x(), f.y(), f.width(), height));
    setContentSize(ui::Size(bounds().size.width, std::max(bounds().size.height, kListTop + height + 10)));
    table_->reloadData();
}

void Form2::getFormInfo(FORM2_INFO& info) const {
    info.m_strMime = trimmed(tex_->text());
    info.m_vecImages = images_;
}

void Form2::clearImageArray() {
    // Empties the whole list, including the TeX entries that have no row.
    images_.clear();
    fitImageList();
}

void Form2::updateTextView() {
    const std::string text = tex_->text();
    tex_->setText(text);
    // The type may have changed on step 1.
    renderPreview(text);
}

void Form2::onAddImage() {
    // The mode is handed to the picker before the notification goes out, so whoever opens it in
    // answer finds the flag set. The notification is posted even when there is no shared picker.
    if (ZRImagePicker* picker = ZRImagePicker::shared()) picker->setM_bOpenInCreateMode(mode_ == WizardViewMode::Create);
    foundation::NotificationCenter::defaultCenter().post(kNotifyOpenImagePicker, this);
}

void Form2::imagePickerClose() {
    // Takes the name from the module state as it stands when the close notification arrives, so
    // the picker has to store it there before posting.
    images_.push_back(formulaModuleState().m_strPickedImageName);
    const double n = static_cast<double>(pictureIndices().size());
    fitImageList();
    // Scrolls further by one row per picture so that the new last row comes into view: 6 points
    // for one picture, 86 for three. With no pictures the maximum holds the page at its top.
    setContentOffset(ui::Point(0, std::max(0.0, 40 * n - 34)), true);
}

void Form2::onDelete(int index) {
    // An index into images_, taken from the button's tag, not a row. It is kept in a member
    // because the alert answers later, through clickedButtonAtIndex.
    deletingIndex_ = index;
    // The question names the picture that goes, as its row lists it.
    std::string asked =
        LanguageManager::shared().getText("kFormulaDeletePicture", "Formula", "Delete the picture \"%s\" from the formula?");
    if (const std::size_t at = asked.find("%s"); at != std::string::npos && index >= 0 && index < static_cast<int>(images_.size()))
        asked.replace(at, 2, images_[static_cast<std::size_t>(index)]);
    // "No" is the question's cancel: Escape, Return and a close answer it.
    auto alert = std::make_shared<ui::AlertView>(LanguageManager::shared().getText("kFormulaWarning", "Formula", "Warning!"), asked, this,
                                                 LanguageManager::shared().getText("kNo", "More", "No"),
                                                 std::vector<std::string>{LanguageManager::shared().getText("kYes", "More", "Yes")});
    alert->setTag(1000);
    alert->show();
}

void Form2::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (index == alert.cancelButtonIndex()) return;
    // The list may have been refilled or emptied while the question was open, so the remembered
    // index is checked again before erasing.
    if (deletingIndex_ < 0 || deletingIndex_ >= static_cast<int>(images_.size())) return;
    images_.erase(images_.begin() + deletingIndex_);
    fitImageList();
}

void Form2::textViewDidChange(ui::TextView& view) {
    if (&view == tex_.get()) renderPreview(view.text());
}

bool Form2::shouldChangeTextInRange(ui::TextView& view, ui::TextRange, const std::string& replacement) {
    if (!hasLineBreak(replacement)) return true;
    view.resignFirstResponder();
    return false;
}

// The TeX box begins at 70, so scrolling to 65 puts it 5 points below the page's top edge.
void Form2::textViewDidBeginEditing(ui::TextView&) { clearance_.begin(*this, 65); }

void Form2::textViewDidEndEditing(ui::TextView&) { clearance_.end(*this); }

// One row more than there are pictures, for "Tap here", which is row 0 and there even when the
// list is empty.
int Form2::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(pictureIndices().size()) + 1; }

std::shared_ptr<ui::TableViewCell> Form2::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    static const std::string kIdentifier = "ImageRow";
    auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
    cell->textLabel()->setFont(ui::Font::system(16));
    const int row = path.row;
    if (row == 0) {
        cell->textLabel()->setText(LanguageManager::shared().getText("kFormulaAddImage", "Formula", "Tap here to add a new image"));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        // A recycled cell may have been a picture's row; without this the add row could show that
        // row's delete button.
        cell->setAccessoryView(nullptr);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        return cell;
    }
    const std::vector<std::size_t> pictures = pictureIndices();
    // A row past the pictures gets the cell back unfilled instead of an index out of range.
    if (static_cast<std::size_t>(row - 1) >= pictures.size()) return cell;
    const std::size_t index = pictures[static_cast<std::size_t>(row - 1)];
    cell->textLabel()->setText(images_[index]);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A recycled picture cell already carries its button with its handler. Reusing it avoids a
    // second button and leaves only the tag to be renewed.
    auto* button = dynamic_cast<ui::Button*>(cell->accessoryView());
    if (!button) {
        // As wide as its word needs ("Löschen" in German), never narrower
        // than before.
        const std::string word = LanguageManager::shared().getText("kFormulaDelete", "Formula", "Delete");
        auto made = ui::Button::create(ui::ButtonType::RoundedRect, ui::Rect(0, 0, 64, 32));
        button = made.get();
        button->setTitle(word, ui::kControlStateNormal);
        if (ui::Label* title = button->titleLabel()) {
            // The word's width plus 20 for the sides: 50 points ask for 70 and widen the button,
            // 40 ask for 60 and leave it at 64.
            const double needed = std::ceil(gfx::defaultTextMetrics().measureLine(word, title->font()).width) + 20;
            if (needed > 64) button->setFrame(ui::Rect(0, 0, needed, 32));
        }
        button->setTitleColor(ui::Color::black(), ui::kControlStateNormal);
        button->setBackgroundColor(ui::Color::clear());
        // A plain pointer on purpose: the button holds this handler, and a shared pointer inside
        // it would make the button keep itself alive.
        ui::Button* raw = button;
        // It fires as the finger goes down, not when it lifts.
        button->addTarget(this, [this, raw](ui::Control&, const ui::Event*) { onDelete(raw->tag()); },
                          ui::kControlEventTouchDown);
        cell->setAccessoryView(made);
    }
    // Set for new and recycled buttons alike, since the handler reads the tag at the moment of the
    // press. A stale tag would offer the wrong picture for deletion.
    button->setTag(static_cast<int>(index));
    return cell;
}

void Form2::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Stored before the row is deselected, as didDeselectedRow looks at it when the table reports
    // a change of selection.
    currentIndexPath_ = path;
    table.deselectRowAtIndexPath(path, true);
}

void Form2::didDeselectedRow() {
    // Only the add row acts on a tap; picture rows are changed through their button alone.
    if (!currentIndexPath_ || currentIndexPath_->row != 0) return;
    // Any opening still waiting is dropped first, so several selection notices within 0.3 seconds
    // open the picker once.
    foundation::RunLoop::main().cancelPerforms(this, "onAddImage");
    foundation::RunLoop::main().performAfterDelay(0.3, [this] { onAddImage(); }, this, "onAddImage");
}

void Form2::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
    // A touch on the list leaves both scroll position and keyboard alone, so a tap on a row does
    // not shift the list away under the finger. Any other touch brings the page to its top, and
    // one outside the TeX box also ends the typing.
    const bool onList = touchOnKind<ui::TableView>(*this, touches) || touchOnKind<ui::TableViewCell>(*this, touches);
    if (!onList) {
        setContentOffset(ui::Point(0, 0), true);
        if (!touchOnKind<ui::TextView>(*this, touches)) tex_->resignFirstResponder();
    }
    ui::ScrollView::touchesBegan(touches, event);
}

// ---- Form3 -------------------------------------------------------------

Form3::Form3(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    addSubview(MakeStepTitle(LanguageManager::shared().getText("kFormulaStep3", "Formula", "Step 3")));
    addSubview(MakeFormLabel({5, 30, 310, 20}, LanguageManager::shared().getText("kFormulaParameterCount", "Formula", "Number of parameters (*)"), ui::Font::system(15)));
    count_ = std::make_shared<ui::TextField>(ui::Rect(5, 55, 310, 36));
    configureField(*count_);
    count_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    count_->setDelegate(this);
    addSubview(count_);
    // Three lines of room: the note wraps wherever the font needs, but
    // no-break spaces keep "from 0 to 26." together on one line. A deep red:
    // full red on the grey paper reads at only about 3:1.
    auto note = MakeFormLabel({5, 95, 310, 66},
                              LanguageManager::shared().getText("kFormulaParameterNote", "Formula", "Note: the number of parameters is from\u00A00\u00A0to\u00A026.\nThis field required if the "
                              "formula is calculable."),
                              ui::Font::system(13), ui::Color::rgb255(176, 0, 0));
    note->setNumberOfLines(0);
    addSubview(note);
}

Form3::~Form3() { FormDeallocTrace("Form3"); }

// Puts the number in the field without announcing it; the page count is posted only by onDone,
// when editing ends.
void Form3::setFormInfo(const FORM3_INFO& info) { count_->setText(std::to_string(info.m_nParamCount)); }

void Form3::getFormInfo(FORM3_INFO& info) const {
    // Text that does not start with a number, and an empty field, read as 0. The range is not
    // checked here but in onDone.
    info.m_nParamCount = static_cast<std::int32_t>(std::strtol(count_->text().c_str(), nullptr, 10));
}

void Form3::onDone() {
    // The pages follow the count the field shows, whatever the type: a
    // theory's pages hidden under a count of 1 could never be saved, and a
    // count a theory may not have is refused at Done with what to change.
    errno = 0;
    // errno had to be cleared first, because strtoll sets it on overflow but does not reset it on
    // success. An empty field reads as 0 and is accepted, which asks for no parameter pages.
    const long long count = std::strtoll(count_->text().c_str(), nullptr, 10);
    if (errno == ERANGE || count < 0 || count > static_cast<long long>(kMaxFormulaParameters)) {
        ShowEditorWarning(LanguageManager::shared().getText("kFormulaParameterRange", "Formula", "Out of range of parameters.\nAccept numbers 0..26 only."));
        return;
    }
    // The count travels in the notification's dictionary under kPageCountKey as a 64-bit integer.
    // The mode picks the name it is posted under, so create and edit wizards do not answer each
    // other's.
    foundation::Dictionary info;
    info.set(kPageCountKey, foundation::Value(static_cast<std::int64_t>(count)));
    foundation::NotificationCenter::defaultCenter().post(
        mode_ == WizardViewMode::Create ? kNotifyUpdatePages : kNotifyUpdatePagesEdit, this, info);
}

// A deletion arrives as an empty replacement, which holds no wrong character and is let through. A
// mixed paste such as "1a" is refused whole, not reduced to its digits.
bool Form3::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange, const std::string& replacement) {
    // Digits typed or pasted go in alike ("27" pasted is 27 typed, and the
    // count is checked when the box is left); anything else is said, never
    // dropped without a word.
    if (replacement.find_first_not_of("0123456789") == std::string::npos) return true;
    std::string said = LanguageManager::shared().getText(
        "kFormulaParameterCountDigits", "Formula",
        "\u201C%@\u201D is no whole number: the number of parameters takes digits only, 0 to 26");
    if (const std::size_t at = said.find("%@"); at != std::string::npos) said.replace(at, 2, replacement);
    ui::FormKeys::say(field, said);
    return false;
}

bool Form3::textFieldShouldReturn(ui::TextField& field) {
    // Giving up the focus ends the editing, and that runs onDone; calling onDone here as well
    // would post the count twice.
    field.resignFirstResponder();
    return true;
}

void Form3::textFieldDidEndEditing(ui::TextField&) { onDone(); }

void Form3::touchesBegan(const ui::TouchList&, const ui::Event&) { count_->resignFirstResponder(); }

// ---- Form4 -------------------------------------------------------------

Form4::Form4(const ui::Rect& frame) : ui::ScrollView(frame) {
    setBackgroundColor(ui::Color::clear());
    addSubview(MakeStepTitle(LanguageManager::shared().getText("kFormulaStep4First", "Formula", "Step 4 : Parameter 1"), kTitleTag));
    addSubview(MakeFormLabel({5, 30, 310, 20}, LanguageManager::shared().getText("kFormulaParameterName", "Formula", "Parameter's name and description (*)"), ui::Font::system(15)));
    nameDescription_ = std::make_shared<ui::TextField>(ui::Rect(5, 55, 310, 30));
    configureField(*nameDescription_);
    nameDescription_->setDelegate(this);
    addSubview(nameDescription_);
    addSubview(MakeFormLabel({5, 90, 310, 20}, LanguageManager::shared().getText("kFormulaParameterUnit", "Formula", "Unit of parameter in TeX"), ui::Font::system(15)));
    addSubview(MakeFormLabel({5, 108, 310, 20}, LanguageManager::shared().getText("kFormulaUnitExample", "Formula", "Ex: A, V, U, \\omega, \\alpha..."), ui::Font::system(13), kExampleGreen));
    unit_ = std::make_shared<ui::TextField>(ui::Rect(5, 132, 310, 30));
    configureField(*unit_);
    unit_->setDelegate(this);
    addSubview(unit_);
    // The box starts a gap right of its label, however long the word is in
    // the user's language ("Vorschau:" is wider than "Preview:").
    const std::string previewWord = LanguageManager::shared().getText("kFormulaPreviewColon", "Formula", "Preview:");
    const double previewWidth =
        std::ceil(gfx::defaultTextMetrics().measureLine(previewWord, ui::Font::system(15)).width);
    // The box keeps its right edge at 315, in line with the fields, and gives up width on the
    // left. A word 50 wide asks for 63 and stays at the minimum of 65, for a box of 250; one 60
    // wide moves it to 73 and leaves 242.
    const double boxLeft = std::max(65.0, 5 + previewWidth + 8);
    addSubview(MakeFormLabel({5, 175, previewWidth + 2, 20}, previewWord, ui::Font::system(15)));
    auto unitFrame = std::make_shared<UIRoundRectView>(ui::Rect(boxLeft, 165, 315 - boxLeft, 40));
    unitFrame->setRoundRect(false);
    addSubview(unitFrame);
    preview_ = std::make_shared<MIMEView>(ui::Rect(boxLeft, 165, 315 - boxLeft, 40));
    preview_->setBackgroundColor(ui::Color::clear());
    addSubview(preview_);
    renderPreview("\\text{N/A}");
    // As wide as the room left of the alias field.
    addSubview(MakeFormLabel({5, 212, 188, 20}, LanguageManager::shared().getText("kFormulaParameterAlias", "Formula", "Parameter's alias (a-z) (*)"), ui::Font::system(14)));
    alias_ = std::make_shared<ui::TextField>(ui::Rect(195, 209, 120, 30));
    configureField(*alias_);
    alias_->setDelegate(this);
    addSubview(alias_);
    addSubview(MakeFormLabel({5, 243, 310, 20}, LanguageManager::shared().getText("kFormulaParameterCalculable", "Formula", "Calculable (*)"), ui::Font::system(15)));
    calculable_ = std::make_shared<ui::Switch>(ui::Rect(221, 242, ui::Switch::kSize.width, ui::Switch::kSize.height));
    calculable_->setOn(true);
    calculable_->addTarget(this, [this](ui::Control&, const ui::Event*) { toggleCalculable(); },
                           ui::kControlEventValueChanged);
    addSubview(calculable_);
    addSubview(MakeFormLabel({5, 271, 310, 20}, LanguageManager::shared().getText("kFormulaToCalculate", "Formula", "Formula to calculate (*)"), ui::Font::system(15), ui::Color::black(),
                             kFormulaLabelTag));
    // The frame is only the painted background; the text view added after it has the same
    // rectangle and lies on top. Both are tagged so that showCalcField can hide them together.
    auto formulaFrame = std::make_shared<UIRoundRectView>(ui::Rect(5, 294, 310, 72));
    formulaFrame->setTag(kFormulaFrameTag);
    addSubview(formulaFrame);
    formula_ = std::make_shared<ui::TextView>(ui::Rect(5, 294, 310, 72));
    configureBox(*formula_, 16);
    formula_->setTag(kFormulaViewTag);
    formula_->setDelegate(this);
    addSubview(formula_);
    const std::string exampleText = LanguageManager::shared().getText("kFormulaCalculateExample", "Formula", kFullExample);
    const double exampleHeight = exampleHeightAt(exampleText, ui::Font::system(14));
    auto example = MakeFormLabel({5, kExampleTop, 310, std::max(115.0, exampleHeight)}, exampleText,
                                 ui::Font::system(14), kExampleGreen, kExampleTag);
    example->setNumberOfLines(0);
    addSubview(example);
    // Looks the label up by its tag, so it must run after the label has been added. It replaces
    // the frame and font given above.
    placeExample();

    auto& center = foundation::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(this, kNotifyUpdateTextViewForm4,
                                            [this](const foundation::Notification&) { updateTextView(); }));
    // Each observer is tied to one field as sender: typing a unit redraws the preview, typing an
    // alias filters it. The name's field needs neither.
    observers_.push_back(center.addObserver(this, ui::UITextFieldTextDidChangeNotification,
                                            [this](const foundation::Notification&) { textFieldDidChanged(*unit_); },
                                            unit_.get()));
    observers_.push_back(center.addObserver(this, ui::UITextFieldTextDidChangeNotification,
                                            [this](const foundation::Notification&) { textFieldDidChangedAlias(*alias_); },
                                            alias_.get()));
}

Form4::~Form4() { FormDeallocTrace("Form4"); }

double Form4::exampleHeightAt(const std::string& text, const ui::Font& font) {
    // The height limit of 10000 is there only so that no line is left out of the measure. The
    // width of 310 must match the label's, or the lines would wrap elsewhere than measured.
    return std::ceil(gfx::layoutText(gfx::defaultTextMetrics(), text, font, ui::Size{310, 10000},
                                     gfx::LineBreakMode::WordWrap)
                         .size.height);
}

// The example under the formula box, as tall as its lines in the user's
// language. It shows whole at rest, never a line cut through its letters:
// the full example where the page has the room (at a smaller size if that
// is what fits), else the example's short form, one line; only where even
// that has no room does it start at the page's foot, wholly out of sight
// until a drag brings it up whole. On the short screen the full example
// lay below the page's foot, and the user never learned it was there.
void Form4::placeExample() {
    auto* example = dynamic_cast<ui::Label*>(viewWithTag(kExampleTag));
    if (!example) return;
    const LanguageManager& texts = LanguageManager::shared();
    const std::string full = texts.getText("kFormulaCalculateExample", "Formula", kFullExample);
    const std::string brief = texts.getText("kFormulaCalculateExampleShort", "Formula", kShortExample);
    const double room = bounds().height() - kExampleTop - 5;
    // Text, font, height and top start out as the fallback, the full example beginning at the
    // page's foot. The loop overwrites them only when a candidate fits, so finding none needs no
    // branch of its own.
    double top = std::max(kExampleTop, bounds().height());
    std::string text = full;
    ui::Font font = ui::Font::system(kExampleFontSizes[0]);
    double height = exampleHeightAt(full, font);
    bool fits = false;
    for (const std::string* candidate : {&full, &brief}) {
        // The first size that fits wins, so the sizes have to run from large to small. All sizes
        // of the full text are tried before the short one gets a turn.
        for (double size : kExampleFontSizes) {
            const ui::Font smaller = ui::Font::system(size);
            const double needed = exampleHeightAt(*candidate, smaller);
            if (needed > room) continue;
            text = *candidate;
            font = smaller;
            height = needed;
            top = kExampleTop;
            fits = true;
            break;
        }
        if (fits) break;
    }
    example->setText(text);
    example->setFont(font);
    example->setFrame({5, top, 310, height});
    // A candidate that fits leaves at least 5 points below it, so the content is no taller than
    // the page. In the fallback the content reaches past the foot by the label's height and 5
    // points, which is what lets the user drag it up.
    setContentSize({kFormPageWidth, top + height + 5});
}

void Form4::boundsSizeDidChange(ui::Size oldSize) {
    ui::ScrollView::boundsSizeDidChange(oldSize);
    // The label's width is fixed, so a change of width alone cannot alter which example fits.
    if (oldSize.height != bounds().height()) placeExample();
}

void Form4::renderPreview(const std::string& tex) {
    // A unit too long for the buffer empties the preview. Unlike Form2's, this one tries no
    // smaller size.
    previewText_ = FitsTexRenderer(tex, "\\large") ? tex : std::string();
    preview_->renderExpression(previewText_.c_str(), "\\large");
}

// The id counts from 0 and the title from 1: id 0 shows as "Parameter 1".
void Form4::setParameterId(int id) {
    parameterId_ = id;
    if (auto* title = dynamic_cast<ui::Label*>(viewWithTag(kTitleTag)))
        title->setText(LanguageManager::shared().getText("kFormulaStep4", "Formula", "Step 4 : Parameter ") +
                       std::to_string(id + 1));
}

void Form4::setFormInfo(const FORM4_INFO& info) {
    nameDescription_->setText(info.m_strDescription.empty() ? info.m_strName
                                                             : info.m_strName + " - " + info.m_strDescription);
    alias_->setText(info.m_strAlias);
    unit_->setText(info.m_strUnit);
    renderPreview(info.m_strUnit);
    // The switch is set by the program here, so the formula's views are shown or hidden by the
    // explicit showCalcField below instead of relying on the switch's own event.
    calculable_->setOn(info.m_bCalculable);
    formula_->setText(info.m_strFormula);
    showCalcField(calculable_->isOn());
}

void Form4::getFormInfo(FORM4_INFO& info) const {
    SplitNameAndDescription(nameDescription_->text(), info.m_strName, info.m_strDescription);
    info.m_strAlias = trimmed(alias_->text());
    info.m_strUnit = trimmed(unit_->text());
    info.m_bCalculable = calculable_->isOn();
    // With the switch off, the record gets an empty formula while the hidden box keeps its text.
    // Switching it on again before leaving the page brings the formula back.
    info.m_strFormula = info.m_bCalculable ? trimmed(formula_->text()) : std::string();
}

void Form4::updateTextView() {
    const std::string text = formula_->text();
    formula_->setText(text);
}

void Form4::toggleCalculable() { showCalcField(calculable_->isOn()); }

void Form4::showCalcField(bool show) {
    // Hides by tag so that label, frame, box and example go together. Their contents and positions
    // are kept.
    for (int tag : {kFormulaLabelTag, kExampleTag, kFormulaViewTag, kFormulaFrameTag})
        if (ui::View* v = viewWithTag(tag)) v->setHidden(!show);
}

void Form4::textFieldDidChanged(ui::TextField& field) { renderPreview(field.text()); }

void Form4::textFieldDidChangedAlias(ui::TextField& field) {
    const std::string filtered = FilterAliasText(field.text());
    // Written back only when something was taken away, so an accepted letter does not cause
    // another change of the field.
    if (filtered != field.text()) field.setText(filtered);
}

void Form4::textFieldDidBeginEditing(ui::TextField& field) {
    // The name scrolls by 8 and the alias, further down at 209, by 85. The unit field asks for no
    // scrolling.
    if (&field == nameDescription_.get()) clearance_.begin(*this, 8);
    else if (&field == alias_.get()) clearance_.begin(*this, 85);
}

void Form4::textFieldDidEndEditing(ui::TextField&) { clearance_.end(*this); }

bool Form4::textFieldShouldReturn(ui::TextField& field) {
    // The old field lets go first, so its end of editing scrolls the page back before the next
    // field asks for its own position. The focus runs from name to unit to alias, and on to the
    // formula only when the switch is on, as the box is hidden otherwise.
    field.resignFirstResponder();
    if (&field == nameDescription_.get()) unit_->becomeFirstResponder();
    else if (&field == unit_.get()) alias_->becomeFirstResponder();
    else if (&field == alias_.get() && calculable_->isOn()) formula_->becomeFirstResponder();
    return true;
}

void Form4::textViewDidBeginEditing(ui::TextView&) {
    // Leaves the formula's label, at 271, 2 points below the top edge with the box right under it.
    clearance_.begin(*this, 269);
    // Arms a flag that shouldChangeTextInRange uses up: the first line break after the box gets
    // the focus is swallowed without closing the keyboard. It is set anew each time editing
    // begins.
    formulaModuleState().m_bSkipNextLineBreak = 1;
}

void Form4::textViewDidEndEditing(ui::TextView&) { clearance_.end(*this); }

bool Form4::shouldChangeTextInRange(ui::TextView& view, ui::TextRange, const std::string& replacement) {
    if (!hasLineBreak(replacement)) return true;
    // A reference into the module state, so clearing it here is seen by every page. The first
    // break clears the flag, the next one ends the editing, and neither enters the formula.
    auto& skip = formulaModuleState().m_bSkipNextLineBreak;
    if (skip) skip = 0;
    else view.resignFirstResponder();
    return false;
}

void Form4::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
    // A touch on any text field, even another one, leaves the focus to that field. Elsewhere all
    // four inputs are told to let go, since the page does not track which one is active.
    if (!touchOnKind<ui::TextField>(*this, touches)) {
        nameDescription_->resignFirstResponder();
        unit_->resignFirstResponder();
        alias_->resignFirstResponder();
        formula_->resignFirstResponder();
    }
    ui::ScrollView::touchesBegan(touches, event);
}
