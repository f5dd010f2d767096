// Helpers of the book store tests: node records in one line, a documents
// folder of their own, and a snapshot of every file in it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "store/formula_records.h"

namespace formula_test {

// A flat record; with `data`, a description and a detail with one
// parameter (alias "X") that the record owns.
_fornode Node(std::int32_t level, const std::string& name, std::uint32_t type = kFormulaNodeCategory,
              bool data = false);
void FreeNodes(std::vector<_fornode>& list);

// Every file of a folder with its bytes: equal snapshots mean nothing
// changed.
std::map<std::string, std::vector<std::uint8_t>> FolderSnapshot(const std::string& folder);

std::string FixturePath(const std::string& name);
std::string ReadText(const std::string& path);

// A private home (documents folder) and an empty bundle, with a fresh
// module state; everything is put back afterwards.
class BookStoreHome {
public:
    BookStoreHome();
    ~BookStoreHome();
    std::string documents() const { return foundation::applicationDocumentsPath(); }
    std::string bundleBooks() const { return bundle.str() + "/Formulas/Books"; }

    foundation::TemporaryFolder home{"book-store"};
    foundation::TemporaryFolder bundle{"book-bundle"};

private:
    foundation::ScopedHomeRoot useHome_{home.path()};
};

}  // namespace formula_test
