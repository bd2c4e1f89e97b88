// What hosts a batch run: the file list and the choices the run reads, and
// the progress reports it sends. The main window's presenter is the host of
// a window's run, karvelo-cli's CliRunHost that of a command's run; tests use
// a recording fake.
//
// Every choice is read at the moment the run needs it, never copied at the
// start, so a change the user makes while the run processes pending events
// takes effect at the next read. Texts are UTF-8 byte strings; a path is the
// exact bytes of the file's name as the system holds it (UTF-8 on Windows),
// which need not be valid UTF-8 elsewhere ("/d/caf\xe9.html").
#pragma once

#include <cstddef>
#include <string>

#include "markup/EditSet.h"

namespace batch {

// What a run did with one entry, for a report of the run.
struct EntryReport {
  enum class Outcome {
    kChanged,       // written with what the edits made of it
    kUnchanged,     // the edits changed nothing
    kFailed,        // its error ended the run; it keeps its content
    kNotReached,    // the run ended before it was written
    kMarkedBackup,  // a backup Karvelo made: left alone
  };
  Outcome outcome = Outcome::kUnchanged;
  markup::EditCounts counts;  // each edit's changes (kChanged, kUnchanged)
  std::size_t warnings = 0;   // places where an edit touched code or text
  std::string message;        // kFailed: the error as shown
};

class RunHost {
 public:
  virtual ~RunHost() = default;

  // The file list: number of entries and the full path at an index (0-based).
  virtual int FileCount() const = 0;
  virtual std::string FileAt(int index) const = 0;

  // The choices (CleanOptions): one flag per edit (its check box is the
  // edit's row in batch/EditTable.h), the backups, their prefix, the href.
  virtual bool EditChecked(markup::Edit edit) const = 0;
  virtual bool BackUpChecked() const = 0;        // "Sicherheitskopien erstellen"
  virtual std::string BackUpPrefix() const = 0;  // default "backup_"
  virtual std::string LinkHref() const = 0;      // default "stylesheet.css"

  // Window operations. ShowProgress: expand the window; a maximum above 0
  // becomes the gauge's maximum, then a position above 0 its position; a
  // non-empty text replaces the status line; repaint and process pending
  // events. ResetStatus: collapse, position 0, "Bereit.". EnableInputs:
  // the file, general and options groups and the execute button.
  virtual void ShowProgress(int position, int maximum, const std::string& text) = 0;
  virtual void ResetStatus() = 0;
  virtual void EnableInputs(bool enabled) = 0;

  // True once the user has asked the program to end (exit button or close
  // box) while the run lasts. The run then finishes the step in hand, starts
  // nothing further and returns.
  virtual bool EndRequested() const = 0;

  // Whether the edits with a markup-only form (EditRow::in_markup) act on
  // markup only, leaving scripts, server code, comments, attribute values
  // and text alone (markup/MarkupOnlyEdits.h; karvelo-cli --markup-only).
  // The windows keep the plain edits.
  virtual bool MarkupOnlyChecked() const { return false; }

  // Whether the run tells what it did with each entry (EntryReported); the
  // edits then count their changes and the loaded text is scanned for
  // warnings (markup/EditWarnings.h), which costs a little time.
  virtual bool WantsEntryReports() const { return false; }
  // Whether the reports count the warnings too (a host that scans for them
  // itself says no, so that the text is not scanned twice).
  virtual bool WantsEntryWarnings() const { return WantsEntryReports(); }
  // Entry `index` (0-based) as the run left it. A later report of the same
  // entry replaces the earlier one (a failed group commit turns written
  // entries into failed or not reached ones); an entry with no report was
  // not reached.
  virtual void EntryReported(int index, const EntryReport& report) {
    (void)index;
    (void)report;
  }
};

}  // namespace batch
