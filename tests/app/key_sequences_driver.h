// Types the cases of key_sequences_check.py on the basic and scientific
// pages (string, standard and RPN input) as a user does: the page and its input mode picked as a finger picks
// them, every typed key one key event of the window, the pad's keys tapped
// by their labels (with 2nd, or the trigonometry pad, where a key sits on
// another face); and reads what the display shows. Shared by the app test
// (a fixed-seed sample) and the long run under bench/.
#pragma once

#include <string>
#include <vector>

class ZorvexMainViewController;
class UILEDView;
class ZRKeyboard;
namespace host {
class HeadlessHost;
}

struct KeySequenceCase {
    std::string page;  // basic, scientific, statistics, finance
    std::string mode;  // STR, STD, RPN
    std::vector<std::string> keys;
    std::string line;  // as the generator wrote it
};

// The cases of a generator's output, one a line.
std::vector<KeySequenceCase> ParseKeySequenceCases(const std::string& generated);

// A run of the calculator pages' cases: the generator's cases (drawn from
// the pads' labels), what the display showed after each key, the checker's
// report; `problem` says why no report came (a step not taken).
struct KeySequenceRun {
    std::vector<KeySequenceCase> cases;
    std::string report;
    std::string problem;
};

class KeySequenceDriver {
public:
    KeySequenceDriver(host::HeadlessHost& host, ZorvexMainViewController& pager) : host_(host), pager_(pager) {}
    // What the display shows after the case's keys, on one line (the RPN
    // stack's rows, top last, joined by " | "; the expression line's result
    // without its "= "), or a note starting with "("
    // when a step could not be taken.
    // `steps`, when given, gets the display after each key too.
    std::string shown(const KeySequenceCase& c, std::vector<std::string>* steps = nullptr);
    // The display after each key of the case, parted by " ‖ " (the last is
    // the display after the case), or the note of a step not taken.
    std::string shownAfterEachKey(const KeySequenceCase& c);
    // The labels of the page's pad keys (page as a case names it), its face,
    // its second face and its trigonometry face, as the dump names them.
    std::vector<std::string> padLabels(const std::string& page);
    // The same written to `file`, one a line, as the checkers' generators
    // read them.
    void writePadLabels(const std::string& page, const std::string& file);
    // The labels of the basic and scientific pads in standard and RPN input,
    // each to `folder`/PAGE-MODE.txt, as key_sequences_check.py reads them.
    void writeCalculatorPadLabels(const std::string& folder);
    // `checker`'s cases from `seed` (or, when `own` names a file, its lines),
    // drawn from the pads' labels written to `folder`, typed key by key, and
    // the checker's report on what the display showed after every key.
    KeySequenceRun runCalculatorCases(const std::string& checker, long seed, long count, const std::string& folder,
                                      const char* own = nullptr);

private:
    static int moduleOf(const std::string& page);
    UILEDView* led(const std::string& page);
    ZRKeyboard* pad(const std::string& page);
    bool tapBackControl();
    bool openPage(const std::string& page);
    bool pickMode(const std::string& page, const std::string& mode);
    bool tapLabelled(const std::string& label);
    bool tapPadKey(const std::string& label);
    std::string display(const std::string& page);

    host::HeadlessHost& host_;
    ZorvexMainViewController& pager_;
};
