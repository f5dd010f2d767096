// The tour's check that a screen with an empty list says why:
//
//   empty list   a shown list (table view) with no rows, in front, and no
//                text in sight over its part of the screen that tells the
//                user why it is empty or how to fill it (a hint label laid
//                over the list, its background or header view). A section's
//                header, a row's text, a control's title and the refusal
//                line are no hint.
//
//   auto findings = EmptyListsWithoutHint(host.window());
#pragma once

#include <vector>

#include "screen_checks.h"
#include "ui/table_view.h"
#include "ui/view.h"

namespace tour {

// A list shorter than this (points in sight) is no page a user reads as
// empty: a strip, or a list the screen has not opened yet.
inline constexpr double kSmallestEmptyList = 44;

std::vector<Finding> EmptyListsWithoutHint(const ui::View& root);

// The rows the list holds, in all its sections.
int RowsOf(const ui::TableView& list);

}  // namespace tour
