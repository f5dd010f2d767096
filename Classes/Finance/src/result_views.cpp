/*
 * Shows a calculated loan or mortgage schedule as a screen of summary lines above a five-column
 * table, and gives the same content out as copied text and as an HTML mail. A setter only stores
 * the inputs and marks the content stale; the next layout, copy or mail then rebuilds it. During
 * the rebuild the derived view's buildSchedule fills rows_ and summary_, and the labels, the
 * table's position and its cells are made from these two. Numbers and month names stay plain and
 * English in rows_, and are put into the output mode and language when a row is shown, copied or
 * mailed.
 */
#include "finance/result_views.h"

#include "finance/finance_text.h"
#include "foundation/image.h"
#include "foundation/notification_center.h"
#include "shell/language_manager.h"
#include "shell/mail_composer.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/settings_store.h"
#include "shell_ui/window_pages.h"
#include "ui/bar_button_item.h"
#include "ui/image_loading.h"
#include "ui/pasteboard.h"
#include "ui/table_view_cell.h"
#include "ui/window.h"

namespace {

constexpr double kRowHeight = 25;
constexpr ui::Color kEvenRow(0.929, 0.933, 0.945, 1);
constexpr ui::Color kOddRow(1, 0.996, 1, 1);
constexpr ui::Color kTotalRow(1, 1, 0, 1);

// Mode 1 stands in when there is no settings store yet, and is also the default handed to the
// lookup.
int outputModeNow() {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
}

std::string text(const char* key) { return LanguageManager::shared().getText(key, "Finance"); }

// An amount as the screens show it: `digits` decimals, with the output
// mode's separators.
std::string shown(double value, int digits, int mode) {
    return stringByAddingSeperator(finance::FixedText(value, digits), mode, SettingCode::kBaseDecimal);
}

// "text number": the number as the screen shows it.
std::string summaryLine(const char* key, double value, int digits, int mode) {
    return text(key) + " " + shown(value, digits, mode);
}

// The result screen's summary as the mail lists it, a line each.
std::string mailLines(const std::array<std::string, 5>& summary) {
    std::string out;
    // The separator goes in front of a line and only once something has been written, so an empty
    // entry leaves no stray break: "A", "", "B" gives "A <br>B".
    for (const std::string& line : summary)
        if (!line.empty()) out += (out.empty() ? "" : " <br>") + line;
    return out;
}

// A count (periods, years) as typed: a whole one without decimals ("12"),
// any other with the decimals it needs, in the output mode's marks.
std::string countText(double value, int mode) {
    std::string digits = finance::FixedText(value, 6);
    // Zeros are stripped only behind a decimal point, so the zero of a whole "120" could not be
    // lost. 12 becomes "12.000000", then "12.", then "12"; 2.5 becomes "2.500000", then "2.5". The
    // point itself ends the loop, and the marks of the output mode come last because the search is
    // for '.'.
    if (digits.find('.') != std::string::npos) {
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    return stringByAddingSeperator(digits, mode, SettingCode::kBaseDecimal);
}

// A table's column titles in the current language.
finance::ColumnTexts columnTitles(const std::array<LanguageText, 5>& keys, const finance::ColumnTexts& english) {
    // Keys and English words are paired by index, so both arrays must name the columns in the same
    // order.
    finance::ColumnTexts titles;
    for (std::size_t i = 0; i < titles.size(); ++i)
        titles[i] = LanguageManager::shared().getText(keys[i].key, keys[i].module, english[i]);
    return titles;
}

// A row as the table and the mail show it: the mortgage's month names and
// "Total" in the current language (the schedule keeps them in English).
finance::ColumnTexts shownRow(finance::ColumnTexts row) {
    static const std::pair<const char*, LanguageText> kWords[] = {
        {"Jan", {"kMonthJan", "Finance"}}, {"Feb", {"kMonthFeb", "Finance"}}, {"Mar", {"kMonthMar", "Finance"}},
        {"Apr", {"kMonthApr", "Finance"}}, {"May", {"kMonthMay", "Finance"}}, {"Jun", {"kMonthJun", "Finance"}},
        {"Jul", {"kMonthJul", "Finance"}}, {"Aug", {"kMonthAug", "Finance"}}, {"Sep", {"kMonthSep", "Finance"}},
        {"Oct", {"kMonthOct", "Finance"}}, {"Nov", {"kMonthNov", "Finance"}}, {"Dec", {"kMonthDec", "Finance"}},
        {finance::kTotalRowText, {"kTotalRow", "Finance"}}};
    // Only the second column is compared. In a loan row that column holds the years as a number,
    // which matches no word here, so loan rows pass through unchanged. The row is a copy, so the
    // caller's texts keep their English words.
    for (const auto& [english, key] : kWords)
        if (row[1] == english) row[1] = LanguageManager::shared().getText(key.key, key.module, english);
    return row;
}

}  // namespace

ScheduleResultView::ScheduleResultView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color(0.282, 0.286, 0.282, 1));
}

