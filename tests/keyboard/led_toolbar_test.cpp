// The LED toolbar: its rows on every page and in every input mode, the
// option lists and what a choice reaches, the mail menu, the mails as the
// mail sheet writes them, and the pictures of the strip and its popovers.
#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "golden.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_host_hooks.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "keyboard_test_support.h"
#include "services/mail_compose_view_controller.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell_ui/mail_sheet_service.h"

using namespace KeyCode;

namespace {

// The text parts of an .eml file, decoded.
std::vector<std::pair<std::string, std::string>> textParts(const std::string& eml) {
    // GMime must be initialised before the first parse. A static initialised by a lambda does this
    // once per process, however many mails the tests read.
    static const bool ready = [] {
        g_mime_init();
        return true;
    }();
    (void)ready;
    // Pairs of media type and decoded text, in the order the parts stand in the mail. A vector
    // rather than a map keeps two parts of the same type apart.
    std::vector<std::pair<std::string, std::string>> parts;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(eml.data(), eml.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    // Walks the MIME tree depth first and keeps the leaves. It is a std::function because the
    // lambda calls itself by name for nested multiparts, which a lambda held in auto cannot do.
    std::function<void(GMimeObject*)> collect = [&](GMimeObject* object) {
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multi = GMIME_MULTIPART(object);
            for (int i = 0; i < g_mime_multipart_get_count(multi); ++i) collect(g_mime_multipart_get_part(multi, i));
            return;
        }
        if (!GMIME_IS_PART(object)) return;
        GMimeContentType* ct = g_mime_object_get_content_type(object);
        const std::string type = std::string(g_mime_content_type_get_media_type(ct)) + "/" +
                                 g_mime_content_type_get_media_subtype(ct);
        GMimeStream* out = g_mime_stream_mem_new();
        // Writing through the data wrapper undoes the transfer encoding, so quoted-printable or
        // base64 bodies compare as plain text.
        g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(object)), out);
        GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
        // The byte array belongs to the memory stream, so its bytes are copied into the string
        // before the stream is released below.
        std::string text(reinterpret_cast<const char*>(bytes->data), bytes->len);
        // Mail lines end in CR LF.
        std::erase(text, '\r');
        parts.emplace_back(type, text);
        g_object_unref(out);
    };
    // The parser returns null for input it cannot read as a message. The list then stays empty,
    // and partOfType answers with its marker.
    if (message) {
        collect(g_mime_message_get_mime_part(message));
        g_object_unref(message);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    return parts;
}

// Gives the first part of the type. The marker for a missing part differs from an empty string, so
// a test that expects an empty body also proves that the body part exists.
std::string partOfType(const std::vector<std::pair<std::string, std::string>>& parts, const std::string& type) {
    for (const auto& [t, content] : parts)
        if (t == type) return content;
    return "<none>";
}

