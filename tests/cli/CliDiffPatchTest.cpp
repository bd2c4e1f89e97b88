// The diffs of `karvelo-cli --dry-run --diff` against what a real run
// writes: on random trees (links, names with blanks, tabs, quotes and
// Latin-1 bytes, CRLF line ends, NUL bytes, Latin-1 text, files without a
// last line end), GNU patch -p1 applies the printed diff to a copy of the
// tree, and the copy then equals the tree after the real run. Also: every
// changed file gets its diff when the program's first free descriptor is 0.
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CliProcess.h"
#include "FileHelpers.h"

namespace test_support {
namespace {

using namespace std::string_literals;

// Runs `patch` with `arguments` in `folder`; its exit code, or -1.
int RunPatch(const std::string& folder, const std::vector<std::string>& arguments,
             const std::string& log) {
  return RunProgram("patch", arguments,
                    {.input = "/dev/null",
                     .output = log,
                     .error_to_output = true,
                     .folder = folder,
                     .search_path = true})
      .ExitCode();
}

// Kinds and bytes of every entry below `root` (links by their target),
// by their path below it.
std::map<std::string, std::pair<std::string, std::string>> Contents(const std::string& root) {
  std::map<std::string, std::pair<std::string, std::string>> contents;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string key = entry.path().lexically_relative(root).string();
    if (entry.is_symlink()) contents[key] = {"link", fs::read_symlink(entry.path()).string()};
    else if (entry.is_directory()) contents[key] = {"folder", ""};
    else contents[key] = {"file", test_support::ReadFile(entry.path().string())};
  }
  return contents;
}

class RandomTree {
 public:
  explicit RandomTree(unsigned seed) : random_(seed) {}

  // Writes a tree of pages, other files and links below `site`.
  void Write(const std::string& site) {
    const std::vector<std::string> folders = {"", "sub dir/", "sub dir/tief/", "t\tab/"};
    std::vector<std::string> pages;
    const std::size_t count = 3 + Pick(8);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& folder = folders[Pick(folders.size())];
      const std::string name = folder + Name() + std::to_string(i) + Extension();
      fs::create_directories(fs::path(site) / folder);
      test_support::WriteFile(site + "/" + name, Text());
      pages.push_back(name);
    }
    // Links: to a page (relative, from another folder too), to a missing
    // file, and to a file of another kind.
    fs::create_directories(site + "/sub dir");
    for (int i = 0; i < 3; ++i) {
      const std::string target = pages[Pick(pages.size())];
      const std::string link =
          i == 0 ? "link" + std::to_string(i) + ".html" : "sub dir/l " + std::to_string(i) + ".htm";
      const std::string text = i == 0 ? target : "../" + target;
      fs::create_symlink(text, site + "/" + link);
    }
    fs::create_symlink("weg.html", site + "/dangling.html");
    test_support::WriteFile(site + "/notes.txt", Text());
    fs::create_symlink("notes.txt", site + "/notes.html");
  }

  // A random nonempty choice of edits.
  std::vector<std::string> Edits() {
    std::vector<std::string> edits;
    while (edits.empty()) {
      if (Pick(2)) edits.push_back("--remove-font");
      if (Pick(2)) edits.push_back("--remove-align");
      if (Pick(2)) edits.push_back("--remove-stylesheet");
      if (Pick(2)) edits.insert(edits.end(), {"--add-stylesheet", "neu.css"});
    }
    return edits;
  }

 private:
  std::size_t Pick(std::size_t n) { return random_() % n; }

  std::string Name() {
    const std::vector<std::string> names = {"a",    "b c",     "t\tx",     "caf\xe9",
                                            "q\"u", "back\\s", "backup_a", "x"};
    return names[Pick(names.size())];
  }

  std::string Extension() {
    const std::vector<std::string> extensions = {".html", ".htm", ".HTML", ".php3", ".css"};
    return extensions[Pick(extensions.size())];
  }

  std::string Text() {
    const std::vector<std::string> lines = {
        "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\">",
        "<TITLE>T\xe4tigkeit</TITLE></HEAD>",
        "<P ALIGN=center><FONT face=\"Arial\">Hallo</FONT></P>",
        "<TD ALIGN=right>\xfc\xdf</TD>",
        "nur Text",
        "mit\0NUL"s,
        "",
        "<head>",
    };
    const std::vector<std::string> ends = {"\n", "\r\n", "\r\n", "\n\r"};
    std::string text;
    const int count = static_cast<int>(Pick(40));
    for (int i = 0; i < count; ++i) text += lines[Pick(lines.size())] + ends[Pick(ends.size())];
    if (Pick(3) == 0) text += "ohne Zeilenende <FONT size=1>";
    return text;
  }

  std::mt19937 random_;
};

TEST(CliDiffPatch, PatchedCopyEqualsTheRealRunOnRandomTrees) {
  for (unsigned seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test_support::TempFolder root(test_support::FastTempBase());
    const std::string run = root / "run", copy = root / "copy";
    RandomTree tree(seed);
    tree.Write(run + "/site");
    fs::copy(run, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::vector<std::string> edits = tree.Edits();

    std::vector<std::string> dry = {"--dry-run", "--diff"};
    dry.insert(dry.end(), edits.begin(), edits.end());
    dry.push_back("site");
    const CliResult preview = RunKarveloCli(dry, nullptr, {.folder = run});
    ASSERT_EQ(preview.exit_code, 0) << preview.err;

    std::vector<std::string> real = edits;
    real.push_back("site");
    const CliResult done = RunKarveloCli(real, nullptr, {.folder = run});
    ASSERT_EQ(done.exit_code, 0) << done.err;

    if (preview.out.find("\n--- ") != std::string::npos) {
      const std::string diff = root / "diff", log = root / "log";
      test_support::WriteFile(diff, preview.out);
      EXPECT_EQ(RunPatch(copy + "/site", {"-p1", "-f", "--no-backup-if-mismatch", "-i", diff}, log),
                0)
          << test_support::ReadFile(log) << "\ndiff:\n"
          << preview.out;
    }
    EXPECT_EQ(Contents(copy), Contents(run)) << "diff:\n" << preview.out;
  }
}

// Descriptor 0 closed: the program's first new descriptor is 0, then 3 (a
// diff made by a child fed through descriptors 3 and 4 lost its text here).
TEST(CliDiffPatch, EveryChangedFileHasItsDiffWithInputClosed) {
  test_support::TempFolder tree(test_support::FastTempBase());
  std::vector<std::string> args = {"--dry-run", "--diff", "--remove-align"};
  for (int i = 0; i < 6; ++i) {
    const std::string path = tree / ("f" + std::to_string(i) + ".html");
    test_support::WriteFile(path, "<P ALIGN=left>" + std::to_string(i) + "</P>\n");
    args.push_back(path);
  }
  const CliResult r = RunKarveloCli(args, nullptr, {.close_input = true});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (int i = 0; i < 6; ++i) {
    const std::string path = tree / ("f" + std::to_string(i) + ".html");
    EXPECT_NE(r.out.find("--- " + path + "\n+++ " + path + "\n@@ -1 +1 @@\n-<P ALIGN=left>" +
                         std::to_string(i) + "</P>\n+<P >" + std::to_string(i) + "</P>\n"),
              std::string::npos)
        << r.out;
  }
}

}  // namespace
}  // namespace test_support
