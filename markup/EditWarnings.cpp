#include "markup/EditWarnings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "markup/HtmlContext.h"
#include "markup/Kernels.h"

namespace markup {
namespace {

bool IsStylesheetLinkAt(std::string_view text, std::size_t at) {
  const std::size_t gt = kernels::TagEnd(text.data(), at + 5, text.size());
  if (gt == text.size()) return false;
  for (std::size_t i = at + 5; i + 16 <= gt + 1; ++i)
    if (MatchesFolded(text, i, "REL=\"STYLESHEET\"")) return true;
  return false;
}

// Where the scan hands each warning as it finds it, in the order of offsets.
class WarningSink {
 public:
  virtual void Found(Edit edit, WarningPlace place, std::size_t offset) = 0;

 protected:
  ~WarningSink() = default;
};

class Scanner {
 public:
  Scanner(std::string_view text, EditSet choice, WarningSink& sink)
      : text_(text), choice_(choice), sink_(sink) {}

  void Run() {
    // The candidates of the chosen patterns first, 64 bytes at a time; the
    // context reads the text only up to each match, and not at all past the
    // last one.
    const kernels::PassSet& kernels = kernels::Selected();
    const std::size_t n = text_.size();
    for (std::size_t base = 0; base < n; base += kernels::kMaskBlock) {
      const unsigned wanted = Wanted();
      if (wanted == 0) break;
      std::uint64_t hits = 0;
      base = kernels.nextCandidates(text_.data(), n, base, wanted, &hits);
      for (; hits != 0; hits &= hits - 1) {
        const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(hits));
        if (text_[at] == '<') {
          Matches(at);
        } else if (at >= 4 && MatchesFolded(text_, at - 4, "ALIGN=")) {
          // Asked where its '=' stands, as the edit reads the value from there.
          context_.ReadUpTo(at + 1);
          AlignAt(at - 4);
        }
      }
    }
  }

 private:
  using Place = HtmlContext::Place;

  // The place of a match that begins a tag ("<FONT", "</FONT>", "<LINK",
  // "<HEAD>"), or none where it is markup.
  std::optional<WarningPlace> TagMatchPlace() const {
    if (context_.in_server_code()) return WarningPlace::kServerCode;
    switch (context_.place()) {
      case Place::kScript:
        return WarningPlace::kScript;
      case Place::kStyle:
        return WarningPlace::kStyle;
      case Place::kComment:
        return WarningPlace::kComment;
      case Place::kDoubleQuoted:
      case Place::kSingleQuoted:
        return WarningPlace::kAttributeValue;
      case Place::kText:
      case Place::kTag:
        return std::nullopt;
    }
    return std::nullopt;
  }

  bool WantsLink() const { return choice_.Contains(Edit::kRemoveStylesheet) && !link_seen_; }
  bool WantsHead() const { return choice_.Contains(Edit::kInsertStylesheet) && !head_seen_; }

  // The candidates still to look for (markup/Kernels.h).
  unsigned Wanted() const {
    return (choice_.Contains(Edit::kRemoveFont) ? kernels::kFontCandidates : 0u) |
           (WantsLink() ? kernels::kLinkCandidates : 0u) |
           (WantsHead() ? kernels::kHeadCandidates : 0u) |
           (choice_.Contains(Edit::kRemoveAlign) ? kernels::kAlignCandidates : 0u);
  }

  void Matches(std::size_t lt) {
    const bool font = choice_.Contains(Edit::kRemoveFont) &&
                      (MatchesFolded(text_, lt, "<FONT") || MatchesFolded(text_, lt, "</FONT>"));
    const bool link = WantsLink() && MatchesFolded(text_, lt, "<LINK");
    const bool head = WantsHead() && MatchesFolded(text_, lt, "<HEAD>");
    if (!font && !link && !head) return;
    context_.ReadUpTo(lt);
    if (font) {
      if (const auto place = TagMatchPlace()) Add(Edit::kRemoveFont, *place, lt);
    }
    if (link) {
      link_seen_ = true;
      if (IsStylesheetLinkAt(text_, lt)) {
        if (const auto place = TagMatchPlace()) Add(Edit::kRemoveStylesheet, *place, lt);
      }
    }
    if (head) {
      head_seen_ = true;
      if (const auto place = TagMatchPlace()) Add(Edit::kInsertStylesheet, *place, lt);
    }
  }