// Fixture that puts one LED page into a headless window, under a real view controller so that
// sheets and screens can be presented. A test first sets its hooks and, if it reads mails, calls
// useMailSheet; show then builds the page, and the test works through toolbar(), keys() and
// savedMail(). Settings, hooks, screen metrics and the current module are global, so TearDown puts
// back what the fixture changed in the last three.
class LEDToolbarTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        // The hooks are one shared object, so each test starts with none set.
        LEDHostHooks::shared() = {};
    }
    void TearDown() override {
        // Hooks go first: the tests' lambdas capture locals by reference, and those locals are
        // gone once the test body has returned.
        LEDHostHooks::shared() = {};
        // The global registration is dropped before the fixture's own pointer, and the views go
        // before the host whose window showed them.
        setMailSheetService(nullptr);
        mailService.reset();
        led.reset();
        root.reset();
        screen.reset();
        host.reset();
        foundation::setScreenMetrics({});
        CurrentModuleId = 0;
        KeyboardTest::TearDown();
    }
    // An LED page in a window: `page` with `mode` set before the view loads.
    void show(int page, int mode, bool tall = true) {
        // A test may call show many times. The old page is released from the inside out before a
        // new host replaces the one it was shown in.
        led.reset();
        root.reset();
        screen.reset();
        host.reset();
        CurrentModuleId = page;
        // Base conversion and the basic page keep their input mode under keys of their own; the
        // other pages share one. Written under the wrong key, the mode would not reach the page
        // and the test would run in whatever mode was stored.
        const char* key = page == kLEDBaseConversion ? "Setting_InputModeBaseConversion"
                          : page == kLEDBasic        ? kSetting_InputModeBasic
                                                     : kSetting_InputMode;
        SettingsDictionary->set(key, mode);
        host::HeadlessOptions options;
        options.height = tall ? ui::ScreenHeight::Phone568 : ui::ScreenHeight::Phone480;
        options.scale = 1;
        host = std::make_unique<host::HeadlessHost>(options);
        // The metrics repeat the height chosen for the host, 568 or 480. The two must agree, or
        // code that asks for the screen height would lay out for another screen than the window.
        foundation::setScreenMetrics({2, 320, tall ? 568.0 : 480.0});
        root = std::make_shared<ui::View>(ui::Rect(0, 20, 320, tall ? 548 : 460));
        root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
        forgetKeptLEDInput();  // each picture is of a fresh page
        led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, tall ? 190 : 134), page);
        root->addSubview(led);
        // The screen's controller: the mail sheet and the history screen
        // are presented over it.
        screen = std::make_shared<ui::ViewController>();
        screen->setView(root);
        host->window().setRootViewController(screen);
        host->advance(0.1);
    }
    UILEDToolbarView& toolbar() { return *led->toolbarView(); }
    // Some work of a key is left for the main loop, so it is drained before a test looks at the
    // result.
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) led->InputCommand(c);
        drainMainLoop();
    }
    // The mail sheet the toolbar opened, saved as a draft: the .eml it wrote.
    std::string savedMail() {
        host->advance(1);
        services::MailComposeViewController* sheet = mailService->sheet();
        if (!sheet) return "<no mail>";
        // sheet() hands out a plain pointer. This shared pointer keeps the controller alive while
        // saving and the second advance may dismiss it, since lastWrittenFile is still read from
        // it afterwards.
        auto keep = sheet->shared_from_this();
        sheet->saveDraft();
        host->advance(1);
        // The markers for no sheet and for an unreadable file are not valid mails, so a failed
        // step shows up in the comparison instead of passing as an empty body.
        return foundation::readFileText(sheet->lastWrittenFile()).value_or("<unreadable>");
    }
    // Must be called before the toolbar sends a mail; savedMail reads its sheet from this service
    // and would otherwise use a null pointer.
    void useMailSheet() {
        mailService = std::make_shared<MailComposeSheetService>();
        setMailSheetService(mailService);
    }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<UILEDView> led;
    std::shared_ptr<MailComposeSheetService> mailService;
};

// Lists for each page and mode which tags stand in the strip and which items are left for the
// "more" popover. The "more" button exists exactly when something is left over: scientific mode 0
// shows tags 0 to 4 and leaves 5, 6 and 8, while mode 2 fits all six and has no button.
TEST_F(LEDToolbarTest, EveryPageAndModeHasItsRow) {
    struct Case {
        int page, mode;
        std::vector<int> strip;
        std::vector<int> more;
    } cases[] = {
        {kLEDScientific, 0, {0, 1, 2, 3, 4}, {5, 6, 8}},
        {kLEDScientific, 1, {0, 1, 2, 3, 8}, {}},
        {kLEDScientific, 2, {0, 1, 2, 3, 4, 8}, {}},
        {kLEDBasic, 0, {0, 1, 2, 3, 4}, {5, 6, 8}},
        {kLEDBasic, 1, {0, 1, 2, 3, 8}, {}},
        {kLEDBaseConversion, 0, {9, 10, 3, 4, 5, 8}, {}},
        {kLEDBaseConversion, 1, {9, 10, 3, 4, 8, 11}, {}},
        {kLEDStatistics, 0, {2, 3, 4, 5, 6, 8}, {}},
        {kLEDFinance, 0, {2, 3, 4, 5, 6, 8}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " mode " + std::to_string(c.mode));
        show(c.page, c.mode);
        EXPECT_EQ(toolbar().buttonTags(), c.strip);
        std::vector<int> more;
        for (const auto& item : toolbar().remainItems()) more.push_back(item.type);
        EXPECT_EQ(more, c.more);
        if (c.more.empty()) {
            EXPECT_EQ(toolbar().moreButton(), nullptr);
        } else {
            ASSERT_NE(toolbar().moreButton(), nullptr);
            EXPECT_EQ(toolbar().moreButton()->frame().x(), UILEDToolbarView::kMoreButtonX);
        }
        // Every button stays inside the strip.
        for (int tag : c.strip) EXPECT_LE(toolbar().getButtonWithTag(tag)->frame().maxX(), 320) << tag;
    }
}

