// The converter's network paths on loopback servers: the rate file, the two
// online quote services and the unit database's update as the screen shows
// it. Nothing here reaches beyond 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "converter_test_support.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "foundation/worker.h"
#include "keyboard/key_codes.h"
#include "loopback_server.h"
#include "shell/server_config.h"
#include "source_tree.h"
#include "ui/window.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_database_update.h"

using namespace KeyCode;

namespace {

std::string fixture(const std::string& name) {
    // A fixture that cannot be read becomes an empty text, so the trouble shows in the test that
    // uses it, not here.
    return foundation::readFileText(testing_support::SourceRoot().string() +
                                    "/tests/unitconverter_ui/data/" + name)
        .value_or("");
}

// The stored rate file. A test may put an old one here before the screen opens, and reads it back
// after a download to see which rates were kept.
std::string ratesPath() { return foundation::applicationDocumentsPath() + "/" + kUpdatedCurrencyFileName; }

// A test registers the answers it needs, calls configure() to start the server and publish its
// addresses, and then opens the screen. The handlers run on the server's threads, so what they
// share with the test is atomic, held behind a release or read when no request is running.
class ConverterNetwork : public ConverterScreenTest {
protected:
    void TearDown() override {
        // The server stops before the screen is taken down, since its handlers use members of this
        // fixture.
        server.stop();
        ConverterScreenTest::TearDown();
    }
    void configure() {
        server.start();
        ServerConfig config;
        // Just the server's root: the converter adds the path itself, and its downloads arrive at
        // /currency/save.txt.
        config.currencyRateServerURL = server.url("");
        // The converter fills in $from$, $to$ and $value$ for each quote. This service gets the
        // amount and answers with the converted one; the second gets just the pair and answers
        // with a rate, which the converter multiplies by the amount.
        config.currencyQuoteOnlineAURL = server.url("/a?from=$from$&to=$to$&value=$value$");
        config.currencyQuoteOnlineBURL = server.url("/b?pair=$from$$to$");
        ServerConfig::setCurrent(config);
    }
    // The default currency with EUR, USD and GBP listed and 1 EUR typed.
    void openDefaultCurrency() {
        showModule();
        open("Currency Converter - Default");
        favourites({"EUR", "USD", "GBP"});
        press(1);
    }
    bool downloadFinished() {
        // Waits for the converter's own flag and not for the server's answer, because the tests
        // look at the stored file and the rows right after this.
        return waitFor([this] { return !converter().isDownloadingCurrency(); });
    }
    bool quotesFinished() {
        return waitFor([this] { return !converter().isQuoteRunning(); });
    }
    LoopbackServer server;
};

TEST_F(ConverterNetwork, AGoodRateFileIsStoredImportedAndDated) {
    server.server().Get("/currency/save.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(fixture("rates.txt"), "text/plain");
    });
    configure();
    openDefaultCurrency();
    // The update button shows because a rate address is configured; WithoutAServerNoRequestLeaves
    // checks the opposite.
    EXPECT_FALSE(module->currencyUpdateButton()->isHidden());
    // The same 1 EUR reads 1.0411 USD with the bundled rates and 2.0 after the download, so the
    // new rates must have reached the rows and not just the file.
    EXPECT_EQ(value("USD"), "1.0411");
    module->onUpdateCurrency();
    ASSERT_TRUE(downloadFinished());
    EXPECT_EQ(foundation::readFileText(ratesPath()).value_or(""), fixture("rates.txt"));
    EXPECT_EQ(module->subtitleLabel()->text(), "(31 January 2025)");
    EXPECT_EQ(value("USD"), "2.0");
    EXPECT_EQ(value("GBP"), "0.50");
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].message, "The currency rates were updated successfully.");
}

