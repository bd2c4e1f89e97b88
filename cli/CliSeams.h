// The window and platform sides of a batch run for karvelo-cli.
//
// CliRunHost holds the file list and the choices of the command line (they
// never change during a run), turns progress reports into the console's
// progress line ("[3/10] a.html: wird geladen...", at most ten times a second
// but every report of the last entry) and reports an end request
// once SIGINT or SIGTERM has arrived (see RequestEnd).
//
// CliPlatform writes the run's errors and warnings to the console, with
// "Fehler: " or "Warnung: " before them, keeps the closing message ("Alles
// erledigt.") for the caller to print when nothing failed, and answers the backup question
// from --on-backup-error, by asking on a terminal, or with "stop".
//
//   CliRunHost window(files, options, console);
//   CliPlatform platform(options.on_backup_error, console);
//   batch::RunBatch(window, platform, file_service);
//   if (platform.stopped_at_question()) return kExitStoppedAtQuestion;
#pragma once

#include <string>
#include <vector>

#include "batch/Platform.h"
#include "batch/RunHost.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"

namespace cli {

// Safe in a signal handler: asks every CliRunHost to end the run.
void RequestEnd();
// Clears a request, for the next run in the same process (tests).
void ClearEndRequest();

class CliRunHost : public batch::RunHost {
 public:
  CliRunHost(std::vector<std::string> files, const CliOptions& options, Console& console);

  int FileCount() const override;
  std::string FileAt(int index) const override;
  const std::vector<std::string>& files() const { return files_; }
  // The entry the run asked for last; empty before the first.
  std::string CurrentFile() const;
  bool EditChecked(markup::Edit edit) const override { return options_.edits.Contains(edit); }
  bool BackUpChecked() const override { return options_.backup; }
  std::string BackUpPrefix() const override { return options_.backup_prefix; }
  std::string LinkHref() const override { return options_.href; }
  bool MarkupOnlyChecked() const override { return options_.markup_only; }
  void ShowProgress(int position, int maximum, const std::string& text) override;
  void ResetStatus() override {}
  void EnableInputs(bool) override {}
  bool EndRequested() const override;
  // The edits count their changes, for the closing summary.
  bool WantsEntryReports() const override { return true; }
  // The warnings come from WarningFileService, which shows each of them.
  bool WantsEntryWarnings() const override { return false; }
  void EntryReported(int index, const batch::EntryReport& report) override;
  // What the edits changed in all files so far.
  const markup::EditCounts& edit_totals() const { return edit_totals_; }

 private:
  std::vector<std::string> files_;
  markup::EditCounts edit_totals_;
  const CliOptions& options_;
  Console& console_;
  mutable int current_ = -1;  // the entry the run asked for last
  std::string status_;        // the status line's text
};

class CliPlatform : public batch::Platform {
 public:
  // With `host`, an error that names no file (running out of memory in an
  // edit) is shown with the entry in hand: "Datei a.html: Zu wenig
  // Arbeitsspeicher".
  CliPlatform(BackupErrorAnswer answer, Console& console, const CliRunHost* host = nullptr)
      : answer_(answer), console_(console), host_(host) {}

  batch::MessageAnswer ShowMessage(std::string_view text, batch::MessageKind kind,
                                   batch::MessageButtons buttons) override;
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
  void ShowError(std::string_view message) override;

  bool stopped_at_question() const { return stopped_at_question_; }
  // The information the run closed with; empty when it did not end normally.
  const std::string& closing_message() const { return closing_message_; }
  // The error that ended the run, as shown; empty when none did.
  const std::string& error() const { return error_; }

 private:
  BackupErrorAnswer answer_;
  Console& console_;
  const CliRunHost* host_;
  bool stopped_at_question_ = false;
  std::string error_;
  std::string closing_message_;
};

}  // namespace cli
