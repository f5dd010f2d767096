/*
 * Converts the engine's unfinished calculation to a dictionary and back. Saving walks the value
 * stack and the linked list of pending operators, leaving out the top value, which is the number
 * shown. Restoring expects that number to be alone on the stack already, checks the whole
 * dictionary into local vectors, and only then changes the engine, so a refusal leaves it
 * untouched.
 */
#include "standard_chain.h"

#include <string>
#include <vector>

#include "engine/text_utils.h"
#include "keyboard/led/led_texts.h"

namespace {

constexpr const char* kValues = "Values";    // the values under the number shown, bottom first
constexpr const char* kPending = "Pending";  // the pending operators and "(", the oldest first
constexpr const char* kAwaiting = "AwaitingOperand";

bool isReal(const ComplexQ& v) { return qiszero(&v.i) != 0; }

// Leading blanks are cut from the engine's text, and a wholly blank result becomes "0".
std::string textOf(const QNumber& q) {
    std::vector<char> text(kQDecimalTextMax, '\0');
    qtoasc(&q, text.data(), 64);  // every digit the engine holds
    std::string t(text.data());
    const size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? std::string("0") : t.substr(a);
}

}  // namespace

std::optional<foundation::Dictionary> StandardChainOf(const ZorvexCore& core) {
    if (core.m_pPendingOperators == nullptr || core.m_nStackCount < 1) return std::nullopt;
    foundation::Array values;
    // Stops one short of the top: with a count of 3, slots 0 and 1 are saved.
    for (int k = 0; k + 1 < core.m_nStackCount; ++k) {
        if (!isReal(core.m_stack[k])) return std::nullopt;
        values.append(textOf(core.m_stack[k].r));
    }
    std::vector<std::string> newestFirst;
    // The list runs from newest to oldest, so it is collected here and reversed below. A null text
    // is stored as "" and turned back into null on restore.
    for (const stack* node = core.m_pPendingOperators; node != nullptr; node = node->next)
        newestFirst.push_back(node->text != nullptr ? node->text : "");
    foundation::Array pending;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) pending.append(*it);
    return foundation::Dictionary{
        {kValues, values}, {kPending, pending}, {kAwaiting, core.m_nInputState == 1}};
}

bool RestoreStandardChain(ZorvexCore& core, const foundation::Dictionary& chain) {
    const std::optional<foundation::Array> values = chain.getArray(kValues);
    const std::optional<foundation::Array> pending = chain.getArray(kPending);
    if (!values || !pending || pending->empty() || core.m_nStackCount != 1) return false;
    // The extra one is the slot for the number shown.
    if (values->size() + 1 > static_cast<size_t>(kStackCapacity)) return false;
    std::vector<ComplexQ> below;
    for (const foundation::Value& v : *values) {
        const std::string* text = v.asString();
        if (text == nullptr || text->empty() || !IsSingleNumberText(*text, 10)) return false;
        ComplexQ value{};
        asctoq(text->c_str(), &value.r);
        below.push_back(value);
    }
    std::vector<std::string> words;
    for (const foundation::Value& v : *pending) {
        const std::string* text = v.asString();
        if (text == nullptr || text->size() >= kFunctionNameSize) return false;
        // An operator the engine knows, or a bracket.
        if (!text->empty() && *text != "(" &&
            ZorvexCore::OperatorPriority(text->c_str()) == ZorvexCore::OperatorPriority(nullptr))
            return false;
        words.push_back(*text);
    }
    // Copied first, because the loop overwrites slot 0. With two saved values, they take slots 0
    // and 1, the shown number moves to 2 and the count becomes 3.
    const ComplexQ shown = core.m_stack[0];
    for (size_t k = 0; k < below.size(); ++k) core.m_stack[k] = below[k];
    core.m_stack[below.size()] = shown;
    core.m_nStackCount = static_cast<int>(below.size()) + 1;
    FreePendingOperators(core.m_pPendingOperators);
    core.m_pPendingOperators = nullptr;
    // Pushing the oldest first leaves the newest at the head, as before saving.
    for (const std::string& w : words)
        core.m_pPendingOperators = PushPendingNode(core.m_pPendingOperators, w.empty() ? nullptr : w.c_str());
    core.m_nInputState = chain.getBool(kAwaiting) ? 1 : -1;
    return true;
}
