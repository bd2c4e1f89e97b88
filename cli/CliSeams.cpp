/*
 * Feeds a batch run from a list of files and turns what the run reports back into console lines
 * and results to read afterwards. FileAt remembers the index it was asked for; ShowProgress,
 * CurrentFile and, through the host pointer, ShowError use it to name the entry in hand. The end
 * request is one flag for the whole process: RequestEnd sets it, EndRequested reads it, and it
 * stays set until ClearEndRequest.
 */
#include "cli/CliSeams.h"

#include <csignal>
#include <utility>

#include "texts/Texts.h"

namespace cli {

namespace {

// A signal handler may write an object of this type, and volatile keeps EndRequested reading it
// afresh.
volatile std::sig_atomic_t end_requested = 0;

}  // namespace

void RequestEnd() { end_requested = 1; }
void ClearEndRequest() { end_requested = 0; }

CliRunHost::CliRunHost(std::vector<std::string> files, const CliOptions& options, Console& console)
    : files_(std::move(files)), options_(options), console_(console) {}

int CliRunHost::FileCount() const { return static_cast<int>(files_.size()); }

std::string CliRunHost::FileAt(int index) const {
  current_ = index;
  return files_.at(static_cast<std::size_t>(index));
}

void CliRunHost::ShowProgress(int, int, const std::string& text) {
  // The gauge's values only mirror the entry in hand; the count is clearer.
  // An empty text keeps the status line, as in the window.
  if (!console_.shows_progress()) return;
  // Stored before the checks below, so a text that comes too early to be drawn still appears with
  // the next drawing.
  if (!text.empty()) status_ = text;
  if (current_ < 0) return;
  // The last entry's reports are all drawn, so the line ends on the run's
  // final state; the others only when the console would draw them.
  const bool last = static_cast<std::size_t>(current_) + 1 == files_.size();
  if (!last && !console_.ProgressDue()) return;
  // Indexes count from 0, the display from 1: with 10 files, index 9 shows as 10 and is the last,
  // so it is drawn whatever the interval.
  console_.Progress("[" + texts::Number(current_ + 1) + "/" +
                        texts::Number(static_cast<long long>(files_.size())) + "] " + status_,
                    last);
}

std::string CliRunHost::CurrentFile() const {
  return current_ >= 0 ? files_.at(static_cast<std::size_t>(current_)) : std::string();
}

bool CliRunHost::EndRequested() const { return end_requested != 0; }

batch::MessageAnswer CliPlatform::ShowMessage(std::string_view text, batch::MessageKind kind,
                                              batch::MessageButtons buttons) {
  using batch::MessageAnswer;
  if (buttons == batch::MessageButtons::YesNoCancel) {
    // The run's one question: go on after failed backup copies?
    bool yes = false;
    switch (answer_) {
      case BackupErrorAnswer::Continue:
        yes = true;
        console_.Error(texts::WarningLine(text) + std::string(texts::kAnswerContinue));
        break;
      case BackupErrorAnswer::Stop:
        console_.Error(texts::WarningLine(text) + std::string(texts::kAnswerStop));
        break;
      case BackupErrorAnswer::Ask:
        if (console_.interactive()) {
          yes = console_.AskYes(texts::WarningLine(text));
        } else {
          console_.Error(texts::WarningLine(text) + std::string(texts::kAnswerNoTerminal));
        }
        break;
    }
    // Set for the Stop option, for a missing terminal and for a question not answered with yes;
    // the run then gets No, never Cancel.
    if (!yes) stopped_at_question_ = true;
    return yes ? MessageAnswer::Yes : MessageAnswer::No;
  }
  switch (kind) {
    case batch::MessageKind::Error:
      console_.Error(texts::ErrorLine(text));
      break;
    case batch::MessageKind::Warning:
      console_.Error(texts::WarningLine(text));
      break;
    case batch::MessageKind::Information:
      closing_message_ = text;
      break;
  }
  return MessageAnswer::Ok;
}

void CliPlatform::ShowError(std::string_view message) {
  const std::string file = host_ != nullptr ? host_->CurrentFile() : std::string();
  // These texts are recognised by their wording and get the current file's name added; other
  // messages pass on without it.
  const bool names_no_file = message == texts::kOutOfMemory || message == texts::kUnknownError ||
                             message == texts::kStreamReadError ||
                             message == texts::kStreamWriteError;
  error_ = batch::ErrorDisplayText(
      names_no_file && !file.empty() ? texts::FileStepError(file, message) : std::string(message));
  console_.Error(texts::ErrorLine(error_));
}

void CliRunHost::EntryReported(int, const batch::EntryReport& report) {
  edit_totals_ += report.counts;
}

}  // namespace cli
