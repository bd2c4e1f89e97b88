// The words karvelo-cli's user reads and the lines a script reads: German
// usage errors with suggestions, empty "--opt=" values, escaped names,
// --print0, CR LF lists and counts of 1, 2 and 10,000 files.
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliProcess.h"
#include "FileHelpers.h"
#include "Printable.h"
#include "RecordingFakes.h"
#include "cli/CliOptions.h"
#include "cli/CliSeams.h"
#include "cli/Console.h"
#include "cli/PathList.h"
#include "cli/ReasonFileService.h"
#include "texts/Texts.h"

namespace test_support {
namespace {

namespace fs = std::filesystem;
using A = cli::CommandLineAction;

// ---- usage errors: the exact German text ----

struct UsageCase {
  std::string name;
  // The words after the program name: the first entry is already an option, as ParseCommandLine
  // expects no program name in front.
  std::vector<std::string> args;
  // The whole message, compared for equality. The rows take it from texts, so they pin which
  // message is chosen and which option names go into it; a rewording in texts changes the
  // expectation along with it.
  std::string error;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of UsageCase. Without it a failing row would be printed as raw bytes of the
// struct.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, IsGermanAndNamesTheFault) {
  const cli::ParsedCommandLine parsed = cli::ParseCommandLine(GetParam().args);
  // Stops the test here when the command line was accepted, because the error text compared below
  // would then mean nothing.
  ASSERT_EQ(parsed.action, A::UsageError);
  EXPECT_EQ(parsed.error, GetParam().error);
  // None of CLI11's English comes through.
  for (const char* english : {"argument", "expected", "required", "requires", "excludes", "not in",
                              "missing", "allowed", "TEXT"})
    EXPECT_EQ(parsed.error.find(english), std::string::npos) << english;
}

// Each row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores. Rows differ in what the message quotes: "--add-styleshet=x.css"
// is named without its value, while "--backup=no" is also quoted whole. "-qv" is reported by the
// long names --quiet and --verbose, and an empty choice gets the same message as a wrong one.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageError,
    testing::Values(UsageCase{"MisspeltOptionGetsASuggestion",
                              {"--remove-fonts", "a"},
                              texts::UnknownOptionMessage("--remove-fonts", "--remove-font")},
                    UsageCase{"TypoInTheMiddle",
                              {"--remove-alling", "a"},
                              texts::UnknownOptionMessage("--remove-alling", "--remove-align")},
                    UsageCase{"StartOfOneOptionSuggestsIt",
                              {"--remove-st", "a"},
                              texts::UnknownOptionMessage("--remove-st", "--remove-stylesheet")},
                    UsageCase{"LongOptionWithOneDash",
                              {"-remove-font", "a"},
                              texts::UnknownOptionMessage("-remove-font", "--remove-font")},
                    UsageCase{"MisspeltOptionWithValue",
                              {"--add-styleshet=x.css", "a"},
                              texts::UnknownOptionMessage("--add-styleshet", "--add-stylesheet")},
                    UsageCase{"FarOffOptionGetsNone",
                              {"--frobnicate", "a"},
                              texts::UnknownOptionMessage("--frobnicate", "")},
                    UsageCase{"UnknownShortOption",
                              {"-x", "--remove-font", "a"},
                              texts::UnknownOptionMessage("-x", "")},
                    UsageCase{"ValueMissingAtTheEnd",
                              {"--remove-font", "a", "--add-stylesheet"},
                              texts::OptionNeedsValueMessage("--add-stylesheet", "HREF")},
                    UsageCase{"OptionIsNoValue",
                              {"--add-stylesheet", "--remove-font", "a"},
                              texts::OptionNeedsValueMessage("--add-stylesheet", "HREF")},
                    UsageCase{"FlagTakesNoValue",
                              {"--backup=no", "--remove-font", "a"},
                              texts::OptionTakesNoValueMessage("--backup", "--backup=no")},
                    UsageCase{"ValueOptionTwice",
                              {"--include", "*.a", "--include=*.b", "--remove-font", "a"},
                              texts::OptionRepeatedMessage("--include")},
                    UsageCase{"ChoiceOutsideItsValues",
                              {"--backup", "--on-backup-error=maybe", "--remove-font", "a"},
                              texts::OptionBadValueMessage("--on-backup-error", "stop, continue")},
                    UsageCase{"EmptyChoice",
                              {"--backup", "--on-backup-error=", "--remove-font", "a"},
                              texts::OptionBadValueMessage("--on-backup-error", "stop, continue")},
                    UsageCase{"NullNeedsAList",
                              {"-0", "--remove-font", "a"},
                              texts::OptionRequiresMessage("--null", "--files-from")},
                    UsageCase{"Print0NeedsCheck",
                              {"--print0", "--remove-font", "a"},
                              texts::OptionRequiresMessage("--print0", "--check")},
                    UsageCase{"QuietAndVerboseInOneWord",
                              {"-qv", "--remove-font", "a"},
                              texts::OptionsExcludeMessage("--quiet", "--verbose")},
                    UsageCase{
                        "EmptyPath", {"--remove-font", ""}, std::string(texts::kUsageEmptyPath)},
                    UsageCase{"EmptyPathAfterDoubleDash",
                              {"--remove-font", "--", ""},
                              std::string(texts::kUsageEmptyPath)},
                    UsageCase{"EmptyListName",
                              {"--remove-font", "--files-from="},
                              texts::OptionEmptyValueMessage("--files-from")},
                    UsageCase{"EmptyPrefixWithBackup",
                              {"--backup", "--backup-prefix=", "--remove-font", "a"},
                              std::string(texts::kUsageBackupNoPrefix)},
                    UsageCase{"EmptyPatterns",
                              {"--include=", "--remove-font", "a"},
                              std::string(texts::kUsageNoPattern)}),
    [](const testing::TestParamInfo<UsageCase>& row) { return row.param.name; });

// ---- values: "--opt=" is an empty value, never the next word ----

struct ValueCase {
  std::string name;
  std::vector<std::string> args;
  std::string href;
  // "backup_" in a row that gives no --backup-prefix is the default; an empty string means that
  // the prefix was given and is empty.
  std::string prefix;
  // The words left over as files and folders. A value option that took one word too many shows up
  // here as a missing path.
  std::vector<std::string> paths;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class Values : public testing::TestWithParam<ValueCase> {};

// The values and the paths are checked together, since a word that lands in the wrong place
// changes two of them at once: were "site" taken as the value of "--backup-prefix=", the prefix
// would be "site" and only "s2" would be left as a path.
TEST_P(Values, ArriveWhereTheyWereGiven) {
  const cli::ParsedCommandLine parsed = cli::ParseCommandLine(GetParam().args);
  ASSERT_EQ(parsed.action, A::Run) << parsed.error;
  EXPECT_EQ(parsed.options.href, GetParam().href);
  EXPECT_EQ(parsed.options.backup_prefix, GetParam().prefix);
  EXPECT_EQ(parsed.options.paths, GetParam().paths);
}

// A separate word may begin with a dash and still be a value, as "-alt_" does, but a known option
// in that place is an error (OptionIsNoValue above). Joined with "=" even an option's name is
// taken as the value, and only the first "=" splits, so "a.css?v=2" arrives whole. After "--"
// nothing is read as an option any more.
INSTANTIATE_TEST_SUITE_P(
    Cases, Values,
    testing::Values(
        ValueCase{"EmptyPrefixLeavesTheFolders",
                  {"--remove-font", "--backup-prefix=", "site", "s2"},
                  "",
                  "",
                  {"site", "s2"}},
        ValueCase{"EmptyHrefLeavesTheFolders",
                  {"--add-stylesheet=", "site", "s2"},
                  "",
                  "backup_",
                  {"site", "s2"}},
        ValueCase{"EmptyWordAsValue", {"--add-stylesheet", "", "site"}, "", "backup_", {"site"}},
        ValueCase{"ValueBeginningWithADash",
                  {"--remove-font", "--backup-prefix", "-alt_", "site"},
                  "",
                  "-alt_",
                  {"site"}},
        ValueCase{"ValueThatLooksLikeAnOption",
                  {"--remove-font", "--backup-prefix=--remove-align", "site"},
                  "",
                  "--remove-align",
                  {"site"}},
        ValueCase{"ValueWithAnEqualsSign",
                  {"--add-stylesheet=a.css?v=2", "site"},
                  "a.css?v=2",
                  "backup_",
                  {"site"}},
        ValueCase{"OptionNamesAfterDoubleDashArePaths",
                  {"--remove-font", "--", "--backup-prefix=", "-x"},
                  "",
                  "backup_",
                  {"--backup-prefix=", "-x"}}),
    [](const testing::TestParamInfo<ValueCase>& row) { return row.param.name; });

// A plain TEST beside the table of the same name: it runs as Values.ShortOptionsTogether, the rows
// as Cases/Values.ArriveWhereTheyWereGiven/..., so a filter of "Values.*" finds only this one.
TEST(Values, ShortOptionsTogether) {
  // --files-from has to be there, because -0 without a list is a usage error. No path is given
  // either, so this also shows that a list alone is enough to run.
  const cli::ParsedCommandLine parsed =
      cli::ParseCommandLine({"-0q", "--files-from", "-", "--remove-font"});
  ASSERT_EQ(parsed.action, A::Run) << parsed.error;
  EXPECT_TRUE(parsed.options.null_separated);
  EXPECT_TRUE(parsed.options.quiet);
}

// ---- escaping ----

struct EscapeCase {
  std::string name;
  // May hold a NUL byte; such a row must build the string with an explicit length, or it would end
  // at the NUL.
  std::string text;
  std::string shown;
};
// The text goes through Printable, as the rows hold raw control bytes such as ESC and NUL.
void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.name << " \"" << test_support::Printable(c.text) << '"';
}

class Escape : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, OneNameIsOneLine) {
  EXPECT_EQ(cli::EscapeControlCharacters(GetParam().text), GetParam().shown);
}