// Nothing is calculated here. Several changes before the next layout therefore cost a single
// rebuild.
void ScheduleResultView::markStale() {
    stale_ = true;
    setNeedsLayout();
}

void ScheduleResultView::buildContentIfNeeded() {
    if (!stale_) return;
    // Cleared before the build, so a nested call made while the content is being built returns at
    // once instead of starting a second build.
    stale_ = false;
    buildContent();
}

// Builds the whole screen anew from the stored inputs. The order matters: buildSchedule must run
// before the labels, before tableTop() and before the table is loaded, since these read summary_
// and rows_.
void ScheduleResultView::buildContent() {
    // The previous content goes first, so only one set is ever shown.
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    ++contentBuilds_;

    navbar_ = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 45));
    navbar_->setBarStyle(ui::BarStyle::Black);
    navbar_->setTintColor(ui::Color::black());
    auto item = std::make_shared<ui::NavigationItem>(text("kCalculatorResults"));
    item->setLeftBarButtonItem(MakeBackBarButtonItem([this] { goBackView(); }));
    item->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        LanguageManager::shared().getText("kMailComposer", "More"), ui::BarButtonItemStyle::Bordered,
        [this](ui::BarButtonItem&) { sendEmail(); }));
    navbar_->setItems({item}, false);
    addSubview(navbar_);

    // The derived view fills rows_ and summary_ here; until this call they still hold the schedule
    // of the previous inputs.
    buildSchedule(outputModeNow());

    for (size_t i = 0; i < summaryLabels_.size(); ++i) {
        // The slot is emptied first, so a line that is now empty does not keep referring to the
        // label of the previous build, which has left the screen.
        summaryLabels_[i].reset();
        if (summary_[i].empty()) continue;
        // Lines are 30 apart from y = 50: the fourth runs from 140 to 165 and the fifth from 170
        // to 195. tableTop() relies on these numbers.
        auto label = std::make_shared<ui::Label>(ui::Rect(10, 50 + 30.0 * static_cast<double>(i), 300, 25));
        label->setBackgroundColor(std::nullopt);
        label->setOpaque(false);
        label->setNumberOfLines(1);
        // The forms take amounts up to a trillion: such a line shrinks to
        // stay whole rather than lose its last digits.
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumFontSize(8);
        label->setTextColor(ui::Color(0.91, 0.91, 0.91, 1));
        label->setTextAlignment(ui::TextAlignment::Left);
        label->setFont(gfx::Font::system(16));
        label->setText(summary_[i]);
        addSubview(label);
        summaryLabels_[i] = label;
    }

    const double top = tableTop();
    myTable_ = std::make_shared<ui::View>(ui::Rect(0, top, 320, bounds().height() - top));
    myTable_->setBackgroundColor(std::nullopt);
    addSubview(myTable_);
    // The header is a RowView with the same column widths as the rows, so its titles and grid
    // lines stand over their columns.
    header_ = std::make_shared<RowView>(ui::Rect(0, 0, 320, 25), headerTexts(), columnWidths(), ui::Color(1, 1, 1, 1),
                                        ui::Color(0.196, 0.196, 0.196, 1));
    myTable_->addSubview(header_);
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 25, 320, myTable_->bounds().height() - 25),
                                                 ui::TableViewStyle::Plain);
    // The view answers for its own table, so both roles must be set before reloadData() asks for
    // rows.
    tableView_->setDelegate(this);
    tableView_->setDataSource(this);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTable_->addSubview(tableView_);
    tableView_->reloadData();
}

