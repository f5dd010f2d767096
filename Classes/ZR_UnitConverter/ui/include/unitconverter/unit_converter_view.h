// The working area of the unit converter: the units of one category, each
// row showing its symbol, name and value, above a 20-key number pad. The
// user picks the input row, types, and every listed unit converts at once.
// The view also keeps the category's favourite units, searches them, edits
// and reorders them, copies and pastes values, downloads the currency rate
// file and asks the two online quote services.
//
//   auto view = std::make_shared<UnitConverterView>(ui::Rect(0, 44, 320, 360));
//   view->setDelegate(controller);
//   view->setCategory(category);          // a category dictionary of the database
//   view->inputCommand(KeyDigit1);        // what the keyboard sends
//
// Key input and conversion live in converter_key_input.cpp, the rate file
// and the quotes in currency_rates.cpp and online_quotes.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "foundation/notification_center.h"
#include "foundation/url_loader.h"
#include "foundation/value.h"
#include "keyboard/zr_keyboard.h"
#include "ui/activity_indicator.h"
#include "ui/label.h"
#include "ui/menu_controller.h"
#include "ui/table_view.h"
#include "unitconverter/add_favorites_view.h"
#include "unitconverter/converter_unit.h"
#include "unitconverter/unit_convert.h"

class UnitConverterDB;

inline constexpr const char* kDefaultCurrencyCategoryName = "Currency Converter - Default";
inline constexpr const char* kOnlineACategoryName = "Currency Converter - Online A";
inline constexpr const char* kOnlineBCategoryName = "Currency Converter - Online B";
// The rate file's path on the rate server.
inline constexpr const char* kCurrencyRatePath = "/currency/save.txt";
inline constexpr const char* kUpdatedCurrencyFileName = "updatedCurrency.data";
inline constexpr const char* kUnitConverterMemoryKey = "UC_M";
// The input row the user left: {"category": id, "unit": id, "value": the
// number as typed, with a point}. A start on the converter shows it again.
inline constexpr const char* kUnitConverterInputKey = "ZRUnitConverterInput";

// The quote template a category converts through, or empty for an ordinary
// category (also for an online one whose address is not configured).
std::string QuoteTemplateForCategory(const std::string& categoryName);
// Whether a category can be listed: online ones only with an address.
bool CategoryIsListed(const foundation::Dictionary& category);

class UnitConverterDelegate {
public:
    virtual ~UnitConverterDelegate() = default;
    // The list holds no favourite: open the picker.
    virtual void unitConverterDelegateAddConverter() {}
    virtual void unitConverterDelegateDidClickAddConverter() {}
    virtual void unitConverterDelegateDidClickDoneConverter() {}
    virtual void unitConverterDelegateDidClickEditConverter() {}
    virtual void unitConverterDelegateDidClickDoneEditConverter() {}
    virtual void unitConverterDelegateDidUpdateCurrency() {}
};

