#include "markup/RestoreCheck.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "markup/MarkupEdits.h"

namespace markup {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The inserted line and its tag, split around the href.
constexpr std::string_view kTagStart = "<link rel=\"stylesheet\" href=\"";
constexpr std::string_view kTagEnd = "\">";
constexpr std::string_view kLineStart = "\n\r<link rel=\"stylesheet\" href=\"";
constexpr std::string_view kLineEnd = "\">\n\r";
constexpr std::string_view kPair = "\n\r";
constexpr std::string_view kResidue = "\n\r\n\r";  // a line whose tag a later run removed
static_assert(StylesheetLinkFormat.substr(0, kLineStart.size()) == kLineStart);
static_assert(StylesheetLinkFormat.substr(StylesheetLinkFormat.size() - kLineEnd.size()) ==
              kLineEnd);

// The href of a line that a later run removed again: any href without '"'
// and '>' leaves the same text once its tag is gone.
constexpr std::string_view kPlaceholderHref = "x";

// Limits of the searches: the work in bytes passed over (at least
// kMinBudget, else kBudgetPerByte times the two texts), the edits in one
// sequence, the texts looked at, the lines parsed after "<HEAD>", the
// inserts and hrefs of the wide search.
constexpr std::size_t kMinBudget = std::size_t{64} << 20;
constexpr std::size_t kBudgetPerByte = 48;
constexpr std::size_t kMaxDepth = 48;
constexpr std::size_t kMaxStates = 100000;
constexpr std::size_t kMaxBlockTokens = 256;
constexpr std::size_t kMaxWideInserts = 8;
constexpr std::size_t kMaxWideHrefs = 8;
constexpr std::size_t kMaxKeptBytes = std::size_t{64} << 10;

unsigned char Upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool EqualsFolded(const char* p, std::string_view upper) {
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (Upper(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(upper[i])) {
      return false;
    }
  }
  return true;
}

// The leftmost position at or after `from` of `upper` (upper-case ASCII,
// holding at least one byte that is not a letter) in any case, or kNone.
// Searches for that byte with memchr and checks the window around it.
std::size_t FindFolded(std::string_view text, std::size_t from, std::string_view upper) {
  std::size_t anchor = 0;
  while (upper[anchor] >= 'A' && upper[anchor] <= 'Z') ++anchor;
  const char* d = text.data();
  for (std::size_t pos = from + anchor; pos < text.size();) {
    const void* hit = std::memchr(d + pos, upper[anchor], text.size() - pos);
    if (hit == nullptr) return kNone;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - d);
    const std::size_t start = at - anchor;
    if (start + upper.size() <= text.size() && EqualsFolded(d + start, upper)) return start;
    pos = at + 1;
  }
  return kNone;
}

// The number of equal leading bytes of a and b, at most n.
std::size_t CommonPrefix(const char* a, const char* b, std::size_t n) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return i + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The next "\n\r" at or after `from`, or kNone.
std::size_t FindPair(std::string_view text, std::size_t from) {
  for (std::size_t pos = from; pos < text.size();) {
    const void* hit = std::memchr(text.data() + pos, '\n', text.size() - pos);
    if (hit == nullptr) return kNone;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (at + 1 < text.size() && text[at + 1] == '\r') return at;
    pos = at + 1;
  }
  return kNone;
}

// An inserted tag: [start, end) with its href. Also a tag whose "<link" an
// ALIGN value took (" rel=...", left when an edit removed the "<HEAD>"
// before the line and joined an "ALIGN=" to it).
struct TagPiece {
  std::size_t start = kNone;
  std::size_t end = kNone;
  std::string_view href;
};

// The next inserted tag at or after `from`; start is kNone when there is none.
TagPiece FindTag(std::string_view text, std::size_t from) {
  constexpr std::string_view kLink = kTagStart.substr(0, 5);  // "<link"
  constexpr std::string_view kTail = kTagStart.substr(5);     // " rel=... href=\""
  const std::size_t at = text.find(kTail, from);
  if (at == kNone) return {};
  const std::size_t close = text.find(kTagEnd, at + kTail.size());
  if (close == kNone) return {};  // and no later tag is closed either
  TagPiece piece;
  piece.start = at >= from + kLink.size() && text.substr(at - kLink.size(), kLink.size()) == kLink
                    ? at - kLink.size()
                    : at;
  piece.end = close + kTagEnd.size();
  piece.href = text.substr(at + kTail.size(), close - at - kTail.size());
  return piece;
}

