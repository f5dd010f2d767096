// Shared helpers of the unit converter tests.
#pragma once

#include <filesystem>
#include <string>

#include "unitconverter/unit_converter_db.h"

// The source tree's resources/data folder.
std::filesystem::path unitDataFolder();
// The generated bundle database (resources/data/unitConverter.db).
std::string bundledUnitDatabase();
// Writes `text` to folder/name and returns the path.
std::string writeTextFile(const std::filesystem::path& folder, const std::string& name, const std::string& text);
// Every row of a table, in id order, as one text: equal digests, equal tables.
std::string tableDigest(UnitConverterDB& db, const std::string& table);
std::string allTablesDigest(UnitConverterDB& db);
