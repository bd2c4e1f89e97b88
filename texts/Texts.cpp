/*
 * Builds the program's German texts: error messages, questions, notes, progress and summary lines,
 * and the command-line help. Each function turns its arguments into a new string and returns it by
 * value; nothing is kept between calls, so there is no order to observe and the arguments need not
 * outlive the call. The decisions are taken by the caller: counts, paths and small integer codes
 * come in, and the code here chooses the wording, above all singular or plural. Small helpers for
 * joining, grouping digits and counted nouns keep that wording alike across the messages. The help
 * text describes the rules that many messages report, so the two have to be changed together.
 */
#include "texts/Texts.h"

#include <cerrno>

namespace texts {
namespace {

// Concatenates two views through an explicit buffer, because std::string has no operator+ for a
// string_view up to C++23. The same gap is why the functions below wrap their arguments in
// std::string before adding them. The views need no terminating null, since append uses their
// stored lengths.
std::string Joined(std::string_view a, std::string_view b) {
  std::string text;
  // Reserving the exact sum lets both appends run with at most one allocation.
  text.reserve(a.size() + b.size());
  text.append(a).append(b);
  return text;
}

}  // namespace

// Nothing is put between prefix and error, so any separator has to be part of kFatalErrorPrefix.
std::string FatalErrorMessage(std::string_view error) { return Joined(kFatalErrorPrefix, error); }

// The path ends up directly between kBackupFailedPrefix and the closing quote mark with its full
// stop added here; an opening quote mark can therefore come only from the constant.
// WindowDriveTest compares the box text with this result for the backup's full path.
std::string BackupFailedMessage(std::string_view backup_path) {
  return Joined(kBackupFailedPrefix, backup_path) + "'.";
}

// The progress texts from here to WritingText put the name first and a fixed suffix after it.
// Joined adds no blank, so each suffix constant must begin with its own separator.
std::string LoadingText(std::string_view name) { return Joined(name, kLoadingSuffix); }
std::string RemovingFontText(std::string_view name) { return Joined(name, kRemovingFontSuffix); }
std::string RemovingAlignText(std::string_view name) { return Joined(name, kRemovingAlignSuffix); }
std::string RemovingStylesheetText(std::string_view name) {
  return Joined(name, kRemovingStylesheetSuffix);
}
std::string InsertingStylesheetText(std::string_view name) {
  return Joined(name, kInsertingStylesheetSuffix);
}
std::string WritingText(std::string_view name) { return Joined(name, kWritingSuffix); }

// The umlauts stand directly in a narrow literal, so the result is UTF-8 only if the compiler
// reads the source as UTF-8 and also uses it for its literals. The path is inserted byte for byte.
// There is no full stop at the end, which lets WithReason append a colon and the cause.
std::string CannotOpenMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht geöffnet werden";
}

std::string CannotCreateMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht erstellt werden";
}

std::string CannotDeleteMessage(std::string_view path) {
  return "Datei " + std::string(path) + " kann nicht gelöscht werden";
}

