// The profile list of the biorhythm module: people with their birthdays and
// each one's four percentages on the viewed date. Rows are added, edited,
// deleted, moved and chosen; every change is saved at once, with the chosen
// profile as the current profile.
#pragma once

#include <memory>
#include <optional>

#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "biorhythm/bio_profiles.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/view_controller.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class UIProfileTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "profileListCell";
    UIProfileTableViewCell();

    // {"name", "birthday" (text), "physc", "emoti", "intelle", "intui"}.
    void setData(const foundation::Dictionary& data);
    void setTick(bool ticked);
    void layoutSubviews() override;
    // The chosen row shows its mark instead.
    void setSelected(bool selected, bool animated) override { (void)selected, (void)animated; }

    ui::Label* nameLabel() const { return nameLabel_.get(); }
    ui::Label* birthdayLabel() const { return birthdayLabel_.get(); }
    ui::Label* percentageLabel(int cycle) const { return percentageLabels_[cycle].get(); }
    bool isTicked() const { return ticked_; }

private:
    std::shared_ptr<ui::Label> nameLabel_, birthdayLabel_;
    std::shared_ptr<ui::Label> percentageLabels_[4];
    std::shared_ptr<ui::ImageView> imgLine_, m_pImgViewTick;
    bool ticked_ = false;
};

class UIBioProfileViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewEditingDataSource,
                                   public ui::TableViewMovingDataSource,
                                   public ui::TableViewDelegate,
                                   public AddEditProfileDelegate {
public:
    UIBioProfileViewController();
    ~UIBioProfileViewController() override;

    void loadView() override;
    // The words in the new language; the list, its selection and an edit
    // in progress stay.
    void updateLanguage();
    void loadProfileList();
    void saveProfileList();
    // The row of the current profile, as decimal text; applied 0.2 s later.
    void setInitData(const std::string& row);
    void setIndexSelectedProfile(const std::string& row);
    void setDate(foundation::Date date) { dateToView_ = date; }
    void closeGotoDate(std::optional<foundation::Date> date);
    void addProfile(const foundation::Dictionary& profile) override;
    void editProfile(const foundation::Dictionary& profile) override;
    void reloadProfile();
    void pressedNewProfile();
    void pressedEditButton();
    void pressGotoDateButton();
    void pressedCloseButton();
    void closeView();
    static std::string getStringFromDate(foundation::Date date);

    const biorhythm::BioProfileList& profileList() const { return list_; }
    int selectedProfile() const { return list_.selectedRow(); }
    bool isEditing() const { return m_bEdit; }
    foundation::Date dateToView() const { return dateToView_; }
    ui::Label* m_pLblDateToView() const { return dateLabel_.get(); }
    ui::TableView* tableView() const { return table_.get(); }
    ui::Button* editButton() const { return editBtn_.get(); }
    ui::Button* addButton() const { return newProfileButton_.get(); }
    UIBioAdEditProfileViewController* editor() const { return editor_.get(); }

    // ---- table ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    bool canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 106; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    // The row's four percentages {"physc", …} on the viewed date.
    foundation::Dictionary valuesFor(foundation::Date birthday) const;
    void openEditor(bool editing);
    void layoutTitleBar();
    // The profiles again, and the words over the list while it holds none.
    void reloadRows();

    std::shared_ptr<ui::TableView> table_;
    biorhythm::BioProfileList list_;
    std::shared_ptr<ui::Button> editBtn_, newProfileButton_, gotoDateBtn_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> pairPlate_;  // the edit/add pair's picture
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> emptyHint_;  // how a profile is added, while there is none
    bool m_bEdit = false;
    foundation::Date dateToView_;
    std::shared_ptr<UIBioAdEditProfileViewController> editor_;
};
