#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iterator>

#include "batch/FileCollection.h"
#include "batch/Texts.h"

#ifndef KARVELO_VERSION
#error "KARVELO_VERSION must be defined by the build"
#endif

namespace cli {

const std::string& HelpText() {
  static const std::string text =
      R"(Aufruf: karvelo-cli [OPTIONEN] PFAD...
       karvelo-cli --restore [OPTIONEN] PFAD...

Bereinigt HTML-Dateien an Ort und Stelle: mit denselben Bearbeitungen,
Sicherheitskopien und Meldungen wie das Fenster von Karvelo. Jede Datei wird
ganz gelesen, bearbeitet, neben sich neu geschrieben und erst dann über das
Original umbenannt; eine Datei geht so nie verloren.

Ein PFAD, der ein Ordner ist, liefert alle passenden Dateien darunter, in jeder
Tiefe, nach Namen sortiert (Vorgabe: Seiten, *.htm,*.html,*.php3; Stylesheets
*.css nur mit --include). Jeder andere PFAD ist eine Datei. Eine Datei, die
mehrfach genannt wird, wird nur einmal bearbeitet.

Verknüpfungen in Ordnern: zu Ordnern werden nie verfolgt. Eine Verknüpfung zu
einer Datei zählt nur, wenn auch die Datei, zu der sie führt, zu den Mustern
passt; bearbeitet wird diese Datei, auch über mehrere Verknüpfungen nur
einmal. Eine Verknüpfung, die ins Leere führt, wird mit einem Hinweis, der
sie nennt, übergangen; der Lauf geht weiter.

Sicherheitskopien in Ordnern: eine Datei PRÄFIX+NAME gilt nur dann als Kopie
eines früheren Laufs, wenn NAME daneben liegt; dann wird sie ausgelassen und
mit einem Hinweis je Zeile genannt (mit --quiet nur ihre Zahl). Ohne NAME
daneben ist sie eine Seite wie jede andere (etwa backup_finish.html).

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
                               Bytes jedes Namens gelten genau so
  -0, --null                   die PFADe in LISTE sind durch NUL-Bytes
                               getrennt (find -print0, git ls-files -z)

Sicherheitskopien:
      --backup                 vor dem Bearbeiten jede Datei in ihren Ordner
                               kopieren, unter PRÄFIX und ihrem Namen; eine
                               vorhandene Kopie wird nie überschrieben
      --backup-prefix PRÄFIX   Namensanfang der Kopien (Vorgabe: backup_).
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
Wiederherstellen:
      --restore                jede Datei aus ihrer Sicherheitskopie (PRÄFIX
                               und Name im selben Ordner, --backup-prefix)
                               zurückschreiben, auf dieselbe sichere Art wie
                               ein Lauf; die Kopie bleibt. Keine Bearbeitung
                               dazu angeben. Mit --dry-run und --diff: zeigen,
                               was sich ändern würde. Ohne --keep-going stellt
                               eine fehlende Kopie nichts wieder her; mit
                               --keep-going werden die übrigen
                               wiederhergestellt und die fehlenden aufgezählt.

  -q, --quiet                  keine Fortschrittszeile, keine Abschlussmeldung
                               und keine Summe; ausgelassene Sicherheitskopien
                               nur gezählt
  -v, --verbose                auch jede Verknüpfung nennen, die übergangen
                               wird, weil ihr Ziel zu keinem Muster passt
  -h, --help                   diese Hilfe anzeigen
      --version                die Version anzeigen

Ausgabe: Ergebnisse, Diffs und die Summe auf der Standardausgabe; Fehler (mit
dem Grund, den das System nennt), Warnungen, Hinweise und, wenn sie ein
Terminal ist, eine Fortschrittszeile auf der Standardfehlerausgabe.

Exit-Codes:
  0  alles erledigt
  1  eine Datei oder ein Ordner ist fehlgeschlagen, oder der Lauf wurde
     unterbrochen (Strg+C, SIGTERM: die Datei in Arbeit wird noch fertig);
     mit --check auch: eine Datei würde geändert; mit --restore auch: eine
     Datei hat keine Sicherheitskopie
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
)";
  return text;
}

std::string VersionText() { return std::string("karvelo-cli ") + KARVELO_VERSION; }

namespace {

// A German line for the errors CLI11 reports; its own English text follows
// in brackets for the details (the option's name, the value).
std::string GermanUsageError(const CLI::ParseError& error) {
  const std::string detail = error.what();
  std::string lead = "falscher Aufruf";
  if (dynamic_cast<const CLI::ExtrasError*>(&error))
    lead = "unbekannte Option oder überzähliges Argument";
  else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
    lead = "einer Option fehlt ihr Wert, oder sie hat einen zu viel";
  else if (dynamic_cast<const CLI::ValidationError*>(&error) ||
           dynamic_cast<const CLI::ConversionError*>(&error))
    lead = "ungültiger Wert";
  else if (dynamic_cast<const CLI::RequiresError*>(&error))
    lead = "eine Option gilt nur zusammen mit einer anderen";
  else if (dynamic_cast<const CLI::ExcludesError*>(&error))
    lead = "Optionen schließen einander aus";
  return lead + " (" + detail + ")";
}

// The options that --check and --restore cannot go with, as a German usage
// error; empty when the line is fine.
std::string ExclusiveOptionsError(const CliOptions& o) {
  const std::string lead = "Optionen schließen einander aus (";
  if (o.check && o.restore) return lead + "--check, --restore)";
  if (o.check && (o.backup || o.rewrite_all))
    return lead + "--check schreibt nichts: kein --backup, kein --rewrite-all)";
  if (o.restore && o.AnyEdit())
    return lead + "--restore stellt nur wieder her; keine Bearbeitung dazu angeben)";
  if (o.restore && (o.backup || o.rewrite_all))
    return lead + "--restore, --backup und --rewrite-all)";
  if (o.restore && o.backup_prefix.empty())
    return "--restore braucht ein --backup-prefix, das nicht leer ist";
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
  } else if (o.paths.empty() && files_from->count() == 0) {
    parsed.error = "kein PFAD angegeben";
  } else if (o.patterns.empty()) {
    parsed.error = "--include ohne ein Muster";
  } else if (o.dry_run && o.backup) {
    parsed.error = std::string(batch::texts::kDryRunWithBackup);
  } else {
    parsed.action = CommandLineAction::Run;
  }
  return parsed;
}

}  // namespace cli