// Each kind of bad rate file leaves the stored file and the shown rates; a
// good one offered afterwards is taken.
TEST_F(ConverterNetwork, ABadRateDownloadKeepsTheOldFileAndRates) {
    // One answer of the server, with a name that is printed when an expectation fails.
    struct Case {
        const char* what;
        std::function<void(const httplib::Request&, httplib::Response&)> answer;
    };
    // Each case leaves one reason for the refusal. The 503 carries a perfectly good file, so the
    // status alone can reject it; the HTML page comes with status 200, so its content must.
    const Case cases[] = {
        {"503", [](const httplib::Request&, httplib::Response& res) { res.status = 503; res.set_content(fixture("rates.txt"), "text/plain"); }},
        {"an HTML page", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html><body>Moved</body></html>", "text/html"); }},
        {"a bad rate", [](const httplib::Request&, httplib::Response& res) {
             std::string text = fixture("rates.txt");
             // The search includes the field after the rate, but three characters are replaced:
             // "0.5 0" becomes "-0.5 0" and the rest of the line stays well formed. If the fixture
             // lost this text, find would give npos and replace would throw.
             text.replace(text.find("0.5 0"), 3, "-0.5");
             res.set_content(text, "text/plain");
         }},
        {"a truncated body", [](const httplib::Request&, httplib::Response& res) {
             const std::string text = fixture("rates.txt");
             // The announced length is twice the text's. The first call sends the whole text and
             // the second, at an offset above 0, ends the answer, so the client holds a
             // complete-looking file that is shorter than promised.
             res.set_content_provider(text.size() * 2, "text/plain", [text](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                 if (offset > 0) return false;  // the connection drops half way
                 sink.write(text.data(), text.size());
                 return true;
             });
         }},
        {"random bytes", [](const httplib::Request&, httplib::Response& res) {
             std::string text(4096, '\0');
             std::uint32_t x = 77;
             // A fixed start value and unsigned arithmetic that wraps at 32 bits give the same
             // bytes in each run; the top byte of each step is used.
             for (char& c : text) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
             res.set_content(text, "text/plain");
         }},
        {"an empty body", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); }},
        {"a rate that is no number", [](const httplib::Request&, httplib::Response& res) {
             std::string text = fixture("rates.txt");
             text.replace(text.find("0.5 0"), 3, "half");
             res.set_content(text, "text/plain");
         }},
        {"a rate beyond the doubles", [](const httplib::Request&, httplib::Response& res) {
             std::string text = fixture("rates.txt");
             // Well formed as a number, but above the largest double, about 1.8e308.
             text.replace(text.find("0.5 0"), 3, "1e999");
             res.set_content(text, "text/plain");
         }},
        // The good file last: a good update after the bad ones is taken.
        {"good", [](const httplib::Request&, httplib::Response& res) { res.set_content(fixture("rates.txt"), "text/plain"); }},
    };
    // The index of the good case, which must stay last: with nine entries the loop below runs over
    // 0 to 7 and the good file is served as number 8. New bad cases go before it.
    const int bad = static_cast<int>(std::size(cases)) - 1;
    // Written by the test and read by the server's thread. The route is registered once and picks
    // its answer by this index.
    std::atomic<int> which{0};
    server.server().Get("/currency/save.txt", [&](const httplib::Request& req, httplib::Response& res) {
        cases[which.load()].answer(req, res);
    });
    configure();
    // The old file differs from the fixture in its date and its USD rate, so the subtitle and the
    // USD row both tell which file is in use. It is written before the screen opens, so that the
    // screen starts from it.
    const std::string old = "Rates 1 March 2025\n#Begin Currency\nEuro EUR !\nUS_dollar USD 0.25 0 EUR\n#End\n";
    foundation::writeFileAtomically(ratesPath(), old);
    openDefaultCurrency();
    for (int i = 0; i < bad; ++i) {
        which = i;
        alerts->clear();
        const std::string before = value("USD");
        // True means that a download has begun. If the previous one were still running this would
        // be false, and the round would check nothing.
        ASSERT_TRUE(converter().downloadCurrencyFile()) << cases[i].what;
        ASSERT_TRUE(downloadFinished()) << cases[i].what;
        EXPECT_EQ(foundation::readFileText(ratesPath()).value_or(""), old) << cases[i].what;
        EXPECT_EQ(value("USD"), before) << cases[i].what;
        // The alerts are cleared in each round, so this counts one message per failed download.
        EXPECT_EQ(alerts->shown().size(), 1u) << cases[i].what;
        EXPECT_EQ(module->subtitleLabel()->text(), "(1 March 2025)") << cases[i].what;
        // A refused download may not leave its ".new" file beside the stored one.
        EXPECT_FALSE(foundation::fileExists(ratesPath() + ".new")) << cases[i].what;
    }
    which = bad;
    ASSERT_TRUE(converter().downloadCurrencyFile());
    ASSERT_TRUE(downloadFinished());
    EXPECT_EQ(foundation::readFileText(ratesPath()).value_or(""), fixture("rates.txt"));
    EXPECT_EQ(value("USD"), "2.0");
    EXPECT_EQ(module->subtitleLabel()->text(), "(31 January 2025)");
}

