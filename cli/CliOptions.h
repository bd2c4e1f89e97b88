// The command line of karvelo-cli, parsed with CLI11 into CliOptions, and the
// German --help and --version texts.
//
//   ParsedCommandLine parsed = ParseCommandLine({"--remove-font", "site/"});
//   parsed.action == CommandLineAction::Run, parsed.options.paths == {"site/"}
//   ParseCommandLine({"--bogus"}).action == CommandLineAction::UsageError
//
// Every fault of the line is a German usage error, with a suggestion for a
// misspelt option ("unbekannte Option --remove-fonts. Meinten Sie
// --remove-font?"). "--opt=" gives the option an empty value and never takes
// the next word; an empty value is refused only where it would name a file
// (--files-from) or has no meaning (--include, --on-backup-error, a backup
// prefix with --backup or --restore), and an empty PFAD is refused. New options need nothing
// more than their add_flag/add_option line (and a type_name from the
// catalogue for a value): the checks read the options from the app.
#pragma once

#include <string>
#include <vector>

#include "markup/EditSet.h"

namespace cli {

// Exit codes of karvelo-cli.
enum ExitCode : int {
  kExitDone = 0,               // every file done
  kExitFileFailed = 1,         // a file (or folder) failed, or the run was interrupted
  kExitUsage = 2,              // wrong usage, including no edit chosen
  kExitStoppedAtQuestion = 3,  // stopped after failed backup copies
};

enum class BackupErrorAnswer { Ask, Stop, Continue };

struct CliOptions {
  std::vector<std::string> paths;
  std::vector<std::string> patterns;  // for folders; PagePatterns() unless --include
  // The edits chosen: each edit's option of batch/EditTable.h (the one that
  // reads the href takes it as its value).
  markup::EditSet edits;
  std::string href;
  bool backup = false;
  std::string backup_prefix = "backup_";
  BackupErrorAnswer on_backup_error = BackupErrorAnswer::Ask;
  bool dry_run = false;
  bool diff = false;
  bool rewrite_all = false;
  bool keep_going = false;
  bool quiet = false;
  bool verbose = false;  // name every file a folder walk leaves out
  // --check: write nothing, list the files the edits would change (exit 1
  // when there is one). Implies dry_run.
  bool check = false;
  // --restore: put each file's backup (backup_prefix) back in place, where
  // the file is what Karvelo's edits made of it; --force: also where not.
  bool restore = false;
  bool force = false;
  // --delete-backups: delete each file's backup where nothing is lost by it.
  bool delete_backups = false;
  // --files-from: a file naming further paths ("-": standard input), one a
  // line, or NUL-separated with -0/--null.
  std::string files_from;
  bool null_separated = false;
  // --print0: --check ends each name it lists with a NUL byte instead of a
  // line end, and writes it as it is (without it, control characters in a
  // name are shown escaped, so that one name is one line).
  bool print0 = false;
  // --markup-only: the edits with a markup-only form act on markup only
  // (markup/MarkupOnlyEdits.h), so scripts, server code and text stay.
  bool markup_only = false;

  bool AnyEdit() const { return !edits.empty(); }
};

enum class CommandLineAction { Run, Help, Version, UsageError };

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::UsageError;
  CliOptions options;
  std::string error;  // German, for UsageError
};

// `arguments` without the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help and of --version.
const std::string& HelpText();
std::string VersionText();

}  // namespace cli
