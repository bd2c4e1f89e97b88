// A small HTML context for scans that must tell markup from code and text:
// where a byte of a page stands. It follows running text, tags, quoted
// attribute values (double quotes or apostrophes after an '='), comments
// (<!-- ... -->), the content of <script> and <style> elements, and server
// code (<? ... ?> and <% ... %>, also inside any of the others, which it
// then resumes). It is not a parser: it never fails, looks at each byte at
// most a few times, and a construct left open runs to the end of the text.
//
// A scan pulls the context along the text:
//   HtmlContext context(text);
//   for (std::size_t i = context.Next(0); i < text.size(); i = context.Next(i)) {
//     // context.place() is where text[i] stands, before it is read
//     i = context.Step(i);
//   }
// Next skips the bytes that can neither change the place nor start a
// pattern of the edits ('<' and '=' always stop it).
#pragma once

#include <cstddef>
#include <string_view>

namespace markup {

class HtmlContext {
 public:
  enum class Place { kText, kTag, kDoubleQuoted, kSingleQuoted, kComment, kScript, kStyle };
  // The kind of the tag being read (an opening tag; a closing tag is kOther).
  enum class TagKind { kOther, kScript, kStyle, kFont };

  explicit HtmlContext(std::string_view text) : text_(text) {}

  // The first byte at or after `from` that the scan has to look at, or the
  // text's size.
  std::size_t Next(std::size_t from) const;
  // Reads the byte at `i` (one that Next stopped at), moves the place on,
  // and returns where the scan goes on.
  std::size_t Step(std::size_t i);

  Place place() const { return place_; }
  bool in_server_code() const { return server_end_ != 0; }
  TagKind tag_kind() const { return tag_kind_; }

 private:
  std::size_t FromText(std::size_t i);
  std::size_t InTag(std::size_t i);
  void EnterTag(std::size_t lt, bool closing);

  std::string_view text_;
  Place place_ = Place::kText;
  char server_end_ = 0;  // '?' or '%' inside server code
  TagKind tag_kind_ = TagKind::kOther;
  bool after_equals_ = false;
};

// Whether text[at, at + upper.size()) is `upper` (upper-case ASCII) in any
// ASCII case; false where the text ends first.
bool MatchesFolded(std::string_view text, std::size_t at, std::string_view upper);
// A byte of an attribute or tag name.
bool IsNameByte(char c);

}  // namespace markup