TEST_F(ConverterNetwork, ASecondRateRequestWhileOneRunsIsIgnored) {
    server.server().Get("/currency/save.txt", [this](const httplib::Request&, httplib::Response& res) {
        // The answer is held back until release(), so the two further requests below are sure to
        // meet a running download.
        server.waitForRelease();
        res.set_content(fixture("rates.txt"), "text/plain");
    });
    configure();
    openDefaultCurrency();
    EXPECT_TRUE(converter().downloadCurrencyFile());
    EXPECT_FALSE(converter().downloadCurrencyFile());
    // The button's way in is ignored as quietly as the direct call: three requests end in one
    // request at the server and one alert.
    module->onUpdateCurrency();
    server.release();
    ASSERT_TRUE(downloadFinished());
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(alerts->shown().size(), 1u);
}

TEST_F(ConverterNetwork, WithoutAServerNoRequestLeaves) {
    // configure() is not called, so no address is set: the button is hidden, a download is refused
    // with false and the online categories are left out of the list.
    openDefaultCurrency();
    EXPECT_TRUE(module->currencyUpdateButton()->isHidden());
    EXPECT_FALSE(converter().downloadCurrencyFile());
    for (const foundation::Value& v : module->allArray())
        EXPECT_EQ(v.asDictionary()->getString("name").find("Online"), std::string::npos);
}

// ---------------------------------------------------------------- quotes

// Pages a quote service may send instead of a good one.
struct DamagedPage {
    const char* what;
    std::string body;
    std::optional<double> reads;  // the amount the page gives, none when it gives no usable amount
    int status = 200;
};
// Built once and then constant, so the test and the server's thread can use the same list by
// index. Some pages hold a readable number on purpose: 6 EUR under status 500, or 4 EUR ahead of 2
// MB of spaces, must still give no amount. The binary page states its length because its first
// byte is zero, where a C string would end.
const std::vector<DamagedPage>& damagedPages() {
    static const std::vector<DamagedPage> pages = {
        {"empty", "", std::nullopt},
        {"no span", "<html><body><div>92.3 EUR</div></body></html>", std::nullopt},
        {"a span outside a div", "<p><span>12 EUR</span></p>", std::nullopt},
        {"words", "<div><span>n/a</span></div>", std::nullopt},
        {"binary", std::string("\x00\xff\xfe<div>\x01<span>\x80\x81", 14), std::nullopt},
        {"nesting beyond the parser's depth", [] {
             std::string deep;
             // The 5 in the span is plain to read, but it lies below 5000 open divs, so the page
             // must be given up without an amount and without a crash.
             for (int i = 0; i < 5000; ++i) deep += "<div>";
             return deep + "<span>5</span>";
         }(), std::nullopt},
        {"unclosed tags", "<div><span>7.5 EUR", 7.5},
        {"a body past the 1 MB ceiling", "<div><span>4 EUR</span></div>" + std::string(std::size_t{2} << 20, ' '), std::nullopt},
        {"a server error with a good page", "<div><span>6 EUR</span></div>", std::nullopt, 500},
        {"a negative amount", "<div><span>-6 EUR</span></div>", std::nullopt},
        {"zero", "<div><span>0 EUR</span></div>", std::nullopt},
        {"an amount beyond the doubles", "<div><span>1e999 EUR</span></div>", std::nullopt},
        {"infinity", "<div><span>inf EUR</span></div>", std::nullopt},
        {"not a number", "<div><span>nan EUR</span></div>", std::nullopt},
    };
    return pages;
}