// The memory mark must follow the register and not the life of a button, so the toolbar is laid
// out again after the register is set and once more after it is cleared.
TEST_F(LEDToolbarTest, TitlesAndTheMemoryMarkSurviveARelayout) {
    show(kLEDScientific, 0);
    EXPECT_EQ(toolbar().titles(), (std::vector<std::string>{"STR", "DEG", "NORM", "xMEM", "HIS"}));
    EXPECT_FALSE(toolbar().memoryShown());
    keys({7, KeyMemoryPlus});
    EXPECT_TRUE(toolbar().memoryShown());
    toolbar().updateToolbarView(0);
    EXPECT_TRUE(toolbar().memoryShown());
    // Standard mode keeps a memory of its own.
    led->changeToInputMode(1);
    EXPECT_EQ(toolbar().titles(), (std::vector<std::string>{"STD", "DEG", "NORM", "xMEM"}));
    // Compared with the LED's own answer rather than a fixed value: what matters is that strip and
    // register agree in this mode.
    EXPECT_EQ(toolbar().memoryShown(), led->memoryShowsValue());
    led->changeToInputMode(0);
    EXPECT_TRUE(toolbar().memoryShown());
    keys({KeyMemoryClear});
    toolbar().updateToolbarView(0);
    EXPECT_FALSE(toolbar().memoryShown());
}

