// The FONT and ALIGN edits restricted to markup, for a site with scripts,
// server code and text that the plain edits (MarkupEdits.h) would change:
// they act only on tags in the page's markup, as HTML reads them, and leave
// everything else byte for byte (the context of markup/HtmlContext.h).
//
// RemoveFontTagsInMarkup removes every opening tag whose name is exactly
// FONT, from its '<' through the '>' that ends it outside quoted values, and
// every closing tag "</FONT>" (white space before its '>' allowed), where
// they stand in running text; never inside a script, a style element,
// server code, a comment or an attribute value. A tag that is never closed
// stays.
//   <FONT face="a>b" size=2>x</FONT>        -> x
//   <FONTX>, <!-- <font> -->, title="<font>" stay
//
// RemoveAlignAttributesInMarkup removes every attribute whose name is
// exactly ALIGN, inside a tag, with its '=' and its value as HTML ends it: a
// quoted value at its closing quote, an unquoted one at white space or '>'.
// The white space before the attribute stays, as with the plain edit.
//   <P ALIGN=center>               -> <P >
//   <TD ALIGN="top left" width=1>  -> <TD  width=1>
//   <TD VALIGN=top>, if ($align==1), Set ALIGN=x in text  stay
//
// On pages whose FONT tags and ALIGN attributes are plain markup (no quotes
// with '>' or spaces in them, no apostrophes, no longer names, no spaces
// around '=') both give exactly what the plain edits give.
// Linear time; the text is changed in place.
#pragma once

#include <cstddef>
#include <string>

namespace markup {

// Each returns how many tags or attributes it removed.
std::size_t RemoveFontTagsInMarkup(std::string& text);
std::size_t RemoveAlignAttributesInMarkup(std::string& text);

}  // namespace markup