class OnlineQuotes : public ConverterNetwork {
protected:
    void SetUp() override {
        ConverterNetwork::SetUp();
        // Service A of the configuration: it records the request, waits if the test holds answers
        // back, and then sends either the chosen damaged page or a computed amount.
        server.server().Get("/a", [this](const httplib::Request& req, httplib::Response& res) {
            // Appended on the server's thread without a lock, so the tests read the list when no
            // quote is running.
            requests.push_back(req.target);
            // The tests leave hold set after release(), so the later requests of a run also pass
            // through here and need that one release to go on counting.
            if (hold) server.waitForRelease();
            if (damagedA) {
                const DamagedPage& page = damagedPages()[damaged.load()];
                res.status = page.status;
                res.set_content(page.body, "text/html");
                return;
            }
            // The amount asked times ten, so each run's answers differ.
            const double v = std::stod(req.get_param_value("value"));
            // For value=2.000000 the page says 20.000000 EUR.
            res.set_content("<div><span>" + std::to_string(v * 10) + " EUR</span></div>", "text/html");
        });
        server.server().Get("/b", [this](const httplib::Request&, httplib::Response& res) {
            // Loaded once, so that one answer cannot mix two settings. "500" and "empty" are key
            // words; another text, such as "-0.8", is sent as it stands with status 200.
            if (const char* bad = damagedB.load()) {
                const std::string body = bad;
                res.status = body == "500" ? 500 : 200;
                res.set_content(body == "empty" ? std::string() : body, "text/plain");
                return;
            }
            res.set_content(fixture("online_b.txt"), "text/plain");
        });
        // The damaged pages again, without hold or damagedA, for tests that call the quote
        // function directly and not through the screen.
        server.server().Get("/damaged", [this](const httplib::Request&, httplib::Response& res) {
            const DamagedPage& page = damagedPages()[damaged.load()];
            res.status = page.status;
            res.set_content(page.body, "text/html");
        });
        // The addresses must be set before the page opens: without them the online categories are
        // not listed, and a test could not open one.
        configure();
        showModule();
    }
    void openOnline(const char* name) {
        open(name);
        favourites({"USD", "EUR", "JPY"});
    }
    // The value text the row of a symbol shows on the screen.
    std::string shown(const std::string& symbol) {
        // Lays the table out first, so that the visible cells match the current rows. The space
        // after the symbol makes the match whole: "USD" cannot match a longer symbol that begins
        // the same way.
        converter().tableView()->layoutIfNeeded();
        for (ui::TableViewCell* cell : converter().tableView()->visibleCells())
            if (cell->accessibilityLabel().starts_with(symbol + " ")) return cell->accessibilityValue();
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and "?" is returned, which no test expects as a row's text.
        ADD_FAILURE() << "no row shown for " << symbol;
        return "?";
    }
    std::vector<std::string> requests;
    std::atomic<bool> hold{false};
    std::atomic<std::size_t> damaged{0};
    std::atomic<bool> damagedA{false};
    // What /b answers instead of its rate ("500" a server error, "empty" an
    // empty body); the good rate while empty.
    std::atomic<const char*> damagedB{nullptr};
};

const char* const kQuoteFailure = "The quotes could not be fetched. Please check your network and try again.";

// Each damaged page gives no amount (all but a recoverable one), and none
// crashes or hangs the worker.
TEST_F(OnlineQuotes, DamagedQuotePagesGiveNoAmount) {
    for (std::size_t i = 0; i < damagedPages().size(); ++i) {
        damaged = i;
        // The call returns the amount itself, so there is nothing to wait for. Comparing optionals
        // covers both outcomes: no amount for the bad pages, and 7.5 for the one with unclosed
        // tags.
        EXPECT_EQ(UnitConverterView::currencyOnlineA(server.url("/damaged?$from$$to$"), "EUR", "USD", 3), damagedPages()[i].reads)
            << damagedPages()[i].what;
    }
    // The rate service's answer is the whole body: any bad one gives no amount.
    for (const char* bad : {"empty", "500", "-0.8", "0", "1e999", "rate", "\x01\xff"}) {
        // The server's thread reads this pointer later; that works because string literals live as
        // long as the program.
        damagedB = bad;
        EXPECT_EQ(UnitConverterView::currencyOnlineB(server.url("/b?$from$"), "EUR", "USD", 5), std::nullopt) << bad;
    }
    // A rate times an amount past the doubles is no amount either.
    damagedB = "1e300";
    // 1e300 and 1e10 are both ordinary doubles, but their product 1e310 is not, so the check must
    // be made after the multiplication too.
    EXPECT_EQ(UnitConverterView::currencyOnlineB(server.url("/b?$from$"), "EUR", "USD", 1e10), std::nullopt);
}