// Whether `current`, without its "\n\r" pairs and its exact inserted tags,
// is a subsequence of `text`. The edits only remove bytes of a page and add
// lines made of those pieces, so this holds for every text from which
// `current` can still be reached (lines whose href holds '<', '>', '"' or
// "ALIGN=" aside). Greedy, which is exact for a subsequence; linear.
bool ReducedIsSubsequence(std::string_view current, std::string_view text) {
  std::size_t j = 0;
  std::size_t p = 0;
  std::size_t next_pair = FindPair(current, 0);
  TagPiece tag = FindTag(current, 0);
  const char* c = current.data();
  const char* t = text.data();
  while (j < current.size()) {
    const std::size_t stop = std::min({next_pair, tag.start, current.size()});
    while (j < stop) {
      const std::size_t run = CommonPrefix(c + j, t + p, std::min(stop - j, text.size() - p));
      j += run;
      p += run;
      if (j == stop) break;
      if (p >= text.size()) return false;
      const void* hit = std::memchr(t + p, c[j], text.size() - p);
      if (hit == nullptr) return false;
      p = static_cast<std::size_t>(static_cast<const char*>(hit) - t) + 1;
      ++j;
    }
    if (j >= current.size()) break;
    if (j == next_pair) {
      j += kPair.size();
    } else {
      j = tag.end;
      tag = FindTag(current, j);
    }
    if (next_pair < j) next_pair = FindPair(current, j);
  }
  return true;
}

// The lines right after the first "<HEAD>" of a text, nearest first: a
// visible line with its href, or the "\n\r\n\r" that a removed one leaves.
struct Token {
  bool visible;
  std::string_view href;
  bool operator==(const Token&) const = default;
};

struct Block {
  std::vector<Token> tokens;
  bool complete = true;  // false when more than kMaxBlockTokens were there
};

Block ParseBlock(std::string_view text) {
  Block block;
  const std::size_t head = FindFolded(text, 0, "<HEAD>");
  if (head == kNone) return block;
  std::size_t p = head + 6;
  for (;;) {
    const std::string_view rest = text.substr(p);
    if (rest.starts_with(kLineStart)) {
      const std::size_t close = text.find(kLineEnd, p + kLineStart.size());
      if (close == kNone) break;
      block.tokens.push_back(
          {true, text.substr(p + kLineStart.size(), close - p - kLineStart.size())});
      p = close + kLineEnd.size();
    } else if (rest.starts_with(kResidue)) {
      block.tokens.push_back({false, {}});
      p += kResidue.size();
    } else {
      break;
    }
    if (block.tokens.size() > kMaxBlockTokens) {
      block.complete = false;
      break;
    }
  }
  return block;
}

struct Step {
  EditStep::Kind kind;
  std::string_view href;  // into the current text or kPlaceholderHref
};

void Apply(std::string& text, EditStep::Kind kind, std::string_view href) {
  switch (kind) {
    case EditStep::Kind::kRemoveFont:
      RemoveFontTags(text);
      break;
    case EditStep::Kind::kRemoveAlign:
      RemoveAlignAttributes(text);
      break;
    case EditStep::Kind::kRemoveStylesheet:
      RemoveStylesheetLink(text);
      break;
    case EditStep::Kind::kInsertStylesheet:
      InsertStylesheetLink(text, href);
      break;
  }
}

// A depth-first search over sequences of single edits from the backup,
// dropping every text from which the current one cannot be reached (the
// subsequence test; in the guided mode also the lines after "<HEAD>"). One
// working text: a child is made by editing it in place; after a child that
// led nowhere the parent is replayed from the backup.
class Search {
 public:
  enum class Mode { kGuided, kWide };

  Search(std::string_view backup, std::string_view current)
      : backup_(backup),
        current_(current),
        budget_(std::max(kMinBudget, kBudgetPerByte * (backup.size() + current.size()))),
        current_block_(ParseBlock(current)),
        has_font_close_(FindFolded(current, 0, "</FONT>") != kNone),
        has_align_(FindFolded(current, 0, "ALIGN=") != kNone) {
    work_.reserve(std::max(backup.size(), current.size()) + 1024);
    // The hrefs of the wide search: those of the inserted tags, then the
    // placeholder.
    for (TagPiece tag = FindTag(current, 0); tag.start != kNone; tag = FindTag(current, tag.end)) {
      const std::size_t i = AddHref(tag.href);
      if (i < wanted_.size()) ++wanted_[i];
      ++tags_;
    }
    AddHref(kPlaceholderHref);
    // Its number of inserts: each leaves a tag or two pairs in the current
    // text, or went with a tag that a later removal took whole.
    std::size_t pairs = 0;
    for (std::size_t at = FindPair(current, 0);
         at != kNone && pairs < 2 * (tags_ + kMaxWideInserts); at = FindPair(current, at + 2)) {
      ++pairs;
    }
    const std::size_t residues = pairs > 2 * tags_ ? (pairs - 2 * tags_) / 2 : 0;
    max_wide_inserts_ = std::min(kMaxWideInserts, tags_ + residues + 1);
  }

