// The wizard's four kinds of page, each 320 × 377 points:
//   Form1  name, description and type;
//   Form2  the formula in TeX with its live preview and illustration images;
//   Form3  the number of parameters, posted when its field stops editing;
//   Form4  one parameter: name and description, unit with preview, alias,
//          calculable switch and the formula that calculates it.
// Each shows a record with setFormInfo and fills one with getFormInfo; none
// keeps a record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/edit_views.h"
#include "editors/form_records.h"
#include "foundation/notification_center.h"
#include "ui/alert_view.h"
#include "ui/scroll_view.h"
#include "ui/segmented_control.h"
#include "ui/switch.h"
#include "ui/table_view.h"
#include "ui/text_field.h"
#include "ui/text_view.h"

class MIMEView;

// Notifications between the pages and their wizard. The count of
// "updatePages" and "updatePagesEdit" is the user info's "Count".
inline constexpr const char* kNotifyUpdatePages = "updatePages";
inline constexpr const char* kNotifyUpdatePagesEdit = "updatePagesEdit";
inline constexpr const char* kNotifyUpdateTextViewForm1 = "updateTextViewForm1";
inline constexpr const char* kNotifyUpdateTextViewForm4 = "updateTextViewForm4";
inline constexpr const char* kNotifyOpenImagePicker = "openImagePicker";
inline constexpr const char* kNotifyCloseImagePicker = "closeImagePicker";
inline constexpr const char* kNotifyCloseImagePickerEdit = "closeImagePickerEdit";
inline constexpr const char* kPageCountKey = "Count";

inline constexpr double kFormPageWidth = 320;
inline constexpr double kFormPageHeight = 377;

// The pages' lifetimes in the debug log: standard error, only while
// ZORVEX_DEBUG_LOG is set.
void FormDeallocTrace(const char* className);

// ---- Step 1 ------------------------------------------------------------
class Form1 : public ui::ScrollView, public ui::TextViewDelegate {
public:
    static constexpr int kDescriptionLabelTag = 113;
    static constexpr int kNameLabelTag = 114;
    static constexpr int kTitleTag = 115;
    static constexpr int kTypeLabelTag = 116;

    explicit Form1(const ui::Rect& frame);
    ~Form1() override;

    std::int32_t* m_ref_nFormulaType() const { return typeRef_; }
    void setM_ref_nFormulaType(std::int32_t* type) { typeRef_ = type; }

    void setFormInfo(const FORM1_INFO& info);
    void getFormInfo(FORM1_INFO& info) const;
    void segmentCtrlChanged();