// Maps an error number to a fixed German text with one switch instead of asking the C library,
// whose strerror answers in the language of the current locale. The result has no full stop and no
// file name; WithReason puts it behind a message that names the file.
std::string SystemReason(int error_number) {
  // The texts of glibc's German messages, so that the reason reads the same
  // whatever locales the system has installed.
  switch (error_number) {
    // This code and the next are the program's own values, passed through the same int as the
    // errno numbers. They must differ from each errno value listed below, because two equal case
    // labels do not compile.
    case kNotRegularFile:
      return "Keine reguläre Datei";
    case kChangedWhileReading:
      return "Die Datei wurde beim Lesen verändert";
    case ENOENT:
      return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
      return "Keine Berechtigung";
    case EPERM:
      return "Die Operation ist nicht erlaubt";
    case ENOSPC:
      return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EROFS:
      return "Dateisystem ist nur lesbar";
    case EISDIR:
      return "Ist ein Verzeichnis";
    case ENOTDIR:
      return "Ist kein Verzeichnis";
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang";
    case EIO:
      return "Eingabe-/Ausgabefehler";
    case EMFILE:
      return "Zu viele offene Dateien";
    case ENFILE:
      return "Zu viele offene Dateien im System";
    case ENOMEM:
      return "Nicht genügend Hauptspeicher verfügbar";
    case EEXIST:
      return "Die Datei existiert bereits";
    case EBUSY:
      return "Das Gerät oder die Ressource ist belegt";
    case EFBIG:
      return "Die Datei ist zu groß";
    case EINVAL:
      return "Das Argument ist ungültig";
#ifdef ELOOP
    // The condition around this label, and around the others guarded like it, keeps the switch
    // compiling where the C library does not define the macro. The text is then left out of the
    // build, and nothing else depends on it.
    case ELOOP:
      return "Zu viele Ebenen aus symbolischen Links";
#endif
#ifdef EDQUOT
    case EDQUOT:
      return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
#endif
#ifdef ETXTBSY
    case ETXTBSY:
      return "Das Programm kann nicht ausgeführt oder verändert werden (busy)";
#endif
#ifdef ESTALE
    case ESTALE:
      return "Veraltete Dateizugriffsnummer (file handle)";
#endif
    case ENXIO:
      return "Kein solches Gerät oder keine solche Adresse";
    case ENODEV:
      return "Kein passendes Gerät gefunden";
    case EAGAIN:
      return "Die Ressource ist zur Zeit nicht verfügbar";
    case EINTR:
      return "Unterbrechung während des Betriebssystemaufrufs";
    case EBADF:
      return "Ungültiger Dateideskriptor";
    case EFAULT:
      return "Ungültige Adresse";
    case EXDEV:
      return "Ungültiger Link über Gerätegrenzen hinweg";
    case ENOTEMPTY:
      return "Das Verzeichnis ist nicht leer";
    case EMLINK:
      return "Zu viele Links";
    case ESPIPE:
      return "Nicht erlaubter Suchvorgang";
    case EPIPE:
      return "Datenübergabe unterbrochen (broken pipe)";
    case EDEADLK:
      return "Verklemmung (deadlock) bei Ressource vermieden";
    case ENOLCK:
      return "Keine Sperren verfügbar";
    case ENOSYS:
      return "Die Funktion ist nicht implementiert";
    case EILSEQ:
      return "Ungültiges oder unvollständiges Multibyte- oder Wide-Zeichen";
    case ERANGE:
      return "Das numerische Ergebnis ist außerhalb des gültigen Bereiches";
    case E2BIG:
      return "Die Argumentliste ist zu lang";
    case ENOEXEC:
      return "Fehler im Format der ausführbaren Datei";
    case ECHILD:
      return "Keine Kindprozesse";
    case ESRCH:
      return "Kein passender Prozess gefunden";
    case ENOTTY:
      return "Unpassender IOCTL (I/O-Control) für das Gerät";
    case EDOM:
      return "Das numerische Argument ist außerhalb des Definitionsbereiches";
#ifdef ENOTSUP
    // This label goes with the later one for EOPNOTSUPP: both give the same text, and the
    // condition there decides whether a second label is needed.
    case ENOTSUP:
      return "Die Operation wird nicht unterstützt";
#endif
#ifdef EOVERFLOW
    case EOVERFLOW:
      return "Der Wert ist für den definierten Datentyp zu groß";
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
      return "Die Wartezeit für die Verbindung ist abgelaufen";
#endif
#ifdef ECONNREFUSED
    case ECONNREFUSED:
      return "Verbindungsaufbau abgelehnt";
#endif
#ifdef ECONNRESET
    case ECONNRESET:
      return "Die Verbindung wurde vom Kommunikationspartner zurückgesetzt";
#endif
#ifdef ENOTCONN
    case ENOTCONN:
      return "Der Transportendpunkt ist nicht verbunden";
#endif
#ifdef ENOTSOCK
    case ENOTSOCK:
      return "Socket-Operation mit einem Nicht-Socket";
#endif
#ifdef ENOBUFS
    case ENOBUFS:
      return "Es ist kein Puffer-Speicherplatz verfügbar";
#endif
#ifdef ECANCELED
    case ECANCELED:
      return "Die Operation wurde abgebrochen";
#endif
#ifdef ENOLINK
    case ENOLINK:
      return "Die Verbindung wurde getrennt";
#endif
#ifdef ENOMEDIUM
    case ENOMEDIUM:
      return "Kein Medium gefunden";
#endif
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE:
      return "Falscher Medientyp";
#endif
#ifdef EUCLEAN
    case EUCLEAN:
      return "Die Struktur muss bereinigt werden";
#endif
#ifdef EREMOTEIO
    case EREMOTEIO:
      return "Eingabe-/Ausgabefehler des entfernten Rechners";
#endif
#ifdef ENODATA
    case ENODATA:
      return "Keine Daten verfügbar";
#endif
#ifdef ENOKEY
    case ENOKEY:
      return "Der benötigte Schlüssel ist nicht verfügbar";
#endif
#ifdef EKEYEXPIRED
    case EKEYEXPIRED:
      return "Der Schlüssel ist abgelaufen";
#endif
#ifdef EBADMSG
    case EBADMSG:
      return "Ungültige Nachricht";
#endif
#ifdef EHOSTDOWN
    case EHOSTDOWN:
      return "Der Rechner ist ausgefallen";
#endif
#ifdef EHOSTUNREACH
    case EHOSTUNREACH:
      return "Keine Route zum Zielrechner";
#endif
#ifdef ENETDOWN
    case ENETDOWN:
      return "Das Netzwerk ist nicht erreichbar (ausgefallen)";
#endif
#ifdef ENETUNREACH
    case ENETUNREACH:
      return "Das Netzwerk ist nicht erreichbar";
#endif
#ifdef EPROTO
    case EPROTO:
      return "Protokollfehler";
#endif
#ifdef EOWNERDEAD
    case EOWNERDEAD:
      return "Der Besitzer ist verstorben";
#endif
#ifdef ENOTRECOVERABLE
    case ENOTRECOVERABLE:
      return "Der Zustand ist nicht wiederherstellbar";
#endif
#ifdef ESHUTDOWN
    case ESHUTDOWN:
      return "Senden nach dem Schließen des Transportendpunktes ist nicht möglich";
#endif
#if defined(EOPNOTSUPP) && defined(ENOTSUP) && EOPNOTSUPP != ENOTSUP
    // Linux gives EOPNOTSUPP and ENOTSUP the same number, and a repeated case value is a compile
    // error, so this label exists only where the two differ. The condition also asks for both
    // macros, since an undefined name in a preprocessor comparison would count as 0.
    case EOPNOTSUPP:
      return "Die Operation wird nicht unterstützt";
#endif
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    // EWOULDBLOCK equals EAGAIN on Linux, where the earlier label already covers it. The Windows C
    // runtime gives it a number of its own, so there it needs this label, with the same text.
    case EWOULDBLOCK:
      return "Die Ressource ist zur Zeit nicht verfügbar";
#endif
    // A number without a text still reaches the user as digits: 9999 gives "Systemfehler 9999". It
    // is printed without digit grouping, so it can be looked up as it stands.
    default:
      return "Systemfehler " + std::to_string(error_number);
  }
}

// Appends the cause after a colon: the CannotOpenMessage text for a.html with EACCES becomes
// "Datei a.html kann nicht geöffnet werden: Keine Berechtigung". The message should not end in a
// full stop, as the colon follows it directly.
std::string WithReason(std::string_view message, int error_number) {
  // Zero means that no error number is known; without this test the switch would fall to its
  // default and add "Systemfehler 0".
  if (error_number == 0) return std::string(message);
  return std::string(message) + ": " + SystemReason(error_number);
}

// Writes a count with a dot before each group of three digits, the German way: 999 stays "999",
// 1234567 becomes "1.234.567" and -1234 becomes "-1.234". It suits counts and sizes; line and
// column numbers below use std::to_string instead and stay ungrouped.
std::string Number(long long count) {
  const bool negative = count < 0;
  // The sign is cut from the finished digits rather than by negating the number, because the
  // smallest long long has no positive counterpart and -count would overflow. Left in place, the
  // sign would count as a digit in the grouping.
  std::string digits = std::to_string(count);
  if (negative) digits.erase(0, 1);
  std::string text;
  if (digits.size() < 4) {
    text = digits;
  } else {
    for (std::size_t i = 0; i < digits.size(); ++i) {
      // A dot goes in when the number of digits still to come is a multiple of three. For
      // "1234567" that is at i = 1 (6 left) and i = 4 (3 left). The test i > 0 prevents a leading
      // dot for lengths such as 6, where the remainder is already 0 at the first digit.
      if (i > 0 && (digits.size() - i) % 3 == 0) text += '.';
      text += digits[i];
    }
  }
  return negative ? "-" + text : text;
}

// Puts any finished message behind the name of the file it concerns, for texts that do not mention
// the path themselves.
std::string FileStepError(std::string_view path, std::string_view message) {
  return "Datei " + std::string(path) + ": " + std::string(message);
}

std::string PathListUnreadableMessage(std::string_view path) {
  return "Liste " + std::string(path) + " (--files-from) kann nicht gelesen werden";
}

// The suggestion is optional, and an empty view leaves the question out. With "--remove-fnt" and
// "--remove-font" the text is "unbekannte Option --remove-fnt. Meinten Sie --remove-font?";
// finding the similar option is up to the caller.
std::string UnknownOptionMessage(std::string_view option, std::string_view suggestion) {
  std::string text = "unbekannte Option " + std::string(option);
  if (!suggestion.empty()) text += ". Meinten Sie " + std::string(suggestion) + "?";
  return text;
}

// For an option whose value is absent. A value name is shown in brackets, as in "Option
// --add-stylesheet braucht einen Wert (HREF)"; an empty name drops the brackets too.
std::string OptionNeedsValueMessage(std::string_view option, std::string_view value_name) {
  std::string text = "Option " + std::string(option) + " braucht einen Wert";
  if (!value_name.empty()) text += " (" + std::string(value_name) + ")";
  return text;
}

