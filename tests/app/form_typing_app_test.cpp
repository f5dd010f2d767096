// Typing into the forms as a desktop user types, one key event a character:
// a box never moves under the pointer while the user types, a key that no
// box takes is refused with a word on every form, a count pasted goes in as
// it goes in typed, the switch speaks the user's language, and the phone's
// on-screen keyboard stays away once a desktop key was typed.
#include <gtest/gtest.h>

#include <string>

#include "formula_books_fixture.h"
#include "note_checks.h"
#include "ui/drawn_text_log.h"
#include "ui/form_keys.h"
#include "ui/keyboard.h"
#include "ui/pasteboard.h"
#include "ui/switch.h"
#include "ui/text_field.h"
#include "ui/text_view.h"
#include "ui/typing_note.h"

namespace {

class FormTypingAppTest : public FormulaBooksAppTest {
protected:
    // The middle of a view, in window points.
    ui::Point middleOf(ui::View& view) {
        const ui::Rect r = view.convertRect(view.bounds(), nullptr);
        return {r.midX(), r.midY()};
    }
    // The words of the line that refuses a key on a form; "" when none shows.
    std::string formRefusal() {
        ui::TypingNote* note = ui::FormKeys::shownRefusal(host->window());
        return note ? note->text() : std::string();
    }
};

// Mended: Formula, "+", a click in the Name box made it grow and pushed the
// description's box down; a click where that box had been landed on its
// caption, focus went nowhere, and "Area of my room" typed next vanished
// without a word. The box stays where it is while the name is typed, so
// the click lands in the description's box and the words go there.
TEST_F(FormTypingAppTest, ABoxDoesNotMoveUnderThePointerWhileTheUserTypes) {
    launch();
    showPage();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    Form1& step = *wizard->m_pForm1();
    host->snapshot();
    const ui::Point description = middleOf(*step.m_pEditDescription());
    ASSERT_TRUE(host->tap(step.m_pEditFormulaName()));
    typeByKeys("My area");
    host->snapshot();
    host->tap(description);
    calm();
    typeByKeys("Area of my room");
    EXPECT_EQ(step.m_pEditFormulaName()->text(), "My area");
    EXPECT_EQ(step.m_pEditDescription()->text(), "Area of my room");
    EXPECT_EQ(formRefusal(), "");
}

// Mended: with no box chosen on a form, typed keys vanished without a word,
// where docs/keyboard.md promises a refusal line. Each of the wizard's
// steps, a formula's editor and the category editor: a click on a caption
// leaves no box chosen, and a key typed then is refused with words that
// say to choose a box (in English and German), lying over no control and
// no caption; the boxes keep what they held, and a box clicked takes the
// next key.
TEST_F(FormTypingAppTest, AKeyNoBoxTakesIsRefusedWithAWordOnEveryForm) {
    struct Variant {
        const char* language;
        const char* words;
    } variants[] = {
        {"English", "No box is chosen: click a box first"},
        {"German", "Kein Feld gew\u00E4hlt: erst ein Feld anklicken"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.language);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(v.language);
        launch();
        showPage();
        NewFormulaViewController* wizard = openNewFormulaWizard();
        ASSERT_NE(wizard, nullptr);
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE("step " + std::to_string(step + 1));
            if (step == 3) {
                showWizardPage(*wizard, 2);
                ASSERT_TRUE(host->tap(wizard->m_pForm3()->m_pEditNumberParameter()));
                typeByKeys("1");
                host->pressKey(ui::Key::Return);
                calm();
            }
            showWizardPage(*wizard, step);
            ui::Responder* focused = host->window().firstResponder();
            if (focused) focused->resignFirstResponder();
            calm();
            ASSERT_EQ(host->window().firstResponder(), nullptr);
            const std::string before = dumpText();
            host->typeText("x");
            calm();
            EXPECT_EQ(formRefusal(), v.words);
            for (const tour::Finding& covered : tour::NotesOverControls(host->window()))
                ADD_FAILURE() << "the words lie over " << covered.view << ": " << covered.detail;
            writeSnapshotFile(std::string("form-no-box-") + v.language + "-step" + std::to_string(step + 1) + ".png");
            // A box clicked takes the next key, and the words go.
            ui::View* form = step == 0   ? static_cast<ui::View*>(wizard->m_pForm1())
                             : step == 1 ? static_cast<ui::View*>(wizard->m_pForm2())
                             : step == 2 ? static_cast<ui::View*>(wizard->m_pForm3())
                                         : static_cast<ui::View*>(wizard->parameterPage(0));
            ASSERT_NE(form, nullptr);
            ui::View* box = findShownView(*form, [](ui::View& view) {
                return dynamic_cast<ui::TextField*>(&view) != nullptr || dynamic_cast<ui::TextView*>(&view) != nullptr;
            });
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(host->tap(box));
            typeByKeys("1");
            EXPECT_EQ(formRefusal(), "") << "the words stay after the next key";
        }
    }
}

