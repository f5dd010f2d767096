#include "biorhythm/bio_profile_view_controller.h"

#include <algorithm>
#include <cmath>

#include "biorhythm/bio_cycles.h"
#include "biorhythm/bio_ui.h"
#include "shell/language_manager.h"
#include "biorhythm/biorhythm_controller.h"
#include "foundation/clock.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"

using namespace biorhythm;

namespace {

constexpr double kRowHeight = 106;
constexpr double kLegendSize = 15;
constexpr const char* kRowValueKeys[] = {"physc", "emoti", "intelle", "intui"};
constexpr float kProfilePlaceholderPercentages[] = {0.7f, 42.3f, 24.7f, 99.5f};

foundation::Date profileNow() { return foundation::Date{foundation::currentClock().wallTime()}; }
std::string documents() { return foundation::applicationDocumentsPath(); }

// The edit/add pair's words.
constexpr double kPairFontSize = 13;

std::shared_ptr<ui::Button> smallButton(const ui::Rect& frame, const std::string& title, double fontSize) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(std::string(title), ui::kControlStateNormal);
    button->setTitleColor(kGreyText, ui::kControlStateNormal);
    button->titleLabel()->setFont(ui::Font::boldSystem(fontSize));
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    button->titleLabel()->setMinimumFontSize(9);
    button->setShowsTouchWhenHighlighted(true);
    return button;
}

}  // namespace

// ---------------------------------------------------------------- the row

UIProfileTableViewCell::UIProfileTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    nameLabel_ = makeLabel({}, ui::Font::system(18), kGreyText, ui::TextAlignment::Right);
    birthdayLabel_ = makeLabel({}, ui::Font::system(18), kGreyText, ui::TextAlignment::Right);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(birthdayLabel_);
    for (int i = 0; i < 4; ++i) {
        percentageLabels_[i] = makeLabel({}, ui::Font::system(kLegendSize), cycleTextColor(i));
        percentageLabels_[i]->setText(percentageText(i, kProfilePlaceholderPercentages[i]));
        percentageLabels_[i]->setAdjustsFontSizeToFitWidth(true);
        percentageLabels_[i]->setMinimumFontSize(9);
        contentView()->addSubview(percentageLabels_[i]);
    }
    imgLine_ = std::make_shared<ui::ImageView>(pulvaneImage("line.png"));
    contentView()->addSubview(imgLine_);
    m_pImgViewTick = std::make_shared<ui::ImageView>(pulvaneImage("tron.png"));
    contentView()->addSubview(m_pImgViewTick);
}

void UIProfileTableViewCell::setData(const foundation::Dictionary& data) {
    nameLabel_->setText(data.getString("name"));
    birthdayLabel_->setText(data.getString("birthday"));
    for (int i = 0; i < 4; ++i)
        percentageLabels_[i]->setText(percentageText(i, static_cast<float>(data.getReal(kRowValueKeys[i]))));
    setNeedsLayout();
}

void UIProfileTableViewCell::setTick(bool ticked) {
    ticked_ = ticked;
    m_pImgViewTick->setImage(pulvaneImage(ticked ? "tron_tick.png" : "tron.png"));
}

void UIProfileTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect content = contentView()->frame();
    const double x0 = 0, w = content.width(), h = content.height();
    const double y1 = static_cast<int>(2 * h / 3) - 16;
    const double y2 = static_cast<int>(2 * h / 3) + static_cast<int>(static_cast<int>(h / 3) / 2) - 11;
    m_pImgViewTick->setFrame({10, (h - 33) / 2 - 16, 33, 33});
    nameLabel_->setFrame({x0 + 75, 4, w - (x0 + 84), 20});
    birthdayLabel_->setFrame({x0 + 75, 28, w - (x0 + 84), 20});
    // Two columns that share the row's width, which editing narrows (the
    // delete control on the left, the reorder grip on the right).
    const double margin = 10, gap = 8;
    const double column = std::floor((w - 2 * margin - gap) / 2);
    const double x1 = x0 + margin, x2 = x1 + column + gap;
    percentageLabels_[0]->setFrame({x1, y1, column, 20});
    percentageLabels_[1]->setFrame({x1, y2, column, 20});
    percentageLabels_[2]->setFrame({x2, y1, column, 20});
    percentageLabels_[3]->setFrame({x2, y2, column, 20});
    // One size for the four, the largest at which the longest fits its column.
    double size = kLegendSize;
    for (const auto& label : percentageLabels_) {
        const double width = gfx::measureText(gfx::defaultTextMetrics(), label->text(), ui::Font::system(kLegendSize),
                                              ui::Size(1e6, 1e6), ui::LineBreakMode::Clip)
                                 .width;
        if (width > column) size = std::min(size, std::floor(kLegendSize * column / width * 2) / 2);
    }
    for (const auto& label : percentageLabels_) label->setFont(ui::Font::system(size));
    imgLine_->setFrame({x0, h - 2, w, 2});
}

