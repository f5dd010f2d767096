// The loan and mortgage result views: a bar with the back and mail buttons,
// four summary lines and the schedule table under its header row. The
// content is built once per set of inputs: the setters mark it stale and the
// next layout pass replaces it; layout itself only places.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "finance/row_view.h"
#include "finance/schedule_texts.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/table_view.h"
#include "ui/view.h"

// Posted by the back buttons.
inline constexpr const char* kBackLoanCalcView = "BackLoanCalcView";
inline constexpr const char* kBackMortCalView = "BackMortCalView";

class ScheduleResultView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit ScheduleResultView(const ui::Rect& frame);

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    // Builds the content now if the inputs changed since the last build.
    void buildContentIfNeeded();
    // Rebuilds at the next layout (new inputs, texts or output mode).
    void markStale();

    // Composes the schedule as an HTML mail for the mail sheet.
    void sendEmail();
    std::string mailBody();
    // Posts the view's back notification.
    virtual void goBackView() = 0;

    // ---- desktop keys: the sheet takes them while it is in front ----
    bool canBecomeFirstResponder() const override { return true; }
    // Ctrl+C copies the results as shown; Escape goes back.
    bool keyDown(const ui::KeyPress& key) override;
    // Alt+Left, the desktop's back key: what the back control does.
    bool handleAction(std::string_view action, ui::Control* sender) override;
    // The results as shown, as text: the summary's lines, then the table's
    // header and rows, their columns parted by tabs (as a spreadsheet
    // takes them), numbers with the number format's marks.
    std::string copiedText();

    // ---- what is on screen ----
    const std::vector<finance::ScheduleRowTexts>& rows() const { return rows_; }
    // The summary's lines; the fifth is empty unless a loan is left unpaid.
    const std::array<std::string, 5>& summaryLines() const { return summary_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::NavigationBar* navigationBar() const { return navbar_.get(); }
    int contentBuilds() const { return contentBuilds_; }

    // ---- table ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

protected:
    // Runs the calculation: fills rows_ and summary_ (texts with separators).
    virtual void buildSchedule(int outputMode) = 0;
    // The mail's summary text (input and result blocks, plain numbers).
    virtual std::string mailSummary() = 0;
    virtual finance::ColumnTexts headerTexts() const = 0;
    virtual finance::ColumnTexts mailHeaderTexts() const = 0;
    virtual RowView::Widths columnWidths() const = 0;
    virtual const char* reuseIdentifier() const = 0;

    std::vector<finance::ScheduleRowTexts> rows_;
    std::array<std::string, 5> summary_;

private:
    void buildContent();

    bool stale_ = true;
    int contentBuilds_ = 0;
    std::shared_ptr<ui::NavigationBar> navbar_;
    std::array<std::shared_ptr<ui::Label>, 5> summaryLabels_;
    // Where the table starts: under the summary lines that have text.
    double tableTop() const;
    std::shared_ptr<ui::View> myTable_;
    std::shared_ptr<RowView> header_;
    std::shared_ptr<ui::TableView> tableView_;
};

class LoanResultView : public ScheduleResultView {
public:
    using ScheduleResultView::ScheduleResultView;
    // The inputs; they take effect at the next layout pass.
    void setLoanAmount(double amount, double annualRate, double periodsPerYear, double periods, double payment);
    void goBackView() override;

protected:
    void buildSchedule(int outputMode) override;
    std::string mailSummary() override;
    finance::ColumnTexts headerTexts() const override;
    finance::ColumnTexts mailHeaderTexts() const override { return headerTexts(); }
    RowView::Widths columnWidths() const override { return {40, 40, 80, 80, 80}; }
    const char* reuseIdentifier() const override { return "loanResult"; }

private:
    double m_dbLA = 0, m_dbAIR = 0, m_dbPPY = 0, m_dbNPER = 0, m_dbPMT = 0;
};

class MortResultView : public ScheduleResultView {
public:
    using ScheduleResultView::ScheduleResultView;
    void setMortAmount(double amount, double annualRate, double years);
    void goBackView() override;

protected:
    void buildSchedule(int outputMode) override;
    std::string mailSummary() override;
    finance::ColumnTexts headerTexts() const override;
    finance::ColumnTexts mailHeaderTexts() const override;
    RowView::Widths columnWidths() const override { return {30, 40, 80, 83, 87}; }
    const char* reuseIdentifier() const override { return "mortResult"; }

private:
    double m_dbMA = 0, m_dbAIR = 0, m_dbLIY = 0;
};