  void AlignAt(std::size_t at) {
    const bool in_tag = !context_.in_server_code() && (context_.place() == Place::kTag ||
                                                       context_.place() == Place::kDoubleQuoted ||
                                                       context_.place() == Place::kSingleQuoted);
    // Removed whole with its FONT tag: the ALIGN edit never sees it.
    if (in_tag && context_.tag_kind() == HtmlContext::TagKind::kFont &&
        choice_.Contains(Edit::kRemoveFont))
      return;
    if (!context_.in_server_code() && context_.place() == Place::kText)
      return Add(Edit::kRemoveAlign, WarningPlace::kText, at);
    if (!context_.in_server_code() && context_.place() == Place::kTag) {
      if (at > 0 && IsNameByte(text_[at - 1]))
        return Add(Edit::kRemoveAlign, WarningPlace::kLongerName, at);
      if (CutsQuotedValue(at + 6)) Add(Edit::kRemoveAlign, WarningPlace::kCutValue, at);
      return;
    }
    if (const auto place = TagMatchPlace()) Add(Edit::kRemoveAlign, *place, at);
  }

  // Whether the value at `from`, as the ALIGN edit ends it (at a space or a
  // '>'), opens a quote that it does not close.
  bool CutsQuotedValue(std::size_t from) const {
    if (from >= text_.size() || (text_[from] != '"' && text_[from] != '\'')) return false;
    const char quote = text_[from];
    for (std::size_t i = from + 1; i < text_.size(); ++i) {
      if (text_[i] == quote) return false;
      if (text_[i] == ' ' || text_[i] == '>') return true;
    }
    return false;
  }

  void Add(Edit edit, WarningPlace place, std::size_t offset) { sink_.Found(edit, place, offset); }

  std::string_view text_;
  EditSet choice_;
  WarningSink& sink_;
  HtmlContext context_{text_};
  bool link_seen_ = false;
  bool head_seen_ = false;
};

void Scan(std::string_view text, EditSet choice, WarningSink& sink) {
  if (!choice.empty()) Scanner(text, choice, sink).Run();
}

// Gives each warning its line and column and passes it on.
class PositionedSink final : public WarningSink {
 public:
  PositionedSink(std::string_view text, const std::function<void(const EditWarning&)>& found)
      : text_(text), found_(found) {}

  void Found(Edit edit, WarningPlace place, std::size_t offset) override {
    // Lines counted only up to each warning, so the whole walk stays linear.
    while (counted_to_ < offset) {
      const void* nl = std::memchr(text_.data() + counted_to_, '\n', offset - counted_to_);
      if (nl == nullptr) break;
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - text_.data());
      ++line_;
      line_start_ = at + 1;
      counted_to_ = at + 1;
    }
    counted_to_ = std::max(counted_to_, offset);
    found_({edit, place, offset, line_, offset - line_start_ + 1});
  }

 private:
  std::string_view text_;
  const std::function<void(const EditWarning&)>& found_;
  std::size_t counted_to_ = 0, line_ = 1, line_start_ = 0;
};

class CountingSink final : public WarningSink {
 public:
  void Found(Edit edit, WarningPlace place, std::size_t) override { ++counts.At(edit, place); }
  WarningCounts counts;
};

}  // namespace

std::vector<EditWarning> FindEditWarnings(std::string_view text, EditSet choice) {
  std::vector<EditWarning> warnings;
  ForEachEditWarning(text, choice, [&](const EditWarning& w) { warnings.push_back(w); });
  return warnings;
}

void ForEachEditWarning(std::string_view text, EditSet choice,
                        const std::function<void(const EditWarning&)>& found) {
  PositionedSink sink(text, found);
  Scan(text, choice, sink);
}

WarningCounts CountEditWarnings(std::string_view text, EditSet choice) {
  CountingSink sink;
  Scan(text, choice, sink);
  return sink.counts;
}

bool LooksLikeUtf16(std::string_view text) {
  if (text.size() < 2) return false;
  if ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'))
    return true;
  // ASCII text in UTF-16: every other byte NUL, the rest not.
  const std::size_t n = std::min<std::size_t>(text.size() & ~std::size_t{1}, 4096);
  if (n < 16) return false;
  std::size_t nul_even = 0, nul_odd = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == '\0') ++(i % 2 == 0 ? nul_even : nul_odd);
  }
  const std::size_t half = n / 2;
  return (nul_even >= half * 9 / 10 && nul_odd == 0) || (nul_odd >= half * 9 / 10 && nul_even == 0);
}

}  // namespace markup
