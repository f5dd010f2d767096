/*
 * Tries each way of bringing up a typing note on a journey's screen and records what the note says
 * and which checks it fails. A caller takes the variants from NoteVariants, drops unsuitable pairs
 * with NoteVariantFits, and passes the rest to VisitNotes, which saves a picture and a view tree
 * for each note shown.
 */
#include "note_tour.h"

#include <cctype>
#include <filesystem>

#include "foundation/file_system.h"
#include "graphics/bitmap.h"
#include "host/script_runner.h"
#include "graphics/context.h"
#include "note_checks.h"

namespace tour {

namespace {

std::string fileName(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    return s;
}

}  // namespace

std::vector<Variant> NoteVariants() {
    std::vector<Variant> out;
    for (bool landscape : {false, true})
        for (auto height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568})
            for (const char* language : {"English", "German"})
                if (!landscape || height == ui::ScreenHeight::Phone480)
                    out.push_back(Variant{height, landscape, language});
    return out;
}

bool NoteVariantFits(const Variant& variant, const Journey& journey) {
    return !journey.reminder && (!variant.landscape || (journey.traits & kTurns));
}

std::vector<NoteVisit> VisitNotes(const Variant& variant, const Journey& journey, const std::string& out) {
    std::vector<NoteVisit> seen;
    for (const NoteKind& kind : NoteKinds()) {
        NoteVisit visit{kind.name, {}, {}};
        // A fresh app for each kind, so keys typed for one cannot change what the next meets.
        TourApp app(variant, journey.reminder);
        if (!app.launched() || !journey.open(app) || (variant.landscape && !app.turnToLandscape())) {
            // A screen not reached still gets an entry, so the result has one visit per kind, in
            // NoteKinds order.
            visit.reached = false;
            seen.push_back(std::move(visit));
            continue;
        }
        app.settle();
        kind.bringUp(app.host(), [&] { app.settle(); });
        const gfx::Image frame = app.host().snapshot();
        visit.note = ShownNoteText(app.host().window());
        visit.findings = CheckShownNotes(app.host().window());
        if (!visit.note.empty()) {
            const std::string folder = out + "/notes/" + variant.name();
            std::filesystem::create_directories(folder);
            gfx::Bitmap picture(frame.size(), 1);
            gfx::Context(picture).drawImage(frame, gfx::Rect(0, 0, frame.size().width, frame.size().height));
            const std::string name =
                folder + "/" + fileName(journey.screen + "-" + kind.name) + (visit.findings.empty() ? "" : "-flagged");
            picture.writePng(name + ".png");
            foundation::writeFileAtomically(name + ".txt", host::DescribeViewTree(app.host().window()));
        }
        seen.push_back(std::move(visit));
    }
    return seen;
}

}  // namespace tour
