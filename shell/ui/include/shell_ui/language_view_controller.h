// The language page, pushed by the settings page: one row per installed
// language with its flag, a check mark on the current one, and a note below.
// Choosing a row stores the language in the settings and asks the
// application to reload the texts of every screen.
//
//   auto page = std::make_shared<ZRLanguageViewController>([app] { app->updateLanguage(); });
//   settingsNavigation->pushViewController(page, true);
//   ...
//   page->updateLanguage();   // the language changed elsewhere
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class ZRLanguageViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "20";
    static constexpr double kRowHeight = 44;
    static constexpr double kFooterHeight = 310;
    // A choice takes effect this long after the tap, so the row's highlight
    // shows first.
    static constexpr double kChoiceDelay = 0.1;

    // `languageChanged` runs after a choice was stored in the settings: the
    // application reloads the pack and tells every screen. Without one the
    // page reloads the shared pack and the interface font itself.
    explicit ZRLanguageViewController(std::function<void()> languageChanged = {});
    ~ZRLanguageViewController() override;

    // Reads the title and the note again, in the current language.
    void updateLanguage();
    // Applies the choice of a row (what a tap does, after the delay).
    void didSelectItemTableView(const ui::IndexPath& path);

    // The languages of the installed list, in its order (read when the view is made).
    const std::vector<std::string>& languages() const { return languages_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    // The note below the list while the table shows it.
    ui::Label* noteLabel() const { return noteLabel_.get(); }
    // The bundle's flag picture of a language (the file may be missing:
    // the row then shows no picture).
    static std::string flagImagePath(const std::string& language);

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void readLanguages();

    std::function<void()> languageChanged_;
    std::vector<std::string> languages_;
    std::vector<ui::Image> flags_;  // parallel to languages_; null where the bundle has none
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> noteLabel_;
};
