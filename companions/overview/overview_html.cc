/*
 * Builds the edition overview as one self-contained HTML page. OverviewHtml walks the loaded pages
 * in order and groups them into spreads by printed page number. For each page it writes a card
 * with its thumbnail and its state fields. The thumbnail is read from the work day's folder under
 * the previews location and inlined as a base64 data URL, so the file needs nothing beside it.
 * Titles, names and the duplicate label pass through Escape before entering markup.
 * WriteOverviewHtml renders the whole text in memory and hands it to the platform's file
 * replacement.
 */
#include "companions/overview/overview_html.h"

#include <fstream>
#include <sstream>

#include "platform/control.h"

namespace folio::companions {

namespace {

// Covers the five characters special in HTML text and in quoted attributes, so a value may go
// inside an element or an attribute; "A&B" becomes "A&amp;B".
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Standard base64: each three bytes become four characters, and one or two trailing bytes are
// padded; "M" (0x4D) gives indexes 19 and 16, so "TQ==", and "Ma" gives "TWE=".
std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Only whole triples are handled here (i + 2 < size); the one or two bytes left over are handled
  // below.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                 static_cast<uint8_t>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A file that cannot be opened yields an empty string, which the caller shows as a blank sheet.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A negative count means not known: both unknown show a dash, one unknown shows "?", so adsFlowed
// -1 with adsPlanned 4 gives "? / 4".
std::string Count(int have, int of) {
  if (have < 0 && of < 0) return "&ndash;";
  return (have < 0 ? std::string("?") : std::to_string(have)) + " / " +
         (of < 0 ? std::string("?") : std::to_string(of));
}

// "2026-12-05 10:02" -> "10:02": the day is the overview's.
std::string Clock(const std::string& stamp) { return stamp.size() > 11 ? stamp.substr(11) : stamp; }

// The state cell uses PageStateOf's state as its class, so held, released, passed and saved here
// must match those state names; found marks a check with hits.
constexpr const char* kStyle = R"(
body{font:13px/1.35 "DejaVu Sans",sans-serif;margin:0;background:#e9e6df;color:#222}
header{background:#1d2b36;color:#fff;padding:10px 18px;display:flex;gap:18px;align-items:baseline}
header h1{font-size:17px;margin:0} header span{opacity:.8}
main{display:flex;flex-wrap:wrap;gap:22px;padding:18px}
.spread{display:flex;gap:2px;background:#cfcac0;padding:6px;border-radius:4px}
.page{width:170px;background:#fff;border:1px solid #b9b4aa;padding:6px;font-size:12px}
.page img,.page .blank{display:block;width:140px;margin:0 auto 6px;border:1px solid #999;background:#fff}
.page .blank{height:232px;background:repeating-linear-gradient(45deg,#fff,#fff 6px,#f1efe9 6px,#f1efe9 12px)}
.page h2{font-size:13px;margin:0 0 4px} dl{margin:0;display:grid;grid-template-columns:auto 1fr;gap:1px 6px}
dt{color:#666} dd{margin:0} .held{color:#9a3b00;font-weight:bold} .released{color:#17692e;font-weight:bold}
.dups{grid-column:1/-1} .dups.found{color:#d0021b;font-weight:bold}
.passed{color:#6b3fa0;font-weight:bold} .saved{color:#1f5fbf}
)";

}  // namespace

// Printed pages 2, 4, 6 open a spread; an odd page joins the one before it.
bool StartsSpread(int printedPage) { return printedPage % 2 == 0; }

std::string OverviewHtml(const EditionOverview& overview, const std::string& previewFolder) {
  std::ostringstream html;
  html << "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>"
       << Escape(overview.editionName) << " " << overview.issueDate << "</title><style>" << kStyle
       << "</style></head><body>\n<header><h1>" << Escape(overview.editionName) << "</h1><span>issue "
       << overview.issueDate << " &middot; work day " << overview.workDate << " &middot; "
       << overview.pages.size() << " pages</span></header>\n<main>\n";
  // Previews are kept per work day, not per issue day, so thumb names are joined under
  // previewFolder/workDate/.
  const std::string dayFolder = previewFolder + "/" + overview.workDate + "/";
  // Tracks whether a spread div is open, so each one is closed once: before the next opens, or
  // after the loop.
  bool open = false;
  // Printed pages 1, 2, 3, 4, 5 give the spreads [1] [2 3] [4 5].
  for (size_t i = 0; i < overview.pages.size(); ++i) {
    const PageOverview& p = overview.pages[i];
    // The first page stands alone; an even page opens a spread with the odd page after it (by the
    // number printed on the page).
    if (!open || StartsSpread(p.logicalPage)) {
      if (open) html << "</div>\n";
      html << "<div class=\"spread\">";
      open = true;
    }
    html << "<section class=\"page\"><h2>" << p.logicalPage << " &middot; " << Escape(p.title) << "</h2>";
    // No thumb name skips the read, and a thumb that cannot be read also falls back to the blank
    // sheet.
    std::string png = p.thumb.empty() ? std::string() : ReadFile(dayFolder + p.thumb);
    if (!png.empty())
      html << "<img alt=\"page " << p.pageNo << "\" src=\"data:image/png;base64," << Base64(png) << "\">";
    else
      html << "<div class=\"blank\" title=\"no preview yet\"></div>";
    // The holder's code stands in when the database gave no name. The state feeds both the class
    // and the label.
    html << "<dl><dt>holder</dt><dd"
         << (p.holder.empty() ? ">free"
                              : " class=\"held\">" + Escape(p.holderName.empty() ? p.holder : p.holderName))
         << "</dd><dt>state</dt><dd class=\"" << PageStateOf(p) << "\">" << PageStateLabel(PageStateOf(p))
         << "</dd>"
         << "<dt>stories</dt><dd>" << Count(p.storiesFlown, p.storiesAssigned) << "</dd>"
         << "<dt>ads</dt><dd>" << Count(p.adsFlowed, p.adsPlanned) << "</dd>"
         << "<dt>saved</dt><dd>" << (p.lastServerSave.empty() ? "&ndash;" : Clock(p.lastServerSave))
         << "</dd>"
         << "<dt>dup. check</dt><dd>"
         << (p.checkedBoxes > 0 ? Clock(p.checkedAt) + ", " + std::to_string(p.checkedBoxes) +
                                      (p.checkedBoxes == 1 ? " box" : " boxes")
                                : std::string("&ndash;"))
         << "</dd>";
    // Shown only for a recorded check (-1: none); any hits add the found class.
    if (p.duplicateHits >= 0)
      html << "<dd class=\"dups" << (p.duplicateHits > 0 ? " found" : "") << "\">"
           << Escape(DuplicateCheckLabel(p)) << "</dd>";
    html << "</dl></section>";
  }
  if (open) html << "</div>\n";
  html << "</main></body></html>\n";
  return html.str();
}

bool WriteOverviewHtml(const EditionOverview& overview, const std::string& previewFolder,
                       const std::string& linuxPath, std::string* error) {
  // The folder is the one the user named; the file is replaced through an unguessable temporary and
  // a link at its name is replaced, never written through.
  const DWORD failed = platform::ReplaceLinuxFile(linuxPath, OverviewHtml(overview, previewFolder));
  if (failed == ERROR_SUCCESS) return true;
  // The comma expression sets the message, naming the path and the platform's text for the code,
  // and then returns false.
  return *error = "cannot write " + linuxPath + ": " + platform::FileErrorText(failed), false;
}

}  // namespace folio::companions
