/*
 * Feeds one input to the readers of stored formula data and goes on to use what they return, so
 * faults in the later conversion or search surface too. The first byte modulo 3 selects the
 * reader, and both readers go through a file that is gone again afterwards.
 */
#include "formula_fuzz_entry.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/file_system.h"
#include "library/formula_dictionary.h"
#include "library/formula_engine.h"
#include "library/formula_file.h"
#include "store/favorites_file.h"

namespace {

void readFavorites(const std::uint8_t* data, std::size_t size) {
    std::FILE* stream = std::tmpfile();
    if (!stream) return;
    if (size) std::fwrite(data, 1, size, stream);
    // Writing leaves the position at the end, so without the rewind the first read would find no
    // data.
    std::rewind(stream);
    // The cap bounds the time one input can take if records keep being accepted.
    for (int records = 0; records < 10000; ++records) {
        FORMULA_NODE_INFO record{};
        if (!ReadFavoriteRecord(&record, stream)) break;
        // The start-up converts every record it reads.
        QMFormulaDictionary item = FormulaEngine::dictionaryForNode(record.m_NodeInfo);
        (void)item;
        DeleteFormulaDes(&record.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&record.m_NodeInfo.pFormulasDet);
    }
    std::fclose(stream);
}

void readFormulaFile(std::vector<std::uint8_t> bytes, bool scrambleFirst) {
    if (scrambleFirst) XORWithKey(bytes, QMEncryptKey());
    // The process id keeps fuzzers running in parallel from overwriting each other's file.
    const std::string path = "/tmp/zorvex-formula-fuzz-" + std::to_string(getpid()) + ".data";
    if (!foundation::writeFileAtomically(path, bytes)) return;
    if (auto tree = QMFormulaDictionary::initFormulaWithContentsOfFile(path)) {
        FormulaEngine engine(*tree);
        engine.searchInRootWithText("a");
        engine.browseItemAtIndex(0);
    }
    foundation::removeItem(path);
}

}  // namespace

void ZorvexFormulaFuzzOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0) {
        readFavorites(data, size);
    } else {
        readFormulaFile(std::vector<std::uint8_t>(data, data + size), mode == 2);
    }
}
