// elementgen TABLE.tsv OUT.plist
//
// Turns the element table we author (resources/PeriodicTableRes/elements.tsv)
// into the property list the periodic-table module reads: an array of element
// dictionaries in the table's order, "atomicNumber", "group" and "period" as
// integers and every other column as text. The table's "#" header, which
// cites the sources, goes in front of the array as an XML comment.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/value.h"

namespace {

const std::set<std::string> kIntegerColumns{"atomicNumber", "group", "period"};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// "--" may not stand inside an XML comment.
std::string commentSafe(std::string text) {
    for (std::string::size_type at; (at = text.find("--")) != std::string::npos;) text.replace(at, 2, "- -");
    return text;
}

int fail(const std::string& message) {
    std::cerr << "elementgen: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: elementgen TABLE.tsv OUT.plist");
    std::ifstream in(argv[1]);
    if (!in) return fail(std::string("cannot read ") + argv[1]);

    std::string header;
    std::vector<std::string> columns;
    foundation::Array elements;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '#') {
            header += "  " + commentSafe(line.substr(line.size() > 1 && line[1] == ' ' ? 2 : 1)) + "\n";
            continue;
        }
        std::vector<std::string> fields = splitTabs(line);
        if (columns.empty()) {
            columns = std::move(fields);
            continue;
        }
        if (fields.size() != columns.size())
            return fail("line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) + " columns, " +
                        std::to_string(columns.size()) + " expected");
        foundation::Dictionary element;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (kIntegerColumns.count(columns[i])) {
                try {
                    std::size_t used = 0;
                    const long long number = std::stoll(fields[i], &used);
                    if (used != fields[i].size()) throw std::invalid_argument(fields[i]);
                    element.set(columns[i], static_cast<std::int64_t>(number));
                } catch (const std::exception&) {
                    return fail("line " + std::to_string(lineNumber) + ": " + columns[i] + " is no integer");
                }
            } else {
                element.set(columns[i], fields[i]);
            }
        }
        elements.append(element);
    }
    if (elements.empty()) return fail("no elements");

    const auto bytes = foundation::serializePropertyList(foundation::Value(elements), foundation::PlistFormat::Xml);
    if (!bytes) return fail("cannot write the property list");
    std::string xml(bytes->begin(), bytes->end());
    // The comment goes after the XML declaration and document type.
    auto insertAt = xml.find("<plist");
    if (insertAt == std::string::npos) insertAt = 0;
    xml.insert(insertAt, "<!--\n" + header + "-->\n");
    if (!foundation::writeFileAtomically(argv[2], xml)) return fail(std::string("cannot write ") + argv[2]);
    return 0;
}