  // Whether a sequence is found; its edits are then in Steps().
  bool Run(Mode mode) {
    mode_ = mode;
    visited_.clear();
    path_.clear();
    inserts_ = 0;
    work_.assign(backup_);
    return Expand(0);
  }

  bool Exhausted() const { return exhausted_; }

  // The found sequence, replayed once more on the backup and compared with
  // the current text: the answer rests on this comparison alone.
  bool Verified() {
    work_.assign(backup_);
    for (const Step& step : path_) Apply(work_, step.kind, step.href);
    return work_ == current_;
  }

  std::vector<EditStep> Steps() const {
    std::vector<EditStep> steps;
    for (const Step& step : path_) {
      steps.push_back({step.kind, step.kind == EditStep::Kind::kInsertStylesheet
                                      ? std::string(step.href)
                                      : std::string()});
    }
    return steps;
  }

 private:
  // The index of `href` among hrefs_, added when new and there is room.
  std::size_t AddHref(std::string_view href) {
    const auto it = std::find(hrefs_.begin(), hrefs_.end(), href);
    if (it != hrefs_.end()) return static_cast<std::size_t>(it - hrefs_.begin());
    if (hrefs_.size() >= kMaxWideHrefs) return kNone;
    hrefs_.push_back(href);
    wanted_.push_back(0);
    return hrefs_.size() - 1;
  }

  // How many more tags with each href the current text holds than work_;
  // each of them needs an insert of its own.
  std::vector<std::size_t> Deficits() const {
    std::vector<std::size_t> have(hrefs_.size(), 0);
    for (TagPiece tag = FindTag(work_, 0); tag.start != kNone; tag = FindTag(work_, tag.end)) {
      const auto it = std::find(hrefs_.begin(), hrefs_.end(), tag.href);
      if (it != hrefs_.end()) ++have[static_cast<std::size_t>(it - hrefs_.begin())];
    }
    for (std::size_t i = 0; i < hrefs_.size(); ++i)
      have[i] = wanted_[i] > have[i] ? wanted_[i] - have[i] : 0;
    return have;
  }

  bool Charge(std::size_t bytes) {
    if (bytes > budget_) {
      exhausted_ = true;
      budget_ = 0;
      return false;
    }
    budget_ -= bytes;
    return true;
  }

  bool Replay() {
    if (!Charge(backup_.size())) return false;
    work_.assign(backup_);
    for (const Step& step : path_) {
      if (!Charge(work_.size())) return false;
      Apply(work_, step.kind, step.href);
    }
    return true;
  }

  // The edits worth trying on work_; empty when current_ cannot be reached
  // from it.
  std::vector<Step> Candidates() {
    std::vector<Step> steps;
    using Kind = EditStep::Kind;
    if (mode_ == Mode::kWide || !has_font_close_) steps.push_back({Kind::kRemoveFont, {}});
    if (mode_ == Mode::kWide || !has_align_) steps.push_back({Kind::kRemoveAlign, {}});
    steps.push_back({Kind::kRemoveStylesheet, {}});
    if (mode_ == Mode::kWide) {
      // Inserts with a needed href first; others (lines removed again) only
      // while the number of inserts leaves room for them.
      const std::vector<std::size_t> deficits = Deficits();
      std::size_t needed = 0;
      for (std::size_t d : deficits) needed += d;
      if (inserts_ + needed > max_wide_inserts_) return {};
      for (std::size_t i = 0; i < hrefs_.size(); ++i) {
        if (deficits[i] > 0) steps.push_back({Kind::kInsertStylesheet, hrefs_[i]});
      }
      if (inserts_ + needed < max_wide_inserts_) {
        for (std::size_t i = 0; i < hrefs_.size(); ++i) {
          if (deficits[i] == 0) steps.push_back({Kind::kInsertStylesheet, hrefs_[i]});
        }
      }
      return steps;
    }
    // Guided: the lines after "<HEAD>" must be the current text's last ones,
    // each as it stands or with its tag removed since; the next insert is the
    // line above them.
    const Block block = ParseBlock(work_);
    if (!block.complete || !current_block_.complete) return steps;
    const std::vector<Token>& want = current_block_.tokens;
    const std::vector<Token>& have = block.tokens;
    if (have.size() > want.size()) return {};
    const std::size_t offset = want.size() - have.size();
    for (std::size_t i = 0; i < have.size(); ++i) {
      const Token& w = want[offset + i];
      if (!(w == have[i]) && !(have[i].visible && !w.visible)) return {};
    }
    if (offset > 0) {
      const Token& next = want[offset - 1];
      steps.push_back({Kind::kInsertStylesheet, next.visible ? next.href : kPlaceholderHref});
    }
    return steps;
  }

