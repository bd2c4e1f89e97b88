#include "cli/CliOptions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

#include <CLI/CLI.hpp>

#include "batch/EditTable.h"
#include "batch/FileCollection.h"
#include "batch/Restore.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"

namespace cli {

// Built once, on the first call; later callers get a reference to the same string.
const std::string& HelpText() {
  static const std::string text(texts::kCliHelp);
  return text;
}

std::string VersionText() { return std::string("karvelo-cli ") + build_info::kVersion; }

namespace {

// CLI11's own names for values; an option that has none of ours shows none.
bool IsOwnValueName(const std::string& name) {
  static const std::set<std::string> kLibraryNames = {
      "",     "TEXT", "INT",  "UINT", "FLOAT", "NUMBER", "BOOLEAN", "VALUE",
      "ENUM", "CHAR", "FILE", "DIR",  "PATH",  "[TEXT]", "TEXT ..."};
  return kLibraryNames.count(name) == 0;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The long option nearest to `word` (dashes and any "=value" left off):
// the one word starts, when it starts only one, else the nearest within a
// few typos. Empty when none is near.
std::string Suggestion(const CLI::App& app, std::string_view word) {
  while (!word.empty() && word.front() == '-') word.remove_prefix(1);
  word = word.substr(0, word.find('='));
  if (word.empty()) return {};
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options())
    for (const std::string& name : option->get_lnames()) names.push_back(name);
  std::string started;
  int starts = 0;
  for (const std::string& name : names) {
    if (name.starts_with(word)) {
      started = name;
      ++starts;
    }
  }
  if (starts == 1) return "--" + started;
  const std::size_t limit = std::clamp<std::size_t>(word.size() / 3, 1, 3);
  std::string nearest;
  std::size_t best = limit + 1;
  for (const std::string& name : names) {
    const std::size_t distance = EditDistance(word, name);
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest.empty() ? std::string() : "--" + nearest;
}

bool TakesValue(const CLI::Option& option) { return option.get_items_expected_max() > 0; }

// Whether `word` names one of the app's options (a long name, possibly with
// "=value", or a cluster of short names).
bool NamesOption(const CLI::App& app, std::string_view word) {
  if (word.size() > 2 && word.starts_with("--")) {
    return app.get_option_no_throw(std::string(word.substr(0, word.find('=')))) != nullptr;
  }
  return word.size() == 2 && word[0] == '-' &&
         app.get_option_no_throw(std::string(word)) != nullptr;
}

// Checks the words of the command line against the app's options before
// CLI11 sees them, and writes them out in a form CLI11 reads the same way
// every time: an option that takes a value becomes "--name=value", also
// when the value begins with a dash, and "--name" followed by an empty word
// when its value is empty ("--backup-prefix=" is an empty prefix, never the
// next word). Returns the first fault as a German usage error; empty when
// the line is fine. `empty_values` gets the options given an empty value.
std::string NormalizeArguments(const CLI::App& app, const std::vector<std::string>& arguments,
                               std::vector<std::string>& normalized,
                               std::set<std::string>& empty_values) {
  std::map<std::string, int> given;  // how often each value option came
  const auto take_value = [&](const CLI::Option& option, const std::string& name,
                              std::string value) -> std::string {
    if (option.get_items_expected_max() == 1 && ++given[option.get_name()] > 1)
      return texts::OptionRepeatedMessage(name);
    if (value.empty()) {
      empty_values.insert(option.get_name());
      normalized.push_back(name);
      normalized.emplace_back();
    } else {
      normalized.push_back(name + "=" + value);
    }
    return {};
  };
  const auto value_name = [](const CLI::Option& option) {
    const std::string name = option.get_type_name();
    return IsOwnValueName(name) ? name : std::string();
  };
  bool only_paths = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (only_paths || word == "-" || word.empty() || word[0] != '-') {
      if (word.empty()) return std::string(texts::kUsageEmptyPath);
      normalized.push_back(word);
      continue;
    }
    if (word == "--") {
      only_paths = true;
      normalized.push_back(word);
      continue;
    }
    if (word.starts_with("--")) {
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      const CLI::Option* option = app.get_option_no_throw(name);
      if (option == nullptr || option->get_positional())
        return texts::UnknownOptionMessage(name, Suggestion(app, name));
      if (!TakesValue(*option)) {
        if (equals != std::string::npos) return texts::OptionTakesNoValueMessage(name, word);
        normalized.push_back(word);
        continue;
      }
      std::string value;
      if (equals != std::string::npos) {
        value = word.substr(equals + 1);
      } else if (i + 1 < arguments.size() && !NamesOption(app, arguments[i + 1])) {
        value = arguments[++i];
      } else {
        return texts::OptionNeedsValueMessage(name, value_name(*option));
      }
      const std::string fault = take_value(*option, name, std::move(value));
      if (!fault.empty()) return fault;
      continue;
    }
    // A cluster of short names ("-qv"); one that takes a value takes the
    // rest of the word or the next word.
    for (std::size_t j = 1; j < word.size(); ++j) {
      const std::string name = {'-', word[j]};
      const CLI::Option* option = app.get_option_no_throw(name);
      if (option == nullptr) {
        // "-remove-font": a long option with one dash.
        const std::string suggestion = word.size() > 2 ? Suggestion(app, word) : std::string();
        return texts::UnknownOptionMessage(j == 1 && word.size() > 2 ? word : name, suggestion);
      }
      if (!TakesValue(*option)) {
        normalized.push_back(name);
        continue;
      }
      std::string value = word.substr(j + 1);
      if (value.empty()) {
        if (i + 1 >= arguments.size() || NamesOption(app, arguments[i + 1]))
          return texts::OptionNeedsValueMessage(name, value_name(*option));
        value = arguments[++i];
      }
      normalized.push_back(name);
      normalized.push_back(std::move(value));
      break;
    }
  }
  return {};
}

// The German usage error for what CLI11 still finds after the words were
// checked: options that need or exclude one another, a value a check
// refuses. CLI11 names the options in its messages ("--null requires
// --files-from"); those names are taken over, its English is not.
std::string GermanUsageError(const CLI::ParseError& error) {
  const std::string detail = error.what();
  const auto around = [&detail](std::string_view middle) -> std::pair<std::string, std::string> {
    const std::size_t at = detail.find(middle);
    if (at == std::string::npos) return {};
    return {detail.substr(0, at), detail.substr(at + middle.size())};
  };
  if (dynamic_cast<const CLI::RequiresError*>(&error)) {
    const auto [option, needed] = around(" requires ");
    if (!option.empty()) return texts::OptionRequiresMessage(option, needed);
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
    const auto [option, other] = around(" excludes ");
    if (!option.empty()) return texts::OptionsExcludeMessage(option, other);
    return std::string(texts::kUsageExcludes);
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error) ||
      dynamic_cast<const CLI::ConversionError*>(&error)) {
    const std::size_t colon = detail.find(':');
    if (colon != std::string::npos && detail.starts_with("-"))
      return texts::OptionBadValueMessage(detail.substr(0, colon), "");
    return std::string(texts::kUsageBadValue);
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) return std::string(texts::kUsageUnknown);
  return std::string(texts::kUsageWrong);
}

// The options that --check, --restore and --delete-backups cannot go with, as a German usage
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
  if (o.backup && o.backup_prefix.empty()) return std::string(texts::kUsageBackupNoPrefix);
  if (o.delete_backups && (o.restore || o.check || o.AnyEdit() || o.backup || o.rewrite_all))
    return excludes(texts::kUsageDeleteBackupsAlone);
  if (o.delete_backups && o.backup_prefix.empty()) return std::string(texts::kUsageDeleteNoPrefix);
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

