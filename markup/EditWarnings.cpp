#include "markup/EditWarnings.h"

#include <array>
#include <optional>

namespace markup {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsNameByte(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

// Whether text[at, at + upper.size()) is `upper` in any ASCII case.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view upper) {
  if (text.size() - at < upper.size()) return false;
  for (std::size_t k = 0; k < upper.size(); ++k)
    if (Upper(text[at + k]) != upper[k]) return false;
  return true;
}

enum class State { kText, kTag, kDoubleQuoted, kSingleQuoted, kComment, kScript, kStyle };
constexpr int kStateCount = 7;

// Per state, the bytes at which the walk has to look; every other byte
// neither changes the state nor starts a match.
using ByteSet = std::array<bool, 256>;
constexpr std::array<ByteSet, kStateCount> MakeInterest() {
  std::array<ByteSet, kStateCount> sets{};
  for (auto& set : sets) {
    set[static_cast<unsigned char>('<')] = true;  // tags, server code, FONT, LINK, HEAD
    set[static_cast<unsigned char>('=')] = true;  // the end of "ALIGN="
  }
  auto mark = [&](State s, std::string_view bytes) {
    for (char c : bytes) sets[static_cast<int>(s)][static_cast<unsigned char>(c)] = true;
  };
  mark(State::kTag, "\"'> \t\r\n/");
  mark(State::kDoubleQuoted, "\"");
  mark(State::kSingleQuoted, "'");
  mark(State::kComment, "-");
  return sets;
}
constexpr std::array<ByteSet, kStateCount> kInterest = MakeInterest();
// In server code only its end and the matches matter.
constexpr ByteSet MakeServerInterest() {
  ByteSet set{};
  for (char c : std::string_view("<=?%")) set[static_cast<unsigned char>(c)] = true;
  return set;
}
constexpr ByteSet kServerInterest = MakeServerInterest();

// The '>' that ends a link tag by the edits' own rule (double quotes only),
// or npos.
std::size_t EditTagEnd(std::string_view text, std::size_t from) {
  bool inside = false;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '"') {
      inside = !inside;
    } else if (text[i] == '>' && !inside) {
      return i;
    }
  }
  return std::string_view::npos;
}

bool IsStylesheetLinkAt(std::string_view text, std::size_t at) {
  const std::size_t gt = EditTagEnd(text, at + 5);
  if (gt == std::string_view::npos) return false;
  for (std::size_t i = at + 5; i + 16 <= gt + 1; ++i)
    if (MatchesAt(text, i, "REL=\"STYLESHEET\"")) return true;
  return false;
}

class Scanner {
 public:
  Scanner(std::string_view text, const EditChoice& choice) : text_(text), choice_(choice) {}

  std::vector<EditWarning> Run() {
    const std::size_t n = text_.size();
    std::size_t i = 0;
    while (i < n) {
      const ByteSet& interest =
          server_end_ != 0 ? kServerInterest : kInterest[static_cast<int>(state_)];
      while (i < n && !interest[static_cast<unsigned char>(text_[i])]) ++i;
      if (i == n) break;
      i = Step(i);
    }
    return std::move(warnings_);
  }

 private:
  // Looks at the byte at `i`, reports the matches that start there, moves
  // the state on, and returns where to go on.
  std::size_t Step(std::size_t i) {
    const char c = text_[i];
    if (c == '=') {
      if (choice_.remove_align && i >= 5 && MatchesAt(text_, i - 5, "ALIGN")) AlignAt(i - 5);
    } else if (c == '<') {
      Matches(i);
      if (server_end_ == 0 && i + 1 < text_.size() &&
          (text_[i + 1] == '?' || text_[i + 1] == '%')) {
        server_end_ = text_[i + 1];
        return i + 2;
      }
    }
    if (server_end_ != 0) {
      if (c == server_end_ && i + 1 < text_.size() && text_[i + 1] == '>') {
        server_end_ = 0;
        return i + 2;
      }
      return i + 1;
    }
    switch (state_) {
      case State::kText:
        return FromText(i);
      case State::kTag:
        return InTag(i);
      case State::kDoubleQuoted:
        if (c == '"') state_ = State::kTag;
        return i + 1;
      case State::kSingleQuoted:
        if (c == '\'') state_ = State::kTag;
        return i + 1;
      case State::kComment:
        if (MatchesAt(text_, i, "-->")) {
          state_ = State::kText;
          return i + 3;
        }
        return i + 1;
      case State::kScript:
      case State::kStyle: {
        const std::string_view end = state_ == State::kScript ? "</SCRIPT" : "</STYLE";
        if (MatchesAt(text_, i, end)) EnterTag(i, /*closing=*/true);
        return i + 1;
      }
    }
    return i + 1;
  }

  std::size_t FromText(std::size_t i) {
    if (text_[i] != '<') return i + 1;
    if (MatchesAt(text_, i, "<!--")) {
      state_ = State::kComment;
      return i + 4;
    }
    const std::size_t next = i + 1;
    if (next < text_.size() &&
        (IsLetter(text_[next]) || text_[next] == '!' ||
         (text_[next] == '/' && next + 1 < text_.size() && IsLetter(text_[next + 1])))) {
      EnterTag(i, text_[next] == '/');
    }
    return i + 1;
  }