// Line feed, carriage return and tab get their short forms, other control bytes a backslash, x and
// two hex digits, and U+009B, the bytes C2 9B in UTF-8, becomes a backslash and u009b. Backslashes
// are not doubled, so the shown form cannot be turned back into the name without doubt; --print0
// is there for that. The C1 literal is split in two because a hex escape takes in every hex digit
// that follows, and "31" would join 9b.
INSTANTIATE_TEST_SUITE_P(
    Cases, Escape,
    testing::Values(EscapeCase{"PlainStaysAsItIs", "site/ä ö € 東京.html", "site/ä ö € 東京.html"},
                    EscapeCase{"BackslashesStay", "C:\\Sites\\a.html", "C:\\Sites\\a.html"},
                    EscapeCase{"LineFeed", "a\nb.html", "a\\nb.html"},
                    EscapeCase{"CarriageReturnCannotHideTheName", "a.html\r", "a.html\\r"},
                    EscapeCase{"Tab", "a\tb", "a\\tb"},
                    EscapeCase{"EscapeSequence", "a\x1b[31mrot.html", "a\\x1b[31mrot.html"},
                    EscapeCase{"NulAndDel", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
                    EscapeCase{"C1ControlInUtf8",
                               "a\xc2\x9b"
                               "31m",
                               "a\\u009b31m"},
                    EscapeCase{"NotUtf8Stays", "caf\xe9.html", "caf\xe9.html"}),
    [](const testing::TestParamInfo<EscapeCase>& row) { return row.param.name; });

// ---- --files-from lists ----

struct ListCase {
  std::string name;
  std::string text;
  // True: names end at NUL, and CR and LF belong to the name. False: names end at LF, and CRs
  // right before it are dropped.
  bool null_separated;
  std::vector<std::string> paths;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class List : public testing::TestWithParam<ListCase> {};

TEST_P(List, GivesTheNames) {
  std::vector<std::string> paths;
  cli::SplitPathList(GetParam().text, GetParam().null_separated, paths);
  EXPECT_EQ(paths, GetParam().paths);
}

// In line mode "a.html", CR, CR, LF gives "a.html": the cut is at LF, then all CRs at the end go.
// A line of CR alone is empty after that and gives no name. In the NUL row the length 13 takes in
// the literal's own closing NUL, so the text ends in two NULs, and the empty name between them
// must be dropped as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, List,
    testing::Values(
        ListCase{"Lines", "a.html\nb/c.htm\n", false, {"a.html", "b/c.htm"}},
        ListCase{"CrLfLines", "a.html\r\nb.html\r\n", false, {"a.html", "b.html"}},
        ListCase{"MixedLineEndsWithoutTheLast",
                 "a.html\r\nb.html\nc.html",
                 false,
                 {"a.html", "b.html", "c.html"}},
        ListCase{"CrOnlyLineIsEmpty", "a.html\r\n\r\n\r\nb.html\r\n", false, {"a.html", "b.html"}},
        ListCase{"NoNameEndsInCr", "a.html\r\r\n", false, {"a.html"}},
        ListCase{"CrInsideANameStays", "a\rb.html\n", false, {"a\rb.html"}},
        ListCase{"NulListKeepsCrAndLf",
                 std::string("a\r\n.html\0b\r\0", 13),
                 true,
                 {"a\r\n.html", "b\r"}}),
    [](const testing::TestParamInfo<ListCase>& row) { return row.param.name; });

// ---- file errors name their file ----

struct FileErrorCase {
  std::string name;
  std::string read_fault;  // what() of the failing read, "<bad_alloc>" for no memory
  // The complete what() of the error that leaves ReasonFileService, with the file named exactly
  // once.
  std::string shown;
};
void PrintTo(const FileErrorCase& c, std::ostream* os) { *os << c.name; }

class FileErrors : public testing::TestWithParam<FileErrorCase> {};

// The fake throws on reading this one path, and ReasonFileService, wrapped around it, has to turn
// whatever comes into a FileError that names the file.
TEST_P(FileErrors, NameTheFile) {
  Log log;
  MemoryFileService fake(log);
  fake.read_throws = {{"/d/a.html", GetParam().read_fault}};
  cli::ReasonFileService reasons(fake);
  try {
    (void)reasons.ReadWholeFile("/d/a.html", 0);
    // A read that returns normally must fail the test too. An exception of another type passes the
    // catch below, and GoogleTest reports it as a failure.
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().shown);
    // The path is also kept apart from the text, so a caller need not search the message for it.
    EXPECT_EQ(error.path(), "/d/a.html");
  }
}

