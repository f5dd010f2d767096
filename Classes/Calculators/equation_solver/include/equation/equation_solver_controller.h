// The equation solver's page (module 2): the polynomial's picture or the
// rows of a system in a table, the results, a help line, one compact editor
// that holds the text being edited, and the solver's keyboard. The input
// itself (type, rows, focus, what each key does) lives in
// EquationSolverInput; this page shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "equation/equation_solver_input.h"
#include "equation/graph_host.h"
#include "foundation/notification_center.h"
#include "keyboard/latex/latex_views.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controller.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"

class LedEquationEditor;

// A row of the solver's table: its number, and a frame while it has the focus.
class UIMIMETableViewCell : public ui::TableViewCell {
public:
    explicit UIMIMETableViewCell(const std::string& reuseIdentifier);
    ui::Label* orderLabel() const { return m_lblOrder.get(); }
    bool isFocused() const { return m_bFocused; }
    void setFocused(bool focused);
    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    std::shared_ptr<ui::Label> m_lblOrder;
    bool m_bFocused = false;
};

class ZREquationSolverController : public ZRModuleController,
                                   public ZRKeyboardDelegate,
                                   public MyLedViewLiteDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public EquationSolverInputDelegate {
public:
    ZREquationSolverController();
    ~ZREquationSolverController() override;

    void loadView() override;

    // ---- messages from the pager ----
    void saveData() override;
    // saveData, and the settings file written: after each change.
    void keepInput();
    void updateSkin() override;
    void updateLanguage() override;
    void updateViewAppear() override;
    ui::Responder* typingResponder() override { return m_pKeyboard.get(); }
    // Ctrl+C and Ctrl+V copy and paste the equation line, from the pad's
    // chain; once solved, Ctrl+C copies the roots shown.
    bool keyDown(const ui::KeyPress& key) override;
    void refreshKeyboard();
    // The picture buttons' names, in the language in force: set when the
    // page is built and again when the language changes.
    void nameButtons();
    void updateSettingChanges();

    // ---- keyboard, editor and buttons ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) override;
    // After the copy and paste menu the keys go back to the page's pad.
    ui::Responder* myLedViewLiteKeysReturnTo(MyLedViewLite*) override { return typingResponder(); }
    bool takesTypedCode(ZRKeyboard*, int code) override { return EquationSolverInput::takesTypedCode(code); }
    void refuseKey(const char* key) override;
    void noteKey(const char* key) override;
    void didSelectConstantValue(ZRKeyboard* keyboard, const std::string& value) override;
    void selectedMyLedViewLite(MyLedViewLite* editor) override;
    bool myLedViewLiteShouldAutoHandlePasteAction(MyLedViewLite* editor) override;
    void myLedViewLiteDidReceivePasteActionWithText(MyLedViewLite* editor, const std::string& text) override;
    void onAddExpression();
    void onDelete(ui::Control& sender);
    void onShowGraph();

    // ---- table ----
    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // ---- what the input reports ----
    void showHelp(const char* key) override;
    // The words of a hint or refusal, their example filled in.
    static std::string helpText(const char* key);
    void showEquation(const std::string& latex, const std::string& narrower) override;
    void rowChanged(int row) override;
    void rowsChanged() override;
    void showResults(const std::vector<std::string>& latexLines) override;
    void hideResults() override;
    void showInterface(int type) override;
    void setGraph(const std::string& functionText) override;
    void showRowCountAlert() override;
    void pressMenu() override;

    // ---- for the page's tests ----
    EquationSolverInput& input() { return *input_; }
    MyLedViewLite* editor() const { return m_ledEquationEdit.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    MIMEView* equationView() const { return m_pMimeEquationView.get(); }
    ui::TableView* table() const { return m_tblEquations.get(); }
    ui::Label* helpLabel() const { return m_pLblHelp.get(); }
    ui::Button* addButton() const { return m_pBtnNext.get(); }
    ui::Button* graphButton() const { return m_pBtnGraph.get(); }
    UIGraphViewController* graphHost() const { return m_pGraphViewCtrl.get(); }
    const std::vector<std::shared_ptr<MIMEView>>& rowPictures() const { return m_arrMimeViews; }
    const std::vector<std::shared_ptr<ui::View>>& resultViews() const { return m_arrMimeResults; }
    static std::string infoPath();

private:
    double pageHeight() const;
    std::shared_ptr<MIMEView> renderRow(int row, std::shared_ptr<MIMEView> picture);
    void placeRowPictures();
    // Where the equation and its roots show, over the rows' list.
    ui::Rect equationArea() const;
    // Shows the "…" marks at the sides of the equation area where the
    // equation goes on beyond what the area shows.
    void markEquationOverflow();
    UIGraphViewController& graphHostController();

    std::unique_ptr<LedEquationEditor> editorAccess_;
    std::unique_ptr<EquationSolverInput> input_;

    std::shared_ptr<MIMEView> m_pMimeEquationView;
    std::shared_ptr<UIGraphViewController> m_pGraphViewCtrl;
    std::shared_ptr<ui::ScrollView> m_pScrollHeaderView;
    std::shared_ptr<ui::Label> m_lblMoreLeft;   // the equation goes on to the left
    std::shared_ptr<ui::Label> m_lblMoreRight;  // ... and to the right
    std::shared_ptr<MyLedViewLite> m_ledEquationEdit;
    std::shared_ptr<ui::Label> m_pLblHelp;
    std::shared_ptr<ui::TableView> m_tblEquations;
    std::vector<std::shared_ptr<MIMEView>> m_arrMimeViews;
    // Where every row picture's strip begins (placeRowPictures): a picture
    // shown in a strip lies at 0 inside it, so its own frame no longer says.
    double m_rowPictureX = 30;
    std::vector<std::shared_ptr<ui::View>> m_arrMimeResults;
    std::shared_ptr<ui::Button> m_pBtnNext;
    std::shared_ptr<ui::Button> m_pBtnGraph;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    std::string helpKey_ = "kEquationSolver_TapPolynominal";
    foundation::ObserverToken settingsObserver_;
};