// The second argument is what the user attached to the option, and it is repeated in the message:
// "--backup" with "ja" gives "Option --backup nimmt keinen Wert an (ja)".
std::string OptionTakesNoValueMessage(std::string_view option, std::string_view given) {
  return "Option " + std::string(option) + " nimmt keinen Wert an (" + std::string(given) + ")";
}

// Differs from OptionNeedsValueMessage in that a value was given but is empty, as with --include=,
// which according to the help never takes the next argument as its value.
std::string OptionEmptyValueMessage(std::string_view option) {
  return "Option " + std::string(option) + " braucht einen Wert, der nicht leer ist";
}

// The list of allowed values is ready-made text from the caller and is printed in brackets; an
// empty list leaves only the statement that the value is not valid.
std::string OptionBadValueMessage(std::string_view option, std::string_view allowed) {
  std::string text = "Option " + std::string(option) + " hat einen ungültigen Wert";
  if (!allowed.empty()) text += " (erlaubt: " + std::string(allowed) + ")";
  return text;
}

// The order of the arguments carries the meaning: the first option is the dependent one, the
// second the one it needs. Both are views, so a swap compiles and reverses the statement.
std::string OptionRequiresMessage(std::string_view option, std::string_view needed) {
  return "Option " + std::string(option) + " gilt nur zusammen mit " + std::string(needed);
}

std::string OptionsExcludeMessage(std::string_view option, std::string_view other) {
  return "Optionen " + std::string(option) + " und " + std::string(other) +
         " schließen einander aus";
}

std::string OptionRepeatedMessage(std::string_view option) {
  return "Option " + std::string(option) + " ist mehrfach angegeben";
}

std::string FolderUnreadableMessage(std::string_view path) {
  return "Ordner " + std::string(path) + " kann nicht gelesen werden";
}

std::string NoteLine(std::string_view text) { return "Hinweis: " + std::string(text); }

std::string DanglingLinkNote(std::string_view path) {
  return "Verknüpfung " + std::string(path) + " führt ins Leere und wird übergangen.";
}

std::string LinkToOtherFileNote(std::string_view path) {
  return "Verknüpfung " + std::string(path) +
         " führt zu einer Datei, die keinem Muster entspricht, und wird übergangen.";
}

std::string BackupLeftOutNote(std::string_view path) {
  return "Sicherheitskopie übergangen: " + std::string(path);
}

// Only the noun changes with the count, since the ending "ausgelassen" fits both forms: "1
// Sicherheitskopie (backup_...) in Ordnern ausgelassen." and "1.200 Sicherheitskopien (backup_...)
// in Ordnern ausgelassen.". The three dots stand for the rest of each file name after the prefix.
std::string BackupsLeftOutCount(int count, std::string_view prefix) {
  return Number(count) + (count == 1 ? " Sicherheitskopie (" : " Sicherheitskopien (") +
         std::string(prefix) + "...) in Ordnern ausgelassen.";
}

std::string LinkOutsideNote(std::string_view link, std::string_view target) {
  return "Verknüpfung " + std::string(link) + " führt nach " + std::string(target) +
         ", außerhalb der genannten Ordner, und wird übergangen.";
}

// Worded for a path that was a regular file when its folder was listed and a link when it was
// loaded. The help states the same rule, so both have to agree that such a file is refused.
std::string LinkSinceListedMessage(std::string_view path) {
  return "Datei " + std::string(path) +
         " war beim Auflisten eine Datei und ist jetzt eine Verknüpfung; sie wird nicht verfolgt";
}

// Only words the refusal; the prefix is not examined here. The conditions it lists (a subfolder is
// allowed, but no drive, no leading separator and no "..") repeat the rule for --backup-prefix in
// kCliHelp, so a change to the rule touches both texts.
std::string UnsafeBackupPrefixMessage(std::string_view prefix) {
  return "Das Dateiprefix \"" + std::string(prefix) +
         "\" führt aus dem Ordner der Datei hinaus: es darf einen Unterordner nennen "
         "(\"alt/\"), aber weder mit einem Laufwerk oder Trennzeichen beginnen noch \"..\" "
         "enthalten.";
}

// Noun and verb both follow the count, on either side of the prefix, hence two conditions: 1 gives
// "Sicherheitskopie (backup_...) wurde", 2 gives "Sicherheitskopien (backup_...) wurden". Zero
// takes the plural.
std::string BackupsNotListedNote(int count, std::string_view prefix) {
  return std::to_string(count) + (count == 1 ? " Sicherheitskopie (" : " Sicherheitskopien (") +
         std::string(prefix) + (count == 1 ? "...) wurde" : "...) wurden") +
         " nicht in die Liste aufgenommen.";
}

// Each branch holds the whole sentence, because the noun, three verbs and the words for the target
// all change between singular and plural.
std::string LinksNotListedNote(int count) {
  return std::to_string(count) +
         (count == 1 ? " Verknüpfung führt ins Leere oder zu einer Datei, die keinem Muster "
                       "entspricht, und wurde übergangen."
                     : " Verknüpfungen führen ins Leere oder zu Dateien, die keinem Muster "
                       "entsprechen, und wurden übergangen.");
}

// The line begins with the constant that the window also uses as the caption of its warning box,
// so a change to that constant shows in both places. ErrorLine does the same with kErrorCaption.
std::string WarningLine(std::string_view text) {
  return Joined(kWarningCaption, ": ") + std::string(text);
}

std::string ErrorLine(std::string_view text) {
  return Joined(kErrorCaption, ": ") + std::string(text);
}

// Version "1.0" and host "example" give "Karvelo v1.0 -<Freeware von example>-". ProductLine
// returns a temporary that Joined sees as a view; that is sound because the temporary lives to the
// end of the full expression and Joined copies its characters.
std::string MainWindowTitle(std::string_view version, std::string_view host) {
  return Joined(ProductLine(version), " -<Freeware von ") + std::string(host) + ">-";
}

// The "v" belongs to the fixed part, so the version is passed without it; MainWindowTitle builds
// on this same line.
std::string ProductLine(std::string_view version) { return Joined("Karvelo v", version); }

std::string CannotOpenUrlMessage(std::string_view host) {
  return "Konnte URL " + std::string(host) + " nicht öffnen.";
}

// Ends without a full stop, like the other refusals for a single file below it, so that further
// text such as a cause can follow after a colon.
std::string ChangedSinceLoadMessage(std::string_view path) {
  return "Datei " + std::string(path) +
         " wurde seit dem Laden von einem anderen Programm geändert und wird nicht "
         "überschrieben";
}

std::string InUseByAnotherRunMessage(std::string_view path) {
  return "Datei " + std::string(path) +
         " wird gerade von einem anderen Karvelo-Lauf bearbeitet und wird nicht überschrieben";
}

// Has two shapes: one path is named inside the sentence, while several get a counting heading and
// then one path per line. An empty vector would give the heading with "0 Dateien" and no list, so
// the message is meant for at least one path.
std::string MarkedBackupsMessage(const std::vector<std::string>& paths) {
  if (paths.size() == 1)
    return "Datei " + paths.front() +
           " ist eine Sicherheitskopie von Karvelo und bleibt, wie sie ist.";
  std::string text = std::to_string(paths.size()) +
                     " Dateien sind Sicherheitskopien von Karvelo und bleiben, wie sie sind:";
  // The line break comes before each path and none after the last, so the text ends without an
  // empty line.
  for (const std::string& path : paths) text += "\n" + path;
  return text;
}