// A quote that fails shows no number in its row, the page says once that the
// quotes could not be fetched, and the next "=" with the service answering
// well shows the quotes: the server gives ten times the amount, so 2 USD
// reads 20 in each other unit, shown as "20.0".
TEST_F(OnlineQuotes, AFailedQuoteShowsNoValueAndAGoodAnswerLaterIsShown) {
    openOnline(kOnlineACategoryName);
    // The 2 is typed once and stays the input through all rounds; each round presses "=" twice,
    // first against a damaged page and then against a good one.
    pressAll({2});
    for (std::size_t i = 0; i < damagedPages().size(); ++i) {
        const DamagedPage& page = damagedPages()[i];
        damaged = i;
        damagedA = true;
        alerts->clear();
        press(KeyEquals);
        ASSERT_TRUE(quotesFinished()) << page.what;
        // Service A's input row reads "2.0000" after "=", while the rate service's stays "2" in
        // the next test.
        EXPECT_EQ(value("USD"), "2.0000") << page.what;
        // shown() reads the visible cell, so a row that was not redrawn is caught as well.
        EXPECT_EQ(shown("USD"), "2.0000") << page.what;
        if (page.reads) {
            // 7.5 EUR, as the other rows show an amount.
            EXPECT_EQ(value("EUR"), "7.50") << page.what;
            EXPECT_EQ(shown("JPY"), "7.50") << page.what;
            EXPECT_TRUE(alerts->shown().empty()) << page.what;
        } else {
            for (const char* symbol : {"EUR", "JPY"}) {
                EXPECT_EQ(value(symbol), "") << page.what << " " << symbol;
                EXPECT_EQ(shown(symbol), "") << page.what << " " << symbol;
            }
            // The quotes for EUR and JPY both failed, yet the run reports it once.
            ASSERT_EQ(alerts->shown().size(), 1u) << page.what;
            EXPECT_EQ(alerts->shown()[0].message, kQuoteFailure) << page.what;
        }

        // Switched back after the run has ended, because a request still under way would read the
        // flag and get the wrong page.
        damagedA = false;
        alerts->clear();
        press(KeyEquals);
        // The second "=" follows a run that left the rows empty, so this also shows that a failure
        // does not block the next run.
        ASSERT_TRUE(quotesFinished()) << page.what;
        EXPECT_EQ(value("EUR"), "20.0") << page.what;
        EXPECT_EQ(shown("EUR"), "20.0") << page.what;
        EXPECT_EQ(shown("JPY"), "20.0") << page.what;
        EXPECT_TRUE(alerts->shown().empty()) << page.what;
    }
}

// The same on the rate service: 2 USD at the served rate 0.8 is 1.60.
TEST_F(OnlineQuotes, AFailedRateShowsNoValueAndAGoodRateLaterIsShown) {
    open(kOnlineBCategoryName);
    favourites({"USD", "EUR", "JPY"});
    pressAll({2});
    for (const char* bad : {"empty", "500", "-0.8", "0", "1e999", "rate", "\x01\xff"}) {
        damagedB = bad;
        alerts->clear();
        press(KeyEquals);
        ASSERT_TRUE(quotesFinished()) << bad;
        EXPECT_EQ(shown("USD"), "2") << bad;
        EXPECT_EQ(shown("EUR"), "") << bad;
        EXPECT_EQ(shown("JPY"), "") << bad;
        ASSERT_EQ(alerts->shown().size(), 1u) << bad;
        EXPECT_EQ(alerts->shown()[0].message, kQuoteFailure) << bad;

        // Without a text here the route serves the fixture's rate again. It is the same for each
        // pair, which is why EUR and JPY both read 1.60.
        damagedB = nullptr;
        alerts->clear();
        press(KeyEquals);
        ASSERT_TRUE(quotesFinished()) << bad;
        EXPECT_EQ(shown("EUR"), "1.60") << bad;
        EXPECT_EQ(shown("JPY"), "1.60") << bad;
        EXPECT_TRUE(alerts->shown().empty()) << bad;
    }
}

// An amount of more than 11 characters is quoted in its own row too; when
// that quote fails the row keeps what was typed.
TEST_F(OnlineQuotes, AFailedQuoteOfTheInputRowKeepsWhatWasTyped) {
    open(kOnlineBCategoryName);
    favourites({"USD", "EUR", "JPY"});
    // Twelve digits, one more than the limit of 11, so "=" asks for a quote for the USD row as
    // well.
    pressAll({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2});
    const std::string typed = shown("USD");
    // Guards the comparison below: had the row been empty from the start, a row emptied by the
    // failure would pass as unchanged.
    ASSERT_NE(typed, "");
    damagedB = "empty";
    press(KeyEquals);
    ASSERT_TRUE(quotesFinished());
    EXPECT_EQ(shown("USD"), typed);
    EXPECT_EQ(shown("EUR"), "");
    // One alert for the whole run, although the input row's quote failed too.
    EXPECT_EQ(alerts->shown().size(), 1u);
}