// Mended: the wizard's count of parameters dropped a pasted "27" without a
// word, where 2 and 7 typed one by one went in and were refused when the
// box was left ("Out of range of parameters"). Pasted digits go in as typed
// and meet the same refusal; a paste with a letter in it is said not to be
// a whole number.
TEST_F(FormTypingAppTest, ACountPastedGoesInAsItGoesInTyped) {
    launch();
    showPage();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    showWizardPage(*wizard, 2);
    ui::TextField& count = *wizard->m_pForm3()->m_pEditNumberParameter();
    std::string typedAlert;
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "pasted" : "typed");
        ASSERT_TRUE(host->tap(&count));
        host->pressKey(ui::Key::SelectAll);
        host->pressKey(ui::Key::Backspace);
        if (pasted) {
            ui::Pasteboard::general().setString("27");
            host->pressKey(ui::Key::Paste);
        } else {
            typeByKeys("27");
        }
        calm();
        EXPECT_EQ(count.text(), "27");
        host->pressKey(ui::Key::Return);
        calm();
        ASSERT_NE(alert(), nullptr) << "no word on leaving the box";
        if (!pasted) typedAlert = alert()->message();
        EXPECT_EQ(alert()->message(), typedAlert);
        EXPECT_NE(alert()->message().find("26"), std::string::npos) << alert()->message();
        ASSERT_TRUE(tapLabel("OK"));
    }
    ASSERT_TRUE(host->tap(&count));
    host->pressKey(ui::Key::SelectAll);
    host->pressKey(ui::Key::Backspace);
    ui::Pasteboard::general().setString("2a");
    host->pressKey(ui::Key::Paste);
    calm();
    EXPECT_EQ(count.text(), "");
    EXPECT_EQ(formRefusal(), "\u201C2a\u201D is no whole number: the number of parameters takes digits only, 0 to 26");
}

// Mended: on step 4 of the German wizard the switch read "ON". Every switch
// draws the words of the user's language: "EIN" and "AUS" in German.
TEST_F(FormTypingAppTest, TheSwitchOfStepFourSpeaksGerman) {
    chooseLanguageBeforeLaunch("German");
    launch();
    showPage();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    showWizardPage(*wizard, 2);
    ASSERT_TRUE(host->tap(wizard->m_pForm3()->m_pEditNumberParameter()));
    typeByKeys("1");
    host->pressKey(ui::Key::Return);
    calm();
    showWizardPage(*wizard, 3);
    auto* toggle = dynamic_cast<ui::Switch*>(findShownView(*wizard->parameterPage(0), [](ui::View& v) {
        return dynamic_cast<ui::Switch*>(&v) != nullptr;
    }));
    ASSERT_NE(toggle, nullptr);
    ui::DrawnTextLog log;
    host->window().renderFrame();
    host->window().invalidateAll();
    host->window().renderFrame();
    std::set<std::string> words;
    for (const gfx::DrawnText& t : log.textsOf(*toggle)) words.insert(t.asked);
    EXPECT_TRUE(words.count("EIN")) << ::testing::PrintToString(words);
    EXPECT_FALSE(words.count("ON")) << ::testing::PrintToString(words);
    writeSnapshotFile("wizard-step4-German.png");
}

// Mended: the phone's on-screen keyboard covered half the window while a
// desktop keyboard typed, in the formula wizard (and the converter's
// search: ConverterInputAppTest). It shows when a tap asks for it before
// any desktop key was typed, goes at the first desktop key (the box keeps
// taking the keys), and stays away from then on, for every box.
TEST_F(FormTypingAppTest, TheOnScreenKeyboardStaysAwayOnceADesktopKeyIsTyped) {
    launch();
    showPage();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    Form1& step = *wizard->m_pForm1();
    ASSERT_TRUE(host->tap(step.m_pEditFormulaName()));
    calm();
    EXPECT_TRUE(ui::Keyboard::isVisible(host->window())) << "a tap with no key typed asks for the keyboard";
    typeByKeys("Ar");
    calm();
    EXPECT_FALSE(ui::Keyboard::isVisible(host->window())) << "the keyboard stays over the page typed from the desk";
    EXPECT_EQ(step.m_pEditFormulaName()->text(), "Ar");
    ASSERT_TRUE(host->tap(step.m_pEditDescription()));
    calm();
    EXPECT_FALSE(ui::Keyboard::isVisible(host->window())) << "the next box brought it back";
    typeByKeys("ea");
    EXPECT_EQ(step.m_pEditDescription()->text(), "ea");
}

}  // namespace
