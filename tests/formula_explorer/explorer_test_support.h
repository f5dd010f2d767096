// Shared set-up of the explorer tests: a private home and bundle holding the
// fixture books (two built-in books as compiled files only, "User Define"
// as a book file), the module started on them with "Math" open, fixed text
// metrics of 10 by 20 points a character, and a headless window whose root
// presents the explorer as the formula module does.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/tree_view.h"
#include "explorer/tree_view_controller.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "graphics/text_metrics.h"
#include "host/headless_host.h"
#include "store/formula_records.h"
#include "ui/view_controller.h"

class CTreeDataFormula;

namespace explorer_test {

class ExplorerTest : public ::testing::Test {
protected:
    ExplorerTest();
    void SetUp() override;
    void TearDown() override;

    void startHost(ui::ScreenHeight height);
    // Presents the explorer over the window; a second call while one shows
    // is ignored, as the module ignores it.
    TreeView& openExplorer();
    TreeView* explorer() const;
    bool explorerShowing() const;

    // Taps a row as a user does, then lets the delayed click run.
    void tapRow(int row, bool waitForClick = true);
    void tapRowNamed(const std::string& name);
    std::vector<std::string> rowNames() const;
    void press(ui::BarButtonItem* item);
    void answerAlert(int index);
    // The replace question answered by the button that says "Yes" or "No".
    void answerReplace(bool yes);
    void settle(double seconds = 0.5);
    void writeSnapshot(const std::string& name);

    // The item of a book with its place and copies of its description and
    // detail, as the list's move choice fills the selected item.
    static FORMULA_NODE_INFO ItemInfo(const std::string& book, const std::string& trace, const std::string& name,
                                      std::uint32_t type, std::int32_t level);
    // Every record of the book as "trace|name", sorted.
    static std::vector<std::string> BookKeys(const std::string& book);
    // The same for a tree in memory, and for the library's items of a book
    // (with "@uuid" after each when asked).
    static std::vector<std::string> TreeKeys(const CTreeDataFormula& tree);
    static std::vector<std::string> LibraryKeys(const std::string& book, bool withUUIDs = false);
    static std::map<std::string, std::vector<std::uint8_t>> DocumentsSnapshot();
    static std::string Documents(const std::string& name);

    gfx::FixedTextMetrics metrics{0.625, 1.25};
    gfx::ScopedTextMetrics useMetrics{metrics};
    foundation::TemporaryFolder home{"formula-explorer"};
    foundation::TemporaryFolder bundle{"formula-explorer-bundle"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::optional<host::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<TreeViewController> presented;
    // Makes the controller openExplorer presents (a plain one when empty).
    std::function<std::shared_ptr<TreeViewController>()> makeController;
    foundation::ObserverToken backObserver;
    int backNotifications = 0;
};

}  // namespace explorer_test