// A bare reason gets "Datei /d/a.html: " in front, and running out of memory becomes a FileError
// of the same form. A message that already names the file passes unchanged, or the name would
// stand there twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileErrors,
    testing::Values(FileErrorCase{"ReadError", std::string(texts::kStreamReadError),
                                  "Datei /d/a.html: Stream-Read-Fehler"},
                    FileErrorCase{"OutOfMemory", "<bad_alloc>",
                                  "Datei /d/a.html: Zu wenig Arbeitsspeicher"},
                    FileErrorCase{"MessageThatNamesItStays", texts::CannotOpenMessage("/d/a.html"),
                                  "Datei /d/a.html kann nicht geöffnet werden"}),
    [](const testing::TestParamInfo<FileErrorCase>& row) { return row.param.name; });

TEST(FileErrors, HeldBackWriteErrorGetsFileAndReason) {
  // As a held-back replacement's error arrives from the system's service.
  const files::FileError error(std::string(texts::kStreamWriteError), "/d/b.html", ENOSPC);
  EXPECT_EQ(cli::FileErrorText(error, ""),
            "Datei /d/b.html: Stream-Write-Fehler: Auf dem Gerät ist kein Speicherplatz mehr "
            "verfügbar");
  // Without a path of its own the call's path stands in.
  const files::FileError bare(std::string(texts::kStreamWriteError), "", ENOSPC);
  EXPECT_EQ(cli::FileErrorText(bare, "/d/c.html"),
            "Datei /d/c.html: Stream-Write-Fehler: Auf dem Gerät ist kein Speicherplatz mehr "
            "verfügbar");
}

