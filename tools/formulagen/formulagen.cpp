// formulagen: builds the formula library from its YAML sources.
//
//   formulagen <resources> [--checks FILE]   writes <resources>/Formulas/formulas.data
//                                            and <resources>/Formulas/Books/<book>_*.dat
//   formulagen --check <resources>           checks the sources and prints a summary
//
// The sources are <resources>/Formulas/source/library.yaml and one file per
// book. Any problem stops the tool with exit status 1 before it writes.
#include <cstdio>
#include <string>

#include "library_checker.h"
#include "library_writer.h"
#include "source_reader.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: formulagen <resources> [--checks FILE] | formulagen --check <resources>\n");
    return 2;
}

void printReport(const LibraryReport& report, bool full) {
    if (full) {
        std::printf("books: %d\n", report.books);
        for (const std::string& line : report.bookLines) std::printf("  %s\n", line.c_str());
        std::printf("calculable formulas: %d\n", report.calculable);
        std::printf("uncalculable formulas: %d\n", report.uncalculable);
        std::printf("cheat sheets: %d\n", report.cheatsheets);
        std::printf("parameters without a formula, with the reason: %zu\n", report.exceptions.size());
        for (const std::string& line : report.exceptions) std::printf("  %s\n", line.c_str());
    }
    std::printf("problems: %zu\n", report.problems.size());
    for (const std::string& line : report.problems) std::printf("  %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    bool checkOnly = false;
    std::string resources, checks;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") {
            checkOnly = true;
        } else if (arg == "--checks" && i + 1 < argc) {
            checks = argv[++i];
        } else if (resources.empty()) {
            resources = arg;
        } else {
            return usage();
        }
    }
    if (resources.empty()) return usage();

    const FormulaSource source = ReadFormulaSource(resources + "/Formulas/source");
    const LibraryReport report = CheckLibrary(source);
    if (checkOnly || !report.problems.empty()) {
        printReport(report, checkOnly);
        return report.problems.empty() ? 0 : 1;
    }
    const std::string folder = resources + "/Formulas";
    if (!WriteLibraryFile(source, folder + "/formulas.data") || !WriteCompiledBooks(source, folder + "/Books") ||
        (!checks.empty() && !WriteCheckValues(source, checks))) {
        std::fprintf(stderr, "formulagen: cannot write the library files\n");
        return 1;
    }
    return 0;
}