std::string ForeignLinkMessage(std::string_view path) {
  return "Datei " + std::string(path) +
         " ist eine Verknüpfung eines anderen Benutzers in einem geteilten Ordner und wird nicht "
         "verfolgt";
}

std::string HardLinkedMessage(std::string_view path) {
  return "Datei " + std::string(path) + " hat mehrere Namen (harte Links) und wird nicht ersetzt";
}

// The sentence names owner, group, rights and extended attributes as alternatives, so it stays
// true whichever of them could not be carried over; the caller cannot narrow it down through an
// argument.
std::string MetadataNotKeptMessage(std::string_view path) {
  return "Datei " + std::string(path) +
         " wird nicht ersetzt: Besitzer, Gruppe, Rechte oder erweiterte Attribute lassen sich "
         "nicht übernehmen";
}

std::string LeftoverTemporaryMessage(std::string_view path) {
  return "Temporäre Datei " + std::string(path) + " kann nicht gelöscht werden";
}

std::string RestoringText(std::string_view name) { return Joined(name, kRestoringSuffix); }

namespace {
// "1 Datei", "2 Dateien"
std::string Files(int count) { return Number(count) + (count == 1 ? " Datei" : " Dateien"); }
}  // namespace

// Builds one question and up to two further sentences about files that will be left alone. The
// arguments 3, 1, "backup_" and 2 ask about "3 Dateien aus ihren Sicherheitskopien (backup_...)",
// then say that 1 Datei has no backup and that 2 Dateien were changed otherwise. The tests call it
// with three arguments, so the last one has a default in the header, which a definition must not
// repeat.
std::string RestoreQuestion(int with_backup, int without_backup, std::string_view prefix,
                            int changed_otherwise) {
  // The pronoun and the noun ending must follow the same count: 1 gives "ihrer Sicherheitskopie",
  // any other value "ihren Sicherheitskopien".
  std::string text = Files(with_backup) + " aus " + (with_backup == 1 ? "ihrer" : "ihren") +
                     " Sicherheitskopie" + (with_backup == 1 ? "" : "n") + " (" +
                     std::string(prefix) + "...) wiederherstellen?";
  // A group with no files is not mentioned at all. Each added sentence brings its own leading
  // blank, so the text closes cleanly after the question when both groups are empty.
  if (without_backup > 0) {
    text += " " + Files(without_backup) +
            (without_backup == 1 ? " hat keine Sicherheitskopie und bleibt, wie sie ist."
                                 : " haben keine Sicherheitskopie und bleiben, wie sie sind.");
  }
  if (changed_otherwise > 0) {
    text += " " + Files(changed_otherwise) +
            (changed_otherwise == 1
                 ? " wurde seit ihrer Sicherheitskopie anders geändert und bleibt, wie sie ist."
                 : " wurden seit ihren Sicherheitskopien anders geändert und bleiben, wie sie "
                   "sind.");
  }
  return text;
}

// Takes the page first and the backup second. BackupKeptChangedMessage further down takes them the
// other way round, and since both are views, a swap compiles without a warning.
std::string ChangedOtherwiseMessage(std::string_view path, std::string_view backup_path) {
  return "Datei " + std::string(path) + " wurde seit ihrer Sicherheitskopie " +
         std::string(backup_path) + " anders geändert und bleibt, wie sie ist";
}

// Asks before later changes are overwritten, and says in both forms that they will be lost. Apart
// from the count, the singular and plural sentences differ in verb, possessive, noun and pronoun,
// so they are kept as two complete texts.
std::string ForceRestoreQuestion(int count) {
  if (count == 1)
    return "1 Datei wurde seit ihrer Sicherheitskopie anders geändert. Trotzdem aus der "
           "Sicherheitskopie wiederherstellen? Was seitdem an ihr geändert wurde, geht verloren.";
  return Files(count) +
         " wurden seit ihren Sicherheitskopien anders geändert. Trotzdem aus den "
         "Sicherheitskopien wiederherstellen? Was seitdem an ihnen geändert wurde, geht verloren.";
}

// This message and the three after it give one reason each why a backup cannot be used: a folder,
// a link, another kind of non-regular file, or a size beyond memory. They name the backup, not the
// page it belongs to.
std::string BackupIsFolderMessage(std::string_view backup_path) {
  return "Sicherheitskopie " + std::string(backup_path) + " ist ein Ordner";
}

std::string BackupIsLinkMessage(std::string_view backup_path) {
  return "Sicherheitskopie " + std::string(backup_path) +
         " ist eine Verknüpfung und wird nicht verfolgt";
}

std::string BackupNotRegularMessage(std::string_view backup_path) {
  return "Sicherheitskopie " + std::string(backup_path) + " ist keine gewöhnliche Datei";
}

std::string BackupTooLargeMessage(std::string_view backup_path) {
  return "Sicherheitskopie " + std::string(backup_path) + " ist zu groß für den Arbeitsspeicher";
}

// Names both paths because two conditions meet: the page is gone, and the file with the backup's
// name carries no mark. The help says that a deleted page comes back only from a marked backup.
std::string PageMissingUnmarkedMessage(std::string_view path, std::string_view backup_path) {
  return "Datei " + std::string(path) + " fehlt, und " + std::string(backup_path) +
         " ist nicht als Sicherheitskopie markiert; die Datei wird nicht neu angelegt";
}

std::string DeletingText(std::string_view name) { return Joined(name, kDeletingSuffix); }

// Asks about the backups to be deleted and adds a sentence about those that stay: 2 and 1 with
// "backup_" give "2 Sicherheitskopien (backup_...) löschen? 1 Sicherheitskopie bleibt, weil sie
// sich nicht sicher löschen lässt.". With nothing kept, only the question remains.
std::string DeleteBackupsQuestion(int to_delete, int kept, std::string_view prefix) {
  // Gives the counted noun for both sentences, so that the two counts are grouped and inflected in
  // the same way.
  const auto backups = [](int count) {
    return Number(count) + (count == 1 ? " Sicherheitskopie" : " Sicherheitskopien");
  };
  std::string text = backups(to_delete) + " (" + std::string(prefix) + "...) löschen?";
  if (kept > 0) {
    text += " " + backups(kept) +
            (kept == 1 ? " bleibt, weil sie sich nicht sicher löschen lässt."
                       : " bleiben, weil sie sich nicht sicher löschen lassen.");
  }
  return text;
}

// The backup comes first and the page second, because the sentence is about the backup;
// BackupKeptPageMissingMessage has the same order.
std::string BackupKeptChangedMessage(std::string_view backup_path, std::string_view path) {
  return "Sicherheitskopie " + std::string(backup_path) + " bleibt: " + std::string(path) +
         " wurde seit ihr anders geändert";
}

