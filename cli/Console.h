// The terminal side of karvelo-cli: the output stream (results, dry-run lines,
// diffs), the error stream (messages, warnings), a progress line redrawn in
// place on the error stream, and questions read from the input stream.
//
// The progress line is drawn only when the error stream is a terminal and
// --quiet is not given; every other output first clears it, so a message
// never ends up in the middle of it. It is redrawn at most ten times a second
// (a run reports several times per file, and a dry run prints a line per
// file, which clears it): reports in between are dropped unless forced.
//
//   Console console(stdout, stderr, stdin, {.progress = true, .interactive = true});
//   console.Progress("[3/10] a.html: wird geladen...");
//   console.Error("Fehler: Datei a.html kann nicht geöffnet werden.");
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

struct ConsoleSettings {
  bool progress = false;     // draw the progress line on the error stream
  bool interactive = false;  // questions may be asked (input and error stream are terminals)
  // The clock that spaces the redraws (tests give their own).
  std::chrono::steady_clock::time_point (*now)() = &std::chrono::steady_clock::now;
};

// `text` with every control character written as an escape, so that a name
// can neither break a line nor move the cursor or change colours on a
// terminal: line feed, carriage return and tab as \n, \r, \t, the other C0
// characters and DEL as \xHH, the C1 characters of UTF-8 (U+0080 to U+009F)
// as \u00HH. Everything else, backslashes and other UTF-8 included, stays.
//   EscapeControlCharacters("a\nb\x1b[31m.html") -> "a\\nb\\x1b[31m.html"
std::string EscapeControlCharacters(std::string_view text);

// The least time between two drawings of the progress line.
inline constexpr std::chrono::milliseconds kProgressInterval{100};

class Console {
 public:
  Console(std::FILE* out, std::FILE* err, std::FILE* in, ConsoleSettings settings);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console();

  // Redraws the progress line with `text` when kProgressInterval has passed
  // since it was last drawn (also when it was cleared since); `force` draws
  // at once. ProgressDue() tells beforehand whether an unforced call draws,
  // so a caller can skip building a text that would be dropped.
  void Progress(std::string_view text, bool force = false);
  bool ProgressDue() const;

  // One line on the output stream, or on the error stream, with its control
  // characters escaped (EscapeControlCharacters): one line is one message.
  void Out(std::string_view line);
  // `record` as it is, followed by a NUL byte, on the output stream
  // (--print0: names for xargs -0).
  void OutNulTerminated(std::string_view record);
  void Error(std::string_view line);

  // Asks `question` with the answers j(a)/n(ein) and returns true for yes.
  // False at once when the console is not interactive or the input ends.
  bool AskYes(std::string_view question);

  // Clears the progress line and flushes the output stream, for output
  // written to the stream directly next (the diff).
  std::FILE* OutForChild();

  bool interactive() const { return settings_.interactive; }
  bool shows_progress() const { return settings_.progress; }

 private:
  void ClearProgress();

  std::FILE* out_;
  std::FILE* err_;
  std::FILE* in_;
  ConsoleSettings settings_;
  bool progress_shown_ = false;
  bool progress_drawn_ = false;  // drawn at least once: last_draw_ holds
  std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace cli
