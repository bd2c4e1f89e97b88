// The four markup edits that a run applies to the whole text of one file.
//
// Each edit works on the raw bytes of the text with plain, ASCII
// case-insensitive pattern searches; it knows nothing of comments, scripts or
// nesting. A byte of 0x80 or above never equals a pattern letter, whatever the
// process locale. Every byte that an edit does not remove stays as it was.
// No edit fails, reports anything or keeps state between calls.
//
// The result of each edit is exactly that of the literal scheme "find the
// leftmost match in the current text, act on it, and search again from the
// first byte", but computed in linear time, in place, with no copy of the
// text and no extra memory beyond a few bytes.
#pragma once

#include <string>
#include <string_view>

namespace markup {

// The inserted line: LF CR, the link tag with "%s" for the href, LF CR
// (37 bytes; the line is always 35 bytes longer than its href).
inline constexpr std::string_view StylesheetLinkFormat =
    "\n\r<link rel=\"stylesheet\" href=\"%s\">\n\r";

// Removes every opening tag whose name begins with FONT, from its '<' through
// the first '>' outside double quotes, searching again from the start after
// every removal (so a tag that a removal joins together goes too); then removes
// every exact "</FONT>".
//   <p><font face="Arial" size=2>Hallo</font></p>  ->  <p>Hallo</p>
//   <FO<FONT>NT>                                   ->  (empty)
//   <</FONT>FONT>                                  ->  <FONT>
// An opening tag with no closing '>' before the end of the text is left as it
// stands and ends the opening-tag pass; the closing-tag pass still runs.
void RemoveFontTags(std::string& text);

// Removes every "ALIGN=" together with its value, which runs up to (not
// including) the next space or '>', or to the end of the text.
//   <TD align="left" width=10>  ->  <TD  width=10>
//   <TD VALIGN=top>             ->  <TD V>
void RemoveAlignAttributes(std::string& text);

// Removes the first "<LINK" tag of the text when its rest holds
// rel="stylesheet" (any case); otherwise, or when that tag is never closed,
// the text stays unchanged. Later link tags are never looked at.
//   <LINK rel="stylesheet" href="a.css">\r\n<TITLE>  ->  \r\n<TITLE>
void RemoveStylesheetLink(std::string& text);

// Inserts StylesheetLinkFormat with `href` in place of "%s" right after the
// first "<HEAD>" (any case); a text without one stays unchanged. The href is
// used byte for byte, unescaped, and may point into `text` itself. The text
// grows by href.size() + 35 bytes; its buffer is reallocated at most once
// (not at all when its capacity already suffices).
//   <HEAD><TITLE>  ->  <HEAD>\n\r<link rel="stylesheet" href="style.css">\n\r<TITLE>
void InsertStylesheetLink(std::string& text, std::string_view href);

}  // namespace markup
