// unitdbgen DATA_FOLDER OUT.db
//   Seeds a unit database from the text tables (units, groups, currencies,
//   clothing sizes) and prints what it holds. Any fault in the tables stops
//   it, naming the file and line; OUT.db is then left as it was.
// unitdbgen --convert DB CATEGORY VALUE FROM TO
//   Converts VALUE from unit FROM to unit TO of CATEGORY as the converter
//   does, and prints the result with "%.15g".
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "foundation/file_system.h"
#include "unitconverter/unit_convert.h"
#include "unitconverter/sqlite_db.h"
#include "unitconverter/unit_converter_db.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: unitdbgen DATA_FOLDER OUT.db\n"
                 "       unitdbgen --convert DB CATEGORY VALUE FROM TO\n");
    return 2;
}

int generate(const std::string& folder, const std::string& out) {
    // Its own temporary name: two build folders may generate at once.
    const std::string temporary = out + ".tmp." + std::to_string(getpid());
    foundation::removeItem(temporary);
    UnitConverterDB::SeedSummary summary;
    std::string error;
    bool ok;
    {
        UnitConverterDB database(temporary, "");
        ok = database.isOpen() && database.createDatabase(folder, &error, &summary);
    }
    if (!ok) {
        foundation::removeItem(temporary);
        std::fprintf(stderr, "unitdbgen: %s\n", error.empty() ? "cannot create the database" : error.c_str());
        return 1;
    }
    // rename() replaces the old file in one step: readers see old or new.
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
        foundation::removeItem(temporary);
        std::fprintf(stderr, "unitdbgen: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("categories %d\nunits %d\ncurrencies %d\nclothing categories %d\n", summary.categories,
                summary.units, summary.currencies, summary.clothingCategories);
    return 0;
}

int convert(const std::string& path, const std::string& categoryName, const std::string& valueText,
            const std::string& from, const std::string& to) {
    // Read-only and without a transaction: the working database's exclusive
    // one would lock out every other reader of the bundle file.
    SqliteDatabase database;
    if (!foundation::fileExists(path) || !database.open(path, /*readOnly=*/true, /*create=*/false)) {
        std::fprintf(stderr, "unitdbgen: no database at %s\n", path.c_str());
        return 1;
    }
    auto category = database.prepare("SELECT id, type, baseunit FROM categories WHERE name = ? LIMIT 1;");
    category.bind(1, categoryName);
    if (!category.step()) {
        std::fprintf(stderr, "unitdbgen: no category \"%s\"\n", categoryName.c_str());
        return 1;
    }
    CUnitConvert units;
    units.categoryType = static_cast<int>(category.integer("type"));
    const std::string base = category.text("baseunit");
    auto rows = database.prepare(
        "SELECT name, symbol, factor, offset FROM units WHERE cateid = ?1 "
        "UNION ALL SELECT name, symbol, factor, offset FROM currency WHERE cateid = ?1 ORDER BY name COLLATE NOCASE;");
    rows.bind(1, category.integer("id"));
    while (rows.step())
        units.AddUnit(rows.text("name"), rows.text("symbol"), std::strtod(rows.text("factor").c_str(), nullptr),
                      std::strtod(rows.text("offset").c_str(), nullptr), base);
    double factor = 0, offset = 0;
    bool inverse = false;
    if (!units.Convert(from, to, factor, offset, inverse)) {
        std::fprintf(stderr, "unitdbgen: cannot convert %s to %s (error %d)\n", from.c_str(), to.c_str(), units.error);
        return 1;
    }
    std::printf("%.15g\n", ApplyConversion(std::strtod(valueText.c_str(), nullptr), factor, offset, inverse));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string(argv[1]) == "--convert") return convert(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (argc == 3 && argv[1][0] != '-') return generate(argv[1], argv[2]);
    return usage();
}
