/*
 * Exercises the web view from URL resolution and base64 up to rendered pixels, links and
 * scrolling. The plain tests call the helpers directly; the fixture puts a 320 by 480 view in a
 * headless window over a red root view, with a recording opener in place of the desktop's. A load
 * is only queued by the call that asks for it, so tests let the host advance before reading
 * events, title, size or pixels. Pages are written to a temporary folder whose file URLs serve as
 * base addresses, which is how relative pictures and links are found.
 */
#include "services/web_view.h"

#include <gtest/gtest.h>

#include <climits>

#include "base64.h"
#include "foundation/file_system.h"
#include "foundation/run_loop.h"
#include "graphics/image.h"
#include "host/headless_host.h"
#include "html_container.h"
#include "services/url_resolve.h"
#include "services/url_service.h"
#include "golden.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

using services::WebView;

TEST(ResolveUrl, RelativeReferencesAgainstABase) {
    // The base's own fragment is dropped, and its last segment, Help.html, gives way to the
    // reference unless that is empty or only a query or fragment. Surplus ".." steps stop at the
    // root, so four of them from /res/help/ still give /x.png. A reference starting with "//"
    // keeps just the scheme.
    const std::pair<const char*, const char*> cases[] = {
        {"images/a.png", "file:///res/help/images/a.png"},
        {"../images/a.png", "file:///res/images/a.png"},
        {"../../../../x.png", "file:///x.png"},
        {"./a/./b/../c.html", "file:///res/help/a/c.html"},
        {"/abs/path.css", "file:///abs/path.css"},
        {"#part2", "file:///res/help/Help.html#part2"},
        {"?q=1", "file:///res/help/Help.html?q=1"},
        {"https://example.org/x", "https://example.org/x"},
        {"//cdn.example.org/x.png", "file://cdn.example.org/x.png"},
        {"mailto:a@b.org", "mailto:a@b.org"},
        {"", "file:///res/help/Help.html"},
        {"sub/", "file:///res/help/sub/"},
        {"..", "file:///res/"},
    };
    for (const auto& [ref, expected] : cases)
        EXPECT_EQ(services::resolveUrl("file:///res/help/Help.html#top", ref), expected) << ref;
    // The base's query goes before the paths are joined, a base with only a host gains the missing
    // slash, a plain path is turned into an escaped file URL, and an empty base leaves the
    // reference as it is.
    EXPECT_EQ(services::resolveUrl("https://example.org/a/b?x=1", "c/d"), "https://example.org/a/c/d");
    EXPECT_EQ(services::resolveUrl("https://example.org", "c"), "https://example.org/c");
    EXPECT_EQ(services::resolveUrl("/res/My Book/index.html", "p.png"), "file:///res/My%20Book/p.png");
    EXPECT_EQ(services::resolveUrl("", "p.png"), "p.png");
}

TEST(FileUrls, PathsAndBack) {
    // The "#" has to be escaped, or the rest of the name would be read as a fragment.
    EXPECT_EQ(services::fileUrlFromPath("/a/My Book#1.html"), "file:///a/My%20Book%231.html");
    EXPECT_EQ(services::filePathFromUrl("file:///a/My%20Book%231.html"), "/a/My Book#1.html");
    EXPECT_EQ(services::filePathFromUrl("file://localhost/a/b"), "/a/b");
    EXPECT_EQ(services::filePathFromUrl("/plain/path"), "/plain/path");
    // A path comes back only for a local file: an empty host, localhost or a bare absolute path.
    // Another host, another scheme or a relative path gives no value.
    EXPECT_EQ(services::filePathFromUrl("file://elsewhere/a"), std::nullopt);
    EXPECT_EQ(services::filePathFromUrl("https://example.org/a"), std::nullopt);
    EXPECT_EQ(services::filePathFromUrl("relative/a"), std::nullopt);
}

