// An explorer whose moves record their calls and, when asked, stop at the
// replace question exactly as the moves do: the destination level set, the
// trees they read kept, a moved category's contents collected, and the
// "Warning!" alert shown with the tag of the case.
#pragma once

#include <string>
#include <vector>

#include "explorer/tree_view.h"
#include "explorer/tree_view_controller.h"

namespace explorer_test {

class MoveStandIn : public TreeView {
public:
    using TreeView::TreeView;

    struct Call {
        std::string mode;  // "book" or "search"
        std::string book;
        std::vector<std::string> path;
    };
    std::vector<Call> calls;
    MoveOutcome outcome = MoveOutcome::NotMoved;
    bool askReplace = false;

    MoveOutcome moveItemModeBook(std::string book, std::vector<std::string> path) override;
    MoveOutcome moveItemModeSearch(std::string book, std::vector<std::string> path) override;

private:
    void stopAtReplaceQuestion(const std::string& book, const std::vector<std::string>& path, bool fromSearch);
};

class MoveStandInController : public TreeViewController {
protected:
    std::shared_ptr<TreeView> makeTreeView(const ui::Rect& frame) override;
};

}  // namespace explorer_test
