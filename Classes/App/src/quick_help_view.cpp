/*
 * Shows a help page for one module on a rounded panel that fades away on an outside touch or
 * Escape. The constructor turns the module and its current input mode into a file path, reads that
 * file, rewrites the decimal marks in its prose and hands the result to a web view. The panel
 * behind the page is drawn by hand in draw.
 */
#include "app/quick_help_view.h"

#include "foundation/file_system.h"
#include "services/url_resolve.h"
#include "services/web_view.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"

namespace {

// Reads as 0 while no settings dictionary exists, which is also the first input mode.
int setting(const char* key) { return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(key)) : 0; }

// The quick help pages are written in each language the texts come in; the
// language's texts name their folder ("Help", "Help/de").
std::string helpFolder() {
    return ResourcePath + "/" + LanguageManager::shared().getText("kHelpFolder", "HelpAndFeedback", "Help") + "/";
}

// The pages' prose says what the display shows ("gives 0.5"): a number's
// decimal mark there (a point or comma between digits, not before a group
// of three) is written as the number format writes it. What is typed
// (<code>) stays as typed: a point is the decimal mark in every format.
std::string withDecimalMarksInProse(const std::string& html, char decimal) {
    // Each mark is replaced by a single character, so the length and the loop index stay valid
    // while the copy is edited in place.
    std::string out = html;
    const auto digit = [&](size_t i) { return i < out.size() && out[i] >= '0' && out[i] <= '9'; };
    bool inTag = false;
    int inCode = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '<') {
            inTag = true;
            if (out.compare(i, 5, "<code") == 0) ++inCode;
            else if (out.compare(i, 6, "</code") == 0 && inCode > 0) --inCode;
        } else if (out[i] == '>') {
            inTag = false;
        } else if (!inTag && inCode == 0 && (out[i] == '.' || out[i] == ',') && i > 0 && digit(i - 1) && digit(i + 1)) {
            // Counts the digits after the mark. With a comma as decimal mark "0.5" has one and
            // becomes "0,5"; "1,000" has three and is left alone, and so is "0.125".
            size_t n = 0;
            while (digit(i + 1 + n)) ++n;
            if (n != 3) out[i] = decimal;
        }
    }
    return out;
}

}  // namespace

// Modules without an input mode give 0, which helpFileFor accepts as a known mode.
int ZR_QuickHelp::inputModeFor(int moduleId) {
    switch (moduleId) {
        case kModuleScientific: return setting(kSetting_InputMode);
        case kModuleBasic: return setting(kSetting_InputModeBasic);
        case kModuleBaseConversion: return setting("Setting_InputModeBaseConversion");
        default: return 0;
    }
}

// Returns an empty path when there is no page, and the constructor then loads nothing. The mode
// matters only for the scientific and basic modules: scientific mode 2 gives scalc_rpn.html, mode
// 3 gives an empty path. The basic module has one page for its three modes.
std::string ZR_QuickHelp::helpFileFor(int moduleId, int inputMode) {
    const bool knownMode = inputMode >= 0 && inputMode <= 2;
    switch (moduleId) {
        case kModuleScientific: {
            static const char* files[] = {"scalc_string.html", "scalc_standard.html", "scalc_rpn.html"};
            return knownMode ? helpFolder() + files[inputMode] : "";
        }
        case kModuleBasic: return knownMode ? helpFolder() + "basic.html" : "";
        case kModuleBaseConversion: return helpFolder() + "base_conversion.html";
        case kModuleStatistics: return helpFolder() + "statistic.html";
        case kModuleFinance: return helpFolder() + "finance.html";
        case kModuleGraph: return helpFolder() + "graphing.html";
        case kModuleUnitConverter: return helpFolder() + "unit_converter.html";
        case kModuleDateTime: return helpFolder() + "date_time.html";
        case kModuleFormula: return helpFolder() + "formula.html";
        default: return "";
    }
}

ZR_QuickHelp::ZR_QuickHelp(const ui::Rect& frame, int moduleId) : ui::View(frame), curModule_(moduleId) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    curInputMode_ = inputModeFor(moduleId);
    helpFile_ = helpFileFor(moduleId, curInputMode_);

    webView_ = std::make_shared<services::WebView>(kText);
    webView_->setOpaque(false);
    webView_->setBackgroundColor(ui::Color::clear());
    addSubview(webView_);
    // The second character of a formatted "0.0" is the decimal mark in force, so "0,0" yields a
    // comma. A file that can't be read is loaded as empty text.
    if (!helpFile_.empty())
        webView_->loadHTMLString(withDecimalMarksInProse(foundation::readFileText(helpFile_).value_or(""),
                                                         WithDecimalMarkInForce("0.0")[1]),
                                 services::fileUrlFromPath(helpFile_));
}

// Paints in three passes: a dark fill that casts the shadow, the gradient, then the border. The
// save and restore pairs keep the shadow off the later passes and the clip off the border.
void ZR_QuickHelp::draw(gfx::Context& ctx, const ui::Rect&) {
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(kPanel, 10);
    ctx.setShadow({0, 3}, 5, ui::Color(0, 0, 0, 0.5));
    ctx.setFillColor(ui::Color(0, 0, 0, 0.9));
    ctx.fillPath();
    ctx.restore();

    // A light panel with a soft band across its middle.
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(kPanel, 10);
    ctx.clip();
    // The gradient runs over the whole view height, so the panel's centre is given as a fraction
    // of it. The grey levels are 0.83 above the band, 0.79 at its middle and 0.75 below.
    const double middle = kPanel.midY() / bounds().height();
    const double g = 0.5;
    const auto grey = [](double level) { return ui::Color::white(std::min(level, 1.0)); };
    ctx.drawLinearGradient(gfx::Gradient{{0, grey(g * 1.16 + 0.25)},
                                         {middle - 0.03, grey(g * 1.16 + 0.25)},
                                         {middle, grey(g * 1.08 + 0.25)},
                                         {middle + 0.03, grey(g + 0.25)},
                                         {1, grey(g + 0.25)}},
                           {0, 0}, {0, bounds().height()});
    ctx.restore();

    ctx.beginPath();
    ctx.addRoundedRect(kPanel.insetBy(0.5, 0.5), 10);
    ctx.setStrokeColor(ui::Color::white(0.4));
    ctx.setLineWidth(1);
    ctx.strokePath();
}

void ZR_QuickHelp::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    if (touches.empty()) return;
    // Touches on the page itself must not close it. The web view is a direct child, so its frame
    // and the touch location share this view's coordinates.
    if (webView_->frame().contains(touches.front()->locationInView(this))) return;
    fadeAway();
}

bool ZR_QuickHelp::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape) return ui::View::keyDown(key);
    fadeAway();
    return true;
}

void ZR_QuickHelp::fadeAway() {
    // The completion handler owns a reference, so the view lives until the fade ends even if its
    // other owners let go of it.
    std::shared_ptr<ui::View> keep = shared_from_this();
    ui::View::animate(1.0, [&] { setAlpha(0); }, [keep](bool) { keep->removeFromSuperview(); });
}
