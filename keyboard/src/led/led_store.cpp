// The memory register M, the memory lists and the history of a page, their
// files, the clipboard commands and the texts mailed from the toolbar.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "foundation/background_saves.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "foundation/user_file.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/clipboard_text.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_texts.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "shell/audio_fx.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"
#include "standard_key_snapshot.h"
#include "ui/pasteboard.h"

namespace {

constexpr size_t kHistoryLimit = 135;

std::string appDataFile(const std::string& name) { return foundation::appDataPath() + "/" + name; }

foundation::Date nowDate() { return foundation::Date{foundation::currentClock().wallTime()}; }

std::string joined(const foundation::Value& items) {
    std::string text;
    if (const auto* a = items.asArray())
        for (const auto& v : *a)
            if (v.asString()) text += ShownExpressionItem(*v.asString());
    if (const auto* s = items.asString()) text = *s;
    return text;
}

std::vector<std::string> stringsOf(const foundation::Value& items) {
    std::vector<std::string> out;
    if (const auto* a = items.asArray())
        for (const auto& v : *a)
            if (v.asString()) out.push_back(*v.asString());
    return out;
}

foundation::Array arrayOf(const std::vector<std::string>& items) {
    foundation::Array a;
    for (const auto& s : items) a.append(s);
    return a;
}

bool writeList(const std::string& name, const foundation::Array& list) {
    // An empty list is what no file says: a page that never held an entry
    // writes nothing (a list emptied by the user is written, its file there).
    std::error_code ec;
    if (list.empty() && !std::filesystem::exists(std::filesystem::symlink_status(appDataFile(name), ec))) return true;
    foundation::createDirectories(foundation::appDataPath());
    // Atomic: a failed write keeps the old file whole.
    return foundation::writeUserPropertyList(appDataFile(name), list);
}

void removeIndexes(foundation::Array& list, const std::vector<int>& indexes) {
    std::set<int, std::greater<int>> sorted(indexes.begin(), indexes.end());
    for (int i : sorted)
        if (i >= 0 && i < static_cast<int>(list.size())) list.removeAt(static_cast<size_t>(i));
}

}  // namespace

// ---------------------------------------------------------------- last result and M

std::string UILEDView::getLastResultForStoreM() {
    if (curInputMode_ == 0 && m_regLastResultStringMode.nType == kValueComplex) {
        bool hasExponent = false;
        std::string text = getResultStringFromREG(m_regLastResultStringMode, &hasExponent, true);
        if (hasExponent || GetNotation() == 136) text = EToExp(text, GetBase() == 147);
        return text;
    }
    return storeTextOf(*GetLastResult());
}

std::string UILEDView::storeTextOf(const QNumber& value) {
    const bool hex = GetBase() == 147;
    bool hadExponent = false;
    std::string text = formatValue(value, 135, 4, &hadExponent);
    const size_t a = text.find_first_not_of(" \t\n"), b = text.find_last_not_of(" \t\n");
    text = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
    if (hadExponent) text = EToExp(text, hex);
    return text;
}

void UILEDView::DoM(const std::string& op, const std::string& value) {
    if (value.empty() || value == "0") return;
    std::string left = dictM_.getString("DictM_Numbers");
    if (left.empty()) left = "0";
    const int base = static_cast<int>(dictM_.getInt("DictM_Base", 0));
    if (base != 0 && base != GetNumBaseDigit()) {
        calcCore_->ClearError();
        if (char* converted = calcCore_->ConvertRadixInText(left.c_str(), base, GetNumBaseDigit())) {
            left = converted;
            std::free(converted);
        }
    }
    const std::string engineText = convertExpressionToCalculatedByCore(left + op + "(" + value + ")");
    // The sum is worked out on the page's engine, whose evaluation sets what
    // "=" repeats: the key state goes back as it was after it (2 x 5 = 2 M-
    // = = is 10, the x 5 repeated).
    const StandardKeySnapshot keys(*calcCore_);
    calcCore_->ClearError();
    calcCore_->m_pszCachedExpression = nullptr;
    REG result = calcCore_->Calculate(engineText.c_str(), 0, GetNumBaseDigit());
    const int error = calcCore_->GetError();
    keys.restore(*calcCore_);
    calcCore_->m_nError = error;
    std::string text;
    if (calcCore_->GetError() == 0) {
        if (result.nType == kValueReal) {
            bool hadExponent = false;
            text = formatValue(result.dblVal, 135, 4, &hadExponent);
            const size_t a = text.find_first_not_of(' ');
            text = a == std::string::npos ? std::string() : text.substr(a);
            if (hadExponent) text = EToExp(text, GetBase() == 147);
        } else if (result.nType == kValueComplex) {
            bool hasExponent = false;
            text = getResultStringFromREG(result, &hasExponent, true);
            if (hasExponent || GetNotation() == 136) text = EToExp(text, GetBase() == 147);
        }
    }
    ZorvexCore::FreeRegister(&result);
    calcCore_->ClearError();
    if (text.empty()) return;
    dictM_.set("DictM_Numbers", text);
    dictM_.set("DictM_Base", GetNumBaseDigit());
    if (!memoryKeyForCommands().empty()) setSetting(memoryKeyForCommands(), dictM_.deepCopy());
}

