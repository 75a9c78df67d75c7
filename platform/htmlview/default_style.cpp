/*
 * Holds the base style sheet as CSS text, which gives plain HTML elements their display types,
 * fonts, margins and borders.
 */
#include "htmlview/default_style.h"

namespace ce::htmlview {

// Margins in em follow the element's own font size: under a 12 pixel parent an h1 is 18 pixels
// high and its margins are 0.5 of that, 9. Where two rules of equal weight set the same property
// the later one wins, so the order matters; "ul ul" outweighs "ul" wherever it stands, which makes
// nested lists use circles. An hr has no height, so its top border is the whole visible line. A
// table gets cell borders just by carrying a border attribute, whatever its value.
const char kDefaultStyle[] = R"css(
html { display: block; }
head, title, meta, link, style, script, base { display: none; }
body { display: block; margin: 4px; color: #000000; background-color: #FFFFFF; }
div, p, blockquote, center, form, address, dl, dt, dd, ul, ol, pre, hr, h1, h2, h3, h4, h5, h6,
section, article, header, footer, nav, main, aside { display: block; }
p, dl, pre, blockquote { margin-top: 0.6em; margin-bottom: 0.6em; }
h1 { font-size: 1.5em; font-weight: bold; margin: 0.5em 0; }
h2 { font-size: 1.3em; font-weight: bold; margin: 0.5em 0; }
h3 { font-size: 1.15em; font-weight: bold; margin: 0.5em 0; }
h4, h5, h6 { font-weight: bold; margin: 0.4em 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
tt, code, kbd, samp, pre { font-family: monospace; }
pre { white-space: pre; }
small { font-size: 0.85em; }
big { font-size: 1.2em; }
sub { vertical-align: sub; font-size: 0.8em; }
sup { vertical-align: super; font-size: 0.8em; }
center { text-align: center; }
blockquote { margin-left: 20px; margin-right: 20px; }
dd { margin-left: 20px; }
ul, ol { margin-top: 0.4em; margin-bottom: 0.4em; padding-left: 20px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul { list-style-type: circle; }
li { display: list-item; }
a:link, a[href] { color: #0000FF; text-decoration: underline; }
hr { border-top: 1px solid #808080; margin: 0.5em 0; height: 0; }
img { display: inline-block; }
table { display: table; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: top; text-align: left; }
caption { display: table-caption; text-align: center; }
br { display: block; }
table[border] { border: 1px solid #808080; }
table[border] td, table[border] th { border: 1px solid #808080; }
)css";

}  // namespace ce::htmlview
