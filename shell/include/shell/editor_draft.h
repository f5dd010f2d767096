// What the user typed or chose in an open editor outlives the program's end,
// as a mail being written does: the editor keeps its form as the user
// changes it, through the one path for user files, and lets it go when it
// closes (saved, or left and the typing discarded). A form of the same kind
// opened later on the same item, after a kill or a power cut, finds it,
// shows it and says so. One editor kind, one file: "<AppData>/<name>.plist".
//
//   FormDraft draft_{"timerDraft"};
//   if (auto kept = draft_.open(form(), item)) { show(*kept); draft_.sayRestored(isAppeared()); }
//   draft_.inFront();           // in viewDidAppear
//   draft_.changed(form());     // at each change the user makes
//   draft_.close();             // saved, or left with the changes discarded
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/plist_shape.h"
#include "foundation/value.h"

// The draft's file.
class EditorDraft {
public:
    explicit EditorDraft(std::string name) : name_(std::move(name)) {}

    std::filesystem::path file() const;
    void keep(const foundation::Dictionary& draft) const;
    // The kept draft, in the shape its editor uses; none when nothing was
    // kept or the file is damaged (kept aside and told).
    std::optional<foundation::Dictionary> read(const foundation::PlistShape& shape) const;
    void drop() const;

private:
    std::string name_;
};

// One editor's form from its opening to its close. A form unlike the one it
// opened with is kept; one brought back to it keeps nothing, so an editor
// opened and left unchanged writes nothing, and leaves another item's draft
// where it is.
class FormDraft {
public:
    explicit FormDraft(std::string name) : draft_(std::move(name)) {}

    // The form opened as `opened` on `item` (none: a new one): the form kept
    // for that item before the program ended, to show instead, if any.
    std::optional<foundation::Dictionary> open(const foundation::Dictionary& opened,
                                               std::optional<foundation::Dictionary> item = std::nullopt);
    void changed(const foundation::Dictionary& form);
    // The form shows a kept draft: "Draft Restored" is said over it at once
    // when it is in front, else when it comes in front (inFront()).
    void sayRestored(bool formInFront);
    void inFront();
    // Saved, or left with its changes discarded: nothing is offered again.
    void close();
    const EditorDraft& file() const { return draft_; }

private:
    EditorDraft draft_;
    foundation::Dictionary opened_;
    std::optional<foundation::Dictionary> item_;
    bool open_ = false;
    bool kept_ = false;  // the file holds this form
    bool sayWhenInFront_ = false;
};

// The alert over a form that a kept draft filled: what the user sees was
// typed before the program ended, not given by the program.
void TellDraftRestored();