void UILEDView::memoryCommand(int code) {
    using namespace KeyCode;
    auto store = [this] {
        const std::string text = getLastResultForStoreM();
        if (text.empty()) return;
        dictM_.set("DictM_Numbers", text);
        dictM_.set("DictM_Base", GetNumBaseDigit());
        if (!memoryKeyForCommands().empty()) setSetting(memoryKeyForCommands(), dictM_.deepCopy());
    };
    switch (code) {
        case KeyMemoryStore: store(); return;
        case KeyMemoryRecall: {
            const std::string text = dictM_.contains("DictM_Numbers") ? dictM_.getString("DictM_Numbers") : "0";
            if (curModule_ == kLEDBaseConversion && curInputMode_ == 1)
                addNumbersToStack(text, static_cast<int>(dictM_.getInt("DictM_Base", 0)));
            else
                insertNumbers(text);
            return;
        }
        case KeyMemoryClear:
            dictM_.clear();
            showMemoryIndicator();
            return;
        case KeyMemoryPlus:
        case KeyMemoryMinus:
            // The number the key adds is the number shown: a number whose
            // exponent is being typed is whole first (3e5 adds 300,000, and
            // the digits after the key start a number of their own) ...
            if (standardExponent_ && curInputMode_ == 1 && !finishStandardExponent()) return;
            if (curInputMode_ == 2) {
                // ... and in RPN the number typed goes onto the stack, and
                // the stack's top is what the key adds.
                if (!bIsAddedInputTopToStack_ && rpnInputTyped_) {
                    addCurInputStringToRPNStack();
                    updateDisplayRPNStack();
                }
                calcCore_->ClearError();
                seedLastResult(calcCore_->m_nStackCount > 0 ? calcCore_->m_stack[calcCore_->m_nStackCount - 1] : ComplexQ{});
            }
            if (curInputMode_ == 0) InputCommand(KeyEquals);
            if (code == KeyMemoryPlus && dictM_.empty()) store();
            else DoM(code == KeyMemoryPlus ? "+" : "-", getLastResultForStoreM());
            showMemoryIndicator();
            return;
        default: return;
    }
}

// ---------------------------------------------------------------- extended memory

void UILEDView::storeMemory() {
    foundation::Dictionary item;
    if (curInputMode_ == 0) {
        if (curExpression_.empty()) return;
        loadExpressionLists();
        item.set("DictHistoryItem_Expression", arrayOf(curExpression_));
    } else {
        if (curInputMode_ == 2 && !bIsAddedInputTopToStack_) {
            insertNumbers(sRPNInputString_);
            bIsAddedInputTopToStack_ = true;
        }
        loadStandardMemoryList();
        item.set("DictM_Numbers", getLastResultForStoreM());
        item.set("DictM_Base", GetNumBaseDigit());
    }
    item.set("DictHistoryItem_TimeStamp", nowDate());
    item.set("DictHistoryItem_BaseDigit", GetBase());
    item.set("DictHistoryItem_BitWidth", GetBitWidth());
    item.set("DictHistoryItem_TrigonomMode", getModeTrigonom());
    (curInputMode_ == 0 ? *memoryInputModeString_ : *memoryStandardRPN_).insert(0, item);
}

