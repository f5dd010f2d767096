// zorvex-screen-tour: drives the real application headless through every
// journey of the table (journeys.cpp) in each variant, checks every screen
// (screen_checks.h), writes a contact sheet per variant and the findings, and
// fails on a finding the allow-list does not name.
//
//   zorvex-screen-tour [--full] [--jobs N] [--only TEXT] [--allow FILE] [--out DIR]
//
// Without --full the variants vary one thing at a time from the 480-point,
// upright, English, Default-skin screen: both heights, landscape, German,
// each skin and each output mode. --full visits every combination. Each job
// is a process of its own (the application keeps process-wide state) taking
// every Nth variant.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "foundation/file_system.h"
#include "host/script_runner.h"
#include "journeys.h"
#include "screen_checks.h"
#include "shell/settings_store.h"

namespace {

using tour::Finding;
using tour::Journey;
using tour::Variant;

const char* const kSkins[] = {"Default", "Black", "Leather", "Wood"};
const char* const kLanguages[] = {"English", "German"};

std::vector<Variant> variants(bool full) {
    std::vector<Variant> out;
    for (auto height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568})
        for (bool landscape : {false, true})
            for (const char* language : kLanguages)
                for (const char* skin : kSkins)
                    for (int mode : {0, 1, 2}) {
                        Variant v{height, landscape, language, skin, mode};
                        const bool base = height == ui::ScreenHeight::Phone480 && !landscape &&
                                          std::string(language) == "English";
                        const bool plainLook = std::string(skin) == "Default" && mode == 0;
                        const bool oneChange =
                            plainLook || (base && (std::string(skin) == "Default" || mode == 0));
                        if (full || oneChange) out.push_back(v);
                    }
    return out;
}

bool visits(const Journey& j, const Variant& v) {
    return (v.skin == "Default" || (j.traits & tour::kSkinned)) && (v.outputMode == 0 || (j.traits & tour::kShowsNumbers));
}

struct Record {
    std::string variant, screen, kind, view, detail;
    std::string line() const { return variant + " | " + screen + " | " + kind + " | " + view + " | " + detail; }
};

struct Allowance {
    std::string screen, variant, kind, view, reason;
    bool matches(const Record& r) const {
        return (screen == "*" || screen == r.screen) && (variant == "*" || r.variant.find(variant) != std::string::npos) &&
               (kind == "*" || kind == r.kind) && (view == "*" || r.view.rfind(view, 0) == 0);
    }
};

std::string trim(std::string s) {
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '|');) out.push_back(trim(f));
    return out;
}

// "screen | variant | kind | view | reason", '*' for any; every entry gives
// its reason. A line that is not one fails the run.
bool readAllowList(const std::string& path, std::vector<Allowance>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "zorvex-screen-tour: cannot read %s\n", path.c_str());
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto f = fields(line);
        if (f.size() != 5 || f[4].empty()) {
            std::fprintf(stderr, "zorvex-screen-tour: %s:%d: want screen | variant | kind | view | reason\n",
                         path.c_str(), number);
            return false;
        }
        out.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return true;
}

std::string fileName(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    return s;
}

