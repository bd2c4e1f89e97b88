#include "cli/PathList.h"

#include <cerrno>

#include "texts/Texts.h"

namespace cli {

void SplitPathList(std::string_view text, bool null_separated, std::vector<std::string>& paths) {
  const char separator = null_separated ? '\0' : '\n';
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    std::string_view entry = text.substr(0, end);
    // A list written on Windows ends its lines in CR LF: the CR is the line
    // end's, and no name on a list of lines ends in CR.
    while (!null_separated && !entry.empty() && entry.back() == '\r') entry.remove_suffix(1);
    if (!entry.empty()) paths.emplace_back(entry);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string ReadPathList(const std::string& source, std::FILE* in, bool null_separated,
                         std::vector<std::string>& paths) {
  errno = 0;
  std::FILE* file = source == "-" ? in : std::fopen(source.c_str(), "rb");
  if (file == nullptr) return texts::WithReason(texts::PathListUnreadableMessage(source), errno);
  std::string text;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  const int read_error = errno;
  const bool failed = std::ferror(file) != 0;
  if (file != in) std::fclose(file);
  if (failed) {
    return texts::WithReason(
        texts::FileStepError(source == "-" ? "-" : source, texts::kStreamReadError), read_error);
  }
  SplitPathList(text, null_separated, paths);
  return {};
}

}  // namespace cli