// ---------------------------------------------------------------- the page

UIBioProfileViewController::UIBioProfileViewController() : dateToView_(profileNow()) {
    setTitle("profileView");
    loadProfileList();
}

UIBioProfileViewController::~UIBioProfileViewController() {
    foundation::RunLoop::main().cancelPerforms(this);
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

void UIBioProfileViewController::loadProfileList() { list_ = BioProfileList::load(documents()); }

void UIBioProfileViewController::saveProfileList() { (void)list_.save(documents(), profileNow()); }

void UIBioProfileViewController::loadView() {
    const double h = screenHeight();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h - 70));
    root->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
    root->setBackgroundColor(kScreenColor);

    // Between the menu button and the edit/add pair.
    auto title = makeLabel({50, 0, 100, 44}, ui::Font::boldSystem(20), ui::Color::whiteColor(), ui::TextAlignment::Center);
    root->addSubview(title);
    titleLabel_ = title;
    // The pair's plate and halves are placed by layoutTitleBar once their
    // words are known.
    pairPlate_ = std::make_shared<ui::ImageView>(ui::Rect(150, 5, 165, 35));
    pairPlate_->setImage(pulvaneImage("btnEditAdd.png"));
    root->addSubview(pairPlate_);
    editBtn_ = smallButton({150, 5, 82, 35}, "", kPairFontSize);
    editBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressedEditButton(); }, ui::kControlEventTouchUpInside);
    root->addSubview(editBtn_);
    newProfileButton_ = smallButton({232, 5, 83, 35}, "", kPairFontSize);
    newProfileButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressedNewProfile(); },
                                 ui::kControlEventTouchUpInside);
    root->addSubview(newProfileButton_);

    auto bar = std::make_shared<ui::ImageView>(ui::Rect(0, 44, 320, 45));
    bar->setImage(pulvaneImage("imgBgrSubbar.png"));
    root->addSubview(bar);
    auto frame = std::make_shared<ui::ImageView>(ui::Rect(5, 50, 245, 33));
    frame->setImage(pulvaneImage("nameBar.png"));
    root->addSubview(frame);
    auto gotoDate = smallButton({247, 50, 72, 32}, "", 12);
    gotoDateBtn_ = gotoDate;
    gotoDate->setBackgroundImage(pulvaneImage("btnGotodate.png"), ui::kControlStateNormal);
    // The words stay inside the picture's rounded plate.
    gotoDate->setContentEdgeInsets({0, kGotoDateInset, 0, kGotoDateInset});
    gotoDate->addTarget(this, [this](ui::Control&, const ui::Event*) { pressGotoDateButton(); }, ui::kControlEventTouchUpInside);
    root->addSubview(gotoDate);
    dateLabel_ = makeLabel({5, 50, 240, 31}, ui::Font::system(15), ui::Color::whiteColor(), ui::TextAlignment::Center);
    dateLabel_->setText(getStringFromDate(dateToView_));
    root->addSubview(dateLabel_);

    table_ = std::make_shared<ui::TableView>(ui::Rect(0, 90, 320, h - 160), ui::TableViewStyle::Plain);
    table_->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    table_->setSeparatorColor(ui::Color::clear());
    table_->setRowHeight(kRowHeight);
    table_->setBackgroundColor(std::nullopt);
    table_->setOpaque(false);
    table_->setAllowsSelectionDuringEditing(true);
    table_->setDataSource(this);
    table_->setDelegate(this);
    root->addSubview(table_);
    // Light grey on the dark page, over the list's top; taps go to the list.
    emptyHint_ = makeLabel({20, 106, 280, 64}, ui::Font::system(15), ui::Color::rgb255(200, 200, 205),
                           ui::TextAlignment::Center);
    emptyHint_->setNumberOfLines(0);
    emptyHint_->setUserInteractionEnabled(false);
    root->addSubview(emptyHint_);
    setView(root);
    if (m_bEdit) table_->setEditing(true, false);
    updateLanguage();
}