void UILEDView::insertMemoryWithIndex(int index) {
    foundation::Array* list = curInputMode_ == 0 ? (memoryInputModeString_ ? &*memoryInputModeString_ : nullptr)
                                                 : (memoryStandardRPN_ ? &*memoryStandardRPN_ : nullptr);
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return;
    const auto* item = list->at(static_cast<size_t>(index)).asDictionary();
    if (!item) return;
    if (curInputMode_ == 0) {
        insertExpressionItems(stringsOf(item->get("DictHistoryItem_Expression")));
    } else if (curInputMode_ == 1) {
        const int base = static_cast<int>(item->getInt("DictM_Base", 0));
        addNumbersToStack(item->getString("DictM_Numbers"), base == 0 ? GetNumBaseDigit() : base);
    } else {
        insertNumbers(item->getString("DictM_Numbers"));
    }
}

foundation::Array UILEDView::getMemory() {
    foundation::Array out;
    const foundation::Array* list = curInputMode_ == 0 ? (memoryInputModeString_ ? &*memoryInputModeString_ : nullptr)
                                                       : (memoryStandardRPN_ ? &*memoryStandardRPN_ : nullptr);
    if (!list) return out;
    for (const auto& v : *list) {
        const auto* item = v.asDictionary();
        if (!item) continue;
        const int base = static_cast<int>(item->getInt("DictHistoryItem_BaseDigit", 148));
        const std::string text = curInputMode_ == 0 ? joined(item->get("DictHistoryItem_Expression"))
                                                    : item->getString("DictM_Numbers");
        foundation::Dictionary record;
        record.set("DictHistoryItem_Expression", expressionStringByAddingSeperator(text, curOutputMode_, base));
        for (const char* key : {"DictHistoryItem_TimeStamp", "DictHistoryItem_BaseDigit", "DictHistoryItem_BitWidth",
                                "DictHistoryItem_TrigonomMode"})
            record.set(key, item->get(key));
        record.set("DictHistoryItem_OutputMode", curOutputMode_);
        out.append(record);
    }
    return out;
}

void UILEDView::deleteMemoryItemAtIndex(int index) { deleteMemoryItemsAtIndexes({index}); }

void UILEDView::deleteMemoryItemsAtIndexes(const std::vector<int>& indexes) {
    auto& list = curInputMode_ == 0 ? memoryInputModeString_ : memoryStandardRPN_;
    if (list) removeIndexes(*list, indexes);
}

void UILEDView::changePossitionMemoryItemFromIndex(int from, int to) {
    auto& list = curInputMode_ == 0 ? memoryInputModeString_ : memoryStandardRPN_;
    if (!list || from < 0 || from >= static_cast<int>(list->size())) return;
    const foundation::Value item = list->at(static_cast<size_t>(from));
    list->removeAt(static_cast<size_t>(from));
    list->insert(static_cast<size_t>(std::clamp(to, 0, static_cast<int>(list->size()))), item);
}

// ---------------------------------------------------------------- history

void UILEDView::addHistoryEntry(const std::string& result) {
    loadExpressionLists();
    foundation::Dictionary item;
    item.set("DictHistoryItem_Expression", arrayOf(curExpression_));
    item.set("DictHistoryItem_Result", result);
    item.set("DictHistoryItem_TimeStamp", nowDate());
    item.set("DictHistoryItem_BaseDigit", GetBase());
    item.set("DictHistoryItem_BitWidth", GetBitWidth());
    item.set("DictHistoryItem_TrigonomMode", getModeTrigonom());
    auto& list = *historyInputModeString_;
    while (list.size() >= kHistoryLimit) list.removeAt(list.size() - 1);
    list.insert(0, item);
    scheduleHistoryWrite();
}

void UILEDView::scheduleHistoryWrite() {
    // One write per burst of keys, after the key's turn of the loop, and the
    // disk work on the user files' worker: a safe write takes longer than a
    // frame. A file that cannot take it is told, never lost without a word.
    if (historyWritePending_) return;
    historyWritePending_ = true;
    std::weak_ptr<ui::View> weak = weak_from_this();
    foundation::RunLoop::main().post([weak] {
        if (auto self = weak.lock()) {
            auto* view = static_cast<UILEDView*>(self.get());
            view->historyWritePending_ = false;
            if (!view->historyInputModeString_) return;
            foundation::keepUserPropertyList(appDataFile(view->historyFileName()), *view->historyInputModeString_);
        }
    });
}

