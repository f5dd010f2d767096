/*
 * Finds the source tree's data folder, writes small text files and turns database tables into
 * text, so that two databases can be compared as two strings. The whole-database digest puts each
 * table's digest under a heading with the table's name.
 */
#include "unit_test_support.h"

#include <cstdlib>
#include <fstream>

#include "source_tree.h"

std::filesystem::path unitDataFolder() {
    return testing_support::SourceRoot() / "resources" / "data";
}

std::string bundledUnitDatabase() { return (unitDataFolder() / "unitConverter.db").string(); }

std::string writeTextFile(const std::filesystem::path& folder, const std::string& name, const std::string& text) {
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::string tableDigest(UnitConverterDB& db, const std::string& table) {
    // The name is pasted into the SQL, so it must be a plain table name. Sorting by the first two
    // columns keeps the insertion order out of the digest.
    auto st = db.db().prepare("SELECT * FROM " + table + " ORDER BY 1, 2;");
    std::string digest;
    while (st.step()) {
        // NULL is spelled out so that it differs from an empty text.
        for (int c = 0; c < st.columnCount(); ++c) digest += (st.isNullAt(c) ? "<null>" : st.textAt(c)) + "|";
        digest += "\n";
    }
    return digest;
}

std::string allTablesDigest(UnitConverterDB& db) {
    std::string digest;
    for (const char* table : {"categories", "units", "currency", "favunits", "favcategories", "recentcategories"})
        digest += std::string(table) + ":\n" + tableDigest(db, table);
    return digest;
}