// Visits every journey in the variant; the findings as records.
std::vector<Record> runVariant(const Variant& v, const std::vector<Journey>& journeys, const std::string& only,
                               const std::string& out, int& visitCount) {
    std::vector<Record> records;
    std::vector<tour::SheetTile> tiles;
    const std::string dumps = out + "/dumps/" + v.name();
    std::filesystem::create_directories(dumps);
    for (const Journey& j : journeys) {
        if (!visits(j, v) || (!only.empty() && j.screen.find(only) == std::string::npos)) continue;
        tour::TourApp app(v, j.reminder);
        bool reached = app.launched() && j.open(app);
        if (reached && v.landscape && !app.turnToLandscape()) continue;  // an upright-only screen
        ++visitCount;
        if (!reached) {
            records.push_back({v.name(), j.screen, "unreachable", "-", "the journey's steps failed"});
            continue;
        }
        app.settle();
        const gfx::Image frame = app.host().snapshot();
        bool flagged = false;
        for (const Finding& f : tour::CheckScreen(app.host().window(), frame)) {
            records.push_back({v.name(), j.screen, tour::FindingKindName(f.kind), f.view, f.detail});
            flagged = true;
        }
        foundation::writeFileAtomically(dumps + "/" + fileName(j.screen) + ".txt",
                                        host::DescribeViewTree(app.host().window()));
        tiles.push_back({j.screen, frame, flagged});
    }
    if (!tiles.empty()) tour::WriteContactSheet(tiles, out + "/sheets/" + v.name() + ".png");
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    bool full = false;
    int jobs = 1;
    std::string only, allowPath, out = "zorvex-screen-tour";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zorvex-screen-tour: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--full")
            full = true;
        else if (arg == "--jobs")
            jobs = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--only")
            only = value();
        else if (arg == "--allow")
            allowPath = value();
        else if (arg == "--out")
            out = value();
        else {
            std::fprintf(stderr,
                         "usage: zorvex-screen-tour [--full] [--jobs N] [--only TEXT] [--allow FILE] [--out DIR]\n");
            return 2;
        }
    }
    std::vector<Allowance> allowed;
    if (!allowPath.empty() && !readAllowList(allowPath, allowed)) return 2;
    std::filesystem::create_directories(out + "/sheets");

    const auto start = std::chrono::steady_clock::now();
    const std::vector<Variant> all = variants(full);
    const auto& journeys = tour::Journeys();

    // Each job writes its records and visit count to a file of its own.
    std::vector<pid_t> children;
    for (int job = 0; job < jobs; ++job) {
        pid_t pid = jobs == 1 ? 0 : fork();
        if (pid < 0) {
            std::perror("fork");
            return 2;
        }
        if (pid > 0) {
            children.push_back(pid);
            continue;
        }
        int visitCount = 0;
        std::string text;
        for (size_t i = static_cast<size_t>(job); i < all.size(); i += static_cast<size_t>(jobs))
            for (const Record& r : runVariant(all[i], journeys, only, out, visitCount)) text += r.line() + "\n";
        text = "visits " + std::to_string(visitCount) + "\n" + text;
        const bool written = foundation::writeFileAtomically(out + "/job-" + std::to_string(job) + ".txt", text);
        if (jobs == 1) break;
        std::_Exit(written ? 0 : 1);
    }
    bool jobsOk = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        jobsOk = jobsOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!jobsOk) {
        std::fprintf(stderr, "zorvex-screen-tour: a job failed\n");
        return 2;
    }

    // Gather, sort out the allowed ones, and report.
    int visitCount = 0;
    std::vector<Record> records;
    for (int job = 0; job < jobs; ++job) {
        auto text = foundation::readFileText(out + "/job-" + std::to_string(job) + ".txt");
        if (!text) return 2;
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("visits ", 0) == 0) {
                visitCount += std::atoi(line.c_str() + 7);
                continue;
            }
            auto f = fields(line);
            if (f.size() >= 5) records.push_back({f[0], f[1], f[2], f[3], f[4]});
        }
        std::filesystem::remove(out + "/job-" + std::to_string(job) + ".txt");
    }
    std::map<std::string, int> byKind, newByKind;
    std::string report, fresh;
    for (const Record& r : records) {
        ++byKind[r.kind];
        bool ok = false;
        for (const auto& a : allowed) ok = ok || a.matches(r);
        report += (ok ? "allowed  " : "FINDING  ") + r.line() + "\n";
        if (!ok) {
            ++newByKind[r.kind];
            fresh += r.line() + "\n";
        }
    }
    foundation::writeFileAtomically(out + "/findings.txt", report);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("screen tour: %zu screens, %zu variants, %d visits in %.1f s; sheets in %s/sheets\n",
                journeys.size(), all.size(), visitCount, seconds, out.c_str());
    for (const auto& [kind, n] : byKind)
        std::printf("  %-12s %d found, %d not in the allow-list\n", kind.c_str(), n, newByKind[kind]);
    if (!fresh.empty()) {
        std::fprintf(stderr, "zorvex-screen-tour: findings not in the allow-list:\n%s", fresh.c_str());
        return 1;
    }
    return 0;
}