TEST(Base64, RoundTripsAndRejectsNonsense) {
    // Lengths 0 to 6 cover each padding case twice over: one byte left over gives two "=" signs,
    // two bytes give one, and none gives no padding.
    for (std::string text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        const std::string encoded = services::detail::encodeBase64(bytes);
        EXPECT_EQ(services::detail::decodeBase64(encoded), bytes) << text;
    }
    EXPECT_EQ(services::detail::encodeBase64(std::vector<uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}), "Zm9vYmFy");
    // 100 bytes encode to 34 groups of four, 136 characters, so a width of 76 needs one break,
    // right after character 76. The decoder has to skip that break for the round trip to hold.
    std::vector<uint8_t> many(100, 0xAB);
    const std::string wrapped = services::detail::encodeBase64(many, 76);
    EXPECT_NE(wrapped.find("\r\n"), std::string::npos);
    EXPECT_EQ(wrapped.find("\r\n"), 76u);
    EXPECT_EQ(services::detail::decodeBase64(wrapped), many);
    EXPECT_FALSE(services::detail::decodeBase64("Zm9v!"));
    // Padding ends the data, so more characters after it make the whole text invalid instead of
    // being ignored.
    EXPECT_FALSE(services::detail::decodeBase64("Zg==Zg"));
}

TEST(HtmlFonts, CssFamilyListsPickAnInstalledFamily) {
    using services::detail::HtmlContainer;
    EXPECT_EQ(HtmlContainer::familyFor("'Times New Roman', serif"), "Liberation Serif");
    // Names are tried from left to right with their quotes removed: the unknown Nonesuch is passed
    // over and Courier New decides. A list with no known name falls back to Liberation Sans.
    EXPECT_EQ(HtmlContainer::familyFor("Nonesuch, \"Courier New\", monospace"), "Liberation Mono");
    EXPECT_EQ(HtmlContainer::familyFor("Verdana"), "DejaVu Sans");
    EXPECT_EQ(HtmlContainer::familyFor("Unknown"), "Liberation Sans");
}

// ---- the view -------------------------------------------------------------------

class Recorder : public services::WebViewDelegate {
public:
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { events.push_back("finish"); }
    void didFailLoadWithError(WebView&, const std::string& error) override { events.push_back("fail: " + error); }
    // Kept in order of arrival, so tests can check the sequence as well as the content: "start"
    // first, then "finish" or a "fail: " entry.
    std::vector<std::string> events;
};

// A square picture of one colour.
bool writeSquare(const std::filesystem::path& path, int size, uint32_t argb) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size * size), argb);
    // The row stride is counted in bytes, four to a pixel, so 160 for the 40-pixel picture.
    return gfx::Image::fromARGB32(size, size, size * 4, reinterpret_cast<const uint8_t*>(pixels.data()))
        .writePng(path.string());
}

class WebViewTest : public testing::Test {
protected:
    void SetUp() override {
        // Red lies behind the web view, so a pixel tells whether the page painted there or left it
        // transparent.
        root->view()->setBackgroundColor(ui::Color::red());
        root->view()->addSubview(web);
        host.window().setRootViewController(root);
        web->setDelegate(&recorder);
        foundation::createDirectories(folder.path() / "pages" / "img");
        ASSERT_TRUE(writeSquare(folder.path() / "pages" / "img" / "pic.png", 40, 0xFF2060C0));
    }
    std::string write(const std::string& name, const std::string& html) {
        const auto path = folder.path() / "pages" / name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(foundation::writeFileAtomically(path, html));
        return services::fileUrlFromPath(path.string());
    }
    // Loads run on a later turn of the loop, so this must come between starting a load and looking
    // at its result.
    void settle() { host.advance(0.1); }
    // The window pixel at a point of the web view.
    uint32_t pixelAt(ui::Point p) {
        gfx::Image shot = host.snapshot();
        // A null target converts to window coordinates, and the host's scale of 1 makes one point
        // one pixel. The mask drops the alpha byte, so callers compare plain RGB values.
        const ui::Point w = web->convertPoint(p, nullptr);
        return shot.pixel(static_cast<int>(w.x), static_cast<int>(w.y)) & 0xFFFFFF;
    }

    host::HeadlessHost host{{.scale = 1}};
    foundation::TemporaryFolder folder;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<WebView> web = std::make_shared<WebView>(ui::Rect(0, 0, 320, 480));
    std::shared_ptr<services::RecordingUrlOpener> opener = std::make_shared<services::RecordingUrlOpener>();
    services::ScopedUrlOpener useOpener{opener};
    Recorder recorder;
};

