/*
 * Reads a whole path list from a named file or an open stream, then splits it and appends the
 * entries to the caller's paths. When opening or reading fails, the paths stay as they were and a
 * message is returned.
 */
#include "cli/PathList.h"

#include "batch/Texts.h"

namespace cli {

void SplitPathList(std::string_view text, bool null_separated, std::vector<std::string>& paths) {
  const char separator = null_separated ? '\0' : '\n';
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    const std::string_view entry = text.substr(0, end);
    // Empty entries are dropped, and the last one needs no separator: "a\n\nb" gives a and b.
    if (!entry.empty()) paths.emplace_back(entry);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string ReadPathList(const std::string& source, std::FILE* in, bool null_separated,
                         std::vector<std::string>& paths) {
  std::FILE* file = source == "-" ? in : std::fopen(source.c_str(), "rb");
  if (file == nullptr) return batch::texts::CannotOpenMessage(source);
  std::string text;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  // Tested before fclose, which ends the stream's use.
  const bool failed = std::ferror(file) != 0;
  if (file != in) std::fclose(file);
  if (failed) return std::string(batch::texts::kStreamReadError);
  SplitPathList(text, null_separated, paths);
  return {};
}

}  // namespace cli