std::string BackupKeptPageMissingMessage(std::string_view backup_path, std::string_view path) {
  return "Sicherheitskopie " + std::string(backup_path) + " bleibt: " + std::string(path) +
         " fehlt daneben";
}

// Speaks for a whole selection without a single backup, whereas NoBackupMessage names one file and
// the backup path that was expected for it.
std::string NoBackupsMessage(std::string_view prefix) {
  return "Keine der Dateien hat eine Sicherheitskopie (" + std::string(prefix) + "...).";
}

std::string NoBackupMessage(std::string_view path, std::string_view backup_path) {
  return "Datei " + std::string(path) + " hat keine Sicherheitskopie " + std::string(backup_path);
}

std::string PreviewTitle(std::string_view name) { return "Vorschau: " + std::string(name); }

// Lists the changes as "count noun" pairs separated by commas, with the nouns supplied by the
// caller in both forms. Entries with a count of 0 are printed as well, so they have to be left out
// beforehand if they are not wanted. An empty vector gives an empty string, which ReportSummary
// takes as the sign to omit its part about the changes.
std::string PreviewCounts(const std::vector<CountedChanges>& counts) {
  std::string text;
  for (const CountedChanges& changes : counts) {
    // A text that is not empty shows that an entry came before, as each entry writes at least one
    // digit; this way no comma stands at the beginning.
    if (!text.empty()) text += ", ";
    text += Number(static_cast<long long>(changes.count));
    text += ' ';
    text += changes.count == 1 ? changes.noun.one : changes.noun.many;
  }
  return text;
}

// Describes one edit that hits code or text instead of markup. The code edit runs from 0 to 3 and
// place from 0 to 7; both are used as table indexes without a range check, so the caller must keep
// to these values. Edit 0 at place 3 gives "FONT-Tag in einem Kommentar wird entfernt".
std::string EditWarningText(int edit, int place) {
  // Indexed by edit. Entries 2 and 3 are the same words on purpose of the index: one stands for
  // removing a stylesheet link, the other for inserting one, and the sentence built around them
  // tells them apart.
  static constexpr std::string_view kThings[] = {
      "FONT-Tag", "ALIGN-Attribut", "Stylesheet-Verknüpfung", "Stylesheet-Verknüpfung"};
  // Holds only the places 0 to 5. The order has to match the first six entries of the tables in
  // WarningCounts, which use the same numbering.
  static constexpr std::string_view kPlaces[] = {"in einem Skript",
                                                 "in einem style-Element",
                                                 "in Servercode (<? ?> oder <% %>)",
                                                 "in einem Kommentar",
                                                 "im Fließtext außerhalb eines Tags",
                                                 "in einem Attributwert in Anführungszeichen"};
  const std::string_view verb = edit == 3 ? " wird eingefügt" : " wird entfernt";
  // Places 6 and 7 have whole sentences of their own and must return before the lookup below, as
  // kPlaces has no entry for them. Both speak about ALIGN whatever edit says. Here the match lies
  // inside a longer attribute name, so the start of that name is left in the page.
  if (place == 6)
    return "ALIGN= am Ende eines längeren Attributnamens wird entfernt (aus VALIGN= wird V)";
  // The value is cut at its first blank although the quotation marks go on, so the rest of the
  // value stays behind with the closing mark.
  if (place == 7)
    return "ALIGN-Wert in Anführungszeichen wird am Leerzeichen abgeschnitten "
           "(aus ALIGN=\"top left\" bleibt left\")";
  std::string text(kThings[edit]);
  if (edit == 3) {
    // The line goes in after a <HEAD> that stands in code or text.
    return text + " wird nach einem <HEAD> " + std::string(kPlaces[place]) + " eingefügt";
  }
  // Reached for the removing edits 0 to 2 with a place from 0 to 5; the insertion has its own word
  // order and has already returned.
  return text + " " + std::string(kPlaces[place]) + std::string(verb);
}

// Sums up warnings by place; the index in the array is the place number that EditWarningText uses.
// With 2 at index 0, 1 at index 3 and zeros elsewhere, the result is "3 Warnungen: 2 in Skripten,
// 1 in einem Kommentar". If all are zero, the heading stands alone with its colon and blank, so
// the text is meant for at least one warning.
std::string WarningCounts(const std::array<std::size_t, 8>& per_place) {
  // Singular and plural tables run in parallel with eight entries each, one for every element of
  // the array. Some entries are equal in both, such as "in Servercode", but must stay so that the
  // indexes keep matching. A new place needs an entry in both tables and a larger array.
  static constexpr std::string_view kOne[] = {"in einem Skript",
                                              "in einem style-Element",
                                              "in Servercode",
                                              "in einem Kommentar",
                                              "im Fließtext",
                                              "in einem Attributwert",
                                              "in einem längeren Attributnamen",
                                              "mit abgeschnittenem Wert"};
  static constexpr std::string_view kMany[] = {"in Skripten",
                                               "in style-Elementen",
                                               "in Servercode",
                                               "in Kommentaren",
                                               "im Fließtext",
                                               "in Attributwerten",
                                               "in längeren Attributnamen",
                                               "mit abgeschnittenem Wert"};
  std::size_t total = 0;
  std::string parts;
  for (std::size_t i = 0; i < per_place.size(); ++i) {
    // Places without warnings are skipped in the text, while i still counts them, so the tables
    // are read at the right position.
    if (per_place[i] == 0) continue;
    total += per_place[i];
    if (!parts.empty()) parts += ", ";
    parts += Number(static_cast<long long>(per_place[i])) + " " +
             std::string(per_place[i] == 1 ? kOne[i] : kMany[i]);
  }
  return Number(static_cast<long long>(total)) + (total == 1 ? " Warnung: " : " Warnungen: ") +
         parts;
}

std::string CompilerWarningLine(std::string_view path, std::size_t line, std::size_t column,
                                std::string_view text) {
  return std::string(path) + ":" + std::to_string(line) + ":" + std::to_string(column) +
         ": Warnung: " + std::string(text);
}

namespace {
// Gives the counted noun that ReportLine and ReportSummary append after a semicolon; both call it
// only for counts above 0.
std::string Warnings(std::size_t count) {
  return Number(static_cast<long long>(count)) + (count == 1 ? " Warnung" : " Warnungen");
}
}  // namespace

// Writes the result of one file, chosen by outcome: 0 uses counts, 1 says unchanged, 2 uses
// message, 3 stands for a run that ended earlier, and any other value for a marked backup. The
// arguments an outcome does not use are ignored. An unchanged a.html with 2 warnings gives
// "a.html: unverändert; 2 Warnungen".
std::string ReportLine(std::string_view path, int outcome, std::string_view counts,
                       std::size_t warnings, std::string_view message) {
  std::string line = std::string(path) + ": ";
  switch (outcome) {
    case 0:
      line += counts;
      break;
    case 1:
      line += "unverändert";
      break;
    case 2:
      // This outcome and the two after it return at once, so the number of warnings is not shown
      // for files that were not edited to the end.
      return line + "fehlgeschlagen: " + std::string(message);
    case 3:
      return line + "nicht bearbeitet (der Lauf endete vorher)";
    default:
      // As this is the default, a newly added outcome would be reported as a backup until it gets
      // a case of its own.
      return line + "eine Sicherheitskopie von Karvelo, nicht bearbeitet";
  }
  // Only changed and unchanged files arrive here; an unchanged file can have warnings too, so the
  // count is added for both.
  if (warnings > 0) line += "; " + Warnings(warnings);
  return line;
}

