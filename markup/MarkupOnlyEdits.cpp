/*
 * Takes FONT tags and ALIGN attributes out of a page in two phases: a forward scan that only notes
 * byte ranges, then one compaction in RemoveRanges. Each scan drives an HtmlContext with Next and
 * Step, and asks it for the place of the byte at i before Step moves past that byte. The text must
 * stay unchanged during the scan, since the context and the noted offsets refer to it.
 */
#include "markup/MarkupOnlyEdits.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "markup/HtmlContext.h"

namespace markup {
namespace {

struct Range {
  std::size_t start, end;  // [start, end)
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Removes the ranges (in order, not overlapping) from `text`.
void RemoveRanges(std::string& text, const std::vector<Range>& ranges) {
  if (ranges.empty()) return;
  char* d = text.data();
  // Bytes before the first range stay put. For "abXcdYe" with [2,3) and [5,6), "cd" moves to 2 and
  // "e" to 4, and the size becomes 5.
  std::size_t write = ranges.front().start;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const std::size_t keep_from = ranges[k].end;
    const std::size_t keep_to = k + 1 < ranges.size() ? ranges[k + 1].start : text.size();
    std::memmove(d + write, d + keep_from, keep_to - keep_from);
    write += keep_to - keep_from;
  }
  text.resize(write);
}

bool InRunningText(const HtmlContext& context) {
  return !context.in_server_code() && context.place() == HtmlContext::Place::kText;
}

}  // namespace

std::size_t RemoveFontTagsInMarkup(std::string& text) {
  const std::string_view t(text);
  std::vector<Range> ranges;
  HtmlContext context(t);
  std::size_t open_tag = std::string_view::npos;  // the '<' of a FONT tag being read
  for (std::size_t i = context.Next(0); i < t.size(); i = context.Next(i)) {
    if (t[i] == '<' && InRunningText(context)) {
      // At the very end of the text "<FONT" passes too, but without a '>' no range follows.
      if (MatchesFolded(t, i, "<FONT") && (i + 5 >= t.size() || !IsNameByte(t[i + 5]))) {
        open_tag = i;
      } else if (MatchesFolded(t, i, "</FONT")) {
        std::size_t gt = i + 6;
        while (gt < t.size() && IsSpace(t[gt])) ++gt;
        if (gt < t.size() && t[gt] == '>') ranges.push_back({i, gt + 1});
      }
    }
    // Must be read before Step, because a '>' ends the tag only if the context was in a tag before
    // it and is out of it afterwards.
    const bool in_tag = !context.in_server_code() && context.place() == HtmlContext::Place::kTag;
    const std::size_t next = context.Step(i);
    if (open_tag != std::string_view::npos && in_tag && t[i] == '>' &&
        context.place() != HtmlContext::Place::kTag) {
      ranges.push_back({open_tag, i + 1});
      open_tag = std::string_view::npos;
    }
    i = next;
  }
  RemoveRanges(text, ranges);
  return ranges.size();
}

std::size_t RemoveAlignAttributesInMarkup(std::string& text) {
  const std::string_view t(text);
  std::vector<Range> ranges;
  HtmlContext context(t);
  for (std::size_t i = context.Next(0); i < t.size(); i = context.Next(i)) {
    if (t[i] == '=' && !context.in_server_code() && context.place() == HtmlContext::Place::kTag) {
      // The name before the '=' (white space between allowed), whole.
      std::size_t name_end = i;
      while (name_end > 0 && IsSpace(t[name_end - 1])) --name_end;
      // The bound of 6 leaves room for the five letters and the white space before them; VALIGN
      // fails on its 'V'.
      const bool whole_name =
          name_end >= 6 && MatchesFolded(t, name_end - 5, "ALIGN") && IsSpace(t[name_end - 6]);
      if (whole_name) {
        std::size_t value = i + 1;
        while (value < t.size() && IsSpace(t[value])) ++value;
        std::size_t end = value;
        bool closed = true;
        if (value < t.size() && (t[value] == '"' || t[value] == '\'')) {
          const std::size_t close = t.find(t[value], value + 1);
          closed = close != std::string_view::npos;
          end = closed ? close + 1 : t.size();
        } else {
          while (end < t.size() && !IsSpace(t[end]) && t[end] != '>') ++end;
        }
        // In "ALIGN= ALIGN=x" the first value already covers the second name. An overlapping range
        // would make keep_to - keep_from wrap around in RemoveRanges.
        if (closed && (ranges.empty() || ranges.back().end <= name_end - 5))
          ranges.push_back({name_end - 5, end});
      }
    }
    // Continues after the '=', not at `end`, so the context itself passes through the value.
    i = context.Step(i);
  }
  RemoveRanges(text, ranges);
  return ranges.size();
}

}  // namespace markup
