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

#include <string>

namespace batch {

class RunHost {
 public:
  virtual ~RunHost() = default;

  // The file list: number of entries and the full path at an index (0-based).
  virtual int FileCount() const = 0;
  virtual std::string FileAt(int index) const = 0;

  // The seven choices (CleanOptions).
  virtual bool RemoveFontChecked() const = 0;        // "FONT-Tags entfernen"
  virtual bool RemoveAlignChecked() const = 0;       // "ALIGN-Attribute entfernen"
  virtual bool DeleteStylesheetChecked() const = 0;  // stylesheet "Entfernen"
  virtual bool AddStylesheetChecked() const = 0;     // stylesheet "Hinzufügen"
  virtual bool BackUpChecked() const = 0;            // "Sicherheitskopien erstellen"
  virtual std::string BackUpPrefix() const = 0;      // default "backup_"
  virtual std::string LinkHref() const = 0;          // default "stylesheet.css"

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

  // Whether the FONT and ALIGN edits act on markup only, leaving scripts,
  // server code, comments, attribute values and text alone
  // (markup/MarkupOnlyEdits.h; karvelo-cli --markup-only). The windows keep
  // the plain edits.
  virtual bool MarkupOnlyChecked() const { return false; }
};

}  // namespace batch
