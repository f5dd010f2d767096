#include "journey_scripts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "host/script_runner.h"
#include "journeys.h"
#include "tour_app.h"

namespace tour {

namespace {

std::string scriptName(const std::string& screen) {
    std::string out;
    for (char c : screen) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    return out + ".zs";
}

std::string traitWords(unsigned traits) {
    std::string out;
    if (traits & kPage) out += " page";
    if (traits & kPopup) out += " popup";
    if (traits & kShowsNumbers) out += " numbers";
    if (traits & kComesBack) out += " comesback";
    return out.empty() ? " -" : out;
}

// The script steps in order; the clock's moves between two other steps
// add up to one wait.
class StepLines {
public:
    void add(const std::string& line) {
        double seconds = 0;
        if (std::sscanf(line.c_str(), "wait %lf", &seconds) == 1) {
            waiting_ += seconds;
            return;
        }
        flush();
        lines_ += line + "\n";
    }
    std::string text() {
        flush();
        return lines_;
    }
    bool sendsAll() const { return lines_.find("\n# ") == std::string::npos && lines_.rfind("# ", 0) != 0; }

private:
    void flush() {
        if (waiting_ <= 0) return;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "wait %.3g\n", waiting_);
        lines_ += buffer;
        waiting_ = 0;
    }
    std::string lines_;
    double waiting_ = 0;
};

}  // namespace

std::string JourneyList() {
    std::string out;
    for (const Journey& j : Journeys()) out += j.screen + "\n";
    return out;
}

bool WriteJourneyScripts(const std::string& folder, const std::vector<std::string>& screens) {
    std::filesystem::create_directories(folder);
    std::string index;
    int written = 0, skipped = 0;
    for (const Journey& j : Journeys()) {
        if (!screens.empty() && std::find(screens.begin(), screens.end(), j.screen) == screens.end()) continue;
        // The start-up reminder is the one screen a journey's start leaves up
        // rather than reaches: the tests start on a home that put it away.
        if (j.reminder) {
            index += scriptName(j.screen) + " |" + traitWords(j.traits) + " | not recorded: the first start's alert\n";
            ++skipped;
            continue;
        }
        TourApp app(Variant{});
        StepLines steps;
        // The launch settled the pages as a script's first wait does.
        app.host().recordScript([&steps](const std::string& line) { steps.add(line); });
        const bool reached = app.launched() && j.open(app);
        app.host().recordScript(nullptr);
        std::string why = "reached";
        if (!reached)
            why = "not recorded: the journey's steps failed";
        else if (!steps.sendsAll())
            why = "not recorded: a step no script line sends (a right click)";
        index += scriptName(j.screen) + " |" + traitWords(j.traits) + " | " + why + "\n";
        if (why != "reached") {
            ++skipped;
            continue;
        }
        const std::string text = "# " + j.screen + "\nwait 1.3\n" + steps.text() + "wait 1\n";
        // The screen as the journey left it: what a test finds to change.
        const std::string dump = host::DescribeViewTree(app.host().window());
        if (!foundation::writeFileAtomically(folder + "/" + scriptName(j.screen), text) ||
            !foundation::writeFileAtomically(folder + "/" + scriptName(j.screen) + ".txt", dump))
            return false;
        ++written;
        // Left as a user leaves a screen, so nothing is torn down in front.
        for (int i = 0; i < 4; ++i) {
            app.host().pressKey(ui::Key::Escape);
            app.settle();
        }
    }
    std::printf("journey scripts: %d written, %d not (see %s/journeys.txt)\n", written, skipped, folder.c_str());
    return foundation::writeFileAtomically(folder + "/journeys.txt", index);
}

}  // namespace tour