// The total and the four partial counts are printed as given and are not checked against each
// other, so the caller has to make them add up. Five adjacent int parameters also mean that a
// wrong order compiles. The partial counts appear even when they are 0, while changes and warnings
// are added only if there are any.
std::string ReportSummary(int files, int changed, int unchanged, int failed, int not_done,
                          std::string_view counts, std::size_t warnings) {
  std::string line = Files(files) + ": " + Number(changed) + " geändert, " + Number(unchanged) +
                     " unverändert, " + Number(failed) + " fehlgeschlagen, " + Number(not_done) +
                     " nicht bearbeitet";
  if (!counts.empty()) line += "; zusammen " + std::string(counts);
  if (warnings > 0) line += "; " + Warnings(warnings);
  return line;
}

std::string EditTotalsLine(std::string_view counts) { return "Änderungen: " + std::string(counts); }

std::string PreviewUtf16Message(std::string_view path) {
  return "Die Datei " + std::string(path) +
         " ist UTF-16-kodiert: die Muster der Bearbeitungen greifen darin nicht, die Aktionen "
         "ändern sie nicht.";
}

// The words after the noun must fit what follows: "eine Stelle, an der" for one warning, "Stellen,
// an denen" for several. It also names --markup-only, so renaming that option means changing this
// text as well as the help.
std::string WarningsTotal(std::size_t count) {
  return Number(static_cast<long long>(count)) +
         (count == 1 ? " Warnung: eine Stelle, an der" : " Warnungen: Stellen, an denen") +
         " die Bearbeitungen Code oder Text treffen (--markup-only lässt Skripte, Servercode "
         "und Text unberührt)";
}

// Gives the same position as CompilerWarningLine in words and without the path. Line and column
// are again written without grouping.
std::string PreviewWarningLine(std::size_t line, std::size_t column, std::string_view text) {
  return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) + ": " +
         std::string(text);
}

std::string PreviewUnchangedMessage(std::string_view path) {
  return "Die gewählten Aktionen ändern die Datei " + std::string(path) + " nicht.";
}

std::string PreviewLimitNote(std::size_t shown_lines, std::size_t old_line) {
  return "Die Vorschau endet nach " + std::to_string(shown_lines) + " Zeilen (bis Zeile " +
         std::to_string(old_line) + " der Datei); die weiteren Änderungen sind nicht gezeigt.";
}

namespace {
// "3 würden geändert", "1 würde geändert"
std::string Would(int count, std::string_view done) {
  // The verb has to stand between the number and the participle, so the participle is passed in
  // and the three summaries that use the helper share the choice of verb.
  return Number(count) + (count == 1 ? " würde " : " würden ") + std::string(done);
}
}  // namespace

// States that unchanged files were not written again, so it fits only a run that leaves them
// alone. RewrittenSummary has no such count and suits a run that writes each file, as the help
// describes for --rewrite-all.
std::string RunSummary(int changed, int unchanged, int failed) {
  return "Ergebnis: " + Number(changed) + " geändert, " + Number(unchanged) +
         " unverändert (nicht neu geschrieben), " + Number(failed) + " fehlgeschlagen.";
}

std::string RewrittenSummary(int rewritten, int failed) {
  return "Ergebnis: " + Number(rewritten) + " neu geschrieben, " + Number(failed) +
         " fehlgeschlagen.";
}

// The help quotes the beginning "Probelauf: ..." as the last line of a dry run, so this word must
// stay the same in both. One change among five files gives "Probelauf: 1 würde geändert, 4
// unverändert, 0 fehlgeschlagen; nichts wurde geschrieben.".
std::string DryRunSummary(int changed, int unchanged, int failed) {
  return "Probelauf: " + Would(changed, "geändert") + ", " + Number(unchanged) + " unverändert, " +
         Number(failed) + " fehlgeschlagen; nichts wurde geschrieben.";
}

// Matches DryRunSummary except for the first word, which tells a check from a dry run.
std::string CheckSummary(int changed, int unchanged, int failed) {
  return "Prüfung: " + Would(changed, "geändert") + ", " + Number(unchanged) + " unverändert, " +
         Number(failed) + " fehlgeschlagen; nichts wurde geschrieben.";
}

namespace {
// ", 2 ohne Sicherheitskopie, 1 anders geändert (belassen)", each part only
// for a count above 0.
std::string RestoreSummaryParts(int without_backup, int left_alone) {
  std::string text;
  // Each part starts with its own comma, so the result fits between "unverändert" and the final ",
  // ... fehlgeschlagen" whether it holds none, one or both parts.
  if (without_backup > 0) text += ", " + Number(without_backup) + " ohne Sicherheitskopie";
  if (left_alone > 0) text += ", " + Number(left_alone) + " anders geändert (belassen)";
  return text;
}
}  // namespace

// The parameter failed comes third but is printed last, after the optional parts. The values 2, 1,
// 0, 1, 0 give "Ergebnis: 2 wiederhergestellt, 1 unverändert, 1 ohne Sicherheitskopie, 0
// fehlgeschlagen.".
std::string RestoreSummary(int restored, int unchanged, int failed, int without_backup,
                           int left_alone) {
  return "Ergebnis: " + Number(restored) + " wiederhergestellt, " + Number(unchanged) +
         " unverändert" + RestoreSummaryParts(without_backup, left_alone) + ", " + Number(failed) +
         " fehlgeschlagen.";
}

// Has the same parameters and optional parts as RestoreSummary, so a caller can pass one set of
// counts to either; the conditional verb and the ending say that nothing was written.
std::string RestoreDryRunSummary(int restored, int unchanged, int failed, int without_backup,
                                 int left_alone) {
  return "Probelauf: " + Would(restored, "wiederhergestellt") + ", " + Number(unchanged) +
         " unverändert" + RestoreSummaryParts(without_backup, left_alone) + ", " + Number(failed) +
         " fehlgeschlagen; nichts wurde geschrieben.";
}

// Unlike in RestoreSummary, failed is the last parameter here and the kept and missing backups are
// shown even at 0. All four are plain ints, so the order has to be watched when one call is
// modelled on the other.
std::string DeleteBackupsSummary(int deleted, int kept, int without_backup, int failed) {
  return "Ergebnis: " + Number(deleted) +
         (deleted == 1 ? " Sicherheitskopie gelöscht, " : " Sicherheitskopien gelöscht, ") +
         Number(kept) + " behalten, " + Number(without_backup) + " ohne Sicherheitskopie, " +
         Number(failed) + " fehlgeschlagen.";
}