  // Each edit's option from the edit table, in the run's order: a flag, or
  // an option whose value is the href.
  std::array<bool, markup::kEditCount> edit_flags{};
  std::array<CLI::Option*, markup::kEditCount> edit_options{};
  for (const batch::EditRow& row : batch::kEditTable) {
    const std::size_t i = markup::IndexOf(row.edit);
    edit_options[i] = row.reads_href ? app.add_option(std::string(row.option), o.href)
                                           ->type_name(std::string(texts::kValueHref))
                                     : app.add_flag(std::string(row.option), edit_flags[i]);
  }
  app.add_flag("--markup-only", o.markup_only);
  std::string include;
  CLI::Option* include_option =
      app.add_option("--include", include)->type_name(std::string(texts::kValuePatterns));
  CLI::Option* backup = app.add_flag("--backup", o.backup);
  app.add_option("--backup-prefix", o.backup_prefix)->type_name(std::string(texts::kValuePrefix));
  std::string on_backup_error;
  CLI::Option* on_backup_error_option = app.add_option("--on-backup-error", on_backup_error)
                                            ->type_name("stop|continue")
                                            ->needs(backup);
  CLI::Option* dry_run = app.add_flag("--dry-run", o.dry_run);
  app.add_flag("--diff", o.diff);
  app.add_flag("--rewrite-all", o.rewrite_all)->excludes(dry_run);
  app.add_flag("--keep-going", o.keep_going);
  CLI::Option* quiet = app.add_flag("-q,--quiet", o.quiet);
  app.add_flag("-v,--verbose", o.verbose)->excludes(quiet);
  app.add_option("PFAD", o.paths);
  app.add_flag("--check", o.check);
  CLI::Option* restore = app.add_flag("--restore", o.restore);
  app.add_flag("--force", o.force)->needs(restore);
  app.add_flag("--delete-backups", o.delete_backups);
  CLI::Option* files_from =
      app.add_option("--files-from", o.files_from)->type_name(std::string(texts::kValueList));
  app.add_flag("-0,--null", o.null_separated)->needs(files_from);
  CLI::Option* check = app.get_option("--check");
  app.add_flag("--print0", o.print0)->needs(check);

  // Help wins over every other fault of the line.
  const auto help_asked = [&arguments] {
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), end, "--help") != end ||
           std::find(arguments.begin(), end, "-h") != end;
  };
  std::vector<std::string> normalized;
  std::set<std::string> empty_values;
  const std::string fault = NormalizeArguments(app, arguments, normalized, empty_values);
  if (!fault.empty()) {
    if (help_asked()) {
      parsed.action = CommandLineAction::Help;
    } else {
      parsed.error = fault;
    }
    return parsed;
  }
  // CLI11 wants the arguments last first.
  std::vector<std::string> reversed(normalized.rbegin(), normalized.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    if (help_asked()) {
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

  // An empty value is a value (an empty href, as in the window; an empty
  // backup prefix: no backups to leave out), except for an option whose
  // value names a file. An empty pattern list is refused below.
  for (const std::string& name : empty_values) {
    if (name != "--files-from") continue;
    parsed.error = texts::OptionEmptyValueMessage(name);
    return parsed;
  }
  if (on_backup_error_option->count() > 0 && on_backup_error != "stop" &&
      on_backup_error != "continue") {
    parsed.error = texts::OptionBadValueMessage("--on-backup-error", "stop, continue");
    return parsed;
  }
  for (const batch::EditRow& row : batch::kEditTable) {
    const std::size_t i = markup::IndexOf(row.edit);
    o.edits.With(row.edit, row.reads_href ? edit_options[i]->count() > 0 : edit_flags[i]);
  }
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
