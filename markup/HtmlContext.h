// A small HTML context for scans that must tell markup from code and text:
// where a byte of a page stands. It follows running text, tags, quoted
// attribute values (double quotes or apostrophes after an '='), comments
// (<!-- ... -->), the content of <script> and <style> elements, and server
// code (<? ... ?> and <% ... %>, also inside any of the others, which it
// then resumes). It is not a parser: it never fails, looks at each byte at
// most a few times, and a construct left open runs to the end of the text.
//
// The rules, byte by byte: in running text a '<' followed by a letter, a '!'
// or a '/' and a letter opens a tag, and "<!--" a comment. In a tag a '>'
// ends it (into a script or style element after <script> or <style>), and a
// double quote or apostrophe opens a value when the last of the bytes '=',
// '/', '<', '"' and '\'' in the tag before it (server code left out) is an
// '='; the value ends at
// the same quote. A comment ends at "-->", a script at "</script", a style
// element at "</style" (which open a closing tag). "<?" and "<%" open server
// code anywhere, "?>" and "%>" close it.
//
// A scan pulls the context along the text:
//   HtmlContext context(text);
//   for (std::size_t i = context.Next(0); i < text.size(); i = context.Next(i)) {
//     // context.place() is where text[i] stands, before it is read
//     i = context.Step(i);
//   }
// Next jumps to the next byte that can change the place where the context
// stands (each '<' of running text, each '>' and '=' of a tag among them),
// 64 bytes at a time; a scan that only asks at some places calls
// ReadUpTo(place) instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markup/Kernels.h"

namespace markup {

class HtmlContext {
 public:
  enum class Place { kText, kTag, kDoubleQuoted, kSingleQuoted, kComment, kScript, kStyle };
  // The kind of the tag being read (an opening tag; a closing tag is kOther).
  enum class TagKind { kOther, kScript, kStyle, kFont };

  explicit HtmlContext(std::string_view text);

  // The first byte at or after `from` that can change the place, or the
  // text's size.
  std::size_t Next(std::size_t from);
  // Reads the byte at `i` (one that Next stopped at), moves the place on,
  // and returns where the scan goes on.
  std::size_t Step(std::size_t i);
  // Reads every byte before `at` that the context has not read yet, so that
  // place() is where text[at] stands. `at` only ever grows from call to
  // call, and is a '<' or an '=' (a byte that no construct reads together
  // with the bytes before it).
  void ReadUpTo(std::size_t at);

  Place place() const { return state_.place; }
  bool in_server_code() const { return state_.server_end != 0; }
  TagKind tag_kind() const { return state_.tag_kind; }

 private:
  // Where the context stands, apart from the text.
  struct State {
    Place place = Place::kText;
    char server_end = 0;  // '?' or '%' inside server code
    TagKind tag_kind = TagKind::kOther;
    bool after_equals = false;
    // Where the reading of the current comment or server code began (after
    // its opening, or after server code within it): its end cannot start
    // before.
    std::size_t resumed = 0;
  };
  // The bytes of one block of 64 at which a place can change
  // (markup/Kernels.h).
  using Masks = kernels::ContextMasks;
  static std::uint64_t Events(const State& state, const Masks& masks);
  static std::size_t StepIn(State& state, std::string_view text, std::size_t i);

  std::string_view text_;
  State state_;
  Masks (*masks_of_)(const char*, std::size_t, std::size_t);
  std::size_t read_to_ = 0;  // ReadUpTo's next byte to look at
  std::size_t masks_base_ = SIZE_MAX;
  Masks masks_{};
};

// Whether text[at, at + upper.size()) is `upper` (upper-case ASCII) in any
// ASCII case; false where the text ends first.
bool MatchesFolded(std::string_view text, std::size_t at, std::string_view upper);
// A byte of an attribute or tag name.
bool IsNameByte(char c);

}  // namespace markup