// The table moves down by one line's 30 when the fifth summary line is in use: 170 just clears the
// fourth label, which ends at 165, and 200 clears the fifth, which ends at 195. The answer is
// right only after buildSchedule has filled summary_.
double ScheduleResultView::tableTop() const { return summary_.back().empty() ? 170 : 200; }

// The rebuild comes first because it replaces the table views and may change the top. With a
// height of 480 and a fifth summary line, the top is 200, the table area is 280 high and the rows
// below the 25 high header get 255.
void ScheduleResultView::layoutSubviews() {
    buildContentIfNeeded();
    const ui::Rect b = bounds();
    const double top = tableTop();
    if (myTable_) myTable_->setFrame({0, top, 320, b.height() - top});
    if (tableView_) tableView_->setFrame({0, 25, 320, b.height() - top - 25});
}

// Not the base draw(): the renderer takes a view whose draw() reaches the
// base one for a view with nothing of its own, and would drop the picture.
void ScheduleResultView::draw(gfx::Context& ctx, const ui::Rect&) {
    // Loaded at the first draw and then shared by all result views.
    static const auto background =
        ui::imageFrom(foundation::Image::resourceImageNamed("images/Background.png")).stretchable(10, 40);
    // The picture starts at 45, right below the navigation bar.
    ctx.drawImage(background, ui::Rect(0, 45, bounds().width(), bounds().height() - 45));
}

int ScheduleResultView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(rows_.size()); }

std::shared_ptr<ui::TableViewCell> ScheduleResultView::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    const size_t k = static_cast<size_t>(indexPath.row);
    const finance::ScheduleRowTexts& row = rows_[k];
    // The total colour wins over the banding. In a mortgage whose first year has its total, the
    // months take indexes 0 to 11 and the total 12, so the second year starts at 13 with the odd
    // colour.
    const ui::Color fill = row.total ? kTotalRow : (k % 2 == 0 ? kEvenRow : kOddRow);
    const ui::Color ink(0, 0, 0, 1);
    auto cell = table.dequeueReusableCellWithIdentifier(reuseIdentifier());
    if (cell) {
        // A recycled cell still carries the texts and colours of the row it last showed, so all of
        // them are replaced; a total row's yellow would otherwise turn up on an ordinary month.
        // The widths need no change, as every cell of this table is made with the same ones. The
        // cast picks the RowView out of whatever else the content view may hold.
        for (const auto& sub : cell->contentView()->subviews())
            if (auto* rowView = dynamic_cast<RowView*>(sub.get())) {
                rowView->setData(shownRow(row.table), ink, fill);
                break;
            }
    } else {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier());
        cell->contentView()->addSubview(std::make_shared<RowView>(
            ui::Rect(0, 0, table.bounds().width(), table.rowHeight()), shownRow(row.table), columnWidths(), ink, fill));
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

// Copy is taken with any modifiers, while Escape goes back only when pressed alone. Other keys are
// left to the base view.
bool ScheduleResultView::keyDown(const ui::KeyPress& key) {
    if (key.key == ui::Key::Copy) {
        ui::Pasteboard::general().setString(copiedText());
        return true;
    }
    if (key.key == ui::Key::Escape && key.modifiers == 0) {
        goBackView();
        return true;
    }
    return ui::View::keyDown(key);
}

bool ScheduleResultView::handleAction(std::string_view action, ui::Control* sender) {
    if (action != ui::kGoBackAction) return ui::View::handleAction(action, sender);
    goBackView();
    return true;
}

// Writes the summary lines, a blank line, then the header and the rows with tabs between the
// columns. The build comes first because a copy can be asked for before the next layout, when
// rows_ and summary_ would still belong to the old inputs.
std::string ScheduleResultView::copiedText() {
    buildContentIfNeeded();
    const int mode = outputModeNow();
    std::string out;
    for (const std::string& line : summary_)
        if (!line.empty()) out += line + "\n";
    // The parameter named shown hides the file's function of that name: it is the treatment given
    // to each cell, which leaves titles as they are and puts the marks of the output mode into row
    // texts. A tab goes before each cell but the first, so a line has no trailing tab.
    const auto columns = [](const finance::ColumnTexts& texts, auto shown) {
        std::string line;
        for (size_t i = 0; i < texts.size(); ++i) line += (i ? "\t" : "") + shown(texts[i]);
        return line + "\n";
    };
    out += "\n" + columns(headerTexts(), [](const std::string& t) { return t; });
    for (const finance::ScheduleRowTexts& row : rows_)
        out += columns(shownRow(row.table),
                       [mode](const std::string& t) { return stringByAddingSeperator(t, mode, SettingCode::kBaseDecimal); });
    // As shown, by the rule of every copy: no group marks.
    return CopiedText(out, mode);
}

