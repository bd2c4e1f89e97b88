#include "cli/CliOptions.h"

#include <algorithm>
#include <iterator>

#include <CLI/CLI.hpp>

#include "batch/FileCollection.h"
#include "batch/Paths.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"

namespace cli {

const std::string& HelpText() {
  static const std::string text(texts::kCliHelp);
  return text;
}

std::string VersionText() { return std::string("karvelo-cli ") + build_info::kVersion; }

namespace {

// A German line for the errors CLI11 reports; its own English text follows
// in brackets for the details (the option's name, the value).
std::string GermanUsageError(const CLI::ParseError& error) {
  const std::string detail = error.what();
  std::string_view lead = texts::kUsageWrong;
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) lead = texts::kUsageUnknown;
  else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) lead = texts::kUsageValueCount;
  else if (dynamic_cast<const CLI::ValidationError*>(&error) ||
           dynamic_cast<const CLI::ConversionError*>(&error))
    lead = texts::kUsageBadValue;
  else if (dynamic_cast<const CLI::RequiresError*>(&error)) lead = texts::kUsageRequires;
  else if (dynamic_cast<const CLI::ExcludesError*>(&error)) lead = texts::kUsageExcludes;
  return std::string(lead) + " (" + detail + ")";
}

// The options that --check and --restore cannot go with, as a German usage
// error; empty when the line is fine.
std::string ExclusiveOptionsError(const CliOptions& o) {
  const auto excludes = [](std::string_view which) {
    return std::string(texts::kUsageExcludes) + " (" + std::string(which) + ")";
  };
  if (o.check && o.restore) return excludes(texts::kUsageCheckAndRestore);
  if (o.check && (o.backup || o.rewrite_all)) return excludes(texts::kUsageCheckWrites);
  if (o.restore && o.AnyEdit()) return excludes(texts::kUsageRestoreWithEdit);
  if (o.restore && (o.backup || o.rewrite_all)) return excludes(texts::kUsageRestoreWrites);
  if (o.restore && o.backup_prefix.empty()) return std::string(texts::kUsageRestoreNoPrefix);
  return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  CliOptions& o = parsed.options;

  CLI::App app("karvelo-cli", "karvelo-cli");
  app.set_help_flag();                             // the German help text is ours
  app.option_defaults()->disable_flag_override();  // "--backup=no" is an error, not "off"
  bool help = false, version = false;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);

  app.add_flag("--remove-font", o.remove_font);
  app.add_flag("--remove-align", o.remove_align);
  app.add_flag("--remove-stylesheet", o.remove_stylesheet);
  CLI::Option* add = app.add_option("--add-stylesheet", o.href);
  std::string include;
  CLI::Option* include_option = app.add_option("--include", include);
  CLI::Option* backup = app.add_flag("--backup", o.backup);
  app.add_option("--backup-prefix", o.backup_prefix);
  std::string on_backup_error;
  app.add_option("--on-backup-error", on_backup_error)
      ->check(CLI::IsMember({"stop", "continue"}))
      ->needs(backup);
  CLI::Option* dry_run = app.add_flag("--dry-run", o.dry_run);
  app.add_flag("--diff", o.diff);
  app.add_flag("--rewrite-all", o.rewrite_all)->excludes(dry_run);
  app.add_flag("--keep-going", o.keep_going);
  CLI::Option* quiet = app.add_flag("-q,--quiet", o.quiet);
  app.add_flag("-v,--verbose", o.verbose)->excludes(quiet);
  app.add_option("PFAD", o.paths);
  app.add_flag("--check", o.check);
  app.add_flag("--restore", o.restore);
  CLI::Option* files_from = app.add_option("--files-from", o.files_from);
  app.add_flag("-0,--null", o.null_separated)->needs(files_from);

  // CLI11 wants the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // Help and version win over every other fault of the line.
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end() ||
        std::find(arguments.begin(), arguments.end(), "-h") != arguments.end()) {
      parsed.action = CommandLineAction::Help;
      return parsed;
    }
    parsed.error = GermanUsageError(error);
    return parsed;
  }
  if (help) {
    parsed.action = CommandLineAction::Help;
    return parsed;
  }
  if (version) {
    parsed.action = CommandLineAction::Version;
    return parsed;
  }

  o.add_stylesheet = add->count() > 0;
  o.patterns = include_option->count() > 0 ? batch::SplitPatterns(include) : batch::PagePatterns();
  if (on_backup_error == "stop") o.on_backup_error = BackupErrorAnswer::Stop;
  if (on_backup_error == "continue") o.on_backup_error = BackupErrorAnswer::Continue;
  if (o.check) o.dry_run = true;

  const std::string exclusive = ExclusiveOptionsError(o);
  if (!exclusive.empty()) {
    parsed.error = exclusive;
  } else if (!batch::BackupPrefixStaysInFolder(o.backup_prefix)) {
    parsed.error = texts::UnsafeBackupPrefixMessage(o.backup_prefix);
  } else if (o.paths.empty() && files_from->count() == 0) {
    parsed.error = std::string(texts::kUsageNoPath);
  } else if (o.patterns.empty()) {
    parsed.error = std::string(texts::kUsageNoPattern);
  } else if (o.dry_run && o.backup) {
    parsed.error = std::string(texts::kDryRunWithBackup);
  } else {
    parsed.action = CommandLineAction::Run;
  }
  return parsed;
}

}  // namespace cli
