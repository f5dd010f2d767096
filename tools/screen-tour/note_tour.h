// The notes' run of the screen tour: every journey reached afresh for each
// way a user brings up a note (NoteKinds), and each note that shows checked
// where it lies and how it reads (CheckShownNotes). Its picture goes to
// OUT/notes/<variant>/ for a look.
//
//   for (const NoteVisit& seen : VisitNotes(variant, journey, out)) ...
#pragma once

#include <string>
#include <vector>

#include "journeys.h"
#include "screen_checks.h"
#include "tour_app.h"

namespace tour {

struct NoteVisit {
    std::string kind;  // NoteKind::name
    std::string note;  // the words of the note that showed; empty when none did
    std::vector<Finding> findings;
    bool reached = true;  // false when the journey's steps failed
};

// Each note kind on the journey's screen in the variant.
std::vector<NoteVisit> VisitNotes(const Variant& variant, const Journey& journey, const std::string& out);

// The variants the notes' run visits a journey in: both heights in English
// and German upright, and the short screen turned in both where the screen
// turns.
std::vector<Variant> NoteVariants();
bool NoteVariantFits(const Variant& variant, const Journey& journey);

}  // namespace tour
