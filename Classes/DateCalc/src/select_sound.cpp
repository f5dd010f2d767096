/*
 * Lists the sound files of a folder in a table, marks the chosen one and plays it shortly after a
 * tap. The caller fills the list with loadSoundNamesFromPath() and then marks a row with
 * updateIndexSoundWithName(), which searches the names just loaded. A tap moves the mark and tells
 * the delegate at once, but puts the preview off by 0.2 seconds. The preview reads m_iSelSound
 * when it fires, so the index and the list are shared by the rows and the player.
 */
#include "datecalc/select_sound.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "datecalc/clock_timer_ui.h"
#include "datecalc/date_ui.h"
#include "foundation/run_loop.h"
#include "shell/language_manager.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/table_view_cell.h"

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, and bytes above 127 are
    // negative where char is signed, hence the unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<std::string> ListSoundFiles(const std::string& folder) {
    // A folder that cannot be opened gives an empty list, and an error during the walk ends it
    // with the names found so far.
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // A code of its own, so that an entry whose type cannot be read is skipped without ending
        // the loop, which stops on the other one.
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        names.push_back(name);
    }
    // The file system's order is arbitrary: by name, whatever the case.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        // Names alike but for case fall back to the plain comparison, so their order is fixed:
        // "Bell" comes before "bell", as 'B' is 66 and 'b' is 98.
        return la != lb ? la < lb : a < b;
    });
    return names;
}

UISelectSoundViewController::UISelectSoundViewController() = default;

UISelectSoundViewController::~UISelectSoundViewController() {
    // A waiting preview holds a bare this, so it has to go before the page does.
    foundation::RunLoop::main().cancelPerforms(this);
    stopAudioPlayer();
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
}

void UISelectSoundViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, DateCalcScreenHeight()));
    root->setBackgroundColor(ui::Color::white(0.8));
    m_pTableView = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
    m_pTableView->setAutoresizingMask(ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleWidth);
    m_pTableView->setRowHeight(40);
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    root->addSubview(m_pTableView);
    updateLanguage();
    setView(root);
}

void UISelectSoundViewController::updateLanguage() {
    setTitle(LanguageManager::shared().getText("kSelectSound", "DateCal", "Alarm Sound"));
}

void UISelectSoundViewController::loadSoundNamesFromPath(const std::string& path) {
    m_pPath = path;
    // The selected index stays as it was and still counts in the old list, until
    // updateIndexSoundWithName() sets it for the new one.
    m_pArrSound = ListSoundFiles(path);
    if (m_pTableView) m_pTableView->reloadData();
}

void UISelectSoundViewController::updateIndexSoundWithName(const std::string& name) {
    const auto it = std::find(m_pArrSound.begin(), m_pArrSound.end(), name);
    // -1 equals no row's number, so a name that is not in the list leaves the table without a
    // checkmark and the player without a sound.
    m_iSelSound = it == m_pArrSound.end() ? -1 : static_cast<int>(it - m_pArrSound.begin());
    if (m_pTableView) m_pTableView->reloadData();
}

int UISelectSoundViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(m_pArrSound.size()); }

std::shared_ptr<ui::TableViewCell> UISelectSoundViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("Sound");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Sound");
    const auto row = static_cast<std::size_t>(path.row);
    // The row shows the name without its extension; the lookup and the delegate use the full file
    // name.
    if (row < m_pArrSound.size()) cell->textLabel()->setText(std::filesystem::path(m_pArrSound[row]).stem().string());
    cell->setAccessoryType(path.row == m_iSelSound ? ui::TableViewCellAccessoryType::Checkmark
                                                   : ui::TableViewCellAccessoryType::None);
    return cell;
}

void UISelectSoundViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    m_iSelSound = path.row;
    // Only the last tap is heard: a newer tap replaces a preview still waiting.
    foundation::RunLoop::main().cancelPerforms(this, "playAudioPlayerWithSoundAtIndex");
    foundation::RunLoop::main().performAfterDelay(0.2, [this] { playAudioPlayerWithSoundAtIndex(); }, this,
                                                  "playAudioPlayerWithSoundAtIndex");
    if (delegate && static_cast<std::size_t>(path.row) < m_pArrSound.size())
        delegate->didSelectSoundwithName(m_pArrSound[static_cast<std::size_t>(path.row)]);
    table.reloadData();
}

void UISelectSoundViewController::playAudioPlayerWithSoundAtIndex() {
    stopAudioPlayer();
    if (m_iSelSound < 0 || static_cast<std::size_t>(m_iSelSound) >= m_pArrSound.size()) return;
    std::string error;
    m_pAudioPlayer = audio::AudioPlayer::withContentsOfFile(m_pPath + "/" + m_pArrSound[static_cast<std::size_t>(m_iSelSound)], &error);
    if (!m_pAudioPlayer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    m_pAudioPlayer->setNumberOfLoops(1);
    m_pAudioPlayer->play();
}

void UISelectSoundViewController::stopAudioPlayer() { StopSound(m_pAudioPlayer); }
