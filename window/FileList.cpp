/*
 * Turns dropped URI lists and program arguments into list paths, and builds the texts that tell
 * what an addition left out. The functions keep no state and pass paths on as bytes. A URI line is
 * trimmed, checked for scheme and host, cut at a query and then percent-decoded, in that order.
 * Input that does not qualify is skipped without an error, so a caller sees a shorter result
 * rather than a failure.
 */
#include "window/FileList.h"

#include <cctype>

#include "texts/Texts.h"

namespace window {
namespace {

std::string_view Trimmed(std::string_view line) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

// Only ASCII letters change, whatever the locale, which is enough for comparing a scheme or a host
// with a lower-case literal.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" becomes 'A'; a '%' not followed by two hex digits stays as it is.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        // With the loop's own step this passes all three characters, and the decoded byte is not
        // looked at again: "%2541" gives "%41", not "A".
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

#ifdef _WIN32
bool IsAbsolute(std::string_view path) {
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) return true;
  // The cast matters: std::isalpha is undefined for a negative char, which a UTF-8 byte can be.
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}
constexpr char kSeparator = '\\';
#else
bool IsAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }
constexpr char kSeparator = '/';
#endif

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

}  // namespace

std::vector<std::string> LocalPathsFromUriList(std::string_view uri_list) {
  std::vector<std::string> paths;
  while (!uri_list.empty()) {
    const std::size_t end = uri_list.find('\n');
    const std::string_view raw_line = uri_list.substr(0, end);
    // The last line may lack its line feed. There npos + 1 would wrap to 0, remove nothing and
    // keep the loop running for ever.
    uri_list.remove_prefix(end == std::string_view::npos ? uri_list.size() : end + 1);

    const std::string_view line = Trimmed(raw_line);
    if (line.empty() || line.front() == '#') continue;
    if (line.size() < 5 || Lower(line.substr(0, 5)) != "file:") continue;
    std::string_view rest = line.substr(5);
    if (rest.substr(0, 2) == "//") {
      // The search starts behind the two slashes: "//localhost/d/a" finds 11 and leaves "/d/a",
      // while "///d/a" finds 2, which makes the host empty.
      const std::size_t slash = rest.find('/', 2);
      if (slash == std::string_view::npos) continue;
      const std::string host = Lower(rest.substr(2, slash - 2));
      if (!host.empty() && host != "localhost") continue;  // another machine's file
      rest = rest.substr(slash);
    }
    if (rest.empty() || rest.front() != '/') continue;
    // A query or fragment is no part of the path; a name holding '?' or '#'
    // comes percent-encoded.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path = PercentDecoded(rest);
    // Checked after decoding, since "%00" turns into a NUL byte only there.
    if (!path.empty() && path.find('\0') == std::string::npos) paths.push_back(std::move(path));
  }
  return paths;
}

std::vector<std::string> ArgumentPaths(const std::vector<std::string>& arguments,
                                       const std::string& current_folder) {
  std::vector<std::string> paths;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (current_folder.empty() || IsAbsolute(argument)) {  // nothing to go by, or nothing to do
      paths.push_back(argument);
      continue;
    }
    std::string_view relative = argument;
    // A loop, so "././a.html" loses both prefixes; "../a.html" is kept and simply joined.
    while (relative.size() >= 2 && relative[0] == '.' && IsSeparator(relative[1]))
      relative.remove_prefix(2);
    if (relative == ".") relative = {};
    std::string path = current_folder;
    // back() needs a non-empty string, which the test of current_folder above ensures. A folder
    // such as "/" gets no second separator.
    if (!IsSeparator(path.back())) path += kSeparator;
    path += relative;
    paths.push_back(std::move(path));
  }
  return paths;
}

// With 3 entries left, removing 1 keeps index 1, now the next entry; with 0 left, removing 0 gives
// 0 - 1 = -1.
int SelectionAfterRemoving(int removed, int new_count) {
  return removed <= new_count - 1 ? removed : new_count - 1;
}

namespace {
constexpr std::size_t kLinesShown = 10;
}  // namespace

std::string LeftOutNote(const batch::NamedPathFiles& found, std::string_view prefix) {
  std::string note;
  const auto line = [&note](std::string_view text) {
    if (!note.empty()) note += '\n';
    note += text;
  };
  if (!found.backups_left_out.empty())
    line(texts::BackupsNotListedNote(static_cast<int>(found.backups_left_out.size()), prefix));
  if (!found.links_outside.empty()) {
    line(texts::kLinksOutsideNotListed);
    for (std::size_t i = 0; i < found.links_outside.size() && i < kLinesShown; ++i)
      line(found.links_outside[i].first + " -> " + found.links_outside[i].second);
    if (found.links_outside.size() > kLinesShown) line("...");
  }
  const std::size_t other_links = found.dangling_links.size() + found.links_to_other_files.size();
  if (other_links > 0) line(texts::LinksNotListedNote(static_cast<int>(other_links)));
  return note;
}

std::string UnreadableFoldersText(const std::vector<std::string>& folders) {
  if (folders.empty()) return {};
  std::string text(texts::kUnreadableFolders);
  for (std::size_t i = 0; i < folders.size() && i < kLinesShown; ++i) {
    text += '\n';
    text += folders[i];
  }
  // Exactly ten folders end without the dots; eleven give the heading, ten names and "...".
  if (folders.size() > kLinesShown) text += "\n...";
  return text;
}

}  // namespace window