void UIBioProfileViewController::setInitData(const std::string& row) {
    foundation::RunLoop::main().performAfterDelay(0.2, [this, row] { setIndexSelectedProfile(row); }, this);
}

void UIBioProfileViewController::setIndexSelectedProfile(const std::string& row) {
    list_.setSelectedRow(std::atoi(row.c_str()));
    reloadRows();
}

void UIBioProfileViewController::closeGotoDate(std::optional<foundation::Date> date) {
    if (!date) return;
    dateToView_ = *date;
    if (dateLabel_) dateLabel_->setText(getStringFromDate(*date));
    reloadRows();
}

void UIBioProfileViewController::addProfile(const foundation::Dictionary& profile) {
    list_.addProfile(profile);
    reloadProfile();
}

void UIBioProfileViewController::editProfile(const foundation::Dictionary& profile) {
    list_.editProfile(profile);
    reloadProfile();
}

void UIBioProfileViewController::reloadProfile() {
    reloadRows();
    saveProfileList();
}

void UIBioProfileViewController::reloadRows() {
    if (table_) table_->reloadData();
    if (!emptyHint_) return;
    emptyHint_->setText(LanguageManager::shared().getText("kNoProfilesHint", "Biorhythm",
                                                          "No profiles yet: tap Add to enter a name and a birthday."));
    emptyHint_->setHidden(list_.count() > 0);
}

void UIBioProfileViewController::openEditor(bool editing) {
    if (!editor_) {
        editor_ = std::make_shared<UIBioAdEditProfileViewController>();
        editor_->setDelegate(this);
    }
    // The bar buttons belong to the editor: they hold it weakly.
    std::weak_ptr<UIBioAdEditProfileViewController> editor = editor_;
    presentBioModal(
        editor_, [editor] { if (auto e = editor.lock()) e->onCancel(); },
        [editor] { if (auto e = editor.lock()) e->onClickDone(); });
    editor_->setM_bModeEdit(editing);
    editor_->setTitle(editing ? LanguageManager::shared().getText("kEditProfile", "Biorhythm", "Edit Profile")
                              : LanguageManager::shared().getText("kAddProfile", "Biorhythm", "Add Profile"));
    if (editing) {
        editor_->setData(list_.at(list_.selectedRow()));
    } else {
        editor_->refresh();
    }
}

void UIBioProfileViewController::updateLanguage() {
    if (!titleLabel_) return;
    const LanguageManager& texts = LanguageManager::shared();
    titleLabel_->setText(texts.getText("kProfile", "Biorhythm", "Profile"));
    editBtn_->setTitle(m_bEdit ? texts.getText("kDone", "More", "Done") : texts.getText("kEdit", "More", "Edit"),
                       ui::kControlStateNormal);
    newProfileButton_->setTitle(texts.getText("kAdd", "Biorhythm", "Add"), ui::kControlStateNormal);
    layoutTitleBar();
    gotoDateBtn_->setTitle(texts.getText("kGoToDate", "Biorhythm", "Go to date"), ui::kControlStateNormal);
    dateLabel_->setText(getStringFromDate(dateToView_));
    reloadRows();
    // The editor kept from an earlier opening is made again at its next one,
    // in the new words and wheels (it is filled afresh at every opening).
    if (editor_ && !(editor_->isViewLoaded() && editor_->view()->window())) editor_.reset();
}