const char* const kTablePage = R"html(<html><head><title>Units</title>
<style>
  body { font-family: Helvetica; font-size: 15px; color: #222; }
  h1 { font-size: 22px; color: #1a3d7c; margin: 0 0 6px 0; }
  table { border-collapse: collapse; width: 100%; }
  th { background: #1a3d7c; color: white; padding: 4px; }
  td { border-bottom: 1px solid #bbb; padding: 4px; }
  .serif { font-family: Georgia, serif; font-style: italic; }
  code { font-size: 13px; }
</style></head>
<body>
<h1>Length</h1>
<p>Exact factors, <b>bold</b>, <span class="serif">serif italic</span> and <code>mono 1.0e-3</code>.</p>
<table>
<tr><th>Unit</th><th>Metres</th></tr>
<tr><td>inch</td><td>0.0254</td></tr>
<tr><td>foot</td><td>0.3048</td></tr>
<tr><td>mile</td><td>1609.344</td></tr>
</table>
<p><img src="img/pic.png" width="40" height="40"> a picture found next to the page</p>
<ul><li>first</li><li>second</li></ul>
</body></html>)html";

// Mended: 2<sup>53</sup> showed as "253": the raised part was neither smaller
// nor off the line.
TEST_F(WebViewTest, SuperscriptsAndSubscriptsAreSmallerAndOffTheLine) {
    // The rows holding ink (dark pixels), top and bottom, in the text's columns.
    auto inkRows = [&](const std::string& digits, int fromX, int toX) {
        const std::string html = "<html><body style=\"margin:0;font-size:40px;color:#000;background:#fff\">"
                                 "<p style=\"margin:20px\">" + digits + "</p></body></html>";
        web->loadHTMLString(html, write("sup.html", html));
        settle();
        const gfx::Image shot = host.snapshot();
        // These start values make the first dark pixel set both ends. With no ink at all the
        // result stays INT_MAX and -1.
        int top = INT_MAX, bottom = -1;
        // The text is black on white, so one colour channel is enough, and a threshold at half
        // brightness ignores the faint edges of smoothed glyphs.
        for (int y = 0; y < 200; ++y)
            for (int x = fromX; x < toX; ++x)
                if ((shot.pixel(x, y) & 0xFF) < 0x80) top = std::min(top, y), bottom = std::max(bottom, y);
        return std::pair{top, bottom};
    };
    // The "2" stands at the left; the other digits follow it.
    const auto two = inkRows("2<span>53</span>", 0, 40);
    // The plain span is the control: its digits must fill the same rows as the "2" before a shift
    // in the raised or lowered ones means anything.
    const auto plain = inkRows("2<span>53</span>", 45, 200);
    const auto sup = inkRows("2<sup>53</sup>", 45, 200);
    const auto sub = inkRows("2<sub>53</sub>", 45, 200);
    EXPECT_EQ(plain, two);  // on one line, one size
    // Rows count downwards, so a smaller top is higher up. The five-pixel margin keeps rounding
    // from passing as a real shift.
    EXPECT_LT(sup.first, plain.first - 5);                   // raised
    EXPECT_LT(sup.second - sup.first, plain.second - plain.first - 5);  // smaller
    EXPECT_GT(sub.second, plain.second + 5);                 // lowered
    EXPECT_LT(sub.second - sub.first, plain.second - plain.first - 5);
}

TEST_F(WebViewTest, RendersAPageWithATableFontsAndARelativeImage) {
    const std::string url = write("units.html", kTablePage);
    web->loadHTMLString(kTablePage, url);
    // The loading flag is set by the call itself, while the delegate hears of the start only when
    // the load runs.
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(recorder.events.empty());  // loads on a later turn
    settle();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->title(), "Units");
    testing_support::expectMatchesGolden(host.snapshot(), "web_view_page");
}

TEST_F(WebViewTest, TheRelativeImageIsFoundNextToTheBaseUrl) {
    const std::string html = "<html><body style=\"margin:0\"><img src=\"img/pic.png\"></body></html>";
    web->loadHTMLString(html, write("image.html", html));
    settle();
    // With no body margin the 40-pixel picture sits in the corner, so this point is its middle.
    EXPECT_EQ(pixelAt({20, 20}), 0x2060C0u);
    // Without a base the image is not found; a data: URL needs none.
    const std::string inlined =
        "<html><body style=\"margin:0\"><img src=\"data:image/png;base64," +
        services::detail::encodeBase64(*foundation::readFileBytes(folder.path() / "pages" / "img" / "pic.png")) +
        "\"></body></html>";
    web->loadHTMLString(html);
    settle();
    // White and not the red behind: the page still paints its own ground where the picture is
    // absent.
    EXPECT_EQ(pixelAt({20, 20}), 0xFFFFFFu);
    web->loadHTMLString(inlined);
    settle();
    EXPECT_EQ(pixelAt({20, 20}), 0x2060C0u);
}

TEST_F(WebViewTest, LoadsFilesAndReportsMissingOnes) {
    web->loadRequest(write("plain.html", "<html><head><title>Plain</title></head><body>x</body></html>"));
    settle();
    EXPECT_EQ(web->title(), "Plain");
    web->loadRequest(services::fileUrlFromPath((folder.path() / "pages" / "none.html").string()));
    settle();
    ASSERT_EQ(recorder.events.size(), 4u);
    // Only the start of the message is compared, since the folder's path differs from run to run.
    // Index 3 is the second load's outcome, after start, finish and start.
    EXPECT_EQ(recorder.events[3].rfind("fail: cannot read", 0), 0u) << recorder.events[3];
    EXPECT_EQ(web->title(), "Plain");  // what was shown stays
}

TEST_F(WebViewTest, WebAddressesGoToTheDesktopBrowser) {
    web->loadRequest("https://en.example.org/wiki/Sodium");
    settle();
    EXPECT_EQ(opener->urls(), (std::vector<std::string>{"https://en.example.org/wiki/Sodium"}));
    // Handing the address over counts as a complete load, so the delegate sees the usual pair
    // although no page was fetched into the view.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "finish"}));

    opener->setOpensUrls(false);
    web->loadRequest("http://example.org/none");
    settle();
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[3], "fail: no program on this desktop opens http://example.org/none");
    testing_support::expectMatchesGolden(host.snapshot(), "web_view_notice");
}

TEST_F(WebViewTest, TappedLinksLoadPagesOrGoToTheBrowser) {
    write("second.html", "<html><head><title>Second</title></head><body>two</body></html>");
    const std::string page =
        "<html><body style=\"margin:0; font-size:20px\">"
        "<div style=\"height:40px\"><a href=\"second.html\">next page</a></div>"
        "<div style=\"height:40px\"><a href=\"https://example.org/more\">more</a></div>"
        "<div style=\"height:40px\">no link</div></body></html>";
    web->loadHTMLString(page, write("first.html", page));
    settle();
    // The rows are 40 pixels high, so y 100 falls in the third, which has no link, y 50 in the
    // second and y 10 in the first.
    EXPECT_FALSE(web->followLinkAt({20, 100}));
    EXPECT_TRUE(web->followLinkAt({20, 50}));
    settle();
    EXPECT_EQ(opener->urls(), (std::vector<std::string>{"https://example.org/more"}));
    web->loadHTMLString(page, write("first.html", page));
    settle();
    // This goes through the window as a real touch would, hence the converted point. The relative
    // link resolves against first.html and loads in the view, not in the browser.
    host.tap(web->convertPoint({20, 10}, nullptr));
    settle();
    EXPECT_EQ(web->title(), "Second");
}

// Mended: <br> broke no line, so the lines of a mail's summary ran together.
TEST_F(WebViewTest, ALineBreakStartsANewLine) {
    auto height = [&](const std::string& text) {
        web->loadHTMLString("<html><body style=\"margin:0;font-size:20px\"><p style=\"margin:0\">" + text +
                            "</p></body></html>");
        settle();
        return web->contentSize().height;
    };
    const double one = height("a b c");
    ASSERT_GT(one, 0);
    // Three lines should be about three times as tall as one; asking for 2.5 leaves room for
    // rounding but fails if a break is lost. The next check does the same for a break after a
    // space.
    EXPECT_GE(height("a<br>b<br>c"), 2.5 * one);
    EXPECT_GE(height("a <br>b"), 1.5 * one);
}

TEST_F(WebViewTest, ScaleToFitShrinksAWidePage) {
    const std::string wide = "<html><body style=\"margin:0\"><div style=\"width:640px; height:100px\">wide</div></body></html>";
    web->loadHTMLString(wide);
    settle();
    EXPECT_DOUBLE_EQ(web->pageScale(), 1);
    EXPECT_DOUBLE_EQ(web->contentSize().width, 640);
    // Takes effect on the page already loaded, with no reload: 320 points of view over 640 of page
    // give a scale of 0.5, and the content size is reported after scaling.
    web->setScalesPageToFit(true);
    EXPECT_DOUBLE_EQ(web->pageScale(), 0.5);
    EXPECT_DOUBLE_EQ(web->contentSize().width, 320);
}

TEST_F(WebViewTest, AFingerScrollsTheLongPageWithinItsEnds) {
    std::string tall = "<html><body style=\"margin:0\">";
    for (int i = 0; i < 40; ++i) tall += "<div style=\"height:50px\">row " + std::to_string(i) + "</div>";
    tall += "</body></html>";
    web->loadHTMLString(tall);
    settle();
    EXPECT_DOUBLE_EQ(web->contentSize().height, 2000);
    // The finger moves up 300 points, so the offset grows by about as much. A lower bound is used
    // because the page may lag at the start of the drag or run on after it.
    host.drag({160, 400}, {160, 100}, 0.5, 10);
    host.advance(1);
    EXPECT_GE(web->contentOffset().y, 290);
    web->setContentOffset({0, 5000});
    // The furthest offset is the page height less the view height, 2000 - 480 = 1520, so 5000 is
    // cut back to that.
    EXPECT_DOUBLE_EQ(web->contentOffset().y, 2000 - 480);
    // Together these drags pull down 300 + 4 * 370 = 1780 points, more than the 1520 to the top,
    // so the page must come to rest at exactly 0.
    host.drag({160, 100}, {160, 400}, 0.2, 4);
    host.advance(1);
    host.drag({160, 100}, {160, 470}, 0.2, 4);
    host.advance(1);
    host.drag({160, 100}, {160, 470}, 0.2, 4);
    host.advance(1);
    host.drag({160, 100}, {160, 470}, 0.2, 4);
    host.advance(1);
    host.drag({160, 100}, {160, 470}, 0.2, 4);
    host.advance(1);
    EXPECT_DOUBLE_EQ(web->contentOffset().y, 0);
}

// A wheel notch scrolls the page 40 points, as a drag would, within its
// ends; at an end the page leaves the wheel to what lies behind.
TEST_F(WebViewTest, TheMouseWheelScrollsTheLongPageWithinItsEnds) {
    std::string tall = "<html><body style=\"margin:0\">";
    for (int i = 0; i < 40; ++i) tall += "<div style=\"height:50px\">row " + std::to_string(i) + "</div>";
    tall += "</body></html>";
    web->loadHTMLString(tall);
    settle();
    ASSERT_DOUBLE_EQ(web->contentSize().height, 2000);
    struct Step {
        double notches;
        bool taken;
        double offset;
    };
    // Each step starts where the last one ended: 3 * 40 = 120, back 40 to 80, then back 100, which
    // stops at 0 yet counts as taken because the page moved. A further notch up moves nothing and
    // is refused. 50 notches ask for 2000 and stop at 1520, where one more is refused too.
    const Step steps[] = {{3, true, 120}, {-1, true, 80}, {-2.5, true, 0}, {-1, false, 0},
                          {50, true, 2000 - 480}, {1, false, 2000 - 480}};
    for (const Step& s : steps) {
        EXPECT_EQ(host.wheel({160, 240}, s.notches), s.taken) << s.notches;
        host.advance(1);
        EXPECT_DOUBLE_EQ(web->contentOffset().y, s.offset) << s.notches;
    }
}

TEST_F(WebViewTest, AClearViewShowsWhatLiesBeneath) {
    // The view's background, its opaque flag and the page's own background are all cleared, so the
    // root view's red can show through. The sampled point lies well away from the word.
    web->setBackgroundColor(ui::Color::clear());
    web->setOpaque(false);
    web->loadHTMLString("<html><body style=\"background-color: transparent\">Pulvane</body></html>");
    settle();
    EXPECT_EQ(pixelAt({300, 400}), 0xFF0000u);
}

TEST_F(WebViewTest, StoppingDropsTheLoadQuietly) {
    web->loadHTMLString("<html><head><title>Never</title></head></html>");
    // Called before the loop has turned, so the queued load is dropped before it starts: the
    // delegate hears neither a start nor a failure, and the title stays empty.
    web->stopLoading();
    settle();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(web->title(), "");
    EXPECT_FALSE(web->isLoading());
}

}  // namespace
