// The two online currency categories: each conversion asks a quote service
// once per listed unit, on a worker thread, while a spinner turns.
//
// A quote that cannot be had (no answer, a page without an amount, an amount
// that is not a finite positive number) is no value: its row shows nothing,
// never a "0" that would read as a converted amount, and the run ends with
// one alert saying the quotes could not be fetched.
//
// The worker never touches the view's units. It works on copies (symbols,
// value, address template) and hands each unit's text to the main thread
// with the run's generation; the main thread applies a text only while that
// generation is current and the unit is still listed. A cancel or a new run
// advances the generation, so an older run's late answers are dropped.
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/shared_library.h"
#include "foundation/url_loader.h"
#include "foundation/worker.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_view.h"
#include "unitconverter/unit_value_text.h"

namespace {

struct QuoteTarget {
    std::int64_t id;
    std::string symbol;
    bool isInput;
    bool isSelected;
};

// libxml2, opened by the first online quote rather than linked: only these
// two categories read HTML, and a start should not load it (nor the
// compression library it brings).
struct Xml {
    decltype(&::xmlInitParser) initParser = nullptr;
    decltype(&::htmlReadMemory) htmlReadMemory = nullptr;
    decltype(&::xmlXPathNewContext) xpathNewContext = nullptr;
    decltype(&::xmlXPathEvalExpression) xpathEvalExpression = nullptr;
    decltype(&::xmlNodeGetContent) nodeGetContent = nullptr;
    decltype(&::xmlXPathFreeObject) xpathFreeObject = nullptr;
    decltype(&::xmlXPathFreeContext) xpathFreeContext = nullptr;
    decltype(&::xmlFreeDoc) freeDoc = nullptr;
    xmlFreeFunc* free = nullptr;  // the library's deallocator, a variable
};

// The functions, opened once (thread-safe); nullptr when libxml2 is missing.
const Xml* xml() {
    static const Xml* const table = []() -> const Xml* {
        void* library = foundation::openSharedLibrary("libxml2.so.2");
        static Xml api;
        const bool complete = foundation::bindFunction(library, "xmlInitParser", api.initParser) &&
                              foundation::bindFunction(library, "htmlReadMemory", api.htmlReadMemory) &&
                              foundation::bindFunction(library, "xmlXPathNewContext", api.xpathNewContext) &&
                              foundation::bindFunction(library, "xmlXPathEvalExpression", api.xpathEvalExpression) &&
                              foundation::bindFunction(library, "xmlNodeGetContent", api.nodeGetContent) &&
                              foundation::bindFunction(library, "xmlXPathFreeObject", api.xpathFreeObject) &&
                              foundation::bindFunction(library, "xmlXPathFreeContext", api.xpathFreeContext) &&
                              foundation::bindFunction(library, "xmlFreeDoc", api.freeDoc) &&
                              foundation::bindFunction(library, "xmlFree", api.free) && *api.free;
        if (!complete) return nullptr;
        api.initParser();  // once, before any worker parses
        return &api;
    }();
    return table;
}

std::string fetch(const std::string& url) {
    foundation::HttpResponse response = foundation::httpGet({.url = url,
                                                             .timeout = UnitConverterView::kQuoteTimeout,
                                                             .maxBodySize = UnitConverterView::kQuoteMaxBodySize});
    return response.ok() ? response.text() : std::string();
}

// The leading decimal number of a text (after blanks) when it is a usable
// amount: finite and above 0. A page saying 0, -3, "inf" or nothing at all
// gives no amount.
std::optional<double> positiveAmount(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start || !std::isfinite(value) || !(value > 0)) return std::nullopt;
    return value;
}

std::string printedValue(double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// The text of the first "//div/span" of an HTML page, or empty.
std::string firstDivSpanText(const std::string& page) {
    const Xml* x = xml();
    if (page.empty() || !x) return "";
    htmlDocPtr doc = x->htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, nullptr,
                                    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (!doc) return "";
    std::string text;
    if (xmlXPathContextPtr context = x->xpathNewContext(doc)) {
        if (xmlXPathObjectPtr found = x->xpathEvalExpression(reinterpret_cast<const xmlChar*>("//div/span"), context)) {
            if (found->nodesetval && found->nodesetval->nodeNr > 0) {
                if (xmlChar* content = x->nodeGetContent(found->nodesetval->nodeTab[0])) {
                    text = reinterpret_cast<const char*>(content);
                    (*x->free)(content);
                }
            }
            x->xpathFreeObject(found);
        }
        x->xpathFreeContext(context);
    }
    x->freeDoc(doc);
    return text;
}

}  // namespace

