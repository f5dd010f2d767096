/*
 * Turns a formula dictionary into the bytes of a formula file and back. Writing serializes the
 * dictionary, XORs the bytes with the key and stores them; reading runs the same steps in reverse.
 * Both directions must get the same key from QMEncryptKey, so a change to its tables, seed or
 * arithmetic makes existing files unreadable. Failures come back as an empty optional or false.
 */
#include "library/formula_file.h"

#include <array>
#include <fstream>
#include <utility>

#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "library/formula_dictionary.h"

void XORWithKey(std::vector<std::uint8_t>& data, const std::string& key) {
    const std::size_t k = key.size();
    if (data.empty() || k == 0) return;
    // The start depends on the size, which XOR leaves unchanged, so a second pass lines up with
    // the first and restores the data. For 10 bytes and a key of 4, the key indices run 2, 3, 0,
    // 1, 2 and so on.
    std::size_t j = data.size() % k;
    for (std::uint8_t& byte : data) {
        byte ^= static_cast<std::uint8_t>(key[j]);
        if (++j == k) j = 0;
    }
}

namespace {

// The seed is read through a volatile so that the optimiser cannot fold the
// key into one constant string in the binary.
volatile int g_keySeed = 41;

}  // namespace

std::string QMEncryptKey() {
    // Three fragments of offsets; each character is rebuilt from its fragment
    // value, its position and the seed.
    static constexpr std::array<int, 8> kHead{17, 66, 3, 51, 28, 70, 9, 44};
    static constexpr std::array<int, 7> kMiddle{62, 14, 37, 5, 58, 21, 47};
    static constexpr std::array<int, 9> kTail{32, 11, 69, 24, 55, 2, 40, 63, 19};
    const int seed = g_keySeed;
    std::string key;
    int position = 0;
    auto emit = [&](int offset) {
        // The remainder is 0 to 93, so each character lies between '!' and '~': printable ASCII
        // without the space.
        int code = (offset * 7 + position * 13 + seed) % 94;
        key.push_back(static_cast<char>('!' + code));
        ++position;
    };
    for (int v : kHead) emit(v);
    // The argument is worked out before emit raises `position`, so the first middle value, at
    // position 8, is shifted by 3. The three loops must keep their order, since each character
    // depends on its position.
    for (int v : kMiddle) emit(v + position % 5);
    for (int v : kTail) emit(v ^ 0x15);
    return key;
}

std::optional<std::vector<std::uint8_t>> QMFormulaDictionary::formulaFileBytes() const {
    auto bytes = foundation::serializePropertyList(foundation::Value(dict_), foundation::PlistFormat::Binary);
    if (!bytes) return std::nullopt;
    XORWithKey(*bytes, QMEncryptKey());
    return bytes;
}

bool QMFormulaDictionary::writeFormulaToFile(const std::filesystem::path& path, bool atomically) const {
    auto bytes = formulaFileBytes();
    if (!bytes) return false;
    if (atomically) return foundation::writeFileAtomically(path, *bytes);
    // Opening truncates the old file at once, so a failure after this point leaves it incomplete.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Flushing before the state is tested makes a write error that was still buffered count as a
    // failure.
    return static_cast<bool>(out.flush());
}

std::optional<QMFormulaDictionary> QMFormulaDictionary::initFormulaWithContentsOfFile(const std::filesystem::path& path) {
    auto bytes = foundation::readFileBytes(path);
    if (!bytes) return std::nullopt;
    return initFormulaWithFileBytes(std::move(*bytes));
}

// Takes the bytes by value because they are unscrambled in place. Empty input, bytes that do not
// parse and a root that is not a dictionary all give nothing.
std::optional<QMFormulaDictionary> QMFormulaDictionary::initFormulaWithFileBytes(std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    XORWithKey(bytes, QMEncryptKey());
    auto value = foundation::parsePropertyList(std::span<const std::uint8_t>(bytes));
    if (!value) return std::nullopt;
    if (const foundation::Dictionary* root = value->asDictionary()) return QMFormulaDictionary(*root);
    return std::nullopt;
}