    bool shouldChangeTextInRange(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;

    UIxTextView* m_pEditFormulaName() const { return name_.get(); }
    UIxTextView* m_pEditDescription() const { return description_.get(); }
    ui::SegmentedControl* m_pSegCtrl() const { return segments_.get(); }

private:
    static constexpr double kRestingNameHeight = 34;
    // The name's box and what follows it, laid out for the name at rest.
    void layoutNameAtRest();
    // The name box's height at rest: one line, or the name's lines.
    double restingNameHeight() const;

    std::shared_ptr<UIxTextView> name_;
    std::shared_ptr<UIxTextView> description_;
    std::shared_ptr<ui::SegmentedControl> segments_;
    std::int32_t* typeRef_ = nullptr;
};

// Moves a step so that the box typed into stays clear of the on-screen
// keyboard, and back when the typing ends. Only while that keyboard shows:
// a step typed from the desk never moves under the pointer (a click meant
// for the next box would land on what moved there).
class KeyboardClearance {
public:
    void begin(ui::ScrollView& page, double offsetY);
    void end(ui::ScrollView& page);

private:
    bool moved_ = false;
};

// ---- Step 2 ------------------------------------------------------------
class Form2 : public ui::ScrollView,
              public ui::TextViewDelegate,
              public ui::TableViewDataSource,
              public ui::TableViewDelegate,
              public ui::AlertViewDelegate {
public:
    static constexpr const char* kExampleTex = "\\text\\frac{1}{C} = \\sum_{i=1}^n \\frac{1}{C_i}";
    static constexpr double kListTop = 300;

    explicit Form2(const ui::Rect& frame);
    ~Form2() override;

    WizardViewMode m_nViewMode() const { return mode_; }
    void setM_nViewMode(WizardViewMode mode) { mode_ = mode; }

    void setFormInfo(const FORM2_INFO& info);
    void getFormInfo(FORM2_INFO& info) const;
    void clearImageArray();
    void updateTextView();
    void onAddImage();
    void imagePickerClose();
    void onDelete(int index);

    // The preview's TeX: the box's text, or nothing when the renderer would
    // refuse it (too long for its buffer). A cheat sheet's text shows as its
    // snippets, one under the other, as large as lets them all fit the box.
    void renderPreview(const std::string& tex);
    // The type chosen on step 1 (shared with it), which tells how the
    // preview reads the text.
    void setM_ref_nFormulaType(std::int32_t* type) { typeRef_ = type; }

    // ---- delegates ----
    void textViewDidChange(ui::TextView& view) override;
    bool shouldChangeTextInRange(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;

    const std::vector<std::string>& m_arrIllustratedImage() const { return images_; }
    UIxTextView* m_pTxtView() const { return tex_.get(); }
    MIMEView* m_pMimeView() const { return preview_.get(); }
    ui::TableView* m_pTableView() const { return table_.get(); }
    int m_nDeletingItemIndex() const { return deletingIndex_; }
    // The preview's last TeX as typeset ("" after a refusal).
    const std::string& previewText() const { return previewText_; }

    // The positions in the list of the entries that are pictures (the
    // rows after "Tap here"), in order.
    std::vector<std::size_t> pictureIndices() const;

private:
    void didDeselectedRow();
    void fitImageList();
    void renderSnippets(const std::string& tex);

    std::shared_ptr<UIxTextView> tex_;
    std::shared_ptr<MIMEView> preview_;
    std::shared_ptr<ui::TableView> table_;
    std::vector<std::string> images_;
    std::optional<ui::IndexPath> currentIndexPath_;
    int deletingIndex_ = 0;
    WizardViewMode mode_ = WizardViewMode::Create;
    std::string previewText_;
    std::vector<foundation::ObserverToken> observers_;
    std::int32_t* typeRef_ = nullptr;
    std::shared_ptr<ui::View> snippets_;
    KeyboardClearance clearance_;
};

// ---- Step 3 ------------------------------------------------------------
class Form3 : public ui::View, public ui::TextFieldDelegate {
public:
    explicit Form3(const ui::Rect& frame);
    ~Form3() override;

    std::int32_t* m_ref_nFormulaType() const { return typeRef_; }
    void setM_ref_nFormulaType(std::int32_t* type) { typeRef_ = type; }
    WizardViewMode m_nViewMode() const { return mode_; }
    void setM_nViewMode(WizardViewMode mode) { mode_ = mode; }

    void setFormInfo(const FORM3_INFO& info);
    void getFormInfo(FORM3_INFO& info) const;
    // Checks the count and posts it.
    void onDone();

    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;

    ui::TextField* m_pEditNumberParameter() const { return count_.get(); }

private:
    std::shared_ptr<ui::TextField> count_;
    std::int32_t* typeRef_ = nullptr;
    WizardViewMode mode_ = WizardViewMode::Create;
};

// ---- Step 4 ------------------------------------------------------------
class Form4 : public ui::ScrollView, public ui::TextFieldDelegate, public ui::TextViewDelegate {
public:
    static constexpr int kTitleTag = 113;
    static constexpr int kFormulaLabelTag = 12345;
    static constexpr int kExampleTag = 12346;
    static constexpr int kFormulaViewTag = 12347;
    static constexpr int kFormulaFrameTag = 12348;

    explicit Form4(const ui::Rect& frame);
    ~Form4() override;

    int m_nParameterId() const { return parameterId_; }
    void setParameterId(int id);
    void setFormInfo(const FORM4_INFO& info);
    void getFormInfo(FORM4_INFO& info) const;
    void updateTextView();
    void showCalcField(bool show);
    void toggleCalculable();

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    bool shouldChangeTextInRange(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;

    ui::TextField* m_pEditName_Description() const { return nameDescription_.get(); }
    ui::TextField* m_pEditUnit() const { return unit_.get(); }
    ui::TextField* m_pEditAlias() const { return alias_.get(); }
    ui::TextView* m_pCalcFormulaTxtView() const { return formula_.get(); }
    ui::Switch* m_pSwitchCalculable() const { return calculable_.get(); }
    MIMEView* m_pMimeView() const { return preview_.get(); }
    const std::string& previewText() const { return previewText_; }

protected:
    void boundsSizeDidChange(ui::Size oldSize) override;

private:
    static constexpr double kExampleTop = 366;
    static constexpr const char* kFullExample =
        "Ex: All parameters in the formula is in alias:\n(a+c)/(a*c^2)\nAlias of parameter 1 is \"a\"\n"
        "Alias of other parameter is \"b\", \"d\", \"e\".\nYou can use functions as sin(), cos(), asin()...";
    static constexpr const char* kShortExample = "Ex: (a+c)/(a*c^2), sin(a), cos(b)...";
    // The example's sizes, largest first, tried for a page with little room.
    static constexpr double kExampleFontSizes[] = {14, 13, 12};
    static double exampleHeightAt(const std::string& text, const ui::Font& font);
    void placeExample();
    void textFieldDidChanged(ui::TextField& field);
    void textFieldDidChangedAlias(ui::TextField& field);
    void renderPreview(const std::string& tex);

    std::shared_ptr<MIMEView> preview_;
    int parameterId_ = 0;
    std::shared_ptr<ui::TextField> nameDescription_;
    std::shared_ptr<ui::TextField> unit_;
    std::shared_ptr<ui::TextField> alias_;
    std::shared_ptr<ui::TextView> formula_;
    std::shared_ptr<ui::Switch> calculable_;
    std::string previewText_;
    std::vector<foundation::ObserverToken> observers_;
    KeyboardClearance clearance_;
};

// How step 4 reads its name-and-description field: split at the first
// " - " into name and description, both trimmed; no " - " leaves it all to
// the name.
void SplitNameAndDescription(const std::string& text, std::string& name, std::string& description);
// The alias field after a change: at most one ASCII letter; anything else
// loses its last character (a whole UTF-8 character, not a byte).
std::string FilterAliasText(const std::string& text);
// Whether a TeX text fits the renderer's work buffer with its size command.
bool FitsTexRenderer(const std::string& tex, const std::string& size);
