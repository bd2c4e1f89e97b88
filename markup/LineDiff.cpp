#include "markup/LineDiff.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace markup {

namespace {

using Lines = std::vector<std::string_view>;

// The line end stays part of its line, so a last line "b" and a line "b\n" compare as different.
// An empty text gives no lines.
Lines SplitLines(std::string_view text) {
  Lines lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// Myers' linear-space comparison of two sequences of line numbers (equal
// lines have equal numbers), marking the elements of each that are not part
// of the common subsequence it finds.
class Myers {
 public:
  // Only references are kept, so the four vectors must outlive the object, and the two flag
  // vectors must already be as long as a and b.
  Myers(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
        std::vector<char>& a_changed, std::vector<char>& b_changed)
      : a_(a), b_(b), a_changed_(a_changed), b_changed_(b_changed) {
    // Past this many steps of difference a box is given up as wholly
    // changed (as GNU diff bounds its search, by about the square root of
    // the size, at least 4096).
    std::size_t root = 1;
    while (root * root < a.size() + b.size()) ++root;
    // While both sequences together hold at most 4096 * 4096 = 16,777,216 elements the bound is
    // 4096; with 25,000,000 it is 5000.
    max_cost_ = static_cast<std::ptrdiff_t>(std::max<std::size_t>(4096, root));
  }

  // Works on the half-open box [a_lo, a_hi) by [b_lo, b_hi), given in indexes of the whole
  // sequences. Equal elements at either end are taken off and stay unmarked; the rest is marked
  // whole or cut in two at the point MiddleSplit gives.
  void Compare(std::size_t a_lo, std::size_t a_hi, std::size_t b_lo, std::size_t b_hi) {
    while (a_lo < a_hi && b_lo < b_hi && a_[a_lo] == b_[b_lo]) ++a_lo, ++b_lo;
    while (a_lo < a_hi && b_lo < b_hi && a_[a_hi - 1] == b_[b_hi - 1]) --a_hi, --b_hi;
    // With one side used up, nothing left on the other can match. For a = {1, 2} and b = {2} the
    // common 2 is taken off and the 1 is marked.
    if (a_lo == a_hi || b_lo == b_hi) {
      MarkAll(a_lo, a_hi, b_lo, b_hi);
      return;
    }
    std::size_t x = 0, y = 0;
    // x and y are set only on true. One element against a different one always fails here: n = m =
    // 1 gives max_d = 1, so only round 0 runs and the paths cannot meet.
    if (!MiddleSplit(a_lo, a_hi, b_lo, b_hi, x, y)) {
      MarkAll(a_lo, a_hi, b_lo, b_hi);
      return;
    }
    // These calls overwrite forward_ and backward_, which is fine because x and y already hold all
    // that is needed of this search.
    Compare(a_lo, x, b_lo, y);
    Compare(x, a_hi, y, b_hi);
  }

 private:
  void MarkAll(std::size_t a_lo, std::size_t a_hi, std::size_t b_lo, std::size_t b_hi) {
    std::fill(a_changed_.begin() + static_cast<std::ptrdiff_t>(a_lo),
              a_changed_.begin() + static_cast<std::ptrdiff_t>(a_hi), 1);
    std::fill(b_changed_.begin() + static_cast<std::ptrdiff_t>(b_lo),
              b_changed_.begin() + static_cast<std::ptrdiff_t>(b_hi), 1);
  }

  // Searches from both corners of the box at once until the paths overlap,
  // and gives a point on a shortest path through the box that splits it
  // into two smaller ones. False when the box has no common element within
  // the cost bound.
  bool MiddleSplit(std::size_t a_lo, std::size_t a_hi, std::size_t b_lo, std::size_t b_hi,
                   std::size_t& split_x, std::size_t& split_y) {
    using Index = std::ptrdiff_t;
    const Index n = static_cast<Index>(a_hi - a_lo), m = static_cast<Index>(b_hi - b_lo);
    // A box with no common element needs n + m steps, while rounds below (n + m + 1) / 2 only find
    // scripts shorter than that, so such a box ends in false.
    const Index max_d = std::min((n + m + 1) / 2, max_cost_);
    // Diagonal k is kept at index offset + k. The last round is max_d - 1 and reads one diagonal
    // further out on each side, so the indexes read run from 1 to 2 * max_d + 1, inside the
    // vectors.
    const Index offset = max_d + 1;
    const Index length = 2 * max_d + 3;
    // -1 stands for a diagonal no path has reached yet; the overlap tests below must skip it.
    forward_.assign(static_cast<std::size_t>(length), -1);
    backward_.assign(static_cast<std::size_t>(length), -1);
    // Round 0 has k == -d and so takes its x from diagonal 1. These seeds make both searches start
    // at 0, in their own corner.
    forward_[static_cast<std::size_t>(offset + 1)] = 0;
    backward_[static_cast<std::size_t>(offset + 1)] = 0;
    const Index delta = n - m;
    // When the forward pass of round d meets a backward path, the script has 2d - 1 steps; in the
    // backward pass it has 2d. The step count has the parity of n - m, so an odd delta needs the
    // test only in the forward pass and an even one only in the backward pass.
    const bool front = (delta % 2) != 0;
    const auto a_at = [&](Index i) { return a_[a_lo + static_cast<std::size_t>(i)]; };
    const auto b_at = [&](Index j) { return b_[b_lo + static_cast<std::size_t>(j)]; };
    const auto v = [](std::vector<Index>& w, Index at) -> Index& {
      return w[static_cast<std::size_t>(at)];
    };
    // Diagonals whose path has left the box are dropped from later rounds. The trims grow by 2 so
    // that k keeps the parity of d.
    Index k1_start = 0, k1_end = 0, k2_start = 0, k2_end = 0;
    // With a = {1, 2} and b = {2, 3}, round 1 goes forward on diagonal 1 to (2, 1) past the common
    // 2, and the backward path on diagonal -1 reaches x2 = 1. Since 2 >= 2 - 1 they overlap and
    // the split is (2, 1), leaving the 1 and the 3 to be marked.
    for (Index d = 0; d < max_d; ++d) {
      for (Index k1 = -d + k1_start; k1 <= d - k1_end; k1 += 2) {
        const Index at = offset + k1;
        // A path comes from diagonal k + 1 by taking an element of b, which keeps x, or from k - 1
        // by taking one of a, which adds 1 to x. The neighbour further along wins; at k = -d and k
        // = d there is only one to come from.
        Index x1 = (k1 == -d || (k1 != d && v(forward_, at - 1) < v(forward_, at + 1)))
                       ? v(forward_, at + 1)
                       : v(forward_, at - 1) + 1;
        Index y1 = x1 - k1;
        while (x1 < n && y1 < m && a_at(x1) == b_at(y1)) ++x1, ++y1;
        v(forward_, at) = x1;
        if (x1 > n) {
          k1_end += 2;
        } else if (y1 > m) {
          k1_start += 2;
        } else if (front) {
          // Backward diagonals count from the far corner, so forward diagonal k1 is backward
          // diagonal delta - k1. A backward x2 stands at n - x2 seen from the front.
          const Index other = offset + delta - k1;
          if (other >= 0 && other < length && v(backward_, other) != -1 &&
              x1 >= n - v(backward_, other)) {
            split_x = a_lo + static_cast<std::size_t>(x1);
            split_y = b_lo + static_cast<std::size_t>(y1);
            return true;
          }
        }
      }
      for (Index k2 = -d + k2_start; k2 <= d - k2_end; k2 += 2) {
        // The same step as in the forward pass, with x2 and y2 counted from the ends of the box.
        const Index at = offset + k2;
        Index x2 = (k2 == -d || (k2 != d && v(backward_, at - 1) < v(backward_, at + 1)))
                       ? v(backward_, at + 1)
                       : v(backward_, at - 1) + 1;
        Index y2 = x2 - k2;
        while (x2 < n && y2 < m && a_at(n - x2 - 1) == b_at(m - y2 - 1)) ++x2, ++y2;
        v(backward_, at) = x2;
        if (x2 > n) {
          k2_end += 2;
        } else if (y2 > m) {
          k2_start += 2;
        } else if (!front) {
          const Index other = offset + delta - k2;
          if (other >= 0 && other < length && v(forward_, other) != -1) {
            const Index x1 = v(forward_, other);
            // other - offset is the forward diagonal, so this is x1 minus its diagonal. Both
            // passes give the forward path's point as the split.
            const Index y1 = offset + x1 - other;
            if (x1 >= n - x2) {
              split_x = a_lo + static_cast<std::size_t>(x1);
              split_y = b_lo + static_cast<std::size_t>(y1);
              return true;
            }
          }
        }
      }
    }
    return false;
  }

  const std::vector<std::uint32_t>& a_;
  const std::vector<std::uint32_t>& b_;
  std::vector<char>& a_changed_;
  std::vector<char>& b_changed_;
  std::ptrdiff_t max_cost_ = 4096;
  // Members rather than locals so that the recursion reuses their storage; MiddleSplit refills
  // them on each call.
  std::vector<std::ptrdiff_t> forward_, backward_;
};

// Marks the lines of old_lines[old_lo, old_hi) and new_lines[new_lo, new_hi)
// that are not part of the common subsequence found.
void MarkChanges(const Lines& old_lines, std::size_t old_lo, std::size_t old_hi,
                 const Lines& new_lines, std::size_t new_lo, std::size_t new_hi,
                 std::vector<char>& old_changed, std::vector<char>& new_changed) {
  // Equal lines get equal numbers; a line found on one side only can never
  // be matched and is marked at once, which keeps the search small when
  // lines were edited in place.
  std::unordered_map<std::string_view, std::uint32_t> numbers;
  numbers.reserve(old_hi - old_lo);
  std::vector<std::uint32_t> new_ids(new_hi - new_lo);
  // The new lines are numbered by first appearance: x, y, x get 0, 1, 0. Old lines are only looked
  // up, never added, so a failed lookup means the line is missing from the new side.
  for (std::size_t j = new_lo; j < new_hi; ++j) {
    const auto [it, fresh] =
        numbers.emplace(new_lines[j], static_cast<std::uint32_t>(numbers.size()));
    new_ids[j - new_lo] = it->second;
  }
  std::vector<char> number_in_old(numbers.size(), 0);
  std::vector<std::uint32_t> a, b;
  // The positions in the texts of the elements kept in a and b, needed because the unmatched lines
  // left out shift the indexes.
  std::vector<std::size_t> a_at, b_at;
  for (std::size_t i = old_lo; i < old_hi; ++i) {
    const auto found = numbers.find(old_lines[i]);
    if (found == numbers.end()) {
      old_changed[i] = 1;
      continue;
    }
    number_in_old[found->second] = 1;
    a.push_back(found->second);
    a_at.push_back(i);
  }
  for (std::size_t j = new_lo; j < new_hi; ++j) {
    const std::uint32_t id = new_ids[j - new_lo];
    if (!number_in_old[id]) {
      new_changed[j] = 1;
      continue;
    }
    b.push_back(id);
    b_at.push_back(j);
  }
  std::vector<char> a_changed(a.size(), 0), b_changed(b.size(), 0);
  Myers(a, b, a_changed, b_changed).Compare(0, a.size(), 0, b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a_changed[i]) old_changed[a_at[i]] = 1;
  for (std::size_t j = 0; j < b.size(); ++j)
    if (b_changed[j]) new_changed[b_at[j]] = 1;
}

// A count of 1 is left out, as the unified format allows: (5, 1) gives "5", while (4, 0) gives
// "4,0".
void AppendRange(std::string& out, std::size_t start, std::size_t count) {
  out += std::to_string(start);
  if (count != 1) {
    out += ',';
    out += std::to_string(count);
  }
}

}  // namespace

std::vector<DiffHunk> DiffLines(std::string_view old_text, std::string_view new_text,
                                std::size_t context) {
  std::vector<DiffHunk> hunks;
  if (old_text == new_text) return hunks;
  const Lines old_lines = SplitLines(old_text), new_lines = SplitLines(new_text);
  const std::size_t old_n = old_lines.size(), new_n = new_lines.size();
  std::size_t head = 0;
  while (head < old_n && head < new_n && old_lines[head] == new_lines[head]) ++head;
  std::size_t tail = 0;
  // The bounds leave out the head so that no line is counted twice: for "a\na\n" against "a\n" the
  // head takes 1 line and the tail 0.
  while (tail < old_n - head && tail < new_n - head &&
         old_lines[old_n - 1 - tail] == new_lines[new_n - 1 - tail])
    ++tail;
  std::vector<char> old_changed(old_n, 0), new_changed(new_n, 0);
  MarkChanges(old_lines, head, old_n - tail, new_lines, head, new_n - tail, old_changed,
              new_changed);

  // The script in order: at each place, removed lines before added ones.
  std::vector<DiffLine> script;
  script.reserve(old_n - head - tail + new_n - head - tail + 2 * context);
  // Only the context next to the changed middle enters the script. Up to the head both texts are
  // the same, so one start index serves both.
  std::size_t i = head >= context ? head - context : 0;
  std::size_t j = i;
  const std::size_t old_end = std::min(old_n, old_n - tail + context);
  const std::size_t new_end = std::min(new_n, new_n - tail + context);
  while (i < old_end || j < new_end) {
    if (i < old_end && old_changed[i]) {
      script.push_back({DiffLine::Kind::Removed, old_lines[i], i + 1, 0});
      ++i;
    } else if (j < new_end && new_changed[j]) {
      script.push_back({DiffLine::Kind::Added, new_lines[j], 0, j + 1});
      ++j;
    } else {
      // Unmarked lines are equal in number and order on both sides, so i and j stand on equal
      // lines here. MarkChanges must keep this true, or the two would drift apart.
      script.push_back({DiffLine::Kind::Same, old_lines[i], i + 1, j + 1});
      ++i, ++j;
    }
  }

  // Hunks: each change with `context` lines around it, merged while the
  // unchanged lines between two changes are at most 2 * context.
  const auto is_change = [&](std::size_t at) { return script[at].kind != DiffLine::Kind::Same; };
  const std::size_t script_start = head >= context ? head - context : 0;
  std::size_t old_before = script_start, new_before = script_start;  // lines before script[at]
  std::size_t counted = 0;  // script entries counted into old_before and new_before
  std::size_t at = 0;
  while (at < script.size()) {
    while (at < script.size() && !is_change(at)) ++at;
    if (at == script.size()) break;
    // This cannot reach back into the hunk before, since more than 2 * context unchanged lines lie
    // between their changes.
    const std::size_t first = at >= context ? at - context : 0;
    std::size_t last = at;  // the last change so far
    for (std::size_t next = at + 1; next < script.size(); ++next) {
      if (!is_change(next)) continue;
      // With a context of 3, changes with 6 unchanged lines between them share a hunk; with 7 they
      // do not.
      if (next - last - 1 > 2 * context) break;
      last = next;
    }
    const std::size_t end = std::min(script.size(), last + 1 + context);
    // counted stopped at the start of the hunk before, so this also counts that hunk's own lines.
    for (; counted < first; ++counted) {
      if (script[counted].kind != DiffLine::Kind::Added) ++old_before;
      if (script[counted].kind != DiffLine::Kind::Removed) ++new_before;
    }
    DiffHunk hunk;
    hunk.lines.assign(script.begin() + static_cast<std::ptrdiff_t>(first),
                      script.begin() + static_cast<std::ptrdiff_t>(end));
    for (const DiffLine& line : hunk.lines) {
      if (line.kind != DiffLine::Kind::Added) ++hunk.old_count;
      if (line.kind != DiffLine::Kind::Removed) ++hunk.new_count;
    }
    hunk.old_start = hunk.old_count == 0 ? old_before : old_before + 1;
    hunk.new_start = hunk.new_count == 0 ? new_before : new_before + 1;
    hunks.push_back(std::move(hunk));
    at = end;
  }
  return hunks;
}

std::string QuoteFileName(std::string_view name) {
  bool quote = false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The comparisons need the unsigned value, as a plain char may be negative above 127. Byte 127
    // is quoted too.
    if (c == ' ' || c == '"' || c == '\\' || byte < 32 || byte >= 127) {
      quote = true;
      break;
    }
  }
  if (!quote) return std::string(name);
  std::string out = "\"";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        // Three octal digits are written even for small values, so that a digit following in the
        // name is not read as part of the escape: byte 127 gives 1, 7, 7. A blank only forces the
        // quotes and is written as it is.
        if (byte < 32 || byte >= 127) {
          out += '\\';
          out += static_cast<char>('0' + (byte >> 6));
          out += static_cast<char>('0' + ((byte >> 3) & 7));
          out += static_cast<char>('0' + (byte & 7));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void AppendUnifiedDiff(std::string& out, std::string_view old_name, std::string_view new_name,
                       const std::vector<DiffHunk>& hunks) {
  if (hunks.empty()) return;
  out += "--- ";
  out += QuoteFileName(old_name);
  out += "\n+++ ";
  out += QuoteFileName(new_name);
  out += '\n';
  for (const DiffHunk& hunk : hunks) {
    out += "@@ -";
    AppendRange(out, hunk.old_start, hunk.old_count);
    out += " +";
    AppendRange(out, hunk.new_start, hunk.new_count);
    out += " @@\n";
    for (const DiffLine& line : hunk.lines) {
      // The values of Kind are the prefix characters themselves.
      out += static_cast<char>(line.kind);
      out += line.text;
      if (line.text.empty() || line.text.back() != '\n') out += "\n\\ No newline at end of file\n";
    }
  }
}

namespace {

// Positions must come in ascending order, as only the last range can grow: 3, 4, 5, 10 give {3, 3}
// and {10, 1}.
void AddRange(std::vector<ByteRange>& ranges, std::size_t at) {
  if (!ranges.empty() && ranges.back().start + ranges.back().length == at) {
    ++ranges.back().length;
  } else {
    ranges.push_back({at, 1});
  }
}

}  // namespace

ChangedRanges ChangedBytes(std::string_view old_line, std::string_view new_line,
                           std::size_t max_changes) {
  ChangedRanges out;
  // The common first and last bytes are never part of a change.
  std::size_t head = 0;
  while (head < old_line.size() && head < new_line.size() && old_line[head] == new_line[head])
    ++head;
  std::size_t tail = 0;
  while (tail < old_line.size() - head && tail < new_line.size() - head &&
         old_line[old_line.size() - 1 - tail] == new_line[new_line.size() - 1 - tail])
    ++tail;
  const std::string_view a = old_line.substr(head, old_line.size() - head - tail);
  const std::string_view b = new_line.substr(head, new_line.size() - head - tail);
  const auto n = static_cast<std::ptrdiff_t>(a.size()), m = static_cast<std::ptrdiff_t>(b.size());
  if (n == 0 && m == 0) return out;
  // Covers only the middle between the common ends, with head added to give positions in the full
  // line.
  const auto whole = [&] {
    out = {};
    if (n > 0) out.removed.push_back({head, a.size()});
    if (m > 0) out.added.push_back({head, b.size()});
    out.whole = true;
    return out;
  };
  if (n == 0 || m == 0) {
    whole();
    // With one side empty the single range is the exact script, not a fallback.
    out.whole = false;
    return out;
  }
  // Myers' greedy forward search, keeping each round's furthest points for
  // the way back.
  const auto max_d =
      static_cast<std::ptrdiff_t>(std::min<std::size_t>(max_changes, a.size() + b.size()));
  const std::ptrdiff_t offset = max_d + 1;
  std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * offset + 1), 0);
  // Round d reads the diagonals -d-1 .. d+1 of the round before.
  std::vector<std::vector<std::ptrdiff_t>> trace;
  std::ptrdiff_t found = -1;
  for (std::ptrdiff_t d = 0; d <= max_d && found < 0; ++d) {
    // The state before round d is saved, 2d + 3 values. A bound of 500 thus keeps at most 252,003
    // values over all rounds.
    trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      const auto at = [&](std::ptrdiff_t kk) -> std::ptrdiff_t& {
        return v[static_cast<std::size_t>(kk + offset)];
      };
      std::ptrdiff_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      at(k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return whole();
  // Back from the end: each round removed one byte of `a` or added one of `b`.
  std::vector<std::pair<bool, std::size_t>> steps;  // (removed?, index)
  std::ptrdiff_t x = n, y = m;
  for (std::ptrdiff_t d = found; d > 0; --d) {
    const std::vector<std::ptrdiff_t>& pv = trace[static_cast<std::size_t>(d)];
    const auto before = [&](std::ptrdiff_t kk) { return pv[static_cast<std::size_t>(kk + d + 1)]; };
    const std::ptrdiff_t k = x - y;
    // Must be the same choice as in the search, on the same saved values, or the way back leaves
    // the path found. Equal bytes passed over in the round need no step.
    const bool down = k == -d || (k != d && before(k - 1) < before(k + 1));
    const std::ptrdiff_t prev_k = down ? k + 1 : k - 1;
    const std::ptrdiff_t prev_x = before(prev_k);
    const std::ptrdiff_t prev_y = prev_x - prev_k;
    if (down) {
      steps.push_back({false, static_cast<std::size_t>(prev_y)});
    } else {
      steps.push_back({true, static_cast<std::size_t>(prev_x)});
    }
    x = prev_x;
    y = prev_y;
  }
  // The steps were gathered from the end, so they are read in reverse to give AddRange ascending
  // positions. "abc" against "axc" has head 1 and one step each way at index 0, giving {1, 1} on
  // both sides.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    AddRange(it->first ? out.removed : out.added, head + it->second);
  return out;
}

}  // namespace markup
