#include "cli/Console.h"

#include <string>

#include "cli/CliSystem.h"
#include "files/Paths.h"

namespace cli {

namespace {

// The first `columns` characters of a UTF-8 text (counted as code points).
std::string_view FitToColumns(std::string_view text, std::size_t columns) {
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (shown == columns) return text.substr(0, i);
    ++shown;
  }
  return text;
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  const auto is_control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
  const auto is_c1 = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
  };
  std::size_t first = 0;
  while (first < text.size() && !is_control(static_cast<unsigned char>(text[first])) &&
         !is_c1(first))
    ++first;
  if (first == text.size()) return std::string(text);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped(text.substr(0, first));
  for (std::size_t i = first; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (is_c1(i)) {
      const auto code = static_cast<unsigned char>(text[++i]);
      escaped += "\\u00";
      escaped += kHex[code >> 4];
      escaped += kHex[code & 0xF];
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (is_control(c)) {
      escaped += "\\x";
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xF];
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

Console::Console(std::FILE* out, std::FILE* err, std::FILE* in, ConsoleSettings settings)
    : out_(out), err_(err), in_(in), settings_(settings) {}

Console::~Console() { ClearProgress(); }

bool Console::ProgressDue() const {
  return settings_.progress &&
         (!progress_drawn_ || settings_.now() - last_draw_ >= kProgressInterval);
}

void Console::Progress(std::string_view text, bool force) {
  if (!settings_.progress) return;
  // Spaced from the last drawing, not from the last clearing: a dry run
  // clears the line with every file's line and must not redraw it each time.
  const auto now = settings_.now();
  if (!force && progress_drawn_ && now - last_draw_ < kProgressInterval) return;
  last_draw_ = now;
  progress_drawn_ = true;
  // Leave the last column free, so the line never wraps.
  const std::string escaped = EscapeControlCharacters(text);
  const std::string_view shown = FitToColumns(escaped, TerminalColumns(err_) - 1);
  std::fputs("\r\x1b[K", err_);
  std::fwrite(shown.data(), 1, shown.size(), err_);
  std::fflush(err_);
  progress_shown_ = true;
}

void Console::ClearProgress() {
  if (!progress_shown_) return;
  std::fputs("\r\x1b[K", err_);
  std::fflush(err_);
  progress_shown_ = false;
}

namespace {
// On Windows the output is UTF-8 for the console and pipes alike: a name
// that is not (no Windows file can have it) shows its bytes escaped, as
// the file services' messages do. Elsewhere a name's bytes go out as they
// are.
#ifdef _WIN32
std::string Printable(std::string_view line) { return files::EscapeInvalidUtf8(line); }
#else
std::string_view Printable(std::string_view line) { return line; }
#endif
}  // namespace

void Console::Out(std::string_view raw) {
  ClearProgress();
  const std::string shown = EscapeControlCharacters(Printable(raw));
  std::fwrite(shown.data(), 1, shown.size(), out_);
  std::fputc('\n', out_);
  // Not flushed here: a terminal's stream is line-buffered anyway, and a
  // dry run's list into a file or pipe is written in blocks. The error
  // stream and a child's output flush it first.
}

void Console::OutNulTerminated(std::string_view record) {
  ClearProgress();
  std::fwrite(record.data(), 1, record.size(), out_);
  std::fputc('\0', out_);
}

void Console::Error(std::string_view raw) {
  ClearProgress();
  const auto line = Printable(raw);
  std::fflush(out_);
  const std::string shown = EscapeControlCharacters(line);
  std::fwrite(shown.data(), 1, shown.size(), err_);
  std::fputc('\n', err_);
  std::fflush(err_);
}

bool Console::AskYes(std::string_view question) {
  if (!settings_.interactive) return false;
  ClearProgress();
  std::fflush(out_);
  const std::string shown = EscapeControlCharacters(question);
  std::fwrite(shown.data(), 1, shown.size(), err_);
  std::fputs(" [j/n] ", err_);
  std::fflush(err_);
  char line[64];
  if (!std::fgets(line, sizeof line, in_)) {
    std::fputc('\n', err_);
    return false;
  }
  return line[0] == 'j' || line[0] == 'J' || line[0] == 'y' || line[0] == 'Y';
}

std::FILE* Console::OutForChild() {
  ClearProgress();
  std::fflush(out_);
  return out_;
}

}  // namespace cli