std::optional<foundation::Array> UILEDView::getHistory() {
    if (curInputMode_ == 1) return std::nullopt;
    if (curInputMode_ == 2) return arrWriteFileRpn_.deepCopy();
    foundation::Array out;
    if (!historyInputModeString_) return out;
    for (const auto& v : *historyInputModeString_) {
        const auto* item = v.asDictionary();
        if (!item) continue;
        const int base = static_cast<int>(item->getInt("DictHistoryItem_BaseDigit", 148));
        foundation::Dictionary record;
        record.set("DictHistoryItem_Expression",
                   expressionStringByAddingSeperator(joined(item->get("DictHistoryItem_Expression")) + " =", curOutputMode_, base));
        record.set("DictHistoryItem_Result",
                   expressionStringByAddingSeperator(item->getString("DictHistoryItem_Result"), curOutputMode_, base));
        for (const char* key : {"DictHistoryItem_TimeStamp", "DictHistoryItem_BaseDigit", "DictHistoryItem_BitWidth",
                                "DictHistoryItem_TrigonomMode"})
            record.set(key, item->get(key));
        record.set("DictHistoryItem_OutputMode", curOutputMode_);
        out.append(record);
    }
    return out;
}

void UILEDView::setCurExpressionWithHistoryIndex(int index) {
    if (curInputMode_ == 0) {
        if (!historyInputModeString_ || index < 0 || index >= static_cast<int>(historyInputModeString_->size())) return;
        const auto* item = historyInputModeString_->at(static_cast<size_t>(index)).asDictionary();
        if (!item) return;
        curExpression_ = stringsOf(item->get("DictHistoryItem_Expression"));
        setIndexCaret(static_cast<int>(curExpression_.size()));
        updateDisplayStringModeExpression();
        // The old result belongs to another expression; the chosen one is
        // edited from here on, so the next key adds to it.
        sResultOutput_.clear();
        updateDisplayStringModeResult();
        nPrevCommand_ = -1;
    } else if (curInputMode_ == 2) {
        if (index < 0 || index >= static_cast<int>(arrWriteFileRpn_.size())) return;
        const auto* item = arrWriteFileRpn_.at(static_cast<size_t>(index)).asDictionary();
        if (item) insertNumbers(item->getString("DictHistoryItem_Result"));
    }
}

void UILEDView::deleteHistoryItemAtIndex(int index) { deleteHistoryItemsAtIndexes({index}); }

void UILEDView::deleteHistoryItemsAtIndexes(const std::vector<int>& indexes) {
    if (curInputMode_ == 0 && historyInputModeString_) removeIndexes(*historyInputModeString_, indexes);
    else if (curInputMode_ == 2) removeIndexes(arrWriteFileRpn_, indexes);
}

void UILEDView::clearHistory() {
    if (curInputMode_ == 0 && historyInputModeString_) historyInputModeString_->clear();
    else if (curInputMode_ == 2) arrWriteFileRpn_.clear();
}

// ---------------------------------------------------------------- files

bool UILEDView::saveHistory() {
    if (!historyInputModeString_) return true;
    // A save still waiting on the worker must not land after this one.
    foundation::finishBackgroundSaves();
    return writeList(historyFileName(), *historyInputModeString_);
}

bool UILEDView::saveMemory() {
    bool ok = true;
    if (memoryInputModeString_) ok = writeList(memoryFileName(), *memoryInputModeString_) && ok;
    if (memoryStandardRPN_ && curModule_ != kLEDStatistics && curModule_ != kLEDFinance)
        ok = writeList(standardMemoryFileName(curInputMode_), *memoryStandardRPN_) && ok;
    return ok;
}

namespace {

// What the calculators keep of a sum: its expression (the keys' texts, or
// one text as older files hold it) or the number stored, its result and how
// it was worked out.
const foundation::PlistShape& keptSumShape() {
    using Shape = foundation::PlistShape;
    static const Shape shape = Shape::dictionary({{"DictHistoryItem_Expression", Shape::oneOf({Shape::text(), Shape::arrayOf(Shape::text())})},
                                                  {"DictHistoryItem_Result", Shape::text()},
                                                  {"DictM_Numbers", Shape::text()},
                                                  {"DictM_Base", Shape::number()},
                                                  {"DictHistoryItem_BaseDigit", Shape::number()},
                                                  {"DictHistoryItem_BitWidth", Shape::number()},
                                                  {"DictHistoryItem_TrigonomMode", Shape::number()}});
    return shape;
}

// A history or memory list of such sums; a memory list of an older file
// holds bare expressions.
const foundation::PlistShape& keptSumsShape() {
    using Shape = foundation::PlistShape;
    static const Shape shape =
        Shape::arrayOf(Shape::oneOf({keptSumShape(), Shape::text(), Shape::arrayOf(Shape::text())}));
    return shape;
}

}  // namespace

