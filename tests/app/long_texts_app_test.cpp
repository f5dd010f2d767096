// Long texts that did not fit where the screen tour found them cut or
// broken: a German caption of the mortgage form, the German title of the
// event editor, the feedback mail's subject in its bar and a currency's
// long name in the converter's list. Each must show whole: every letter
// drawn, no "…", no word broken inside, and no more lines than the frame
// holds. The texts are the language file's and the ISO 4217 list's own.
#include <gtest/gtest.h>

#include <string>

#include "app/menu_view_controller.h"
#include "app_test_support.h"
#include "datecalc/counter_page.h"
#include "datecalc/event_list_view.h"
#include "finance/loan_mort_forms.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "shell/mail_composer.h"
#include "shell/settings_store.h"
#include "shell_ui/mail_sheet_service.h"
#include "ui/label.h"
#include "ui/tab_bar_controller.h"
#include "unitconverter/unit_converter_controller.h"

namespace {

const ui::Label* findLongLabel(const ui::View& view, const std::string& text) {
    // The label laid out on screen, not a row's waiting for reuse.
    if (const auto* label = dynamic_cast<const ui::Label*>(&view);
        label && label->text() == text && !label->isHidden() && label->bounds().width() > 0)
        return label;
    for (const auto& sub : view.subviews())
        if (const ui::Label* found = findLongLabel(*sub, text)) return found;
    return nullptr;
}

std::string withoutBlanks(std::string s) {
    std::erase(s, ' ');
    std::erase(s, '\n');
    return s;
}

// Every line, joined, is the whole text, and the lines fit the frame.
void expectWhole(const ui::Label* label, const std::string& text) {
    ASSERT_NE(label, nullptr) << text;
    const ui::Label::DisplayLayout layout = label->displayLayout();
    std::string shown;
    for (const auto& line : layout.block.lines) {
        EXPECT_FALSE(!line.empty() && line.back() == '-') << "a word broken in \"" << line << "\"";
        shown += line;
    }
    EXPECT_EQ(withoutBlanks(shown), withoutBlanks(text));
    EXPECT_LE(layout.block.lines.size() * layout.block.lineHeight, label->bounds().height() + 0.5) << text;
    for (double width : layout.block.lineWidths) EXPECT_LE(width, label->bounds().width() + 0.5) << text;
}

class LongTextsAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeAllModulesOn();
        launch();
    }
    void german() {
        SettingsDictionary->set(kSetting_Language, "German");
        delegate->updateLanguage();
        settle();
    }
    void show(int module) {
        pager().displayModule(module);
        settle();
    }
};

TEST_F(LongTextsAppTest, TheGermanMortgageAmountKeepsItsWordWhole) {
    german();
    show(kModuleFinance);
    ZRFinanceController* finance = pager().financeController();
    ASSERT_NE(finance, nullptr);
    finance->showMortCalc();
    settle();
    ASSERT_NE(finance->mortView(), nullptr);
    expectWhole(findLongLabel(*finance->mortView(), "Hypothekenbetrag"), "Hypothekenbetrag");
}

TEST_F(LongTextsAppTest, TheGermanEventEditorsTitleShowsWhole) {
    german();
    show(kModuleDateTime);
    ZRDateCalculatorController* date = pager().dateCalculatorController();
    ASSERT_NE(date, nullptr);
    date->tabBarController()->setSelectedIndex(ZRDateCalculatorController::kTabCounters);
    settle();
    date->counterPage()->onFlipView();
    settle();
    UIListEventView* list = date->counterPage()->listView();
    ASSERT_NE(list, nullptr);
    list->onAddNewEvent();
    settle();
    expectWhole(findLongLabel(host->window(), "Ereignis hinzufügen"), "Ereignis hinzufügen");
}

TEST_F(LongTextsAppTest, TheFeedbackMailsSubjectShowsWholeInItsBar) {
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    ComposeFeedbackMail();
    settle();
    expectWhole(findLongLabel(host->window(), "Feedback of Zorvex Pro 1.0"), "Feedback of Zorvex Pro 1.0");
    setMailSheetService(nullptr);
}

TEST_F(LongTextsAppTest, ALongCurrencyNameShowsWholeInItsRow) {
    show(kModuleUnitConverter);
    ZRUnitConverterController* converter = pager().unitConverterController();
    ASSERT_NE(converter, nullptr);
    for (std::size_t row = 0; row < converter->tableDataArray().size(); ++row)
        if (converter->tableDataArray().at(row).asDictionary()->getString("name").rfind("Currency", 0) == 0) {
            converter->chooseRow(static_cast<int>(row));
            break;
        }
    host->finishAnimations();
    settle();
    host->snapshot();  // the rows on screen laid out as a frame draws them
    expectWhole(findLongLabel(host->window(), "Bosnia and Herzegovina convertible mark"),
                "Bosnia and Herzegovina convertible mark");
}

}  // namespace
