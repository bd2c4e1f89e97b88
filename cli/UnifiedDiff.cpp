/*
 * Resolves the name to print, builds the whole diff in memory and writes it in one go, so a
 * failure while comparing leaves no partial output.
 */
#include "cli/UnifiedDiff.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>

#include "markup/LineDiff.h"
#include "texts/Texts.h"

namespace cli {

#ifdef _WIN32
// On Windows the diff names the file by the path as given: links are not
// followed there.
std::string DiffName(const std::string& path) { return path; }
#else
std::string DiffName(const std::string& path) {
  namespace fs = std::filesystem;
  std::string name = path;
  bool linked = false;
  // As many links as the system follows in one path.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    // Some links report size 0, hence the fallback. The extra byte exposes a cut-off target: for
    // size 9 the buffer holds 10, and a result of 10 is rejected below.
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t got = ::readlink(name.c_str(), target.data(), target.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= target.size()) break;
    target.resize(static_cast<std::size_t>(got));
    const std::size_t slash = name.rfind('/');
    // "site/l.html" with target "../alt/a.html" becomes "site/../alt/a.html", which the
    // normalizing at the end shortens to "alt/a.html".
    name = target.front() == '/' || slash == std::string::npos ? target
                                                               : name.substr(0, slash + 1) + target;
    linked = true;
  }
  if (!linked) return path;
  return fs::path(name).lexically_normal().native();
}
#endif

std::string WriteUnifiedDiff(std::FILE* out, const std::string& path, std::string_view old_text,
                             std::string_view new_text) {
  const std::vector<markup::DiffHunk> hunks = markup::DiffLines(old_text, new_text);
  const std::string name = DiffName(path);
  std::string text;
  markup::AppendUnifiedDiff(text, name, name, hunks);
  // Buffered output may fail only when flushed, so both results are checked before success is
  // reported.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
    return texts::DiffNotWrittenMessage(texts::SystemReason(errno));
  return {};
}

}  // namespace cli