void UILEDView::loadExpressionLists() {
    if (!historyInputModeString_) {
        foundation::finishBackgroundSaves();  // read what the last save wrote
        historyInputModeString_ = foundation::readUserArray(appDataFile(historyFileName()), keptSumsShape()).value_or(foundation::Array());
        while (historyInputModeString_->size() > kHistoryLimit) historyInputModeString_->removeAt(historyInputModeString_->size() - 1);
    }
    if (!memoryInputModeString_) {
        foundation::Array list = foundation::readUserArray(appDataFile(memoryFileName()), keptSumsShape()).value_or(foundation::Array());
        // Older files keep bare item arrays.
        if (!list.empty() && !list.at(0).asDictionary()) {
            foundation::Array converted;
            for (const auto& e : list) converted.append(foundation::Dictionary{{"DictHistoryItem_Expression", e}});
            list = converted;
        }
        memoryInputModeString_ = list;
    }
}

void UILEDView::loadStandardMemoryList() {
    if (memoryStandardRPN_) return;
    auto list = foundation::readUserArray(appDataFile(standardMemoryFileName(curInputMode_)), keptSumsShape());
    if (!list && curModule_ == kLEDBasic)
        list = foundation::readUserArray(appDataFile("memory_standard_Basic.plist"), keptSumsShape());
    memoryStandardRPN_ = list.value_or(foundation::Array());
}

// ---------------------------------------------------------------- mail and saved stack

std::vector<std::string> UILEDView::getRPNStackForSendMail() {
    // The rows as the display shows them, in the number format.
    if (uiLEDRPNView_) {
        std::vector<std::string> rows;
        for (const std::string& row : uiLEDRPNView_->rows())
            if (!row.empty()) rows.push_back(row);
        return rows;
    }
    std::vector<std::string> lines;
    ComplexQ* copy = nullptr;
    const int n = calcCore_->CopyStack(&copy);
    for (int i = 0; i < n; ++i) lines.push_back(formatValue(copy[i].r, GetNotation() == 138 ? 135 : GetNotation(), 4, nullptr));
    std::free(copy);
    if (!bIsAddedInputTopToStack_) lines.push_back(sRPNInputString_);
    return lines;
}

std::vector<std::string> UILEDView::getRPNStackValuesForStore() {
    std::vector<std::string> texts;
    ComplexQ* copy = nullptr;
    const int n = calcCore_->CopyStack(&copy);
    for (int i = 0; i < n; ++i) {
        std::string t = formatValue(copy[i].r, 136, 4, nullptr);
        const size_t a = t.find_first_not_of(' ');
        texts.push_back(a == std::string::npos ? std::string() : t.substr(a));
    }
    std::free(copy);
    return texts;
}

std::string UILEDView::getBasicStatistics() {
    static const char* const kNames[] = {"avg(X)", "median(X)", "N(X)", "sum(X)", "ssq(X)", "sdv(X)", "ssd(X)",
                                         "min(X)", "avd(X)", "md(X)", "max(X)", "dsq(X)", "gm(X)"};
    std::string html;
    for (const char* name : kNames) {
        calcCore_->ClearError();
        calcCore_->m_pszCachedExpression = nullptr;
        REG r = calcCore_->Calculate(name, 0, 10);
        std::string value;
        if (calcCore_->GetError() == 0 && r.nType != kValueMatrix) {
            char m[512] = {}, e[512] = {};
            calcCore_->FormatRegister(m, e, 148, GetBitWidth(), &r.dblVal, 135, 32, 4);
            // As the display shows a result: its length, the number format.
            value = expressionStringByAddingSeperator(
                stringByStandardizingZorvexResultToFitLength(std::string(m) + e,
                                                             settingInt(kSetting_MaxLengthOfScientificResult, 20, 1, 99)),
                curOutputMode_, 148);
        }
        ZorvexCore::FreeRegister(&r);
        if (!html.empty()) html += "<br>";
        html += std::string(name) + ": <b>" + value + "</b>";
    }
    calcCore_->ClearError();
    return html;
}