class UnitConverterView : public ui::View,
                          public ui::TableViewDataSource,
                          public ui::TableViewEditingDataSource,
                          public ui::TableViewMovingDataSource,
                          public ui::TableViewDelegate,
                          public ui::EditActionTarget,
                          public ZRKeyboardDelegate,
                          public UnitConverterAddFavoritesDelegate,
                          public foundation::UrlConnectionDelegate {
public:
    // List modes.
    static constexpr int kModeFavorites = 0;
    static constexpr int kModeAdd = 1;
    static constexpr int kModeEdit = 2;
    static constexpr int kModeSearch = 3;
    static constexpr double kRowHeight = 57;
    static constexpr double kSearchFooterHeight = 230;
    static constexpr double kDownloadTimeout = 30;
    static constexpr double kQuoteTimeout = 10;
    static constexpr std::size_t kQuoteMaxBodySize = std::size_t{1} << 20;

    explicit UnitConverterView(const ui::Rect& frame);
    ~UnitConverterView() override;

    UnitConverterDelegate* delegate() const { return delegate_; }
    void setDelegate(UnitConverterDelegate* delegate) { delegate_ = delegate; }
    bool isAdd() const { return isAdd_; }
    int iCountFav() const { return iCountFav_; }
    int mode() const { return mode_; }

    // ---- from the screen ----
    void setCategory(const foundation::Dictionary& category);
    const foundation::Dictionary& categoryInfo() const { return categoryInfo_; }
    void inputCommand(int code);
    void enterSearchMode();
    void exitSearchMode();
    void showSearchResultWithKeyword(const std::string& keyword);
    void updateViewData();
    void refreshKeyboard();
    // The units' names in the new language, in its order, as a start in it
    // lists them; values and the input row stay.
    void updateLanguage();
    // The input row kept by the last run, when it belongs to this category
    // and its unit is listed: the unit is the input again and the number is
    // as typed (digits typed next go on with it, Backspace takes its last).
    void restoreInput();
    // The pad's clear would change nothing: no number but 0, no pending
    // operation, no error (Escape then goes back to the categories).
    bool isCleared() const;
    // The words that say how to pick units, shown while none is listed.
    static std::string noUnitsText();

    // ---- lists ----
    const std::vector<ConverterUnitRef>& tableDataArray() const { return tableDataArray_; }
    const std::vector<ConverterUnitRef>& units() const { return units_; }
    const std::vector<ConverterUnitRef>& favoriteUnits() const { return favoriteUnits_; }
    const ConverterUnitRef& selectedUnit() const { return selectedUnit_; }
    void updateMode();
    void showFavorites();
    void showAllUnits();
    void updateSelectedCell();
    // Row actions as the table and its menu send them.
    void selectRow(int row);
    void toggleFavoriteAtRow(int row);
    void copyRow(int row);
    void pasteRow(int row);
    // Shows the copy and paste menu over a row (a long press).
    void showEditMenuForRow(int row);

    // ---- key input and conversion (converter_key_input.cpp) ----
    // The row took a new value (typed, pasted, recalled): it is the
    // quantity every other row shows converted.
    void updateResultWithInputUnit(const ConverterUnitRef& unit);
    // Every row shows the quantity kept, converted from the row it was
    // given in (a picked row takes the next number, and changes nothing
    // before it).
    void showQuantity();
    const ComplexQ* GetLastResult() const;
    ZorvexCore* calcCore() const { return calcCore_.get(); }
    const foundation::Dictionary& memory() const { return dictM_; }
    void updateSettingChanges();

    // ---- currency (currency_rates.cpp, online_quotes.cpp) ----
    std::string getCurrencyDate();
    void getCurrencyDateFromFile(const std::string& path);
    // Starts the rate file download; false when none started (no server,
    // or one runs already).
    bool downloadCurrencyFile();
    bool isDownloadingCurrency() const { return connection_ != nullptr; }
    bool isQuoteRunning() const { return quoteRunning_; }
    std::uint64_t quoteGeneration() const { return cancelThread_->load(); }
    // One quote each; the worker calls them (public for tests). An amount
    // not above 0 is 0 without a request; a quote that cannot be had (no
    // answer, no amount on the page, an amount that is not finite and above
    // 0) is no value.
    static std::optional<double> currencyOnlineA(const std::string& templ, const std::string& symbol,
                                                 const std::string& rootSymbol, double value);
    static std::optional<double> currencyOnlineB(const std::string& templ, const std::string& symbol,
                                                 const std::string& rootSymbol, double value);

    UnitConverterAddFavoritesView* addFavoritesView() const { return ucAddFavView_.get(); }
    ui::TableView* tableView() const { return tableView_.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard_.get(); }

    // ---- table ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    // ---- copy and paste menu ----
    bool canPerformAction(std::string_view action, const void* sender) const override;
    bool handleAction(std::string_view action, ui::Control* sender) override;
    bool canBecomeFirstResponder() const override { return true; }

    // ---- desktop keys: typed keys go to the converter's pad; Escape goes
    // up to the page (back to the list) ----
    void insertText(std::string_view text) override;
    // A typed key while no unit is listed: refused with the words that say
    // how to pick units. True when refused.
    bool refusedForNoUnits();
    void deleteBackward() override;
    bool hasText() const override { return true; }
    bool keyDown(const ui::KeyPress& key) override;

    // ---- keyboard ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override { (void)keyboard, inputCommand(keyCode); }
    // The converter's pad has no constants key; a chosen constant is ignored.
    void didSelectConstantValue(ZRKeyboard* keyboard, const std::string& value) override { (void)keyboard, (void)value; }
    // The calculation the keys build beyond the one number the rows show
    // (an operation waiting for its operand): a key that changes it was
    // taken.
    std::string heldButNotShown(const ZRKeyboard& keyboard) const override;

    // ---- favourites picker ----
    void unitConverterAddFavoritesDelegateDidClickDone() override;
    void unitConverterAddFavoritesDelegateDidClickButton(ui::View* sender, const ConverterUnitRef& unit) override;

    // ---- rate file download ----
    void didReceiveResponse(foundation::UrlConnection& connection, int status) override;
    void didReceiveData(foundation::UrlConnection& connection, std::span<const std::uint8_t> data) override;
    void didFinishLoading(foundation::UrlConnection& connection) override;
    void didFailWithError(foundation::UrlConnection& connection, const std::string& error) override;

private:
    void holdForMenuOnlyWhenNotEditing(ui::TableViewCell& cell) const;
    UnitConverterDB* database() const;
    bool isOnlineCategory() const;
    bool isTypeFour() const;
    bool isDefaultCurrency() const;
    bool listsCurrencies() const;
    std::int64_t categoryId() const;
    void loadUnits();
    std::vector<ConverterUnitRef> favoritesFromDatabase() const;
    void rebuildConversionCore();
    void onSelect();
    void onEdit();
    void selectAllUnits(bool all);
    int rowOfButton(const ui::View* button) const;

    // converter_key_input.cpp
    void serveKey(int code);
    // Backspace and the pad's DEL: the last character of the number being
    // typed goes; with no number being typed nothing changes.
    void deleteLastTyped();
    // A character typed into the number that Backspace can take back.
    bool hasTypedCharacter() const;
    // The input row's text while a number is typed: as typed, with group marks.
    std::optional<std::string> typedNumberText() const;
    // The number being typed, kept as typed, and the input row, kept for
    // the next start.
    void followTypedNumber(int code, int stateBefore);
    // No number is being typed any more (after a pick, a paste, an operator).
    void endTypedNumber();
    // Where (−) signs the number to come rather than turning a value: a
    // number awaited after an operator, or the number typed still 0.
    bool signsNumberToCome() const;
    // Where the minus is the sign of the first number rather than a
    // subtraction: nothing given yet (the number typed still 0, nothing
    // pending).
    bool minusSignsFirstNumber() const;
    // `digits` of the number being typed with its minus, as the row shows them.
    std::string signedTypedNumber(const std::string& digits) const;
    void keepInput();
    bool replayNumber(const std::string& number);
    void showNoUnitsHint();
    void freshNumber();
    void finishKey(int code, const ComplexQ& value);
    ComplexQ numberTakingKey(int code);
    std::string updateNotation();
    std::string insertSeperatorToNumbers(const std::string& text) const;
    std::string deleteSeperatorFromNumbers(const std::string& text) const;
    void memoryRecall();
    void memoryPlusMinus(bool plus);
    void DoM(const std::string& op, const std::string& value);
    std::string getLastResultForStoreM();
    void loadMemory();
    void storeMemory();
    std::string formatQ(const QNumber& value, bool* hadExponent);
    // What a paste puts in a row: a number as written, a line's value, or
    // nothing for a line with none.
    std::optional<std::string> pastedValue(const std::string& text);
    void zeroOtherRows();

    // currency_rates.cpp / online_quotes.cpp
    void updateCurrencyFile();
    void failCurrencyDownload();
    void createIndicator();
    void deleteIndicator();
    void startQuoteRun(const ConverterUnitRef& input);
    void applyQuote(std::uint64_t generation, std::int64_t unitId, const std::string& text);
    void finishQuoteRun(std::uint64_t generation, bool someFailed);
    void cancelQuoteRun();

    UnitConverterDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::View> pViewKB_;
    std::shared_ptr<ZRKeyboard> m_pKeyboard_;
    std::shared_ptr<ui::View> rview_;
    std::shared_ptr<ui::TableView> tableView_;
    foundation::Dictionary categoryInfo_;
    std::vector<ConverterUnitRef> favoriteUnits_, units_, tableDataArray_;
    ConverterUnitRef selectedUnit_;
    int mode_ = kModeFavorites;
    int prevmode_ = kModeFavorites;
    std::unique_ptr<ZorvexCore> calcCore_;
    foundation::Dictionary dictM_;
    bool dictMLoaded_ = false;
    std::unique_ptr<CUnitConvert> pUnitConvert_;
    bool bChangeSelectedUnit_ = false;
    // The value of the last engine command, and whether the input row shows
    // an error text rather than a number.
    ComplexQ commandValue_{};
    bool inputIsError_ = false;
    // The quantity the rows show: the unit it was given in (by id and
    // symbol, which a reload of the units in another language keeps) and
    // its value as given, without the number format's marks. Picking
    // another row leaves it as it is.
    struct ConverterQuantity {
        std::int64_t unitId = -1;
        std::string symbol;
        std::string text = "0";
        bool isError = false;
    };
    ConverterQuantity quantity_;
    // The digits and point of the number being typed ("" when none is: after
    // an operator, a result or a paste); its sign is the engine's, or
    // signBeforeDigits_ while the number is still 0 (the engine holds no
    // sign on a zero).
    std::string typedNumber_;
    bool signBeforeDigits_ = false;
    // The words a search last filtered the units by (a language change
    // filters the renamed units by them again).
    std::string searchKeyword_;
    std::shared_ptr<ui::Label> noUnitsHint_;
    bool isAdd_ = false;
    int iCountFav_ = 0;
    std::shared_ptr<UnitConverterAddFavoritesView> ucAddFavView_;
    int menuRow_ = -1;
    foundation::ObserverToken settingsObserver_;

    // currency
    std::optional<std::string> currencyDate_;
    std::unique_ptr<foundation::UrlConnection> connection_;
    std::vector<std::uint8_t> receivedData_;
    int responseStatus_ = 0;
    std::shared_ptr<ui::ActivityIndicator> indicator_;
    std::shared_ptr<ui::ActivityIndicator> waitUpdatingView_;
    // Each quote run has a generation; a cancel or a new run advances it,
    // and answers of another generation are dropped on the main thread.
    std::shared_ptr<std::atomic<std::uint64_t>> cancelThread_;
    bool quoteRunning_ = false;
    std::shared_ptr<bool> alive_;
};