std::string ScheduleResultView::mailBody() {
    buildContentIfNeeded();
    // Works on a copy, because rows_ must keep the English words that shownRow looks for; once
    // translated in place, they could no longer be matched for another language.
    std::vector<finance::ScheduleRowTexts> rows = rows_;
    for (finance::ScheduleRowTexts& row : rows) row.mail = shownRow(row.mail);
    // The rows go in with plain numbers, since ScheduleMailHtml adds the separators itself.
    return finance::ScheduleMailHtml(mailSummary(), mailHeaderTexts(), rows, outputModeNow());
}

void ScheduleResultView::sendEmail() {
    foundation::Dictionary info{{MailComposerInfo_Subject, "Zorvex Pro"},
                                {MailComposerInfo_Body, mailBody()},
                                {MailComposerInfo_isHTMLBody, true}};
    sharedMailComposer().showMailComposerFromViewController(nullptr, info);
}

// ---------------------------------------------------------------- loan

void LoanResultView::setLoanAmount(double amount, double annualRate, double periodsPerYear, double periods,
                                   double payment) {
    // The values are only stored here and calculated in buildSchedule. The payment may be
    // CLoanCalculate::kComputePayment, which leaves the payment to be worked out.
    m_dbLA = amount;
    m_dbAIR = annualRate;
    m_dbPPY = periodsPerYear;
    m_dbNPER = periods;
    m_dbPMT = payment;
    markStale();
}

// The view does not close itself: it posts a notification, and the change of screen is up to
// whoever observes it.
void LoanResultView::goBackView() { foundation::NotificationCenter::defaultCenter().post(kBackLoanCalcView, nullptr); }

// The titles must keep the order in which LoanScheduleTexts fills its cells: period, years,
// balance, interest, principal.
finance::ColumnTexts LoanResultView::headerTexts() const {
    return columnTitles({LanguageText{"kColumnPeriod", "Finance"}, LanguageText{"kColumnYears", "Finance"},
                         LanguageText{"kColumnBalance", "Finance"}, LanguageText{"kColumnInterest", "Finance"},
                         LanguageText{"kColumnPrincipal", "Finance"}},
                        {"Period", "Years", "Balance", "Interest", "Principal"});
}

void LoanResultView::buildSchedule(int mode) {
    CLoanCalculate loan;
    loan.Calculate(m_dbLA, m_dbAIR, m_dbPPY, m_dbNPER, m_dbPMT);
    rows_ = finance::LoanScheduleTexts(loan);
    // The rate gets four decimals and the amounts two. The fifth line is filled only when a
    // balance remains, and by being filled it also moves the table down through tableTop().
    summary_ = {summaryLine("kZR_Finance_LOAN_Interestrate", loan.GetRatePerPeriod(), 4, mode),
                summaryLine("kZR_Finance_LOAN_Paymentper", loan.GetPayment(), 2, mode),
                summaryLine("kZR_Finance_LOAN_TotalPayments", loan.GetTotalPayments(), 2, mode),
                summaryLine("kZR_Finance_LOAN_TotalInterest", loan.GetTotalInterest(), 2, mode),
                // A payment too small for the periods leaves a balance: the
                // schedule says so rather than end as if it were repaid.
                loan.GetRemainingBalance() != 0
                    ? summaryLine("kZR_Finance_LOAN_Unpaid", loan.GetRemainingBalance(), 2, mode)
                    : std::string()};
}

