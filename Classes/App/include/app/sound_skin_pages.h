// The two choice pages pushed from the settings page: the key-click sound
// (the ten built-in sounds; the choice plays at once) and the skin (applied
// at once). Each choice is stored the moment it is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/table_view.h"
#include "ui/view_controller.h"

class ZRSoundSettingViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static constexpr int kSoundCount = 10;
    // "Sound 01.wav" ... "Sound 10.wav".
    static std::string soundFileName(int row);

    void didSelectItemTableView(const ui::IndexPath& path);
    void updateLanguage();
    void setCurNameSound(const std::string& name) { m_pCurSoundName_ = name; }
    ui::TableView* tableView() const { return tableView_.get(); }

    void loadView() override;
    void viewDidLoad() override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::string m_pCurSoundName_;
};

class ZRSkinSettingViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    // The skins offered when the caches hold no list of installed skins.
    static std::vector<std::string> builtInSkins();

    ZRSkinSettingViewController();
    ~ZRSkinSettingViewController() override;

    void updateLanguage();
    void didSelectItemTableView(const ui::IndexPath& path);
    const std::vector<std::string>& skins() const { return arrSkins_; }
    ui::TableView* tableView() const { return tableView_.get(); }

    void loadView() override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::string> arrSkins_;
};
