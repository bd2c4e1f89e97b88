// The report of the last run in the main window ("Bericht des letzten
// Laufs..." in the list's menu), decided here for every toolkit: a summary
// line, then one line per entry with what each ticked edit changed in it,
// its warnings, or why it was not edited. It is kept in memory only, until
// the next run.
//
//   RunReport report;
//   report.Start(entries, {markup::Edit::kRemoveFont});
//   report.Add(0, {.outcome = kChanged, .counts = {{markup::Edit::kRemoveFont, 3}}});  // the run
//   report.Text() ==
//     "2 Dateien: 1 geändert, 0 unverändert, 0 fehlgeschlagen, 1 nicht bearbeitet; zusammen 3
//     FONT-Tags\n"
//     "/s/a.html: 3 FONT-Tags\n"
//     "/s/b.html: nicht bearbeitet (der Lauf endete vorher)\n"
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/RunHost.h"
#include "markup/EditSet.h"

namespace window {

class RunReport {
 public:
  // A new run over `entries` with the edits `ticked`: the last report goes.
  void Start(std::vector<std::string> entries, markup::EditSet ticked);
  // What the run did with entry `index`; a later report of an entry
  // replaces the earlier one.
  void Add(int index, const batch::EntryReport& report);
  // Whether there is a report to show: a run reported at least one entry.
  bool Available() const;
  // The report as text, one line each, in the list's order.
  std::string Text() const;

 private:
  std::vector<std::string> entries_;
  std::vector<std::optional<batch::EntryReport>> reports_;
  markup::EditSet ticked_;
};

}  // namespace window