TEST(FileErrors, OutOfMemoryInAnEditNamesTheEntryInHand) {
  // The console needs real streams to write to; what it prints is of no interest here, only the
  // text that the platform keeps.
  std::FILE* null = std::fopen("/dev/null", "w");
  ASSERT_NE(null, nullptr);
  {
    cli::Console console(null, null, stdin, {});
    cli::CliOptions options;
    cli::CliRunHost window({"/d/a.html", "/d/b.html"}, options, console);
    // The platform gets the window so that it can ask which entry is in hand. The call to FileAt
    // below makes the second entry, index 1, the current one; its result is not needed.
    cli::CliPlatform platform(cli::BackupErrorAnswer::Stop, console, &window);
    (void)window.FileAt(1);
    // This message carries no path of its own, so the name can come only from the window. With two
    // entries the test also tells the current one from the first.
    platform.ShowError(texts::kOutOfMemory);
    EXPECT_EQ(platform.error(), "Datei /d/b.html: Zu wenig Arbeitsspeicher.");
  }
  // Closed only after the block above has ended the console, which may still write to the stream
  // in its destructor to clear a progress line.
  std::fclose(null);
}

// ---- the whole command ----

const char kPage[] = "<HEAD></HEAD><FONT size=2>a</FONT>\n";

TEST(CliWords, CrLfListNamesEveryFile) {
  TempFolder root(FastTempBase());
  WriteFile(root / "a.html", kPage);
  WriteFile(root / "b.html", kPage);
  // The slash binds tighter than the plus, so each path is joined first and the line end is added
  // to the finished string.
  const std::string list = root / "a.html" + "\r\n" + root / "b.html" + "\r\n";
  // The list name "-" stands for standard input, which the second argument fills.
  const CliResult r = RunKarveloCli({"--check", "--remove-font", "--files-from", "-"}, &list);
  // With --check, 1 means that files would be changed; it is no failure here.
  EXPECT_EQ(r.exit_code, 1) << r.err;
  // Standard output holds nothing but the names, each ended by LF even though the list came with
  // CR LF, so that a script can read it. The summary goes to the error stream.
  EXPECT_EQ(r.out, root / "a.html" + "\n" + root / "b.html" + "\n");
  EXPECT_NE(r.err.find(texts::CheckSummary(2, 0, 0)), std::string::npos) << r.err;
}

