// Where the edits touch code or text, as the command tells it: one line per
// place in the compiler form on the error stream, in a dry run, --check and
// a real run; only the count with --quiet; and --markup-only, which leaves
// the code alone and so has nothing to warn about.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliProcess.h"
#include "FileHelpers.h"

namespace test_support {
namespace {

// A legacy page with PHP, JavaScript, VALIGN and ALIGN in running text, and
// markup the edits are meant for.
const char kPage[] =
    "<HTML>\n"
    "<?php if ($align==\"left\") { ?>\n"
    "<P ALIGN=center><FONT size=2>Preise</FONT></P>\n"
    "<script>el.align=\"center\"; x=1;</script>\n"
    "<TD VALIGN=top>Set ALIGN=links here</TD>\n";

std::vector<std::string> WarningLines(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < err.size()) {
    const std::size_t end = err.find('\n', at);
    const std::string line = err.substr(at, end - at);
    if (line.find(": Warnung: ") != std::string::npos) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

struct Mode {
  const char* name;
  std::vector<std::string> arguments;
  int exit_code;
};
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class CliWarnings : public testing::TestWithParam<Mode> {};

TEST_P(CliWarnings, NameEachPlaceWithLineAndColumn) {
  TempFolder root(FastTempBase());
  const std::string page = root / "a.php3";
  WriteFile(page, kPage);
  std::vector<std::string> args = GetParam().arguments;
  args.insert(args.end(), {"--remove-align", page});
  const CliResult r = RunKarveloCli(args);
  EXPECT_EQ(r.exit_code, GetParam().exit_code) << r.err;
  EXPECT_EQ(
      WarningLines(r.err),
      (std::vector<std::string>{
          page + ":2:12: Warnung: ALIGN-Attribut in Servercode (<? ?> oder <% %>) wird entfernt",
          page + ":4:12: Warnung: ALIGN-Attribut in einem Skript wird entfernt",
          page + ":5:6: Warnung: ALIGN= am Ende eines längeren Attributnamens wird entfernt "
                 "(aus VALIGN= wird V)",
          page + ":5:20: Warnung: ALIGN-Attribut im Fließtext außerhalb eines Tags wird "
                 "entfernt"}))
      << r.err;
  EXPECT_NE(r.err.find("4 Warnungen: Stellen, an denen die Bearbeitungen Code oder Text treffen"),
            std::string::npos)
      << r.err;
}

INSTANTIATE_TEST_SUITE_P(Modes, CliWarnings,
                         testing::Values(Mode{"DryRun", {"--dry-run"}, 0},
                                         Mode{"Check", {"--check"}, 1}, Mode{"Run", {}, 0}),
                         [](const testing::TestParamInfo<Mode>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The closing summary counts what each ticked edit changed in all files.
TEST(CliWarnings, TheSummaryCountsEachEditsChanges) {
  TempFolder root(FastTempBase());
  WriteFile(root / "a.html", kPage);
  WriteFile(root / "b.html", "<FONT>x</FONT><FONT>y</FONT>\n");
  const CliResult r = RunKarveloCli({"--remove-font", "--remove-align", root.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("Änderungen: 6 FONT-Tags, 5 ALIGN-Attribute\n"), std::string::npos) << r.out;
}

TEST(CliWarnings, QuietGivesOnlyTheirNumber) {
  TempFolder root(FastTempBase());
  WriteFile(root / "a.html", kPage);
  const CliResult r = RunKarveloCli({"--quiet", "--dry-run", "--remove-align", root / "a.html"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(WarningLines(r.err).empty()) << r.err;
  EXPECT_NE(r.err.find("4 Warnungen"), std::string::npos) << r.err;
}

// --markup-only keeps the PHP and JavaScript lines and VALIGN, and still
// removes the markup's ALIGN attribute and FONT tags; nothing to warn about.
TEST(CliWarnings, MarkupOnlyLeavesTheCodeAndWarnsOfNothing) {
  TempFolder root(FastTempBase());
  WriteFile(root / "a.html", kPage);
  const CliResult r =
      RunKarveloCli({"--markup-only", "--remove-font", "--remove-align", root / "a.html"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(WarningLines(r.err).empty()) << r.err;
  EXPECT_EQ(ReadFile(root / "a.html"),
            "<HTML>\n"
            "<?php if ($align==\"left\") { ?>\n"
            "<P >Preise</P>\n"
            "<script>el.align=\"center\"; x=1;</script>\n"
            "<TD VALIGN=top>Set ALIGN=links here</TD>\n");
}

// A UTF-16 page cannot be edited: it is said so, not called unchanged in
// silence.
TEST(CliWarnings, Utf16PageIsToldNotEdited) {
  TempFolder root(FastTempBase());
  const std::string page = root / "a.html";
  const std::string text = std::string("\xFF\xFE<\0F\0O\0N\0T\0>\0", 14);
  WriteFile(page, text);
  const CliResult r = RunKarveloCli({"--remove-font", page});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(WarningLines(r.err),
            std::vector<std::string>{page + ":1:1: Warnung: Datei ist UTF-16-kodiert: die Muster "
                                            "der Bearbeitungen greifen darin nicht, sie bleibt "
                                            "unbearbeitet"})
      << r.err;
  EXPECT_EQ(ReadFile(page), text);
}

}  // namespace
}  // namespace test_support