// ---------------------------------------------------------------- clipboard

void UILEDView::modeTableSelectionChanged(int index) {
    ui::Pasteboard& board = ui::Pasteboard::general();
    auto paste = [this, &board] {
        // Read in the base it was copied from and entered in this page's
        // base and word; what the page cannot hold is said, not entered.
        const PasteTarget target{GetNumBaseDigit(),
                                 curModule_ == kLEDBaseConversion ? SettingCode::wordSizeBits(GetBitWidth()) : 0};
        const PastedNumber read = ReadPastedNumber(board.string().value_or(std::string()), curOutputMode_, target);
        if (!read.refusal.empty()) {
            PlayErrorSound();
            // Said where a result would show, as a typed mistake is.
            if (curInputMode_ == 0) {
                sResultOutput_ = read.refusal;
                updateDisplayStringModeResult();
            } else if (curInputMode_ == 1) {
                sStandardInputNumbers_ = read.refusal;
                updateDisplayStandardModeInputNumbers();
            }
            return;
        }
        // A line holds one line of a text of several: the first, said over
        // the pad (the equation solver copies its roots one a line).
        const PastedLine line = FirstPastedLine(read.text);
        const std::string& text = line.text;
        if (text.empty()) return;
        // A paste longer than an expression may be is refused.
        if (ToUtf32(text).size() > kMaxExpressionBytes) {
            PlayErrorSound();
            // Said at once, as "=" says it of a typed one.
            if (curInputMode_ == 0) {
                sResultOutput_ = "Overlength expression";
                updateDisplayStringModeResult();
            }
            return;
        }
        insertNumbers(text);
        if (line.lines > 1) ZRKeyboard::NoteOnTheTypingPad(FirstLinePastedWords(line.lines));
    };
    if (curInputMode_ == 0) {
        if (index == 0) copyExpression();
        else if (index == 1) copyResult();
        else if (index == 2) paste();
    } else {
        if (index == 0) copyResult();
        else if (index == 1) paste();
    }
    if (pPopOverController_) pPopOverController_->dismissPopoverAnimated(true);
}

std::string UILEDView::shownResult() const {
    if (curInputMode_ == 0 && uiLEDExpressionView_) {
        if (uiLEDExpressionView_->resultIsMessage()) return {};
        const std::string& shown = uiLEDExpressionView_->resultText();
        return shown.rfind("= ", 0) == 0 ? shown.substr(2) : shown;
    }
    if (curInputMode_ == 1 && uiLEDStandardView_) return uiLEDStandardView_->accessibilityValue();
    if (curInputMode_ == 2 && uiLEDRPNView_ && !uiLEDRPNView_->rows().empty()) return uiLEDRPNView_->rows().back();
    return {};
}

void UILEDView::copyResult() {
    // What the display shows, at the precision it shows (0.6666666666666666667,
    // not the engine's 32 digits), by the rule of every copy.
    const std::string shown = shownResult();
    if (shown.find_first_of("0123456789") != std::string::npos) {
        CopyShownText(shown, curOutputMode_, GetNumBaseDigit());
        return;
    }
    // No value shows ("Division error", "Empty expression", "Invalid
    // parameter(s)"): an expression is copied instead, never the error's
    // words; the other modes have nothing to copy.
    if (curInputMode_ == 0) copyExpression();
}

void UILEDView::copyExpression() {
    // The expression's items are engine text (a point for the decimal mark).
    const std::string expression = CopiedExpressionText(getCurExpressionString());
    if (!expression.empty()) CopyCalculatorText(expression, curOutputMode_, GetNumBaseDigit());
}

bool UILEDView::clipboardKey(const ui::KeyPress& key) {
    // As the menu's rows: the result (the value in the other modes) is
    // copied, the clipboard pasted.
    if (key.key == ui::Key::Copy) copyResult();
    else if (key.key == ui::Key::Paste) modeTableSelectionChanged(curInputMode_ == 0 ? 2 : 1);
    else return false;
    return true;
}
