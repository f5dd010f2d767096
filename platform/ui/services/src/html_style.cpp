/*
 * Holds the style rules that apply before a document brings any of its own. htmlContext loads the
 * text as the engine's master style sheet, so these rules give elements their block, list or table
 * behaviour and default look, and a page's styles can override them. Elements with no display rule
 * here keep the CSS initial value, inline.
 */
#include "html_style.h"

namespace services::detail {

// The raw string ends at the first closing parenthesis followed by css and a quote, so that
// sequence must not occur in the rules. Margins in em follow the element's own font size: with a
// 16px parent, h1 is 32px and its margins are 0.67 times that, about 21px. Nested list rules rely
// on specificity: three list selectors outweigh two, so the third level of ul gets squares rather
// than circles.
const char* const kDefaultStyleSheet = R"css(
html, body, div, p, address, article, aside, blockquote, center, dd, dl, dt,
figcaption, figure, footer, form, header, hr, main, nav, ol, pre, section, ul,
h1, h2, h3, h4, h5, h6 { display: block; }

head, script, style, title, link, meta, base, template, noscript { display: none; }

br { display: block; }

body { margin: 8px; }

p, dl, figure, pre, ul, ol, blockquote { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { font-size: 1em; margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }

ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ol ul ul, ul ol ul { list-style-type: square; }
ul ul, ul ol, ol ol, ol ul { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }

b, strong, th, dt { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
a[href] { color: #0645ad; text-decoration: underline; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
small { font-size: smaller; }
big { font-size: larger; }
sub { font-size: 75%; position: relative; top: 0.3em; }
sup { font-size: 75%; position: relative; top: -0.5em; }
center { text-align: center; }
hr { border-top: 1px solid #a0a0a0; border-bottom: 1px solid #e8e8e8; margin-top: 0.5em; margin-bottom: 0.5em; height: 0; }

table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }

img { display: inline-block; }
)css";

}  // namespace services::detail
