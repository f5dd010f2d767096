/*
 * Builds the surroundings a book store test runs in. A BookStoreHome redirects the documents and
 * resource folders to temporary ones and resets the module state around the test. Node and
 * FreeNodes make and release the records that a test feeds to the store, and FolderSnapshot
 * captures a folder before and after an operation so the two maps can be compared.
 */
#include "book_store_support.h"

#include <filesystem>

#include "library/module_state.h"
#include "source_tree.h"

namespace formula_test {

_fornode Node(std::int32_t level, const std::string& name, std::uint32_t type, bool data) {
    _fornode record{};
    record.m_nLevelNode = level;
    CopyTextToField(record.m_szNodeName, kNodeNameSize, name);
    record.m_uiNodeType = type;
    // The two allocations belong to the record, so a list holding it has to go through FreeNodes.
    if (data) {
        record.pFormulasDes = new _tag_formula_des();
        record.pFormulasDes->m_strName = name;
        record.pFormulasDes->m_strMime = "x^2";
        record.pFormulasDet = new _tag_formula_detail();
        record.pFormulasDet->m_nParamCount = 1;
        record.pFormulasDet->m_arrParameters[0].m_strName = "side";
        record.pFormulasDet->m_arrParameters[0].m_strAlias = "X";
        record.pFormulasDet->m_vecFormulas = {"x*x"};
    }
    return record;
}

void FreeNodes(std::vector<_fornode>& list) {
    for (_fornode& node : list) {
        DeleteFormulaDes(&node.pFormulasDes);
        DeleteFormulaDetail(&node.pFormulasDet);
    }
    list.clear();
}

std::map<std::string, std::vector<std::uint8_t>> FolderSnapshot(const std::string& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception. A file that cannot be read still gets its key, with no bytes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files[entry.path().string()] = foundation::readFileBytes(entry.path()).value_or(std::vector<std::uint8_t>{});
    return files;
}

std::string FixturePath(const std::string& name) {
    return testing_support::SourcePath(ZORVEX_FORMULA_FIXTURES) + "/" + name;
}

std::string ReadText(const std::string& path) { return foundation::readFileText(path).value_or(""); }

BookStoreHome::BookStoreHome() {
    // useHome_ is already in force here, since members are built before this body runs.
    resetFormulaModuleState();
    foundation::createDirectories(bundle.path() / "Formulas" / "Books");
    foundation::setResourcePathOverride(bundle.path());
    foundation::createDirectories(foundation::applicationDocumentsPath());
}

BookStoreHome::~BookStoreHome() {
    // This body runs before the members are destroyed, so the override is lifted while the bundle
    // folder still exists.
    foundation::setResourcePathOverride(std::nullopt);
    foundation::setAtomicRenameForTesting({});
    resetFormulaModuleState();
}

}  // namespace formula_test