TEST_F(OnlineQuotes, OnlineAReadsThePageAndOnlineBMultipliesItsRate) {
    EXPECT_EQ(QuoteTemplateForCategory(kOnlineACategoryName).empty(), false);
    openOnline(kOnlineACategoryName);
    pressAll({2});
    EXPECT_EQ(values(), (std::vector<std::string>{"2", "0", "0"}));  // digits stay in the input row
    press(KeyEquals);
    ASSERT_TRUE(quotesFinished());
    EXPECT_EQ(value("USD"), "2.0000");
    EXPECT_EQ(value("EUR"), "20.0");
    ASSERT_FALSE(requests.empty());
    // EUR is the first listed unit after the input, so it is asked first. The amount is sent with
    // six decimals, and the text is searched for because the target begins with the path.
    EXPECT_NE(requests[0].find("from=USD&to=EUR&value=2.000000"), std::string::npos);

    open(kOnlineBCategoryName);
    favourites({"USD", "EUR", "JPY"});
    pressAll({2, KeyEquals});
    ASSERT_TRUE(quotesFinished());
    EXPECT_EQ(value("USD"), "2");
    EXPECT_EQ(value("EUR"), "1.60");
}

TEST_F(OnlineQuotes, APageValueIsTheConvertedAmount) {
    server.server().Get("/page", [](const httplib::Request&, httplib::Response& res) { res.set_content(fixture("online_a.html"), "text/html"); });
    // The page's figure is taken as it stands: 92.3456 and not 100 times that. value_or(0) turns a
    // missing amount into a plain mismatch.
    EXPECT_DOUBLE_EQ(UnitConverterView::currencyOnlineA(server.url("/page?$from$$to$"), "EUR", "USD", 100).value_or(0), 92.3456);
    // An amount with nothing after it.
    server.server().Get("/bare", [](const httplib::Request&, httplib::Response& res) { res.set_content("<div><span>42.5</span></div>", "text/html"); });
    EXPECT_DOUBLE_EQ(UnitConverterView::currencyOnlineA(server.url("/bare?$from$$to$"), "EUR", "USD", 100).value_or(0), 42.5);
    // Here the answer is a rate, so it is multiplied: 0.8 times 5 is 4.
    EXPECT_DOUBLE_EQ(UnitConverterView::currencyOnlineB(server.url("/b?$from$"), "EUR", "USD", 5).value_or(0), 4.0);
    // No route answers /missing, so the server reports an error status and there is no amount.
    EXPECT_EQ(UnitConverterView::currencyOnlineA(server.url("/missing"), "EUR", "USD", 100), std::nullopt);
}

TEST_F(OnlineQuotes, AnInputOfZeroMakesNoRequest) {
    openOnline(kOnlineACategoryName);
    pressAll({0, KeyEquals});
    // The run ends although nothing was asked, and zero is a result and not a failure: the row
    // reads "0" and no alert comes up.
    ASSERT_TRUE(quotesFinished());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(value("EUR"), "0");
    EXPECT_TRUE(alerts->shown().empty());
    // An amount not above 0 is 0 without asking.
    EXPECT_EQ(UnitConverterView::currencyOnlineA(server.url("/a?$value$"), "EUR", "USD", 0), 0.0);
    EXPECT_EQ(UnitConverterView::currencyOnlineB(server.url("/b?$from$"), "EUR", "USD", 0), 0.0);
    EXPECT_TRUE(requests.empty());
}

TEST_F(OnlineQuotes, ADigitStopsARunBeforeItsNextUnit) {
    openOnline(kOnlineACategoryName);
    // Set before "=" is pressed, so that the very first quote is already held.
    hold = true;
    pressAll({3, KeyEquals});
    // The digit must come while the first quote is at the server. Typed earlier, it could stop the
    // run before any request was made.
    ASSERT_TRUE(waitFor([this] { return server.requestCount() >= 1; }));
    press(4);
    server.release();
    // To show that nothing is written, the late answer needs its chance first: the worker is
    // joined, and then the main loop handles whatever it posted.
    foundation::joinBackgroundThreads();
    drainMainLoop();
    // The EUR quote had already left; the one for JPY was never asked.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(value("EUR"), "0");
    EXPECT_EQ(value("JPY"), "0");
    EXPECT_FALSE(converter().isQuoteRunning());
}

