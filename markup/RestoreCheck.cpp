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

#include "markup/KernelsImpl.h"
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
constexpr std::size_t kMinBudget = std::size_t{128} << 20;
constexpr std::size_t kBudgetPerByte = 48;
constexpr std::size_t kMaxDepth = 48;
constexpr std::size_t kMaxStates = 100000;
constexpr std::size_t kMaxBlockTokens = 256;
constexpr std::size_t kMaxWideInserts = 8;
constexpr std::size_t kMaxWideHrefs = 8;
// Lines that a later removal took whole together with the text around them
// (a tag whose quotes run over the line), which the wide search allows for:
// first one, then, when that finds nothing, up to this many.
constexpr std::size_t kWideVanishedLines = 2;
constexpr std::size_t kMaxKeptBytes = std::size_t{64} << 10;
constexpr std::size_t kFullHashBytes = std::size_t{1} << 20;

// Whether `text` holds the pattern in any case, with the edits' own search.
template <class P>
bool Holds(std::string_view text, Pattern pattern) {
  return FindMatch<P>(text.data(), text.data() + text.size(), pattern) != nullptr;
}

// The position after the first "<HEAD>" of `text`, or kNone.
std::size_t AfterFirstHead(std::string_view text) {
  const char* head = FindMatch<HeadProbes>(text.data(), text.data() + text.size(), kHead);
  return head == nullptr ? kNone : static_cast<std::size_t>(head - text.data()) + kHead.size;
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
  constexpr std::string_view kLinkStart = kTagStart.substr(0, 5);  // "<link"
  constexpr std::string_view kTail = kTagStart.substr(5);          // " rel=... href=\""
  static const std::boyer_moore_horspool_searcher searcher(kTail.begin(), kTail.end());
  const auto find_tail = [&text](std::size_t pos) {
    const char* end = text.data() + text.size();
    const char* found = std::search(text.data() + std::min(pos, text.size()), end, searcher);
    return found == end ? kNone : static_cast<std::size_t>(found - text.data());
  };
  // A tail whose `">` comes only after the next tail is no tag: an href
  // without a double quote cannot hold one.
  for (std::size_t at = find_tail(from); at != kNone;) {
    const std::size_t close = text.find(kTagEnd, at + kTail.size());
    if (close == kNone) return {};  // and no later tag is closed either
    const std::size_t next = find_tail(at + kTail.size());
    if (next != kNone && next < close) {
      at = next;
      continue;
    }
    TagPiece piece;
    piece.start = at >= from + kLinkStart.size() &&
                          text.substr(at - kLinkStart.size(), kLinkStart.size()) == kLinkStart
                      ? at - kLinkStart.size()
                      : at;
    piece.end = close + kTagEnd.size();
    piece.href = text.substr(at + kTail.size(), close - at - kTail.size());
    return piece;
  }
  return {};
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
  std::size_t p = AfterFirstHead(text);
  if (p == kNone) return block;
  for (;;) {
    const std::string_view rest = text.substr(p);
    if (rest.starts_with(kLineStart)) {
      const std::size_t close = text.find(kLineEnd, p + kLineStart.size());
      if (close == kNone || text.substr(p + 1, close - p - 1).find(kLineStart) != kNone) break;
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
  Edit edit;
  std::string_view href;  // into the current text or kPlaceholderHref
};

void Apply(std::string& text, Edit edit, std::string_view href) {
  switch (edit) {
    case Edit::kRemoveFont:
      RemoveFontTags(text);
      break;
    case Edit::kRemoveAlign:
      RemoveAlignAttributes(text);
      break;
    case Edit::kRemoveStylesheet:
      RemoveStylesheetLink(text);
      break;
    case Edit::kInsertStylesheet:
      InsertStylesheetLink(text, href);
      break;
  }
}

// A depth-first search over sequences of single edits from the backup,
// dropping every text from which the current one cannot be reached (in the
// guided mode by the lines after "<HEAD>", in the wide mode by the
// subsequence test and the hrefs still needed). One working text: a child is
// made by editing it in place; after a child that led nowhere the parent
// comes back from a copy kept per level (small texts) or is replayed from
// the backup (large ones).
class Search {
 public:
  enum class Mode { kGuided, kWide };

  Search(std::string_view backup, std::string_view current)
      : backup_(backup),
        current_(current),
        budget_(std::max(kMinBudget, kBudgetPerByte * (backup.size() + current.size()))),
        current_block_(ParseBlock(current)),
        has_font_close_(Holds<FontCloseProbes>(current, kFontClose)),
        has_align_(Holds<AlignProbes>(current, kAlign)) {
    work_.reserve(std::max(backup.size(), current.size()) + 1024);
  }

  // The numbers of inserts beyond the current text's tags that the wide
  // search tries in turn: one or two lines removed again, then as many as
  // the current text's "\n\r\n\r" can tell of, and one or two more.
  std::vector<std::size_t> WideAllowances() {
    if (hrefs_.empty()) PrepareWide();
    std::vector<std::size_t> allowances;
    for (std::size_t extra :
         {std::size_t{1}, kWideVanishedLines, residues_ + 1, residues_ + kWideVanishedLines}) {
      if (allowances.empty() || extra > allowances.back()) allowances.push_back(extra);
    }
    return allowances;
  }

  // Whether a sequence is found; its edits are then in Steps(). The wide
  // search allows for `vanished` inserts beyond the current text's tags.
  // With `in_order`, it inserts the hrefs of the tags one by one in their
  // likely order.
  bool Run(Mode mode, std::size_t vanished = 0, bool in_order = false) {
    in_order_ = in_order;
    if (mode == Mode::kWide && hrefs_.empty()) PrepareWide();
    mode_ = mode;
    max_wide_inserts_ = std::min(kMaxWideInserts, tags_ + vanished);
    visited_.clear();
    path_.clear();
    inserts_ = 0;
    real_inserts_ = 0;
    work_.assign(backup_);
    return Expand(0, /*reducible=*/true);
  }

  bool Exhausted() const { return exhausted_; }

  std::vector<EditStep> Steps() const {
    std::vector<EditStep> steps;
    for (const Step& step : path_) {
      steps.push_back({step.edit, step.edit == Edit::kInsertStylesheet ? std::string(step.href)
                                                                       : std::string()});
    }
    return steps;
  }

 private:
  // What only the wide search needs, from the current text.
  void PrepareWide() {
    const std::string_view current = current_;
    // The hrefs of the wide search: those of the inserted tags in the order
    // they were most likely inserted (lines that stand together, separated
    // by line ends only, from the bottom up; such groups in text order, as
    // an edit that removes a "<HEAD>" leaves the older lines before the next
    // one), then the placeholder.
    std::vector<std::string_view>& order = order_;
    std::size_t group = 0;
    std::size_t previous_end = kNone;
    for (TagPiece tag = FindTag(current, 0); tag.start != kNone; tag = FindTag(current, tag.end)) {
      bool joined = previous_end != kNone;
      for (std::size_t k = previous_end; joined && k < tag.start; k += kPair.size()) {
        joined = current.substr(k, kPair.size()) == kPair;
      }
      if (!joined) group = order.size();
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(group), tag.href);
      previous_end = tag.end;
      if (order.size() >= kMaxWideInserts + kMaxWideHrefs) break;
    }
    for (std::string_view href : order) AddHref(href);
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
    residues_ = residues;
  }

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
      Apply(work_, step.edit, step.href);
    }
    return true;
  }

  // The edits worth trying on work_; empty when current_ cannot be reached
  // from it.
  std::vector<Step> Candidates() {
    std::vector<Step> steps;
    if (mode_ == Mode::kWide || !has_font_close_) steps.push_back({Edit::kRemoveFont, {}});
    if (mode_ == Mode::kWide || !has_align_) steps.push_back({Edit::kRemoveAlign, {}});
    steps.push_back({Edit::kRemoveStylesheet, {}});
    if (mode_ == Mode::kWide) {
      // Inserts with a needed href first; the placeholder (a line removed
      // again) only while the number of inserts leaves room for it.
      const std::vector<std::size_t> deficits = Deficits();
      std::size_t needed = 0;
      for (std::size_t d : deficits) needed += d;
      if (inserts_ + needed > max_wide_inserts_) return {};
      if (in_order_) {
        if (real_inserts_ < order_.size() && needed > 0) {
          steps.push_back({Edit::kInsertStylesheet, order_[real_inserts_]});
        }
      } else {
        for (std::size_t i = 0; i < hrefs_.size(); ++i) {
          if (deficits[i] > 0) steps.push_back({Edit::kInsertStylesheet, hrefs_[i]});
        }
      }
      // A line beyond those is one that a later edit removed again, and any
      // href without '"' and '>' leaves the same text then.
      if (inserts_ + needed < max_wide_inserts_) {
        steps.push_back({Edit::kInsertStylesheet, kPlaceholderHref});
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
      steps.push_back({Edit::kInsertStylesheet, next.visible ? next.href : kPlaceholderHref});
    }
    return steps;
  }

  // A hash of work_ and the number of inserts; of a large text only its
  // size and samples of it (two texts of a search that agree there are the
  // same text nearly always; when not, the second is not looked at, which
  // can only lose a "yes").
  std::uint64_t Key() const {
    std::hash<std::string_view> hash;
    std::uint64_t key = inserts_ * 0x9E3779B97F4A7C15u + work_.size();
    if (work_.size() <= kFullHashBytes) return key ^ hash(work_);
    const std::string_view text = work_;
    constexpr std::size_t kSample = 1024;
    for (std::size_t i = 0; i <= 64; ++i) {
      const std::size_t at = (text.size() - kSample) / 64 * i;
      key = key * 31 + hash(text.substr(at, kSample));
    }
    return key;
  }

  // work_ is the text that path_ makes of the backup.
  // `reducible`: work_ is known to pass the subsequence test (the root,
  // which the caller tested, and the text after an insert, which only adds).
  bool Expand(std::size_t depth, bool reducible) {
    if (work_.size() == current_.size() && work_ == current_) return true;
    if (depth >= kMaxDepth) return false;
    if (!Charge(2 * work_.size() + current_.size())) return false;
    // The guided search leaves this test to its guides, which cost far less
    // on a large text; the wide one needs it.
    if (mode_ == Mode::kWide && !reducible && !ReducedIsSubsequence(current_, work_)) {
      return false;
    }
    std::vector<Step> candidates = Candidates();
    if (candidates.empty()) return false;
    // The edits that follow the last one in a run's order first: a run's
    // edits then come one after the other without a try of those before.
    if (!path_.empty()) {
      const Edit last = path_.back().edit;
      std::stable_partition(candidates.begin(), candidates.end(), [last](const Step& step) {
        return IndexOf(step.edit) > IndexOf(last);
      });
    }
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
      Apply(work_, step.edit, step.href);
      if (work_.size() == before) continue;  // the edit found nothing to do
      const bool insert = step.edit == Edit::kInsertStylesheet;
      path_.push_back(step);
      const bool real = insert && step.href.data() != kPlaceholderHref.data();
      inserts_ += insert ? 1 : 0;
      real_inserts_ += real ? 1 : 0;
      if (Expand(depth + 1, insert)) return true;
      path_.pop_back();
      inserts_ -= insert ? 1 : 0;
      real_inserts_ -= real ? 1 : 0;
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
  bool in_order_ = false;
  std::vector<std::string_view> order_;  // the hrefs of the tags, oldest first
  std::size_t real_inserts_ = 0;         // inserts of path_ without the placeholder
  std::size_t residues_ = 0;             // "\n\r\n\r" in the current text beyond its lines' own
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
  if (!found && !search.Exhausted()) {
    const std::vector<std::size_t> allowances = search.WideAllowances();
    for (const bool in_order : {true, false}) {
      for (const std::size_t extra : allowances) {
        if (found || search.Exhausted()) break;
        found = search.Run(Search::Mode::kWide, extra, in_order);
      }
    }
  }
  // The search compares each text it makes with `current` and makes every
  // text of `backup` by the real edits alone (the path's steps, replayed or
  // restored from a copy of an earlier text of the same path), so a match
  // is proof.
  if (found) return {Verdict::kEditResult, search.Steps()};
  return {search.Exhausted() ? Verdict::kSearchLimit : Verdict::kChangedOtherwise, {}};
}

bool IsEditResultOf(std::string_view backup, std::string_view current) {
  return CheckEditResult(backup, current).IsEditResult();
}

void ApplyEditSteps(std::string& text, const std::vector<EditStep>& steps) {
  for (const EditStep& step : steps) Apply(text, step.edit, step.href);
}

}  // namespace markup
