// The page on which the user picks an alarm sound: every regular file of a
// folder (no dot files), sorted by name regardless of case, shown without
// its extension; the current sound carries a check mark. A tap reports the
// whole file name at once and plays the sound 0.2 s later.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_player.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class selectSoundViewDelegate {
public:
    virtual ~selectSoundViewDelegate() = default;
    virtual void didSelectSoundwithName(const std::string& name) = 0;
};

// The folder's sound files in the chooser's order.
std::vector<std::string> ListSoundFiles(const std::string& folder);

class UISelectSoundViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    UISelectSoundViewController();
    ~UISelectSoundViewController() override;

    void loadView() override;
    void loadSoundNamesFromPath(const std::string& path);
    void updateIndexSoundWithName(const std::string& name);
    void stopAudioPlayer();
    void playAudioPlayerWithSoundAtIndex();
    void updateLanguage();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    selectSoundViewDelegate* delegate = nullptr;
    const std::vector<std::string>& sounds() const { return m_pArrSound; }
    int selectedSound() const { return m_iSelSound; }
    audio::AudioPlayer* preview() const { return m_pAudioPlayer.get(); }
    ui::TableView* tableView() const { return m_pTableView.get(); }

private:
    std::shared_ptr<ui::TableView> m_pTableView;
    std::vector<std::string> m_pArrSound;
    int m_iSelSound = -1;
    std::unique_ptr<audio::AudioPlayer> m_pAudioPlayer;
    std::string m_pPath;
};