TEST_F(OnlineQuotes, ASupersededRunNeverWrites) {
    openOnline(kOnlineACategoryName);
    hold = true;
    pressAll({2, KeyEquals});
    ASSERT_TRUE(waitFor([this] { return server.requestCount() >= 1; }));
    // A second run for 3 while the first one's answer is held back.
    converter().selectedUnit()->resultvalue = "3";
    // Starts the second run directly, without a key. Its answers are 3 times 10, shown as "30.0",
    // so a late write of the first run would be seen as "20.0".
    converter().updateResultWithInputUnit(converter().selectedUnit());
    server.release();
    ASSERT_TRUE(quotesFinished());
    // The second run may finish before the first one's worker does, so both are waited for before
    // the rows are read.
    foundation::joinBackgroundThreads();
    drainMainLoop();
    EXPECT_EQ(value("EUR"), "30.0");
    EXPECT_EQ(value("JPY"), "30.0");
}

TEST_F(OnlineQuotes, ChangingCategoryMidRunWritesNothingIntoTheNewList) {
    openOnline(kOnlineACategoryName);
    hold = true;
    pressAll({2, KeyEquals});
    ASSERT_TRUE(waitFor([this] { return server.requestCount() >= 1; }));
    open("Length");
    favourites({"m", "km"});
    // Taken while the old quote is still held, so a write that comes after the release changes the
    // list and fails the comparison.
    const std::vector<std::string> before = values();
    server.release();
    foundation::joinBackgroundThreads();
    drainMainLoop();
    EXPECT_EQ(values(), before);
}

// ---------------------------------------------------------------- database update

class DatabaseUpdateOnScreen : public ConverterNetwork {
protected:
    // The server holds answers back for as long as a test says; the
    // request's own time-out (real seconds) must not end them first on a
    // busy machine, where the steps before the release take seconds.
    void SetUp() override {
        ConverterNetwork::SetUp();
        setUnitDatabaseRequestTimeoutForTesting(600);
    }
    void TearDown() override {
        // The time-out is a global setting, so the 600 seconds must not stay behind for later
        // tests.
        setUnitDatabaseRequestTimeoutForTesting(0);
        ConverterNetwork::TearDown();
    }
    // Used in place of configure(): it starts the server with a configuration that has just the
    // unit database's address. Without another answer the version is 99, which makes an update
    // available.
    void serve(std::function<void(const httplib::Request&, httplib::Response&)> update) {
        if (!versionAnswer)
            versionAnswer = [](const httplib::Request&, httplib::Response& res) { res.set_content("99", "text/plain"); };
        server.server().Get("/units/version.txt", versionAnswer);
        server.server().Get("/units/update.db", [this, update](const httplib::Request& req, httplib::Response& res) {
            // Counted before the answer is made, so a request that is held back counts as well.
            ++updateRequests;
            update(req, res);
        });
        server.start();
        ServerConfig config;
        config.unitDatabaseBaseURL = server.url("/units/");
        ServerConfig::setCurrent(config);
    }
    bool updateSettled() {
        // Both flags are needed, because the update follows the check.
        return waitFor([] { return !unitDatabaseCheckRunning && !unitDatabaseUpdateRunning(); });
    }
    std::atomic<int> updateRequests{0};
    // To be set before serve(), which hands the route a copy; a later change has no effect on it.
    std::function<void(const httplib::Request&, httplib::Response&)> versionAnswer;
};