std::optional<double> UnitConverterView::currencyOnlineA(const std::string& templ, const std::string& symbol,
                                                         const std::string& rootSymbol, double value) {
    if (!(value > 0)) return 0;
    if (templ.empty()) return std::nullopt;
    const std::string text = firstDivSpanText(fetch(QuoteAddress(templ, rootSymbol, symbol, printedValue(value))));
    const std::size_t blank = text.find_first_of(" \t\n");
    return positiveAmount(blank == std::string::npos ? text : text.substr(0, blank));
}

std::optional<double> UnitConverterView::currencyOnlineB(const std::string& templ, const std::string& symbol,
                                                         const std::string& rootSymbol, double value) {
    if (!(value > 0)) return 0;
    if (templ.empty()) return std::nullopt;
    const std::optional<double> rate = positiveAmount(fetch(QuoteAddress(templ, rootSymbol, symbol, printedValue(value))));
    if (!rate) return std::nullopt;
    // A rate times a huge amount can pass the doubles.
    const double amount = *rate * value;
    if (!std::isfinite(amount)) return std::nullopt;
    return amount;
}

void UnitConverterView::cancelQuoteRun() {
    cancelThread_->fetch_add(1);
    if (quoteRunning_) {
        quoteRunning_ = false;
        waitUpdatingView_->stopAnimating();
    }
}

void UnitConverterView::startQuoteRun(const ConverterUnitRef& input) {
    // A new run stops the one still going.
    cancelQuoteRun();
    const std::string templ = QuoteTemplateForCategory(categoryInfo_.getString("name"));
    if (templ.empty()) return;
    xml();  // opens the library and sets its parser up before a worker uses it
    const std::uint64_t generation = cancelThread_->load();
    quoteRunning_ = true;
    waitUpdatingView_->startAnimating();
    bringSubviewToFront(waitUpdatingView_.get());

    const bool onlineA = categoryInfo_.getString("name") == kOnlineACategoryName;
    const std::string typed = deleteSeperatorFromNumbers(input->resultvalue);
    const double v = LeadingNumber(typed);
    const int mode = SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
    std::vector<QuoteTarget> targets;
    for (const auto& unit : tableDataArray_)
        targets.push_back({unit->id, unit->symbol, unit == input, unit == selectedUnit_});
    const std::string rootSymbol = input->symbol;
    const bool keepShortInput = typed.size() <= 11;
    std::weak_ptr<bool> alive = alive_;
    auto cancel = cancelThread_;

    foundation::runInBackground([=, this] {
        auto post = [&](std::int64_t id, const std::string& text) {
            foundation::performOnMainThread([=, this] {
                if (alive.lock()) applyQuote(generation, id, text);
            });
        };
        bool failed = false;
        for (const QuoteTarget& target : targets) {
            if (cancel->load() != generation) break;
            std::optional<double> r;
            if (onlineA && target.isInput) {
                r = v;
            } else if (!onlineA && target.isInput && keepShortInput) {
                continue;
            } else {
                r = onlineA ? currencyOnlineA(templ, target.symbol, rootSymbol, v)
                            : currencyOnlineB(templ, target.symbol, rootSymbol, v);
            }
            if (cancel->load() != generation) break;
            if (!r) {
                // The input row keeps what was typed; any other row shows
                // that it has no value.
                if (target.isInput) continue;
                failed = true;
                post(target.id, std::string());
                continue;
            }
            post(target.id, stringByAddingSeperator(CurrencyValueText(*r, target.isSelected), mode, kBaseDecimal));
        }
        foundation::performOnMainThread([=, this] {
            if (alive.lock()) finishQuoteRun(generation, failed);
        });
    });
}

void UnitConverterView::applyQuote(std::uint64_t generation, std::int64_t unitId, const std::string& text) {
    if (generation != cancelThread_->load()) return;
    for (const auto& unit : tableDataArray_)
        if (unit->id == unitId && unit->cateid == categoryId()) {
            unit->resultvalue = text;
            unit->hasResult = true;
            if (auto row = std::find(tableDataArray_.begin(), tableDataArray_.end(), unit); row != tableDataArray_.end())
                tableView_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(static_cast<int>(row - tableDataArray_.begin()), 0)},
                                                   ui::TableViewRowAnimation::None);
        }
}

void UnitConverterView::finishQuoteRun(std::uint64_t generation, bool someFailed) {
    if (generation != cancelThread_->load()) return;
    quoteRunning_ = false;
    waitUpdatingView_->stopAnimating();
    if (UnitConverterDB* db = database()) db->addRecentCategory(categoryId());
    updateSelectedCell();
    if (someFailed) {
        LanguageManager& texts = LanguageManager::shared();
        alertPresenter().showAlert(AlertRequest::simple(texts.getText("kError", "More"),
                                                        texts.getText("kQuoteFail", "UnitConverter"),
                                                        texts.getText("kOK", "More")));
    }
}
