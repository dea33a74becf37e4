// What the desktop program does and the options of its command line.
#include "usage/program_help.h"

namespace merilon::usage {
namespace {

ProgramHelp makeDesktopHelp() {
  ProgramHelp p;
  p.name = "merilon";
  p.summary = "punkty pomiarowe, trasa drogi i przekroje poprzeczne terenu";
  // Each synopsis is wrapped on its own. Spaces inside square brackets are held together, so an
  // optional part such as "[--program-folder FOLDER]" is never split across two lines.
  p.synopses = {"merilon [--data-folder FOLDER] [--program-folder FOLDER] [PLIK]",
                "merilon --help | --version"};
  // A single space or newline is only a place where wrapping may break. The one "\n\n" starts the
  // second paragraph, both in the terminal and in the manual page.
  p.description =
      "Merilon wczytuje punkty pomierzone tachimetrem z plików tekstowych, z plików instrumentu "
      "(GSI, SDR), z rysunków DXF i z plików LandXML (tam także gotowy model terenu), "
      "przechowuje je w pliku punktów (.meri), pokazuje w oknie "
      "rysunku razem z trasą drogi i podkładem DXF, generuje wzdłuż trasy przekroje poprzeczne "
      "terenu (.TER) z punktów pomierzonych na liniach przekrojów albo z modelu terenu (co "
      "zadany krok, w punktach głównych trasy i w dodatkowych pikietażach), buduje model terenu "
      "z jego warstwicami i profilem podłużnym wzdłuż osi trasy (\"Profil podłużny terenu\": "
      "okno, wydruk, plik tekstowy), zapisuje trójwymiarowe rysunki DXF i dokumenty LandXML. "
      "Program potrzebuje pulpitu graficznego (X11 lub Wayland); te same polecenia bez okien wykonuje merilon-cli.\n\n"
      "PLIK jest otwierany tak jak plik upuszczony na okno główne: plik .meri w \"Otwórz "
      "Punkty\", plik .dxf w \"Wczytaj dane z DXF\", plik .gsi lub .sdr w \"Wczytaj dane z "
      "instrumentu\", plik .xml w \"Otwórz LandXML…\", plik .txt, .asc lub .csv w \"Otwórz "
      "plik tekstowy\"; okno otwierania "
      "proponuje go po zamknięciu okna \"O programie\". Plik .TER "
      "otwiera się od razu w oknie \"Przekroje poprzeczne terenu\". Program przyjmuje też "
      "opcje Qt, na przykład -platform NAZWA.";
  // Each entry is a name, a value placeholder and a text; an empty placeholder, as for --help and
  // --version, prints the name alone. In the terminal the text stays on the name's line only while
  // "  NAME VALUE" takes at most 24 columns. For example, "  --data-folder FOLDER" is 22 columns
  // and fits, while "  --program-folder FOLDER" is 25 and puts its text on the next line.
  p.options = {
      {"--data-folder", "FOLDER",
       "folder, w którym zaczynają okna wyboru plików; domyślnie folder ostatnio wybranego pliku, "
       "a przed pierwszym wyborem folder programu lub, gdy nie można w nim pisać, folder domowy"},
      {"--program-folder", "FOLDER",
       "folder plików ustawień; domyślnie folder programu: ten z plikiem merilon.knf obok "
       "programu, inaczej ../share/merilon"},
      {"--help", "", "ten opis"},
      {"--version", "", "wersja programu"}};
  // Sections come after the options, each under its title followed by a colon, with the text
  // indented by two columns.
  p.sections = {
      {"KOD WYJŚCIA", "0: okno główne zamknięte. 1: brak pulpitu graficznego."},
      {"PLIKI",
       "merilon.knf: kolory, transformacje współrzędnych DXF, formaty liczb, ustawienia "
       "rysowania i druku. projekty.prj: katalog projektów. MERI_PARAM.knf: struktura rekordu, "
       "kody i grubości ostatnio użyte z każdym plikiem danych. MERI_OST_PLIKI.bin: ostatnio "
       "używane pliki.\n\n"
       "Leżą w folderze programu. Gdy nie można w nim pisać (program zainstalowany), pliki "
       "zapisywane przez program trafiają do $XDG_CONFIG_HOME/merilon, inaczej "
       "~/.config/merilon, i tam najpierw szukane są wszystkie pliki ustawień."}};
  // The manual page splits this at its "(" into the bold page name and the section that follows
  // it.
  p.seeAlso = "merilon-cli(1)";
  return p;
}

}  // namespace

const ProgramHelp& desktopHelp() {
  // A function-local static is built on the first call, with initialisation that C++11 makes
  // thread-safe. Every later call returns that same object.
  static const ProgramHelp help = makeDesktopHelp();
  return help;
}

}  // namespace merilon::usage