TEST(CliWords, ControlCharactersInNamesAreEscapedAndPrint0GivesThemAsTheyAre) {
  TempFolder root(FastTempBase());
  // A line feed would split the name over two lines of a listing, and ESC [2K would make a
  // terminal erase the line.
  const std::string odd = root / "zwei\nzeilen\x1b[2K.html";
  WriteFile(odd, kPage);
  const CliResult listed = RunKarveloCli({"--check", "--remove-font", odd});
  EXPECT_EQ(listed.exit_code, 1) << listed.err;
  EXPECT_EQ(listed.out, root / "zwei\\nzeilen\\x1b[2K.html\n");
  const CliResult raw = RunKarveloCli({"--check", "--print0", "--remove-font", odd});
  EXPECT_EQ(raw.exit_code, 1) << raw.err;
  // The NUL is added as a string of length one; a literal holding only NUL would be appended as an
  // empty string.
  EXPECT_EQ(raw.out, odd + std::string(1, '\0'));
  // A message names the file escaped too.
  const std::string missing = root / "fehlt\r.html";
  const CliResult failed = RunKarveloCli({"--remove-font", missing});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_NE(failed.err.find(root / "fehlt\\r.html"), std::string::npos) << failed.err;
  // No CR may stand anywhere on the error stream, not just in the name. A drawn progress line
  // begins with CR, so this also needs a run without one.
  EXPECT_EQ(failed.err.find('\r'), std::string::npos) << failed.err;
}

TEST(CliWords, NoEditNamesTheEditOptions) {
  const CliResult r = RunKarveloCli({"a.html"});
  // Wrong usage ends with 2, unlike the 1 of a file that fails. The test creates no a.html, so the
  // command has to stop before it looks for the file.
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, texts::WarningLine(texts::kNoActionSelected) + "\n" +
                       texts::NoteLine(texts::kChooseAnEdit) + "\n");
}