TEST_F(LEDToolbarTest, OptionChoicesReachTheLEDAndAnUnchangedRowSendsNothing) {
    int refreshes = 0;
    // Set before show, so that a refresh asked for while the page is being built would be counted
    // too and break the zero expected below.
    LEDHostHooks::shared().refreshPages = [&refreshes] { ++refreshes; };
    show(kLEDScientific, 0);
    toolbar().onClickBtn(*toolbar().getButtonWithTag(kToolbarAngle));
    host->advance(0.5);
    ASSERT_NE(toolbar().popover(), nullptr);
    EXPECT_TRUE(toolbar().popover()->isPopoverVisible());
    EXPECT_EQ(toolbar().popover()->popoverArrowDirection(), ui::kPopoverArrowDirectionUp);
    EXPECT_EQ(toolbar().openListController()->checkedRow(), 0);
    toolbar().openListController()->selectRow(1);
    // The rows run against the codes here: row 0 is 146 and row 1 is 145.
    EXPECT_EQ(led->getModeTrigonom(), 146 - 1);
    EXPECT_EQ(toolbar().getButtonWithTag(kToolbarAngle)->titleForState(ui::kControlStateNormal), "RAD");
    // The same row again: nothing reaches the LED.
    toolbar().openList(1);
    // The setting is changed behind the open list, whose checked row is still RAD. If choosing
    // that row again were passed on, the setting would leave 146; its staying there shows that
    // nothing was sent.
    SettingsDictionary->set(kSetting_ModeTrigonom, 146);
    toolbar().openListController()->selectRow(1);
    EXPECT_EQ(SettingsDictionary->getInt(kSetting_ModeTrigonom), 146);

    toolbar().openList(2);
    toolbar().openListController()->selectRow(1);
    EXPECT_EQ(led->GetNotation(), 136);
    EXPECT_EQ(toolbar().getButtonWithTag(kToolbarNotation)->titleForState(ui::kControlStateNormal), "SCI");

    toolbar().openList(0);
    // Row 0 is the mode already in use, so the count stays at 0. Row 2 is a real change: one
    // refresh, input mode 2, and the strip of that mode.
    toolbar().openListController()->selectRow(0);
    EXPECT_EQ(refreshes, 0);
    toolbar().openList(0);
    toolbar().openListController()->selectRow(2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(led->_curInputMode(), 2);
    EXPECT_EQ(toolbar().buttonTags(), (std::vector<int>{0, 1, 2, 3, 4, 8}));
}

TEST_F(LEDToolbarTest, RadixAndWordSizeReachTheBaseConversionPage) {
    std::vector<int> codes;
    // Records the codes the toolbar sends to the base conversion page, in order, so the test sees
    // both what was sent and what was held back.
    LEDHostHooks::shared().baseConversionKey = [&codes](int code) { codes.push_back(code); };
    SettingsDictionary->set(kSetting_Base, 148);
    SettingsDictionary->set(kSetting_BitWidth, 142);
    show(kLEDBaseConversion, 1);
    EXPECT_EQ(toolbar().getButtonWithTag(kToolbarRadix)->titleForState(ui::kControlStateNormal), "DEC");
    toolbar().onClickBtn(*toolbar().getButtonWithTag(kToolbarWordSize));
    EXPECT_EQ(toolbar().openListController()->arrContent(), (std::vector<std::string>{"BYTE", "WORD", "DWORD"}));
    // The stored 142 is row 2, so this choice must send nothing. Row 0 of this list then sends 140
    // and row 0 of the radix list 147, which leaves exactly two codes.
    toolbar().openListController()->selectRow(2);  // unchanged
    toolbar().openListController()->selectRow(0);
    toolbar().onClickBtn(*toolbar().getButtonWithTag(kToolbarRadix));
    toolbar().openListController()->selectRow(0);
    EXPECT_EQ(codes, (std::vector<int>{140, 147}));
    // A stored word size of 64 bits has no entry, so no title.
    SettingsDictionary->set(kSetting_BitWidth, 143);
    // The page is built again so that its buttons take their titles from the changed setting.
    show(kLEDBaseConversion, 1);
    EXPECT_EQ(toolbar().getButtonWithTag(kToolbarWordSize)->titleForState(ui::kControlStateNormal), "");
}

// Opens the mail menu the way a user would on each page and checks its size. The height is the
// number of rows times 44, so three rows give 132; the statistics page has a wider list.
TEST_F(LEDToolbarTest, TheMailMenuPerPageAndMode) {
    struct Case {
        int page, mode;
        size_t rows;
        ui::Size size;
    } cases[] = {
        // As tall as the rows of 44 points: nothing under the last one.
        {kLEDScientific, 0, 2, {240, 88}},  {kLEDScientific, 1, 1, {240, 44}}, {kLEDScientific, 2, 3, {240, 132}},
        {kLEDStatistics, 0, 3, {300, 132}}, {kLEDFinance, 0, 2, {240, 88}},    {kLEDBaseConversion, 0, 2, {240, 88}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " mode " + std::to_string(c.mode));
        show(c.page, c.mode);
        ui::Button* mail = toolbar().getButtonWithTag(kToolbarMail);
        // Where the strip has no room for the mail button, as in scientific mode 0, it is reached
        // through the "more" popover, whose buttons exist only once that popover is open.
        if (mail) {
            toolbar().onClickBtn(*mail);
        } else {
            toolbar().onClickMore();
            host->advance(0.5);
            ASSERT_NE(toolbar().remainController(), nullptr);
            ui::Button* inMore = nullptr;
            for (ui::Button* b : toolbar().remainController()->buttons())
                if (b->tag() == kToolbarMail) inMore = b;
            ASSERT_NE(inMore, nullptr);
            toolbar().didSelectButton(*inMore);
        }
        host->advance(0.5);
        ASSERT_NE(toolbar().openListController(), nullptr);
        EXPECT_EQ(toolbar().iMode(), 10);
        EXPECT_EQ(toolbar().openListController()->arrContent().size(), c.rows);
        EXPECT_EQ(toolbar().openListController()->contentSize().width, c.size.width);
        EXPECT_EQ(toolbar().openListController()->contentSize().height, c.size.height);
        EXPECT_TRUE(toolbar().popover()->isPopoverVisible());
    }
}

TEST_F(LEDToolbarTest, TheStackIsMailedAsPlainText) {
    useMailSheet();
    show(kLEDScientific, 2);
    // ENTER doubles the entry and the next digit replaces the copy, so the stack is 3, 4 and a 5
    // still being typed. The mail must hold all three, oldest first, without an ENTER after the 5.
    keys({3, KeyRpnEnter, 4, KeyRpnEnter, 5});
    toolbar().onClickBtn(*toolbar().getButtonWithTag(kToolbarMail));
    toolbar().openListController()->selectRow(2);
    const auto parts = textParts(savedMail());
    EXPECT_EQ(partOfType(parts, "text/plain"), "3\n4\n5") << partOfType(parts, "text/plain");
}

TEST_F(LEDToolbarTest, TheStatisticsAreMailedAsHTML) {
    useMailSheet();
    show(kLEDStatistics, 0);
    const std::string data = foundation::applicationDocumentsPath() + "/zorvex-statistic-data.dat";
    // The first line is the count, the values follow with uneven spaces. The last value holds
    // tags, to prove that data is escaped before it goes into the HTML body.
    ASSERT_TRUE(foundation::writeFileAtomically(data, std::string("4\n1 2  3 <b>4</b>\n")));
    // The data set lives in the engine, as the statistics page keeps it.
    led->calcCore()->ClearError();
    REG r = led->calcCore()->Calculate("[1;2;3;4]", 1, 10);
    // Calculate returns a register that the caller has to free; only its effect on the engine is
    // wanted here.
    ZorvexCore::FreeRegister(&r);
    toolbar().onClickBtn(*toolbar().getButtonWithTag(kToolbarMail));
    toolbar().openListController()->selectRow(2);
    const std::string html = partOfType(textParts(savedMail()), "text/html");
    EXPECT_NE(html.find("<b>Data Set:</b><br>1; 2; 3; &lt;b&gt;4&lt;/b&gt;<br><br><b>Basic Statistics:</b>"),
              std::string::npos)
        << html;
    size_t values = 0;
    // Each statistic is written as a label, a colon, a space and a bold value. The headings put
    // the colon inside the bold tag, so they do not match and only the values are counted. The
    // search resumes one character further on, or it would find the same place forever.
    for (size_t p = html.find(": <b>"); p != std::string::npos; p = html.find(": <b>", p + 1)) ++values;
    EXPECT_EQ(values, 13u);
}

TEST_F(LEDToolbarTest, AnEmptyDataSetMailsNothing) {
    useMailSheet();
    show(kLEDStatistics, 0);
    const std::string data = foundation::applicationDocumentsPath() + "/zorvex-statistic-data.dat";
    // Four ways to have no data: a count of zero although values follow, a count without values, a
    // negative count and an empty file. A missing file is tried after the loop. In each case no
    // mail sheet may open.
    for (const char* content : {"0\n1 2\n", "3\n", "-2\n5\n", ""}) {
        ASSERT_TRUE(foundation::writeFileAtomically(data, std::string(content)));
        toolbar().sendEmailStatisticData();
        host->advance(1);
        EXPECT_EQ(mailService->sheet(), nullptr) << content;
    }
    std::filesystem::remove(data);
    toolbar().sendEmailStatisticData();
    host->advance(1);
    EXPECT_EQ(mailService->sheet(), nullptr);
}

TEST_F(LEDToolbarTest, NothingTickedMailsAnEmptyBody) {
    useMailSheet();
    show(kLEDScientific, 0);
    keys({1, KeyPlus, 2, KeyEquals});
    // Row 1 opens the history screen in its selection mode instead of a mail; the sheet comes only
    // after the send button there.
    ChooseMailRowFromMore(toolbar(), *host, 1);
    host->advance(1);
    UIHistoryCalcViewController* page = toolbar().historyController();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mode(), UIHistoryCalcViewController::kSelectHistory);
    // The one calculation made one entry, and entries start ticked. The test therefore has to
    // deselect it before an empty choice can be sent.
    EXPECT_EQ(page->ticks(), std::vector<bool>{true});
    page->onClickItem(UIHistoryCalcViewController::kLeftButton);  // the selection sheet
    page->actionSheetChoice(1);                                     // deselect all
    page->onClickItem(UIHistoryCalcViewController::kMiddleButton);  // send
    const auto parts = textParts(savedMail());
    // An empty string and not the marker of partOfType: the mail is still written, with a text
    // part that has nothing in it.
    EXPECT_EQ(partOfType(parts, "text/plain"), "");
}