// Cannot use Would, because the noun stands between the number and the verb; noun and verb are
// therefore chosen together.
std::string DeleteBackupsDryRunSummary(int deleted, int kept, int without_backup, int failed) {
  return "Probelauf: " + Number(deleted) +
         (deleted == 1 ? " Sicherheitskopie würde gelöscht, "
                       : " Sicherheitskopien würden gelöscht, ") +
         Number(kept) + " behalten, " + Number(without_backup) + " ohne Sicherheitskopie, " +
         Number(failed) + " fehlgeschlagen; nichts wurde gelöscht.";
}

std::string WouldDeleteLine(std::string_view path) {
  return "würde gelöscht: " + std::string(path);
}

// A heading only: it ends in a colon, and the failures have to be listed after it.
std::string FailedHeader(std::size_t count) {
  return "Fehlgeschlagen (" + Number(static_cast<long long>(count)) + "):";
}

std::string WouldChangeLine(std::string_view path, std::size_t old_size, std::size_t new_size) {
  // The unit stands once, after the new size, and so follows that number alone: only a new size of
  // exactly 1 gives "Byte".
  return "würde geändert: " + std::string(path) + " (" + Number(static_cast<long long>(old_size)) +
         " -> " + Number(static_cast<long long>(new_size)) + (new_size == 1 ? " Byte)" : " Bytes)");
}

std::string DiffNotWrittenMessage(std::string_view reason) {
  return Joined("Diff nicht ausgegeben: ", reason);
}

// Unlike UnknownOptionMessage, this is a finished output of two lines: it carries the program name
// in front and its own line break at the end, so the caller should add neither.
std::string WindowUnknownOptionMessage(std::string_view option) {
  return "karvelo: unbekannte Option " + std::string(option) +
         "\n(karvelo --help zeigt die Aufrufform)\n";
}

// A raw literal, so line breaks, indentation and sequences such as \n and \xHH reach the user
// exactly as typed, and the columns are aligned by hand. The text must not contain a closing
// bracket directly followed by a quotation mark, which would end the literal. Common options
// appear twice, in the short part at the top and in the full list, so a change to one of them has
// to be made in both. Exit codes, defaults and file patterns are written out here and do not
// follow the code by themselves.
const std::string_view kCliHelp =
    R"(Aufruf: karvelo-cli [OPTIONEN] PFAD...
       karvelo-cli --restore [OPTIONEN] PFAD...
       karvelo-cli --delete-backups [OPTIONEN] PFAD...
Bereinigt HTML-Dateien an Ort und Stelle; ein Ordner liefert seine Seiten
(*.htm, *.html, *.php3) in jeder Tiefe.

Bearbeitungen (mindestens eine; sie laufen immer in dieser Reihenfolge):
      --remove-font            FONT-Tags entfernen
      --remove-align           ALIGN-Attribute entfernen
      --remove-stylesheet      die erste LINK-Verknüpfung entfernen, wenn sie
                               ein Stylesheet einbindet
      --add-stylesheet HREF    eine Stylesheet-Verknüpfung auf HREF nach dem
                               ersten <HEAD> einfügen
      --markup-only            FONT-Tags und ALIGN-Attribute nur im Markup
                               entfernen: nicht in Skripten, style-Elementen,
                               Servercode (<? ?>, <% %>), Kommentaren,
                               Attributwerten und im Text; ein ALIGN-Wert
                               endet, wo HTML ihn beendet (VALIGN bleibt)

Häufige Optionen:
      --backup                 vorher jede Datei als backup_NAME kopieren
      --dry-run                nur zeigen, was sich ändern würde
      --diff                   die Änderungen als Unified-Diff ausgeben
      --check                  nur prüfen; Exit-Code 1, wenn sich etwas ändert
      --keep-going             nach einem Fehler weitermachen
      --restore                Dateien aus ihren Sicherheitskopien zurückholen
  -q, --quiet                  keine Fortschrittszeile und keine Summe
  -h, --help                   diese Hilfe anzeigen

Beispiel: karvelo-cli --backup --remove-font --remove-align site/
Alle Optionen im Einzelnen folgen; das Handbuch unter Linux: man karvelo-cli.

Wie Karvelo arbeitet: mit denselben Bearbeitungen, Sicherheitskopien und
Meldungen wie das Fenster von Karvelo. Jede Datei wird ganz gelesen,
bearbeitet, neben sich neu geschrieben und erst dann über das Original
umbenannt; eine Datei geht so nie verloren.

Ein PFAD, der ein Ordner ist, liefert alle passenden Dateien darunter, in jeder
Tiefe, nach Namen sortiert (Vorgabe: Seiten, *.htm,*.html,*.php3; Stylesheets
*.css nur mit --include). Jeder andere PFAD ist eine Datei. Eine Datei, die
mehrfach genannt wird, wird nur einmal bearbeitet. Ein leerer PFAD ist ein
falscher Aufruf.

Verknüpfungen in Ordnern: zu Ordnern werden nie verfolgt. Eine Verknüpfung zu
einer Datei zählt nur, wenn auch die Datei, zu der sie führt, zu den Mustern
passt und in einem der genannten Ordner liegt (alle Verknüpfungen auf dem Weg
aufgelöst); bearbeitet wird diese Datei, auch über mehrere Verknüpfungen nur
einmal. Eine Verknüpfung, die aus den genannten Ordnern hinausführt, wird mit
einem Hinweis, der sie und ihr Ziel nennt, übergangen, eine, die ins Leere
führt, mit einem Hinweis, der sie nennt; der Lauf geht weiter. Einzeln
genannte Dateien gelten immer, auch Verknüpfungen. Eine Datei, die im Ordner
eine Datei war und beim Laden eine Verknüpfung ist, wird abgelehnt.
Das Fenster nimmt Ordner nach derselben Regel in seine Liste auf.

Sicherheitskopien in Ordnern: eine Datei PRÄFIX+NAME gilt nur dann als Kopie
eines früheren Laufs, wenn NAME daneben liegt; dann wird sie ausgelassen und
mit einem Hinweis je Zeile genannt (mit --quiet nur ihre Zahl). Ohne NAME
daneben ist sie eine Seite wie jede andere (etwa backup_finish.html).

Werte: --OPTION=WERT und --OPTION WERT gelten gleich; --OPTION= gibt einen
leeren Wert und nimmt nie das nächste Argument. Ein leerer Wert ist ein
falscher Aufruf, wo er nichts bedeutet: bei --files-from, --include,
--on-backup-error und bei --backup-prefix mit --backup oder --restore.

Alle Optionen:

Bearbeitungen (mindestens eine; sie laufen immer in dieser Reihenfolge):
      --remove-font            FONT-Tags entfernen
      --remove-align           ALIGN-Attribute entfernen
      --remove-stylesheet      die erste LINK-Verknüpfung entfernen, wenn sie
                               ein Stylesheet einbindet
      --add-stylesheet HREF    eine Stylesheet-Verknüpfung auf HREF nach dem
                               ersten <HEAD> einfügen