TEST(CliWords, UsageErrorIsOneGermanLineAndTheHelpHint) {
  const CliResult r = RunKarveloCli({"--remove-fonts", "a.html"});
  EXPECT_EQ(r.exit_code, 2);
  // Compared whole, so any further line, such as CLI11's own text, would fail the test.
  EXPECT_EQ(r.err,
            "karvelo-cli: " + texts::UnknownOptionMessage("--remove-fonts", "--remove-font") +
                "\n" + std::string(texts::kUsageHelpHint) + "\n");
}

TEST(CliWords, EmptyPrefixDoesNotSwallowTheFolder) {
  TempFolder root(FastTempBase());
  fs::create_directories(root / "site");
  fs::create_directories(root / "s2");
  WriteFile(root / "site/a.html", kPage);
  WriteFile(root / "s2/b.html", kPage);
  // An empty prefix is accepted because --backup is not given; together they are a usage error. If
  // the option took the next word as its value, root/site would vanish from the paths and
  // site/a.html would keep its FONT tag, so the check on that file is the telling one.
  const CliResult r =
      RunKarveloCli({"--remove-font", "--backup-prefix=", root / "site", root / "s2"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(root / "site/a.html"), "<HEAD></HEAD>a\n");
  EXPECT_EQ(ReadFile(root / "s2/b.html"), "<HEAD></HEAD>a\n");
}

TEST(CliWords, MissingListSaysSo) {
  TempFolder root(FastTempBase());
  const CliResult r = RunKarveloCli({"--remove-font", "--files-from", root / "fehlt"});
  // A list that cannot be read counts as a failed run, 1, and not as wrong usage, 2: the command
  // line itself was in order.
  EXPECT_EQ(r.exit_code, 1);
  // The file was never created, hence the reason for ENOENT. The full stop is added after the
  // reason, outside the text that ErrorLine builds.
  EXPECT_EQ(r.err, texts::ErrorLine(texts::WithReason(
                       texts::PathListUnreadableMessage(root / "fehlt"), ENOENT)) +
                       ".\n");
}

// The summaries of 1, 2 and 10,000 files, as the command prints them.
struct CountCase {
  std::string name;
  // Files made with a FONT tag to remove; the test expects the summaries to count exactly these as
  // changed.
  int changed;
  int unchanged;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class Counts : public testing::TestWithParam<CountCase> {};

// The three commands work on the same folder, and their order matters. The dry run and --check
// must leave the files alone: had either edited them, the real run at the end would find nothing
// to change and its first count would be 0. The real run comes last because it uses up the FONT
// tags.
TEST_P(Counts, ReadRight) {
  TempFolder root(FastTempBase());
  fs::create_directories(root / "site");
  for (int i = 0; i < GetParam().changed; ++i)
    WriteFile(root / ("site/c" + std::to_string(i) + ".html"), kPage);
  for (int i = 0; i < GetParam().unchanged; ++i)
    WriteFile(root / ("site/u" + std::to_string(i) + ".html"), "<P>u</P>\n");
  const CliResult dry = RunKarveloCli({"--dry-run", "--quiet", "--remove-font", root / "site"});
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  const CliResult check = RunKarveloCli({"--check", "--remove-font", root / "site"});
  // --check prints its summary on the error stream, since standard output is kept for the names;
  // the real run below prints its own on standard output.
  EXPECT_NE(check.err.find(texts::CheckSummary(GetParam().changed, GetParam().unchanged, 0)),
            std::string::npos)
      << check.err;
  const CliResult run = RunKarveloCli({"--remove-font", root / "site"});
  EXPECT_NE(run.out.find(texts::RunSummary(GetParam().changed, GetParam().unchanged, 0)),
            std::string::npos)
      << run.out;
}

// One and two files tell singular from plural wording, and 10,000 shows how a large number is
// written. That row creates 10,002 files and walks them three times, so it takes far longer than
// the others.
INSTANTIATE_TEST_SUITE_P(Cases, Counts,
                         testing::Values(CountCase{"One", 1, 1}, CountCase{"Two", 2, 2},
                                         CountCase{"TenThousand", 10000, 2}),
                         [](const testing::TestParamInfo<CountCase>& row) {
                           return row.param.name;
                         });

}  // namespace
}  // namespace test_support
