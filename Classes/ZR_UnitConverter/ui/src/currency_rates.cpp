// The default currency category's rate file: its download from the rate
// server, its import into the unit database, and the date it shows.
#include <fstream>

#include "foundation/date_formatter.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "shell/language_manager.h"
#include "shell/server_config.h"
#include "shell/shell_services.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_view.h"
#include "unitconverter/unit_value_text.h"

namespace {

std::string updatedCurrencyPath() { return foundation::applicationDocumentsPath() + "/" + kUpdatedCurrencyFileName; }

// The first line of the bundled rates: the date to show before any download.
std::string bundledRatesFirstLine() {
    char line[256] = {};
    CUnitConvert::ReadFirstLine(foundation::resourcePath() + "/data/currency.dat", line);
    return line;
}

// The rate files name their day in English ("(28 February 2025)"); it is
// shown in the interface's language and order. A date in any other form is
// shown as the file has it.
std::string shownRatesDate(const std::string& stored) {
    if (stored.size() < 3 || stored.front() != '(' || stored.back() != ')') return stored;
    const foundation::TimeZone utc = foundation::TimeZone::gmt();
    const auto day = foundation::DateFormatter("d MMMM yyyy", foundation::Locale("en_US_POSIX"), utc)
                         .parse(std::string_view(stored).substr(1, stored.size() - 2));
    if (!day) return stored;
    const std::string pattern = LanguageManager::shared().getText("kRatesDateFormat", "UnitConverter", "d MMMM yyyy");
    return "(" + foundation::DateFormatter(pattern, DateWordsLocale(), utc).format(*day) + ")";
}

void showAlert(const std::string& title, const std::string& message) {
    alertPresenter().showAlert(AlertRequest::simple(title, message, LanguageManager::shared().getText("kOK", "More")));
}

}  // namespace

std::string UnitConverterView::getCurrencyDate() {
    if (!isDefaultCurrency()) return "";
    if (!currencyDate_) {
        getCurrencyDateFromFile(updatedCurrencyPath());
        if (!currencyDate_) currencyDate_ = CurrencyDateFromFirstLine(bundledRatesFirstLine());
    }
    return shownRatesDate(*currencyDate_);
}

void UnitConverterView::getCurrencyDateFromFile(const std::string& path) {
    char line[256] = {};
    CUnitConvert::ReadFirstLine(path, line);
    const std::string date = CurrencyDateFromFirstLine(line);
    if (!date.empty()) currencyDate_ = date;
}

bool UnitConverterView::downloadCurrencyFile() {
    const std::string server = ServerConfig::current().currencyRateServerURL;
    // One download at a time: a second request while one runs is ignored,
    // so the two never share a body.
    if (server.empty() || connection_) return false;
    receivedData_.clear();
    responseStatus_ = 0;
    foundation::UrlRequest request{.url = server + kCurrencyRatePath,
                                   .timeout = kDownloadTimeout,
                                   .cachePolicy = foundation::CachePolicy::IgnoreCachedData};
    connection_ = std::make_unique<foundation::UrlConnection>(std::move(request), *this);
    createIndicator();
    return true;
}

void UnitConverterView::didReceiveResponse(foundation::UrlConnection& connection, int status) {
    (void)connection;
    responseStatus_ = status;
    receivedData_.clear();
}

void UnitConverterView::didReceiveData(foundation::UrlConnection& connection, std::span<const std::uint8_t> data) {
    (void)connection;
    receivedData_.insert(receivedData_.end(), data.begin(), data.end());
}

void UnitConverterView::didFinishLoading(foundation::UrlConnection& connection) {
    (void)connection;
    if (responseStatus_ < 200 || responseStatus_ >= 300) {
        failCurrencyDownload();
        return;
    }
    updateCurrencyFile();
}

void UnitConverterView::didFailWithError(foundation::UrlConnection& connection, const std::string& error) {
    (void)connection, (void)error;
    connection_.reset();
    receivedData_.clear();
    deleteIndicator();
    showAlert(LanguageManager::shared().getText("kError", "More"), LanguageManager::shared().getText("kFailConnec", "More"));
}

void UnitConverterView::failCurrencyDownload() {
    connection_.reset();
    receivedData_.clear();
    deleteIndicator();
    showAlert(LanguageManager::shared().getText("kUpdate", "UnitConverter"), LanguageManager::shared().getText("kUpdateFail", "UnitConverter"));
}

void UnitConverterView::updateCurrencyFile() {
    connection_.reset();
    const std::vector<std::uint8_t> body = std::move(receivedData_);
    receivedData_.clear();
    UnitConverterDB* db = database();
    const std::string path = updatedCurrencyPath();
    const std::string candidate = path + ".new";
    // The body is tried on a file of its own: only a file the import reads
    // replaces the stored one, and a bad one leaves the old rates alone.
    bool imported = false;
    if (db && foundation::writeFileAtomically(candidate, body)) {
        imported = db->updateCurrencyFromFilePath(candidate) && foundation::writeFileAtomically(path, body);
    }
    foundation::removeItem(candidate);
    deleteIndicator();
    if (!imported) {
        showAlert(LanguageManager::shared().getText("kUpdate", "UnitConverter"), LanguageManager::shared().getText("kUpdateFail", "UnitConverter"));
        return;
    }
    getCurrencyDateFromFile(path);
    if (isDefaultCurrency()) {
        cancelQuoteRun();
        const std::int64_t selectedId = selectedUnit_ ? selectedUnit_->id : -1;
        loadUnits();
        rebuildConversionCore();
        for (const auto& unit : units_)
            if (unit->id == selectedId) selectedUnit_ = unit;
        updateMode();
        // The quantity the user gave, at the new rates.
        showQuantity();
    }
    showAlert(LanguageManager::shared().getText("kUpdate", "UnitConverter"), LanguageManager::shared().getText("kUnit_Converter_Updatedsuccessfully", "UnitConverter"));
    if (delegate_) delegate_->unitConverterDelegateDidUpdateCurrency();
}

void UnitConverterView::createIndicator() {
    if (!indicator_) {
        indicator_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::WhiteLarge);
        const ui::Rect b = bounds();
        indicator_->setFrame(ui::Rect(b.width() / 2 - 20, b.height() / 2 - 20, 40, 40));
        addSubview(indicator_);
    }
    indicator_->setHidden(false);
    indicator_->startAnimating();
    bringSubviewToFront(indicator_.get());
}

void UnitConverterView::deleteIndicator() {
    if (!indicator_) return;
    indicator_->stopAnimating();
    indicator_->setHidden(true);
}