// The mail writes its numbers as the screens show them, in the number
// format in force: amounts with two decimals, counts as whole numbers.
std::string LoanResultView::mailSummary() {
    // Lists the inputs first and then summary_ as it stands, so the content must be up to date
    // before the call; mailBody sees to that.
    const int mode = outputModeNow();
    CLoanCalculate loan;
    loan.Calculate(m_dbLA, m_dbAIR, m_dbPPY, m_dbNPER, m_dbPMT);
    std::string s = text("kZR_Finance_LOAN_Amount") + ": " + shown(m_dbLA, 2, mode) + " <br>" +
                    text("kZR_Finance_LOAN_Rate") + "(%): " + shown(m_dbAIR, 2, mode) + " <br>" +
                    text("kZR_Finance_LOAN_PeriodsYear") + ": " + countText(m_dbPPY, mode) + " <br>" +
                    text("kZR_Finance_LOAN_TotalNumber") + ": " + countText(m_dbNPER, mode);
    // A payment left to be computed is no input of the user's: the mail
    // names the payment once, with its computed amount.
    if (m_dbPMT != CLoanCalculate::kComputePayment)
        s += " <br>" + text("kZR_Finance_LOAN_Paymentper") + " " + shown(m_dbPMT, 2, mode);
    // The summary's lines as the result screen shows them.
    return s + "<br>" + mailLines(summary_) + "<br><br>";
}

// ---------------------------------------------------------------- mortgage

void MortResultView::setMortAmount(double amount, double annualRate, double years) {
    // As with the loan, the inputs are only kept here, and the stale mark makes the next layout,
    // copy or mail calculate with them.
    m_dbMA = amount;
    m_dbAIR = annualRate;
    m_dbLIY = years;
    markStale();
}

void MortResultView::goBackView() { foundation::NotificationCenter::defaultCenter().post(kBackMortCalView, nullptr); }

// The order follows the table cells of MortgageScheduleTexts, where the balance comes last, unlike
// the loan's.
finance::ColumnTexts MortResultView::headerTexts() const {
    return columnTitles({LanguageText{"kColumnYear", "Finance"}, LanguageText{"kColumnMonth", "Finance"},
                         LanguageText{"kColumnPrincipal", "Finance"}, LanguageText{"kColumnInterest", "Finance"},
                         LanguageText{"kColumnBalance", "Finance"}},
                        {"Year", "Month", "Principal", "Interest", "Balance"});
}

// The mail lists the principal's share of each payment where the table
// shows the principal.
finance::ColumnTexts MortResultView::mailHeaderTexts() const {
    // Only the third title differs from the table's, just as only the third cell differs between a
    // row's mail and table texts.
    return columnTitles({LanguageText{"kColumnYear", "Finance"}, LanguageText{"kColumnMonth", "Finance"},
                         LanguageText{"kColumnPrincipalShare", "Finance"}, LanguageText{"kColumnInterest", "Finance"},
                         LanguageText{"kColumnBalance", "Finance"}},
                        {"Year", "Month", "Principal %", "Interest", "Balance"});
}

void MortResultView::buildSchedule(int mode) {
    CMortgageCalculate mortgage;
    mortgage.Calculate(m_dbMA, m_dbAIR, m_dbLIY);
    rows_ = finance::MortgageScheduleTexts(mortgage, m_dbLIY);
    // A mortgage has four summary lines. The empty fifth keeps the table at 170, and the copy and
    // the mail skip it.
    summary_ = {summaryLine("kZR_Finance_MORT_Monthlypayment", mortgage.GetMonthlyPayment(), 2, mode),
                summaryLine("kZR_Finance_MORT_Avgmonthly", mortgage.GetAverageMonthlyInterest(), 2, mode),
                summaryLine("kZR_Finance_MORT_TotalPayments", mortgage.GetTotalPayments(), 2, mode),
                summaryLine("kZR_Finance_MORT_TotalInterest", mortgage.GetTotalInterest(), 2, mode), std::string()};
}

std::string MortResultView::mailSummary() {
    const int mode = outputModeNow();
    std::string s = text("kZR_Finance_MORT_Amount") + ": " + shown(m_dbMA, 2, mode) + " <br>" +
                    text("kZR_Finance_MORT_InterestRate") + ": " + shown(m_dbAIR, 2, mode) + " <br>" +
                    text("kZR_Finance_MORT_Length") + ": " + countText(m_dbLIY, mode);
    // summary_ already carries its captions and number marks, so its lines are only joined here,
    // while the inputs above are formatted afresh.
    return s + "<br>" + mailLines(summary_) + "<br><br>";
}