// The edit/add pair: two equal halves of one plate at the right end of the
// bar, each wide enough for the longest of its words ("Bearbeiten",
// "Fertig", "Hinzufügen") at the pair's full size with the plate's rounded
// ends and middle bar kept clear; the page title takes the room left of it.
void UIBioProfileViewController::layoutTitleBar() {
    constexpr double kPairRight = 315, kPairTop = 5, kPairHeight = 35;
    constexpr double kNarrowestHalf = 82.5;
    constexpr double kTitleLeft = 50;  // right of the menu button
    // Beside a word: the plate's edge (2 points in; its rounded corners lie
    // above and below the words) and 6 points of the plate's face.
    constexpr double kWordInset = 8;
    const LanguageManager& texts = LanguageManager::shared();
    const ui::Font font = ui::Font::boldSystem(kPairFontSize);
    double widest = 0;
    for (const std::string& word : {texts.getText("kEdit", "More", "Edit"), texts.getText("kDone", "More", "Done"),
                                    texts.getText("kAdd", "Biorhythm", "Add")})
        widest = std::max(widest, gfx::measureText(gfx::defaultTextMetrics(), word, font, ui::Size(1e6, 1e6),
                                                   ui::LineBreakMode::Clip)
                                      .width);
    const double half = std::max(kNarrowestHalf, std::ceil(widest) + 2 * kWordInset);
    const double left = kPairRight - 2 * half;
    pairPlate_->setFrame({left, kPairTop, 2 * half, kPairHeight});
    editBtn_->setFrame({left, kPairTop, half, kPairHeight});
    newProfileButton_->setFrame({left + half, kPairTop, half, kPairHeight});
    titleLabel_->setFrame({kTitleLeft, 0, left - kTitleLeft, 44});
}

void UIBioProfileViewController::pressedNewProfile() { openEditor(false); }

void UIBioProfileViewController::pressedEditButton() {
    if (!table_) return;
    if (table_->isEditing()) {
        table_->setEditing(false, false);
        m_bEdit = false;
        editBtn_->setTitle(LanguageManager::shared().getText("kEdit", "More", "Edit"), ui::kControlStateNormal);
    } else {
        table_->setEditing(true, true);
        m_bEdit = true;
        editBtn_->setTitle(LanguageManager::shared().getText("kDone", "More", "Done"), ui::kControlStateNormal);
    }
}

void UIBioProfileViewController::pressGotoDateButton() {
    foundation::NotificationCenter::defaultCenter().post(kOpenGotoDateNotification, this, dateInfo(dateToView_));
}

void UIBioProfileViewController::pressedCloseButton() {
    saveProfileList();
    foundation::RunLoop::main().performAfterDelay(0, [this] { closeView(); }, this);
}

void UIBioProfileViewController::closeView() {
    foundation::NotificationCenter::defaultCenter().post(kCloseSubviewNotification);
}

std::string UIBioProfileViewController::getStringFromDate(foundation::Date date) { return mediumDateText(date); }

foundation::Dictionary UIBioProfileViewController::valuesFor(foundation::Date birthday) const {
    if (g_pBiorhythmController) return g_pBiorhythmController->getValueProfWithBirthdayDate(birthday);
    const int days = getDaysWithToDate(birthday, dateToView_);
    foundation::Dictionary values;
    for (int i = 0; i < 4; ++i)
        values.set(kRowValueKeys[i], static_cast<double>(cyclePercentage(days, kBioCycles[i].period)));
    return values;
}

int UIBioProfileViewController::numberOfRowsInSection(ui::TableView&, int) { return list_.count(); }

std::shared_ptr<ui::TableViewCell> UIBioProfileViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    auto reused = table.dequeueReusableCellWithIdentifier(UIProfileTableViewCell::kIdentifier);
    auto cell = std::dynamic_pointer_cast<UIProfileTableViewCell>(reused);
    if (!cell) cell = std::make_shared<UIProfileTableViewCell>();
    cell->setTick(path.row == list_.selectedRow());
    const foundation::Dictionary profile = list_.at(path.row);
    const foundation::Date birthday = *profile.get(kProfileBirthday).asDate();
    foundation::Dictionary data = valuesFor(birthday);
    data.set("name", shownProfileName(profile));
    data.set("birthday", getStringFromDate(birthday));
    cell->setData(data);
    return cell;
}

void UIBioProfileViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                    const ui::IndexPath& path) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    list_.removeRow(path.row);
    saveProfileList();
    reloadRows();
}

void UIBioProfileViewController::moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from,
                                                    const ui::IndexPath& to) {
    list_.moveRow(from.row, to.row);
    saveProfileList();
    // The marks follow their profiles to their new rows.
    for (ui::TableViewCell* cell : table.visibleCells()) {
        auto* row = dynamic_cast<UIProfileTableViewCell*>(cell);
        if (auto path = row ? table.indexPathForCell(row) : std::nullopt) row->setTick(path->row == list_.selectedRow());
    }
}

void UIBioProfileViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    list_.setSelectedRow(path.row);
    if (!m_bEdit) {
        if (path.row < list_.count()) {
            table.reloadData();
            pressedCloseButton();
        }
    } else if (list_.count() > 0) {
        openEditor(true);
    }
}
