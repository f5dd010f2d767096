// The commit fixture: a three-book library built by the generator from
// tests/formula/fixtures/commit_library into a private bundle, the module
// started on it, and favourites and history seeded with items of each book
// and one migrated old favourite. Later book tests derive from it.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "book_store_support.h"
#include "library/formula_dictionary.h"
#include "store/formula_records.h"

namespace formula_test {

class CommitFixture : public ::testing::Test {
protected:
    void SetUp() override;

    struct KnownUUIDs {
        std::string circle, resistance, volume, tax, geometricMean, algebra, lens, migrated;
    };

    // A record of the book with the given trace, name, type and level.
    static FORMULA_NODE_INFO Info(const std::string& book, const std::string& trace, const std::string& name,
                                  std::uint32_t type, std::int32_t level);
    static std::string Documents(const std::string& name);
    static std::optional<QMFormulaDictionary> ItemByUUID(const QMFormulaDictionary& root, const std::string& uuid);
    // The UUIDs of a favourites or history root's entries.
    static std::set<std::string> UUIDsOf(const QMFormulaDictionary& root);
    // Every record of the book as "trace|name", sorted.
    static std::vector<std::string> BookKeys(const std::string& book);

    // Back to the fixture's first state: no documents, the module started.
    void ResetDocuments();
    // The module started again on the same folders.
    void Restart();

    BookStoreHome home;
    KnownUUIDs uuids;

private:
    void startAndSeed();
};

}  // namespace formula_test
