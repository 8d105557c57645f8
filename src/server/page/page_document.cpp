/*
 * Wraps a page's main part in the one HTML frame the board pages share: head, inline style, header
 * and footer. RenderDocument() treats its two arguments differently: the title is plain text and
 * is escaped, while the main part is finished markup and is copied unchanged. The style travels
 * inside each document, so a page needs no second request for it. The class names in the style are
 * the link to the code that writes the markup, and a name changed on one side must change on the
 * other.
 */
#include "server/page/page_document.h"

#include "server/page/html_text.h"

namespace velmora::page {

// The view is of a string literal and stays valid for the whole run. Colours hang on --mark: it
// starts as the amber accent, and the classes easy, normal and hard override it for their element
// and what it contains, which colours a card's top edge or the current tab. Up to 520px wide, a
// board row becomes a grid with the score above the recording link in the third column; the table
// head is clipped to a pixel, not removed, so screen readers can still find it.
std::string_view PageStyle() {
  // The game's look: near-black ground, dark grey panels with round corners, white text, one
  // amber accent; titles in the display face where it is installed. The stripe under the header
  // is the blocks of the Daybreak glow palette; each difficulty takes one of its colours.
  return R"css(
:root{color-scheme:dark;--ground:#141417;--panel:#191919;--row:#303034;--accent:#ffb43c;--text:#fff;--dim:#b8b8bf;--mark:var(--accent)}
*{box-sizing:border-box}
html{background:var(--ground);color:var(--text);font:16px/1.45 system-ui,"DejaVu Sans","Segoe UI",Roboto,Helvetica,Arial,sans-serif;-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;min-height:100vh}
a{color:var(--accent)}
a:focus-visible{outline:3px solid var(--accent);outline-offset:2px}
.bar{background:var(--panel);border-bottom:5px solid var(--accent);border-image:linear-gradient(90deg,#ff9f5a 0 16.66%,#ff6f91 0 33.33%,#5be7a9 0 50%,#4cc9f0 0 66.66%,#b388ff 0 83.33%,#ffd166 0) 1}
.bar p{max-width:820px;margin:0 auto;padding:14px 16px 10px;display:flex;align-items:baseline;gap:12px}
.mark{font:700 30px/1 "League Spartan","DejaVu Sans",sans-serif;letter-spacing:.06em;color:var(--text);text-decoration:none}
.bar .what{color:var(--dim);font-weight:600;letter-spacing:.04em}
main{max-width:820px;margin:0 auto;padding:16px 12px 8px}
h1,h2{font-family:"League Spartan","DejaVu Sans",sans-serif;font-weight:700;line-height:1.1;margin:0}
h1{font-size:34px;margin:6px 4px 14px}
h1 .sub{display:block;font-size:18px;color:var(--accent);letter-spacing:.04em;margin-top:6px}
h2{font-size:24px}
.tabs{display:flex;flex-wrap:wrap;gap:8px;margin:0 4px 10px}
.tabs a,.tabs strong{padding:7px 14px;border-radius:999px;background:var(--row);color:var(--text);text-decoration:none;font-weight:600;font-size:15px}
.tabs .current{background:var(--mark);color:var(--ground)}
.easy{--mark:#5be7a9}.normal{--mark:#4cc9f0}.hard{--mark:#ff6f91}
table{width:100%;border-collapse:separate;border-spacing:0 6px;margin-top:6px}
th{color:var(--dim);font-size:12px;font-weight:600;text-transform:uppercase;letter-spacing:.06em;text-align:left;padding:4px 10px 0}
td{background:var(--panel);padding:10px;vertical-align:middle}
td:first-child{border-radius:12px 0 0 12px}
td:last-child{border-radius:0 12px 12px 0}
.rank{width:2.8em;text-align:right;color:var(--dim);font-weight:700;font-variant-numeric:tabular-nums}
.top .rank{color:var(--accent)}
td.score,.leaders .score{text-align:right;font-weight:700;font-size:19px;font-variant-numeric:tabular-nums;white-space:nowrap}
.name{overflow-wrap:anywhere;word-break:break-word}
.name a{color:var(--text);text-decoration:none;font-weight:600}
.name a:hover{text-decoration:underline}
.when{display:block;color:var(--dim);font-size:13px;font-variant-numeric:tabular-nums}
.tag{display:inline-block;margin-left:6px;padding:0 8px;border:1px solid var(--dim);border-radius:999px;color:var(--dim);font-size:12px;font-weight:600;vertical-align:1px}
.run{width:7.5em;text-align:right;white-space:nowrap}
.board .score{width:5.5em}
.run a{display:inline-block;padding:5px 10px;border-radius:8px;background:var(--row);text-decoration:none;font-size:14px;font-weight:600}
.empty{background:var(--panel);border-radius:12px;padding:18px;color:var(--dim);margin:6px 0}
.note{color:var(--dim);font-size:14px;margin:10px 4px}
.cards{display:grid;gap:14px;grid-template-columns:repeat(auto-fit,minmax(240px,1fr))}
.card{background:var(--panel);border-radius:16px;padding:16px;border-top:5px solid var(--mark)}
.card h2{margin-bottom:12px}
.card .tabs{margin:0 0 12px;gap:6px;flex-wrap:nowrap}
.card .tabs a{flex:1;text-align:center;padding:6px 4px;font-size:13px;white-space:nowrap}
.leaders{list-style:none;margin:0;padding:0}
.leaders li{display:flex;gap:10px;align-items:baseline;padding:8px 10px;border-radius:10px;background:var(--row);margin-top:6px}
.leaders .rank{width:auto;min-width:1.4em;color:var(--accent)}
.leaders .name{flex:1;min-width:0}
.leaders .score{font-size:16px}
.leaders + .empty,.card .empty{background:var(--row)}
section{margin-top:18px}
section h2{margin:0 4px}
footer{max-width:820px;margin:18px auto 0;padding:12px 16px 28px;color:var(--dim);font-size:14px}
footer p{margin:6px 0}
code{font:14px/1.3 "DejaVu Sans Mono",ui-monospace,monospace;background:var(--row);padding:1px 5px;border-radius:5px;color:var(--text)}
th.score,th.run{text-align:right}
@media (max-width:520px){
h1{font-size:30px}
.board thead{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%)}
.board,.board tbody{display:block}
.board tr{display:grid;grid-template-columns:2em minmax(0,1fr) auto;column-gap:10px;align-items:center;background:var(--panel);border-radius:12px;margin:6px 0;padding:10px 12px}
.board td{background:none;padding:0;border-radius:0}
.board .rank{grid-column:1;grid-row:1/span 2;width:auto}
.board .name{grid-column:2;grid-row:1/span 2}
.board td.score{grid-column:3;grid-row:1;font-size:18px}
.board .run{grid-column:3;grid-row:2;width:auto}
.board .run a{margin-top:4px;padding:3px 8px;font-size:13px}
}
@media (min-width:720px){h1{font-size:46px}h1 .sub{font-size:22px}td{padding:12px 14px}td.score{font-size:21px}}
)css";
}

// `mainHtml` must already be escaped wherever it holds outside text, and must leave no element
// open, or the footer would end up inside it.
std::string RenderDocument(std::string_view title, std::string_view mainHtml) {
  std::string out;
  // Sets room aside for the two large parts plus the frame and title, which spares repeated
  // growth. It is no limit: a longer title only costs another allocation.
  out.reserve(PageStyle().size() + mainHtml.size() + 1024);
  // The charset comes before the title because browsers look for it near the start of the
  // document, and a title may hold characters outside ASCII. The doctype must stay first, or
  // browsers fall back to quirks mode.
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<meta name=\"color-scheme\" content=\"dark\">\n<title>";
  // Player pages put a display name in the title, so a name like "<b>" has to arrive as
  // "&lt;b&gt;" and not as a tag.
  AppendEscaped(out, title);
  out += "</title>\n<style>";
  // Goes in unescaped, since browsers do not decode character references inside a style element.
  // For the same reason the style text must never contain "</style", which would end the element
  // early.
  out += PageStyle();
  out += "</style>\n</head>\n<body>\n";
  out += "<header class=\"bar\"><p><a class=\"mark\" href=\"/\">VELMORA</a> <span class=\"what\">Boards</span></p></header>\n";
  out += "<main>\n";
  out += mainHtml;
  out += "</main>\n<footer>\n";
  // The footer stands on every document, also on the pages for a missing address or unreadable
  // boards, so its wording has to fit those too.
  out += "<p>Every score here was replayed by the server from its run&#39;s recording before it was listed. "
         "Download a recording and replay it yourself: <code>velmora --verify-run FILE</code>.</p>\n";
  // FormatDate() draws days in UTC as well, so the dates in the tables agree with this sentence.
  out += "<p>Days and weeks are in UTC; a week starts on Monday.</p>\n</footer>\n</body>\n</html>\n";
  return out;
}

}  // namespace velmora::page
