// Every row of the lists on a screen deleted as a user deletes rows: the
// Delete button a row shows, the minus before a row while the list is
// edited, the screen's Edit control that brings the minus, and where there
// is none, a finger swiped across a row. A list whose rows cannot be
// deleted so (no delete for its rows at all, a row that offers none) is
// left as it is.
//
//   for (const tour::EmptiedList& l : tour::EmptyEveryList(host, settle))
//       ...;  // then EmptyListsWithoutHint(host.window()) on what is left
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/headless_host.h"

namespace tour {

struct EmptiedList {
    std::string list;    // as findings name a view
    int rowsBefore = 0;  // the rows it held
    int rowsLeft = 0;    // and holds now: 0 when every one went
    std::string how;     // the controls that deleted them, in order
    bool editing = false;  // still edited (an Edit control turned on)
};

// Empties, one after the other, every list in front that holds rows and
// lets the user delete them (a list laid over another comes first).
// `settle` lets the screen come to rest after each step.
std::vector<EmptiedList> EmptyEveryList(host::HeadlessHost& host, const std::function<void()>& settle);

}  // namespace tour