Auswahl in Ordnern:
      --include MUSTER         Dateimuster, durch Kommas getrennt, statt
                               *.htm,*.html,*.php3 (Stylesheets etwa mit
                               --include '*.htm,*.html,*.php3,*.css'; Vorsicht:
                               --remove-align macht aus td[align=right] {
                               td[ {); * steht für beliebig viele Zeichen, ?
                               für eines; Groß- und Kleinschreibung zählt nicht
      --files-from LISTE       weitere PFADe aus der Datei LISTE lesen, einen
                               je Zeile (- liest die Standardeingabe); die
                               Bytes jedes Namens gelten genau so; eine Zeile
                               darf mit LF oder CR LF enden
  -0, --null                   die PFADe in LISTE sind durch NUL-Bytes
                               getrennt (find -print0, git ls-files -z); gilt
                               nur für die Liste, nicht für die Ausgabe

Sicherheitskopien:
      --backup                 vor dem Bearbeiten jede Datei, die der Lauf
                               ändern wird, in ihren Ordner kopieren, unter
                               PRÄFIX und ihrem Namen (ein erster Durchgang
                               im Speicher zeigt, welche; mit --rewrite-all
                               jede Datei); eine vorhandene Kopie wird nie
                               überschrieben
      --backup-prefix PRÄFIX   Namensanfang der Kopien (Vorgabe: backup_);
                               darf einen Unterordner nennen (alt/), aber
                               nicht absolut sein oder .. enthalten (Exit-
                               Code 2).
                               Eine Datei PRÄFIX+NAME in einem Ordner, neben
                               der NAME liegt, gilt als Kopie eines früheren
                               Laufs und wird ausgelassen (auch ohne
                               --backup); einzeln genannte nicht.
      --on-backup-error=stop|continue
                               Antwort, wenn Kopien fehlschlagen: stop beendet
                               den Lauf, bevor eine Datei geändert ist (Exit-
                               Code 3); continue bearbeitet alle Dateien, auch
                               die ohne Kopie. Ohne diese Option wird auf einem
                               Terminal gefragt, sonst gilt stop.

Ablauf:
      --dry-run                nur lesen und bearbeiten, nichts schreiben:
                               keine Datei, keine Kopie, nichts Temporäres.
                               Zeigt jede Datei, die sich ändern würde, mit
                               ihrer Größe vorher und nachher, und endet mit
                               der Zeile "Probelauf: ...". Nicht zusammen mit
                               --backup (Exit-Code 2).
      --diff                   für jede geänderte Datei die Änderung als
                               Unified-Diff ausgeben, wie diff -u; eine
                               Verknüpfung erscheint unter dem Pfad ihres
                               Ziels. Anwenden mit patch -p0 im Ordner, in
                               dem karvelo-cli lief, oder bei einem relativen
                               PFAD wie site/ mit patch -p1 in site/
      --rewrite-all            auch Dateien neu schreiben, an denen die
                               Bearbeitungen nichts ändern (wie das Fenster);
                               sonst bleiben sie samt Zeitstempel unberührt
      --keep-going             nach einem Fehler mit der nächsten Datei
                               weitermachen und am Ende alle Fehler aufzählen;
                               sonst beendet der erste Fehler den Lauf
      --check                  prüfen, ohne etwas zu schreiben (wie --dry-run):
                               die Dateien, die sich ändern würden, je Zeile
                               auf der Standardausgabe, die Summe auf der
                               Standardfehlerausgabe; Exit-Code 1, wenn sich
                               eine ändern würde, sonst 0. Für CI und
                               Pre-commit-Hooks.
      --print0                 mit --check: jeden Namen, wie er ist, mit einem
                               NUL-Byte statt eines Zeilenendes ausgeben (für
                               xargs -0)
Wiederherstellen:
      --restore                jede Datei aus ihrer Sicherheitskopie (PRÄFIX
                               und Name im selben Ordner, --backup-prefix)
                               zurückschreiben, auf dieselbe sichere Art wie
                               ein Lauf; die Kopie bleibt. Keine Bearbeitung
                               dazu angeben. Nur eine Datei, die genau das
                               ist, was Karvelos Bearbeitungen aus der Kopie
                               gemacht haben, wird zurückgeschrieben; eine
                               seitdem anders geänderte bleibt, wird genannt,
                               und der Exit-Code ist 1. Eine gelöschte Seite
                               kommt aus einer markierten Kopie zurück. Mit
                               --dry-run und --diff: zeigen, was sich ändern
                               würde, mit denselben Urteilen. In Ordnern wird
                               eine Datei ohne Kopie nur gezählt; ohne
                               --keep-going stellt eine fehlende Kopie einer
                               einzeln genannten Datei nichts wieder her; mit
                               --keep-going werden die übrigen
                               wiederhergestellt und die fehlenden aufgezählt.
      --force                  mit --restore: auch anders geänderte Dateien
                               zurückschreiben (ihre späteren Änderungen gehen
                               verloren)
      --delete-backups         die Sicherheitskopie jeder Datei löschen, wo
                               nichts verloren geht: nur PRÄFIX+NAME mit NAME
                               daneben, wenn NAME das ist, was Karvelos
                               Bearbeitungen aus der Kopie gemacht haben; jede
                               andere bleibt und wird genannt. Mit --dry-run
                               nur zeigen, was gelöscht würde.

  -q, --quiet                  keine Fortschrittszeile, keine Abschlussmeldung
                               und keine Summe; ausgelassene Sicherheitskopien
                               nur gezählt
  -v, --verbose                auch jede Verknüpfung nennen, die übergangen
                               wird, weil ihr Ziel zu keinem Muster passt
  -h, --help                   diese Hilfe anzeigen
      --version                die Version anzeigen

Ausgabe: Ergebnisse, Diffs und die Summe auf der Standardausgabe; Fehler (mit
der Datei und dem Grund, den das System nennt), Warnungen, Hinweise und, wenn
sie ein Terminal ist, eine Fortschrittszeile auf der Standardfehlerausgabe.
Steuerzeichen in Namen erscheinen maskiert (\n, \r, \t, \xHH), so dass ein
Name immer eine Zeile ist; nur --print0 gibt Namen, wie sie sind.

Exit-Codes:
  0  alles erledigt
  1  eine Datei oder ein Ordner ist fehlgeschlagen, oder der Lauf wurde
     unterbrochen (Strg+C, SIGTERM: die Datei in Arbeit wird noch fertig);
     mit --check auch: eine Datei würde geändert; mit --restore auch: eine
     genannte Datei hat keine Sicherheitskopie, oder eine Datei blieb, weil
     sie seit ihrer Sicherheitskopie anders geändert wurde
  2  falscher Aufruf, auch ohne Bearbeitung ("Keine Aktion ausgewählt.")
  3  nach fehlgeschlagenen Sicherheitskopien angehalten; keine Datei geändert

Beispiele:
  karvelo-cli --dry-run --diff --remove-font --remove-align site/
  karvelo-cli --backup --remove-font --add-stylesheet /css/neu.css site/
  karvelo-cli --keep-going --include '*.htm,*.shtml' --remove-align site/ alt/
  karvelo-cli --check --remove-font site/
  git ls-files -z '*.html' | karvelo-cli --check --files-from - -0 --remove-font
  karvelo-cli --restore --dry-run --diff site/
  karvelo-cli --restore --backup-prefix alt- site/
  karvelo-cli --delete-backups site/
)";

}  // namespace texts