TEST_F(LEDToolbarTest, AlignmentFlipsAndIsKept) {
    show(kLEDScientific, 0);
    // A fixed start value makes 1 the only right result of one flip, whatever the default is.
    SettingsDictionary->set(kSetting_LEDAlignment, 0);
    toolbar().onClickMore();
    host->advance(0.5);
    for (ui::Button* b : toolbar().remainController()->buttons())
        if (b->tag() == kToolbarAlignment) toolbar().didSelectButton(*b);
    EXPECT_EQ(SettingsDictionary->getInt(kSetting_LEDAlignment), 1);
}

// ---------------------------------------------------------------- pictures

TEST_F(LEDToolbarTest, PicturesOfTheStripAndTheMorePopover) {
    for (const char* skin : {"Default", "Black"}) {
        for (bool tall : {true, false}) {
            useSkin(skin);
            const std::string suffix = std::string("_") + skin + (tall ? "_568" : "_480");
            struct Row {
                int page, mode;
                const char* name;
            } rows[] = {{kLEDScientific, 0, "expression"}, {kLEDScientific, 1, "standard"}, {kLEDScientific, 2, "rpn"},
                        {kLEDBaseConversion, 0, "base_expression"}, {kLEDBaseConversion, 1, "base_standard"},
                        {kLEDStatistics, 0, "statistics"}, {kLEDFinance, 0, "finance"}};
            for (const auto& row : rows) {
                show(row.page, row.mode, tall);
                // Only the LED view is captured here. The popovers further down reach beyond it,
                // so they need a picture of the whole window.
                testing_support::expectMatchesGolden(host->snapshot(*led), std::string("toolbar_") + row.name + suffix);
            }
            show(kLEDScientific, 0, tall);
            // The 7 added to memory makes the memory mark part of the picture.
            keys({7, KeyMemoryPlus});
            toolbar().onClickMore();
            host->advance(0.5);
            testing_support::expectMatchesGolden(host->snapshot(), "toolbar_more" + suffix);
            // The formula popover over the display, pointing at "more".
            toolbar().dismissPopover();
            // Lets the dismissal run its course, so that the old popover is not left in the next
            // picture.
            host->advance(0.5);
            // The 7 is still in the expression and would otherwise stand in front of the formula.
            keys({KeyClear});
            // One formula with an integral, a power, a root with an index and a fraction, so the
            // picture covers the layouts that need more than a single line of text.
            led->insertNumbers("\u222B(sin(x)^2;x;0;pi)+3\u221A(8)/(1+2)");
            toolbar().onShowFormular();
            host->advance(0.5);
            ASSERT_TRUE(toolbar().isFormulaShown());
            EXPECT_EQ(toolbar().popover()->popoverArrowDirection(), ui::kPopoverArrowDirectionDown);
            testing_support::expectMatchesGolden(host->snapshot(), "formula_popover" + suffix);
        }
    }
}

}  // namespace