  void EnterTag(std::size_t lt, bool closing) {
    state_ = State::kTag;
    after_equals_ = false;
    tag_kind_ = TagKind::kOther;
    if (closing) return;
    if (MatchesAt(text_, lt, "<SCRIPT") && EndsName(lt + 7)) tag_kind_ = TagKind::kScript;
    if (MatchesAt(text_, lt, "<STYLE") && EndsName(lt + 6)) tag_kind_ = TagKind::kStyle;
    if (MatchesAt(text_, lt, "<FONT")) tag_kind_ = TagKind::kFont;
  }

  bool EndsName(std::size_t at) const { return at >= text_.size() || !IsNameByte(text_[at]); }

  std::size_t InTag(std::size_t i) {
    switch (text_[i]) {
      case '>':
        state_ = tag_kind_ == TagKind::kScript  ? State::kScript
                 : tag_kind_ == TagKind::kStyle ? State::kStyle
                                                : State::kText;
        return i + 1;
      case '"':
      case '\'':
        if (after_equals_) state_ = text_[i] == '"' ? State::kDoubleQuoted : State::kSingleQuoted;
        after_equals_ = false;
        return i + 1;
      case '=':
        after_equals_ = true;
        return i + 1;
      case ' ':
      case '\t':
      case '\r':
      case '\n':
        return i + 1;
      default:
        after_equals_ = false;
        return i + 1;
    }
  }

  // The place of a match that begins a tag ("<FONT", "</FONT>", "<LINK",
  // "<HEAD>"), or none where it is markup.
  std::optional<WarningPlace> TagMatchPlace() const {
    if (server_end_ != 0) return WarningPlace::kServerCode;
    switch (state_) {
      case State::kScript:
        return WarningPlace::kScript;
      case State::kStyle:
        return WarningPlace::kStyle;
      case State::kComment:
        return WarningPlace::kComment;
      case State::kDoubleQuoted:
      case State::kSingleQuoted:
        return WarningPlace::kAttributeValue;
      case State::kText:
      case State::kTag:
        return std::nullopt;
    }
    return std::nullopt;
  }

  void Matches(std::size_t lt) {
    if (choice_.remove_font && (MatchesAt(text_, lt, "<FONT") || MatchesAt(text_, lt, "</FONT>"))) {
      if (const auto place = TagMatchPlace()) Add(WarnedEdit::kRemoveFont, *place, lt);
    }
    if (choice_.remove_stylesheet && !link_seen_ && MatchesAt(text_, lt, "<LINK")) {
      link_seen_ = true;
      if (IsStylesheetLinkAt(text_, lt)) {
        if (const auto place = TagMatchPlace()) Add(WarnedEdit::kRemoveStylesheet, *place, lt);
      }
    }
    if (choice_.add_stylesheet && !head_seen_ && MatchesAt(text_, lt, "<HEAD>")) {
      head_seen_ = true;
      if (const auto place = TagMatchPlace()) Add(WarnedEdit::kInsertStylesheet, *place, lt);
    }
  }

  void AlignAt(std::size_t at) {
    const bool in_tag =
        server_end_ == 0 &&
        (state_ == State::kTag || state_ == State::kDoubleQuoted || state_ == State::kSingleQuoted);
    // Removed whole with its FONT tag: the ALIGN edit never sees it.
    if (in_tag && tag_kind_ == TagKind::kFont && choice_.remove_font) return;
    if (server_end_ == 0 && state_ == State::kText)
      return Add(WarnedEdit::kRemoveAlign, WarningPlace::kText, at);
    if (server_end_ == 0 && state_ == State::kTag) {
      if (at > 0 && IsNameByte(text_[at - 1]))
        return Add(WarnedEdit::kRemoveAlign, WarningPlace::kLongerName, at);
      if (CutsQuotedValue(at + 6)) Add(WarnedEdit::kRemoveAlign, WarningPlace::kCutValue, at);
      return;
    }
    if (const auto place = TagMatchPlace()) Add(WarnedEdit::kRemoveAlign, *place, at);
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

  void Add(WarnedEdit edit, WarningPlace place, std::size_t offset) {
    // Lines counted only up to each warning, so the whole walk stays linear.
    for (; counted_to_ < offset; ++counted_to_) {
      if (text_[counted_to_] == '\n') {
        ++line_;
        line_start_ = counted_to_ + 1;
      }
    }
    warnings_.push_back({edit, place, offset, line_, offset - line_start_ + 1});
  }

  enum class TagKind { kOther, kScript, kStyle, kFont };

  std::string_view text_;
  EditChoice choice_;
  State state_ = State::kText;
  char server_end_ = 0;  // '?' or '%' inside server code
  TagKind tag_kind_ = TagKind::kOther;
  bool after_equals_ = false;
  bool link_seen_ = false;
  bool head_seen_ = false;
  std::size_t counted_to_ = 0, line_ = 1, line_start_ = 0;
  std::vector<EditWarning> warnings_;
};

}  // namespace

std::vector<EditWarning> FindEditWarnings(std::string_view text, const EditChoice& choice) {
  return Scanner(text, choice).Run();
}

}  // namespace markup
