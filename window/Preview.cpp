#include "window/Preview.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <thread>

#include "batch/BatchRun.h"
#include "batch/EditTable.h"
#include "batch/Platform.h"
#include "batch/RunHost.h"
#include "files/FileService.h"
#include "files/Paths.h"
#include "markup/HrefEncoding.h"
#include "markup/LineDiff.h"
#include "texts/Texts.h"

namespace window {
namespace {

// The run's view of one file: the choices as they stand now, no backups,
// and window operations that show nothing.
class OneFileWindow : public batch::RunHost {
 public:
  OneFileWindow(const PreviewChoices& choices, std::string path)
      : path_(std::move(path)), edits_(choices.edits), href_(choices.href) {}

  int FileCount() const override { return 1; }
  std::string FileAt(int) const override { return path_; }
  bool EditChecked(markup::Edit edit) const override { return edits_.Contains(edit); }
  bool BackUpChecked() const override { return false; }
  std::string BackUpPrefix() const override { return {}; }
  std::string LinkHref() const override { return href_; }
  void ShowProgress(int, int, const std::string&) override {}
  void ResetStatus() override {}
  void EnableInputs(bool) override {}
  bool EndRequested() const override { return false; }

 private:
  std::string path_;
  markup::EditSet edits_;
  std::string href_;
};

// Keeps the error the run would show; answers its closing message.
class QuietPlatform : public batch::Platform {
 public:
  batch::MessageAnswer ShowMessage(std::string_view, batch::MessageKind,
                                   batch::MessageButtons) override {
    // Returned for each button set, also one without an OK button, since no user is there to
    // choose.
    return batch::MessageAnswer::Ok;
  }
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
  // A later error replaces an earlier one; MakePreview takes an empty string as no error.
  void ShowError(std::string_view message) override { error_.assign(message); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

// Gives the run the text already read and catches its replacement instead
// of writing it.
class CatchingFiles : public files::FileService {
 public:
  explicit CatchingFiles(const std::string& old_text) : old_text_(old_text) {}

  bool CopyWithoutOverwrite(const std::string&, const std::string&) override { return false; }
  // Ignores the path and hands out a copy, so that the text the diff later compares with stays as
  // read. Reserving before the assignment lets one allocation hold the text and the `spare` bytes
  // the caller asks for.
  std::string ReadWholeFile(const std::string&, std::size_t spare) override {
    std::string text;
    text.reserve(old_text_.size() + spare);
    text = old_text_;
    return text;
  }
  void ReplaceContents(const std::string&, std::string_view contents) override {
    new_text_.assign(contents);
    // Tells a replacement by an empty text from no replacement at all; new_text_ is empty in both
    // cases.
    caught_ = true;
  }
  void CommitPending() override {}
  void SyncFolders() override {}

  std::string& new_text() { return new_text_; }
  bool caught() const { return caught_; }

 private:
  // Not a copy: the text must outlive this object, as MakePreview's old_text does.
  const std::string& old_text_;
  std::string new_text_;
  bool caught_ = false;
};

// Decides by lead bytes and the number of continuation bytes after them; an empty text counts as
// UTF-8. DiffPreview takes a piece that fails here as Latin-1.
bool IsUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // 0xC0 and 0xC1 are left out of this range, as they could only start an overlong form of an
      // ASCII character.
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    // A sequence needs more + 1 bytes: a lone 0xC3 at the end has one byte left and more is 1, so
    // it fails before s[i + k] would read past the end.
    if (s.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

// Writes one, two or three bytes of UTF-8, so `code` must stay below 0x10000; DisplayText passes
// at most 0x2421. 0xE4 gives C3 A4, and 0x2421 gives E2 90 A1.
void AppendCodePoint(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character of byte `c` (0x80 or above) in Windows-1252, the code page
// of the legacy pages that are not UTF-8; its five unused bytes as U+FFFD.
unsigned Windows1252(unsigned char c) {
  static constexpr unsigned kC1[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  return c < 0xA0 ? kC1[c - 0x80] : c;
}

// Where the line holding byte `at` starts.
std::size_t LineStart(std::string_view text, std::size_t at) {
  // Without this, at - 1 would wrap to the largest value and rfind would search the whole text
  // from its end.
  if (at == 0) return 0;
  // The search begins one byte before `at`, because a '\n' at `at` itself still belongs to the
  // line it ends.
  const std::size_t nl = text.rfind('\n', at - 1);
  return nl == std::string_view::npos ? 0 : nl + 1;
}

// The end (after its '\n') of the line holding byte `at`, or the text's end.
std::size_t LineEnd(std::string_view text, std::size_t at) {
  // Lets DiffPreview pass an offset beyond the text, as start + window_bytes is for a small file.
  if (at >= text.size()) return text.size();
  const std::size_t nl = text.find('\n', at);
  return nl == std::string_view::npos ? text.size() : nl + 1;
}

// Where line `number` (1-based) of `text` starts; the end when it has fewer.
std::size_t LineOffset(std::string_view text, std::size_t number) {
  std::size_t at = 0;
  for (std::size_t n = 1; n < number && at < text.size(); ++n) at = LineEnd(text, at);
  return at;
}

// A last line without '\n' counts too: "a\nb" has 2 lines, "a\n" has 1 and an empty text has 0.
std::size_t LineCount(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
         (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Pairs the removed and added lines of each change in `lines` (the first
// removed with the first added, and so on) and marks the bytes in which
// each pair differs.
void MarkChangesWithinLines(std::vector<PreviewLine>& lines,
                            const std::vector<std::string_view>& raw, bool latin1,
                            std::size_t max_chars) {
  using Kind = PreviewLine::Kind;
  std::size_t i = 0;
  while (i < lines.size()) {
    if (lines[i].kind != Kind::kRemoved) {
      ++i;
      continue;
    }
    std::vector<std::size_t> removed, added;
    std::size_t j = i;
    for (;
         j < lines.size() && (lines[j].kind == Kind::kRemoved || lines[j].kind == Kind::kNoNewline);
         ++j)
      if (lines[j].kind == Kind::kRemoved) removed.push_back(j);
    for (; j < lines.size() && (lines[j].kind == Kind::kAdded || lines[j].kind == Kind::kNoNewline);
         ++j)
      if (lines[j].kind == Kind::kAdded) added.push_back(j);
    for (std::size_t k = 0; k < removed.size() && k < added.size(); ++k) {
      PreviewLine& old_line = lines[removed[k]];
      PreviewLine& new_line = lines[added[k]];
      markup::ChangedRanges changes = markup::ChangedBytes(raw[removed[k]], raw[added[k]]);
      if (changes.whole) continue;  // the lines' own colours say it all
      old_line.text = DisplayText(raw[removed[k]], latin1, max_chars, changes.removed);
      old_line.marks = std::move(changes.removed);
      new_line.text = DisplayText(raw[added[k]], latin1, max_chars, changes.added);
      new_line.marks = std::move(changes.added);
    }
    i = j;
  }
}

// Lines of a diff line as the preview shows it: the line, and a note when
// it ends the file without a line end.
std::size_t ShownCost(const markup::DiffLine& line) {
  return line.text.empty() || line.text.back() != '\n' ? 2 : 1;
}

// The lines of `hunk` to show in at most `budget` preview lines, in order:
// all when they fit. Otherwise the lines before the first change block that
// does not fit, and of that block its first removed and its first added
// lines, about half of what is left each, so that the hunk never shows one
// side of a change without the other; `cut` is then set.
std::vector<const markup::DiffLine*> LinesWithin(const markup::DiffHunk& hunk, std::size_t budget,
                                                 bool& cut) {
  using Kind = markup::DiffLine::Kind;
  std::vector<const markup::DiffLine*> out;
  const std::vector<markup::DiffLine>& all = hunk.lines;
  std::size_t i = 0;
  while (i < all.size()) {
    if (all[i].kind == Kind::Same) {
      if (ShownCost(all[i]) > budget) break;
      budget -= ShownCost(all[i]);
      out.push_back(&all[i++]);
      continue;
    }
    std::size_t end = i, cost = 0;
    for (; end < all.size() && all[end].kind != Kind::Same; ++end) cost += ShownCost(all[end]);
    if (cost <= budget) {
      budget -= cost;
      for (; i < end; ++i) out.push_back(&all[i]);
      continue;
    }
    std::vector<const markup::DiffLine*> removed, added;
    for (std::size_t k = i; k < end; ++k)
      (all[k].kind == Kind::Removed ? removed : added).push_back(&all[k]);
    // Room for a note after each side's last line, so that both fit.
    const std::size_t room = budget >= 4 ? budget - 2 : 0;
    const bool both = !removed.empty() && !added.empty();
    if (both && room < 2) break;
    std::size_t take_removed = std::min(removed.size(), both ? room / 2 : room);
    const std::size_t take_added = std::min(added.size(), room - take_removed);
    take_removed = std::min(removed.size(), room - take_added);
    out.insert(out.end(), removed.begin(),
               removed.begin() + static_cast<std::ptrdiff_t>(take_removed));
    out.insert(out.end(), added.begin(), added.begin() + static_cast<std::ptrdiff_t>(take_added));
    break;
  }
  if (out.size() < all.size()) cut = true;
  return out;
}

}  // namespace

std::string DisplayText(std::string_view line, bool latin1, std::size_t max_chars) {
  std::vector<markup::ByteRange> none;
  return DisplayText(line, latin1, max_chars, none);
}

std::string DisplayText(std::string_view line, bool latin1, std::size_t max_chars,
                        std::vector<markup::ByteRange>& ranges) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  bool cut = false;
  if (line.size() > max_chars) {
    std::size_t keep = max_chars;
    // Not inside a UTF-8 sequence.
    while (!latin1 && keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    line = line.substr(0, keep);
    cut = true;
  }
  std::string out;
  out.reserve(line.size() + 8);
  // Each range's ends, moved from the line's bytes to the text's.
  std::vector<markup::ByteRange> shown;
  std::size_t next = 0;  // the range whose start or end comes next
  bool in_range = false;
  const auto move_ranges = [&](std::size_t at) {
    while (next < ranges.size()) {
      const markup::ByteRange& r = ranges[next];
      if (!in_range && r.start == at) {
        shown.push_back({out.size(), 0});
        in_range = true;
      }
      if (in_range && r.start + r.length == at) {
        shown.back().length = out.size() - shown.back().start;
        in_range = false;
        ++next;
        continue;
      }
      break;
    }
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    move_ranges(i);
    const char ch = line[i];
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      AppendCodePoint(out, c == 0x7F ? 0x2421u : 0x2400u + c);  // the control pictures
    } else if (c >= 0x80 && latin1) {
      AppendCodePoint(out, Windows1252(c));
    } else {
      out += ch;
    }
  }
  move_ranges(line.size());
  if (in_range) shown.back().length = out.size() - shown.back().start;
  // Whole characters only: a byte-level change may split a UTF-8 sequence.
  const auto continuation = [&out](std::size_t at) {
    return at < out.size() && (static_cast<unsigned char>(out[at]) & 0xC0) == 0x80;
  };
  std::vector<markup::ByteRange> whole;
  for (const markup::ByteRange& r : shown) {
    std::size_t start = r.start, end = r.start + r.length;
    while (start > 0 && continuation(start)) --start;
    while (continuation(end)) ++end;
    if (end == start) continue;
    if (!whole.empty() && whole.back().start + whole.back().length >= start) {
      whole.back().length =
          std::max(whole.back().start + whole.back().length, end) - whole.back().start;
    } else {
      whole.push_back({start, end - start});
    }
  }
  shown = std::move(whole);
  ranges = std::move(shown);
  if (cut) out += "\xE2\x80\xA6";  // "…"
  return out;
}

void DiffPreview(std::string_view old_text, std::string_view new_text, const PreviewLimits& limits,
                 Preview& preview) {
  constexpr std::size_t kContext = 3;
  // Lines before the first difference are equal: the comparison starts
  // `kContext` lines above it, at the same byte in both texts.
  const std::size_t first = static_cast<std::size_t>(
      std::mismatch(old_text.begin(), old_text.end(), new_text.begin(), new_text.end()).first -
      old_text.begin());
  std::size_t start = LineStart(old_text, first);
  for (std::size_t i = 0; i < kContext && start > 0; ++i) start = LineStart(old_text, start - 1);
  const std::size_t lines_before =
      static_cast<std::size_t>(std::count(old_text.begin(), old_text.begin() + start, '\n'));

  // A piece of each text of about the same size; the new one a little
  // larger, for an inserted link.
  const std::size_t old_end = LineEnd(old_text, start + limits.window_bytes);
  const std::size_t new_end = LineEnd(new_text, start + (old_end - start) + 256);
  const std::string_view old_part = old_text.substr(start, old_end - start);
  const std::string_view new_part = new_text.substr(start, new_end - start);
  const bool whole = old_end == old_text.size() && new_end == new_text.size();
  // Near the end of a piece its lines may stand against lines of the other
  // text's next piece: those are not shown.
  std::size_t old_stop = SIZE_MAX, new_stop = SIZE_MAX;
  if (!whole) {
    const std::size_t old_lines = LineCount(old_part), new_lines = LineCount(new_part);
    old_stop = old_lines - std::min<std::size_t>(32, old_lines / 4);
    new_stop = new_lines - std::min<std::size_t>(32, new_lines / 4);
  }
  const bool latin1 = !IsUtf8(old_part) || !IsUtf8(new_part);

  const std::vector<markup::DiffHunk> hunks = markup::DiffLines(old_part, new_part, kContext);
  std::size_t shown = 0;
  std::size_t old_next = 1, new_next = 1;  // the first lines of the pieces not shown
  std::size_t last_old = lines_before;     // the last old line shown
  bool stopped = false;
  for (const markup::DiffHunk& hunk : hunks) {
    std::vector<PreviewLine> lines;
    std::vector<std::string_view> raw;  // each line's bytes; empty for a note
    std::size_t old_count = 0, new_count = 0;
    const std::size_t budget = limits.max_lines > shown + 1 ? limits.max_lines - shown - 1 : 0;
    const std::vector<const markup::DiffLine*> selected = LinesWithin(hunk, budget, stopped);
    for (const markup::DiffLine* shown_diff_line : selected) {
      const markup::DiffLine& line = *shown_diff_line;
      const bool has_old = line.kind != markup::DiffLine::Kind::Added;
      const bool has_new = line.kind != markup::DiffLine::Kind::Removed;
      const bool no_newline = line.text.empty() || line.text.back() != '\n';
      if ((has_old && line.old_number > old_stop) || (has_new && line.new_number > new_stop)) {
        stopped = true;
        break;
      }
      PreviewLine shown_line;
      switch (line.kind) {
        case markup::DiffLine::Kind::Same:
          shown_line.kind = PreviewLine::Kind::kSame;
          break;
        case markup::DiffLine::Kind::Removed:
          shown_line.kind = PreviewLine::Kind::kRemoved;
          break;
        case markup::DiffLine::Kind::Added:
          shown_line.kind = PreviewLine::Kind::kAdded;
          break;
      }
      if (has_old) {
        ++old_count;
        shown_line.old_number = lines_before + line.old_number;
        old_next = line.old_number + 1;
        last_old = shown_line.old_number;
      }
      if (has_new) {
        ++new_count;
        shown_line.new_number = lines_before + line.new_number;
        new_next = line.new_number + 1;
      }
      shown_line.text = DisplayText(line.text, latin1, limits.max_line_chars);
      raw.resize(lines.size());
      raw.push_back(line.text);
      lines.push_back(std::move(shown_line));
      if (no_newline)
        lines.push_back(
            {PreviewLine::Kind::kNoNewline, 0, 0, std::string(texts::kPreviewNoNewline)});
    }
    raw.resize(lines.size());
    MarkChangesWithinLines(lines, raw, latin1, limits.max_line_chars);
    if (!lines.empty()) {
      // The hunk's line as GNU diff writes it, for the lines shown: the
      // first line's number, or for a side without lines the one before.
      const auto range = [&](std::size_t hunk_start, std::size_t hunk_count, std::size_t count) {
        const std::size_t at =
            lines_before + (count == 0 && hunk_count > 0 ? hunk_start - 1 : hunk_start);
        return std::to_string(at) + (count == 1 ? "" : "," + std::to_string(count));
      };
      PreviewLine header{PreviewLine::Kind::kHunk, 0, 0,
                         "@@ -" + range(hunk.old_start, hunk.old_count, old_count) + " +" +
                             range(hunk.new_start, hunk.new_count, new_count) + " @@"};
      preview.lines.push_back(std::move(header));
      shown += 1 + lines.size();
      for (PreviewLine& line : lines) preview.lines.push_back(std::move(line));
    }
    if (stopped) break;
  }
  if (!stopped && whole) return;
  // Whatever follows the lines shown, in both texts.
  const std::size_t old_rest = start + LineOffset(old_part, old_next);
  const std::size_t new_rest = start + LineOffset(new_part, new_next);
  if (old_text.substr(old_rest) != new_text.substr(new_rest))
    preview.limit_note = texts::PreviewLimitNote(shown, last_old);
}

namespace {

// `preview` turned into the error display of `message`, keeping its title
// and path.
Preview Failed(Preview preview, std::string message) {
  // Starts from a fresh Preview, so that counts or diff lines made before the failure do not
  // appear beside the error.
  Preview failed;
  failed.outcome = Preview::Outcome::kUnreadable;
  failed.message = std::move(message);
  failed.title = std::move(preview.title);
  failed.path = std::move(preview.path);
  return failed;
}

void AddWarnings(const std::vector<markup::EditWarning>& found, Preview& preview) {
  if (found.empty()) return;
  std::array<std::size_t, markup::kWarningPlaceCount> per_place{};
  preview.warnings.reserve(found.size());
  for (const markup::EditWarning& w : found) {
    ++per_place[static_cast<std::size_t>(w.place)];
    const std::string text = batch::WarningText(w);
    preview.warnings.push_back(
        {w.line, w.column, texts::PreviewWarningLine(w.line, w.column, text)});
  }
  preview.warning_counts = texts::WarningCounts(per_place);
}

}  // namespace

PreviewColours PreviewColoursFor(bool dark_base) {
  if (dark_base)
    return {{0x5c, 0x1a, 0x1a}, {0x1a, 0x4a, 0x1f}, {0x8a, 0x1f, 0x1f}, {0x14, 0x5a, 0x1a}};
  return {{0xff, 0xdc, 0xdc}, {0xd8, 0xf5, 0xd8}, {0xff, 0xa8, 0xa8}, {0x9c, 0xe6, 0x9c}};
}

std::size_t NumberWidth(const Preview& preview) {
  std::size_t largest = 0;
  for (const PreviewLine& line : preview.lines)
    largest = std::max({largest, line.old_number, line.new_number});
  return std::to_string(largest).size();
}

std::string PreviewRow(const PreviewLine& line, std::size_t width) {
  using Kind = PreviewLine::Kind;
  std::string row;
  row.reserve(PreviewTextColumn(width) + line.text.size());
  if (line.kind == Kind::kHunk || line.kind == Kind::kNoNewline) {
    row.assign(PreviewTextColumn(width), ' ');
    row += line.text;
    return row;
  }
  const auto number = [&](std::size_t n) {
    const std::string digits = n == 0 ? std::string() : std::to_string(n);
    row.append(width - std::min(width, digits.size()), ' ');
    row += digits;
  };
  number(line.old_number);
  row += ' ';
  number(line.new_number);
  row += ' ';
  row += line.kind == Kind::kRemoved ? '-' : line.kind == Kind::kAdded ? '+' : ' ';
  row += ' ';
  row += line.text;
  return row;
}

std::size_t LineIndexOf(const Preview& preview, std::size_t old_line) {
  for (std::size_t i = 0; i < preview.lines.size(); ++i) {
    const PreviewLine& line = preview.lines[i];
    if (line.old_number >= old_line) return i;
  }
  return std::string::npos;
}

PreviewChoices PreviewChoices::Of(const batch::RunHost& window) {
  return {batch::TickedEdits(window), window.LinkHref()};
}

Preview MakePreview(const batch::RunHost& window, const std::string& path,
                    files::FileService& files, const PreviewLimits& limits) {
  return MakePreview(PreviewChoices::Of(window), path, files, limits);
}

Preview MakePreview(const PreviewChoices& choices, const std::string& path,
                    files::FileService& files, const PreviewLimits& limits) {
  Preview preview;
  preview.path = path;
  preview.title = texts::PreviewTitle(files::ExtractFileName(path));
  const markup::EditSet choice = choices.edits;
  // The run's own start check: no edit ticked, no preview.
  OneFileWindow window(choices, path);
  if (batch::NoEditTicked(window)) {
    preview.outcome = Preview::Outcome::kNoAction;
    preview.message = std::string(texts::kNoActionSelected);
    return preview;
  }
  try {
    const std::string old_text = files.ReadWholeFile(path, 0);
    // The counts and the warnings, beside the run's edits.
    std::vector<markup::EditWarning> found;
    markup::EditCounts counts;
    std::exception_ptr counting_failed;
    std::jthread counting([&] {
      try {
        found = markup::FindEditWarnings(old_text, choice);
        std::string counted = old_text;
        counts = markup::CountEdits(counted, choice, markup::PercentEncodeNonAscii(choices.href));
      } catch (...) {
        counting_failed = std::current_exception();
      }
    });
    // The run itself edits the text; its replacement is caught.
    QuietPlatform platform;
    CatchingFiles caught(old_text);
    batch::RunBatch(window, platform, caught);
    counting.join();
    if (counting_failed) std::rethrow_exception(counting_failed);
    preview.edit_counts = counts;
    if (!platform.error().empty() || !caught.caught()) {
      preview.outcome = Preview::Outcome::kUnreadable;
      preview.message =
          platform.error().empty() ? std::string(texts::kUnknownError) : platform.error();
      return preview;
    }
    const std::string& new_text = caught.new_text();
    if (old_text == new_text) {
      preview.outcome = Preview::Outcome::kUnchanged;
      preview.message = markup::LooksLikeUtf16(old_text) ? texts::PreviewUtf16Message(path)
                                                         : texts::PreviewUnchangedMessage(path);
      return preview;
    }
    preview.counts = batch::CountsText(preview.edit_counts, choice);
    DiffPreview(old_text, new_text, limits, preview);
    AddWarnings(found, preview);
  } catch (const std::bad_alloc&) {
    return Failed(std::move(preview), std::string(texts::kOutOfMemory));
  } catch (const std::exception& error) {
    // A file that cannot be read: the run's message, e.g.
    // "Datei %s kann nicht geöffnet werden".
    return Failed(std::move(preview), error.what());
  }
  return preview;
}

}  // namespace window
