// The settings page: a grouped table whose controls edit the shared
// settings at once (module order and swiping; the display's function help,
// decimals, result length, number format and fractions; the skin; key
// sounds; the language). Closing it tells the application that settings
// may have changed, and that the module list changed when it did.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell_ui/window_pages.h"
#include "ui/segmented_control.h"
#include "ui/slider.h"
#include "ui/switch.h"
#include "ui/table_view.h"

class ModuleOrderController;
class ZRSoundSettingViewController;
class ZRSkinSettingViewController;
class ZRLanguageViewController;

class ZRSettingsController : public NavigatedPage,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    // Section and row of every setting.
    enum Section { kSectionOrder = 0, kSectionGeneral, kSectionSkin, kSectionSound, kSectionLanguage };

    ZRSettingsController();
    ~ZRSettingsController() override;

    void close();
    void updateLanguage();

    // ---- control actions ----
    void switchOnOffShowQuickBtn(const ui::Switch& sender);
    void switchOnOffHelp(const ui::Switch& sender);
    void sliderAction(const ui::Slider& sender);
    void sliderAction2(const ui::Slider& sender);
    void changeOutputMode(const ui::SegmentedControl& sender);
    void changeFraction(const ui::SegmentedControl& sender);
    void changeSoundState(const ui::Switch& sender);

    // ---- sub-pages while shown ----
    ModuleOrderController* moduleOrderPage() const { return m_pModulerOrder_.get(); }
    ZRSoundSettingViewController* soundPage() const { return m_pSoundSettingViewCtrl_.get(); }
    ZRSkinSettingViewController* skinPage() const { return m_pSkinSettingViewCtrl_.get(); }
    ZRLanguageViewController* languagePage() const { return m_pLanguageViewCtrl_.get(); }
    ui::TableView* tableView() const { return tableView_.get(); }

    void loadView() override;
    void viewDidAppear(bool animated) override;

    // ---- table ----
    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableViewCell> switchCell(ui::TableView& table, const ui::IndexPath& path);
    std::shared_ptr<ui::TableViewCell> sliderCell(ui::TableView& table, const ui::IndexPath& path);
    std::shared_ptr<ui::TableViewCell> segmentCell(ui::TableView& table, const ui::IndexPath& path);
    std::shared_ptr<ui::TableViewCell> textCell(ui::TableView& table, const std::string& text);
    void push(std::shared_ptr<ui::ViewController> page);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZRSoundSettingViewController> m_pSoundSettingViewCtrl_;
    std::shared_ptr<ZRSkinSettingViewController> m_pSkinSettingViewCtrl_;
    std::shared_ptr<ui::ViewController> m_pQuickLaunchSettingViewCtrl_;
    std::shared_ptr<ZRLanguageViewController> m_pLanguageViewCtrl_;
    std::shared_ptr<ModuleOrderController> m_pModulerOrder_;
};

// The display name of a skin: its language text in module "Settings", or
// the name itself when the pack has none.
std::string SkinDisplayName(const std::string& skinName);
// A sound as the user sees it: its file name without the extension
// ("Sound 01.wav" shows as "Sound 01").
std::string SoundDisplayName(const std::string& fileName);