TEST_F(DatabaseUpdateOnScreen, ThePickerWorksWhileTheVersionCheckWaitsAndTheUpdateWaitsForThePicker) {
    // The bundled database itself is served as the update, so the download is a valid database.
    // The handler keeps its own copy of the bytes.
    const auto bundled = *foundation::readFileBytes(UnitConverterDB::bundlePath());
    versionAnswer = [this](const httplib::Request&, httplib::Response& res) {
        server.waitForRelease();
        res.set_content("99", "text/plain");
    };
    serve([bundled](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(bundled.begin(), bundled.end()), "application/octet-stream");
    });
    showModule();
    open("Length");
    favourites({"m", "km"});
    ASSERT_TRUE(unitDatabaseCheckRunning);  // the server holds the version back
    ASSERT_FALSE(converter().isAdd());
    module->onAddConverter();               // "+"
    ASSERT_NE(converter().addFavoritesView(), nullptr);
    EXPECT_TRUE(converter().isAdd());
    // The picker lists the units of the database in use, although the version check has not been
    // answered yet.
    EXPECT_EQ(converter().addFavoritesView()->rows().size(), converter().units().size());
    EXPECT_FALSE(converter().units().empty());

    // The answer comes while the picker is open: the update waits for it.
    server.release();
    ASSERT_TRUE(waitFor([] { return !unitDatabaseCheckRunning; }));
    // Gives the main loop the chance to start the update, so that the zero requests below mean
    // that it was held back and not that it was merely late.
    drainMainLoop();
    EXPECT_TRUE(unitDatabaseUpdateAvailable);
    EXPECT_EQ(updateRequests.load(), 0);
    EXPECT_EQ(module->waitView(), nullptr);
    EXPECT_TRUE(converter().isAdd());

    module->onAddConverter();  // "Done" closes the picker; the update starts
    EXPECT_FALSE(converter().isAdd());
    ASSERT_TRUE(updateSettled());
    drainMainLoop();
    EXPECT_EQ(updateRequests.load(), 1);
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].message, "The units have been brought up to date.");
}

TEST_F(DatabaseUpdateOnScreen, TheWaitViewBlocksTouchesUntilTheUpdateCompletes) {
    const auto bundled = *foundation::readFileBytes(UnitConverterDB::bundlePath());
    serve([this, bundled](const httplib::Request&, httplib::Response& res) {
        server.waitForRelease();
        res.set_content(std::string(bundled.begin(), bundled.end()), "application/octet-stream");
    });
    showModule();
    // The wait view belongs to the download and not to the version check, which is answered at
    // once here; the held update.db keeps it on the screen.
    ASSERT_TRUE(waitFor([this] { return module->waitView() != nullptr; }));
    EXPECT_TRUE(host->window().isIgnoringInteractionEvents());
    server.release();
    ASSERT_TRUE(updateSettled());
    drainMainLoop();
    EXPECT_EQ(module->waitView(), nullptr);
    EXPECT_FALSE(host->window().isIgnoringInteractionEvents());
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].message, "The units have been brought up to date.");
    // The page must have its categories again once the update is over.
    EXPECT_FALSE(module->allArray().empty());
}

TEST_F(DatabaseUpdateOnScreen, AFailedUpdateShowsOneAlertAndIsNotRetried) {
    serve([](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    showModule();
    // The request count is part of the condition because the running flag is also false before the
    // update has begun.
    ASSERT_TRUE(waitFor([this] { return updateRequests.load() >= 1 && !unitDatabaseUpdateRunning(); }));
    ASSERT_TRUE(updateSettled());
    drainMainLoop();
    settle();
    // The refresh after the failure starts nothing.
    open("Length");
    // Opening a category with the picker closed is a moment when a waiting update would start, so
    // the count below shows that the failed one is no longer waiting.
    settle();
    drainMainLoop();
    EXPECT_EQ(updateRequests.load(), 1);
    EXPECT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(module->waitView(), nullptr);
}

TEST_F(DatabaseUpdateOnScreen, TheDefaultCurrencyInConvertModeHoldsTheUpdateBack) {
    const auto bundled = *foundation::readFileBytes(UnitConverterDB::bundlePath());
    serve([bundled](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(bundled.begin(), bundled.end()), "application/octet-stream");
    });
    // serve() has set the address. It is taken away while the page opens and put back afterwards,
    // so that the check runs when the default currency is already on the screen.
    ServerConfig hidden = ServerConfig::current();
    ServerConfig::setCurrent(ServerConfig{});  // no check while the page opens
    showModule();
    open("Currency Converter - Default");
    ServerConfig::setCurrent(hidden);
    module->checkUpdateDatabase();
    ASSERT_TRUE(waitFor([] { return !unitDatabaseCheckRunning; }));
    drainMainLoop();
    // The check found the update, but no download has begun and no wait view is up.
    EXPECT_TRUE(unitDatabaseUpdateAvailable);
    EXPECT_EQ(updateRequests.load(), 0);
    EXPECT_EQ(module->waitView(), nullptr);
    // Leaving the default currency is enough to start the waiting update; no second check is asked
    // for.
    open("Length");
    ASSERT_TRUE(updateSettled());
    drainMainLoop();
    EXPECT_EQ(updateRequests.load(), 1);
}

}  // namespace