  std::uint64_t Key() const { return std::hash<std::string_view>{}(work_)*31 + inserts_; }

  // work_ is the text that path_ makes of the backup.
  bool Expand(std::size_t depth) {
    if (work_.size() == current_.size() && work_ == current_) return true;
    if (depth >= kMaxDepth) return false;
    if (!Charge(2 * work_.size() + current_.size())) return false;
    if (!ReducedIsSubsequence(current_, work_)) return false;
    const std::vector<Step> candidates = Candidates();
    if (candidates.empty()) return false;
    if (visited_.size() >= kMaxStates) {
      exhausted_ = true;
      return false;
    }
    if (!visited_.insert(Key()).second) return false;
    // Small texts keep a copy of each level's text; large ones are replayed.
    const bool keep = backup_.size() + current_.size() <= kMaxKeptBytes;
    if (keep) {
      if (kept_.size() <= depth) kept_.resize(depth + 1);
      kept_[depth].assign(work_);
    }
    bool fresh = true;  // work_ still the text of path_
    for (const Step& step : candidates) {
      if (!fresh) {
        if (keep) {
          if (!Charge(kept_[depth].size())) return false;
          work_.assign(kept_[depth]);
        } else if (!Replay()) {
          return false;
        }
      }
      fresh = true;
      const std::size_t before = work_.size();
      if (!Charge(work_.size())) return false;
      Apply(work_, step.kind, step.href);
      if (work_.size() == before) continue;  // the edit found nothing to do
      const bool insert = step.kind == EditStep::Kind::kInsertStylesheet;
      path_.push_back(step);
      inserts_ += insert ? 1 : 0;
      if (Expand(depth + 1)) return true;
      path_.pop_back();
      inserts_ -= insert ? 1 : 0;
      fresh = false;
      if (exhausted_) return false;
    }
    return false;
  }

  std::string_view backup_;
  std::string_view current_;
  std::size_t budget_;
  bool exhausted_ = false;
  Block current_block_;
  bool has_font_close_;
  bool has_align_;
  std::vector<std::string_view> hrefs_;
  std::vector<std::size_t> wanted_;  // how often the current text holds each as a tag
  std::size_t tags_ = 0;
  std::size_t max_wide_inserts_ = 0;

  Mode mode_ = Mode::kGuided;
  std::string work_;
  std::vector<Step> path_;
  std::size_t inserts_ = 0;
  std::unordered_set<std::uint64_t> visited_;
  std::vector<std::string> kept_;  // the text of each level, for small texts
};

}  // namespace

EditResultCheck CheckEditResult(std::string_view backup, std::string_view current) {
  using Verdict = EditResultCheck::Verdict;
  if (backup == current) return {Verdict::kSameBytes, {}};
  if (!ReducedIsSubsequence(current, backup)) return {Verdict::kChangedOtherwise, {}};
  Search search(backup, current);
  bool found = search.Run(Search::Mode::kGuided);
  if (!found && !search.Exhausted()) found = search.Run(Search::Mode::kWide);
  if (found && search.Verified()) return {Verdict::kEditResult, search.Steps()};
  return {search.Exhausted() ? Verdict::kSearchLimit : Verdict::kChangedOtherwise, {}};
}

bool IsEditResultOf(std::string_view backup, std::string_view current) {
  return CheckEditResult(backup, current).IsEditResult();
}

void ApplyEditSteps(std::string& text, const std::vector<EditStep>& steps) {
  for (const EditStep& step : steps) Apply(text, step.kind, step.href);
}

}  // namespace markup
