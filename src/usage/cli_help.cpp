// What merilon-cli and each of its commands do, with every option, its unit and its default.
#include <algorithm>
#include <utility>

#include "usage/program_help.h"

namespace merilon::usage {
namespace {

// Every command that writes a file lists this same entry. The empty second field marks an option
// without a value, like --help, and its text ties a missing --force on an existing output to exit
// code 3.
const OptionHelp kForce = {
    "--force", "", "zapisuje także wtedy, gdy plik wyjściowy istnieje (bez tej opcji: kod 3)"};
// Station, project, sections and profile list this among their own options, and terrainOptions
// appends it again. Both copies are this one object, so whichever one withoutRepeatedOptions keeps
// has identical text.
const OptionHelp kAlignmentName = {
    "--alignment-name", "NAZWA",
    "trasa pliku LandXML o tej nazwie; domyślnie jedyna trasa pliku (plik z kilkoma trasami "
    "wymaga tej opcji)"};

// Shared by export-dxf and contours. The fallback 0.50 it names matches the contourInterval
// default of TerrainSettings, the struct stored in MERI_TEREN.knf.
const OptionHelp kInterval = {"--interval", "I",
                              "cięcie warstwic w metrach, co najmniej 0.001; domyślnie jak w "
                              "MERI_TEREN.knf (ostatni \"Model terenu\" programu), "
                              "bez niego 0.50"};
// The fallback 5 matches indexEvery in TerrainSettings. By this text, an interval of 0.5 with N 5
// makes every level that is a multiple of 2.5 m an index contour.
const OptionHelp kIndexEvery = {
    "--index-every", "N",
    "co która warstwica jest główna (wysokość będąca całkowitą wielokrotnością N cięć), od 1; "
    "domyślnie jak w MERI_TEREN.knf (ostatni \"Model terenu\" programu), bez niego 5"};

// The options of every command that builds a terrain model. A command that lists --alignment
// (and --alignment-name) among its own options keeps its own text of them: its alignment is
// also the road of the code lines (see withoutRepeatedOptions).
std::vector<OptionHelp> terrainOptions() {
  // The defaults quoted mirror TerrainSettings and drawingLines: maxBorderEdge 0 means the convex
  // hull, codeLines is off, lineCodes is "KR,SK,ROW" and lineGap is 50. An empty layer choice
  // means every layer that has a line with a height.
  std::vector<OptionHelp> options = {
      {"--max-edge", "M",
       "trójkąty brzegu modelu terenu z bokiem na brzegu dłuższym niż M metrów są usuwane, "
       "od zewnątrz, aż żaden nie zostanie; domyślnie jak w MERI_TEREN.knf (ostatni \"Model "
       "terenu\" programu), bez niego 0: model do otoczki "
       "wypukłej punktów"},
      {"--breaklines", "PLIK.dxf",
       "linie nieciągłości modelu terenu z rysunku DXF: LINE, POLYLINE (2D na swojej "
       "wysokości i 3D) i LWPOLYLINE na swojej wysokości, także z bloków; łuki polilinii jako "
       "cięciwy; pomija warstwy wyłączone i zamrożone; linie o wszystkich wysokościach 0 (2D) "
       "pomija model, a dziennik je liczy; domyślnie bez linii z rysunku"},
      {"--breakline-layers", "LISTA",
       "warstwy rysunku --breaklines po przecinku (wielkość liter bez znaczenia); domyślnie "
       "warstwy zaznaczone w MERI_TEREN.knf, a bez nich każda warstwa z co najmniej jedną "
       "linią z wysokością"},
      {"--code-lines", "",
       "linie z kodów punktów jako linie nieciągłości: punkty o symbolu z kodu i numeru (KR1, "
       "ROW12) łączone w kolejności numerów punktów, linia na symbol; z --alignment także punkty "
       "o symbolu z --line-codes, łączone wzdłuż trasy osobno po każdej stronie osi, w "
       "kolejności pikietażu; punkt leżący dalej w poprzek trasy niż wzdłuż niej od "
       "najbliższej linii swojego kodu zaczyna nową (dwie krawędzie rowu o jednym kodzie to dwie "
       "linie); punkty bez wysokości, poza trasą i na osi są pomijane i liczone w dzienniku; "
       "domyślnie jak w MERI_TEREN.knf (ostatni \"Model terenu\" programu), bez niego bez nich"},
      {"--no-code-lines", "",
       "model bez linii z kodów punktów, także gdy MERI_TEREN.knf je włącza; wyklucza "
       "--code-lines"},
      {"--line-codes", "LISTA",
       "\"Kody linii wzdłuż trasy\": kody po przecinku, wielkość liter ma znaczenie (jak w "
       "kodach przekrojów), odstępy wokół przecinków bez znaczenia; domyślnie jak w MERI_TEREN.knf "
       "(ostatni \"Model terenu\" programu), bez "
       "niego KR,SK,ROW"},
      {"--line-gap", "M",
       "\"Przerwa linii [m]\": kolejne punkty kodu dalej od siebie w pikietażu niż M metrów "
       "(porównane w pełnych centymetrach) zaczynają nową linię; ponad 0; domyślnie jak w "
       "MERI_TEREN.knf (ostatni \"Model terenu\" programu), "
       "bez niego 50"}};
  // Appended after the code-line options. A command with its own --alignment earlier in its list
  // (export-dxf, render, export-landxml) loses this copy in withoutRepeatedOptions and keeps its
  // own text.
  options.push_back({"--alignment", "TRASA",
                     "trasa (.TRS, .TRW lub LandXML), wzdłuż której --code-lines łączy kody "
                     "--line-codes; domyślnie bez trasy: tylko symbole z numerem"});
  // In sections, profile and export-landxml, which list kAlignmentName themselves, this copy is
  // the duplicate that gets dropped; in height, grid and contours it is the only copy.
  options.push_back(kAlignmentName);
  // Returned by value, so each caller gets a fresh list it may extend or move from.
  return options;
}

// The terrain commands' choice of a surface of a LandXML file as the model itself. --surface
// takes a name here only; a command of its own may give the word another meaning.
std::vector<OptionHelp> withSurfaceFile(std::vector<OptionHelp> options) {
  // --landxml and --surface are always appended as a pair, since the --landxml text requires
  // --surface and the --surface text allows it only with --landxml.
  options.push_back(
      {"--landxml", "PLIK.xml",
       "model terenu to powierzchnia TIN tego pliku LandXML (jej punkty, trójkąty i linie "
       "nieciągłości takie, jak w pliku), a nie model budowany z punktów; wymaga --surface, "
       "wyklucza --max-edge, --breaklines i --code-lines; domyślnie model z punktów"});
  // Here --surface takes a NAZWA value. Export-landxml has a valueless --surface of its own, so it
  // builds its list from terrainOptions alone and the two meanings never share a list.
  options.push_back({"--surface", "NAZWA",
                     "nazwa powierzchni pliku --landxml (wielkość liter ma znaczenie); tylko "
                     "z --landxml"});
  // Takes the list by value and returns it, so callers chain withSurfaceFile(terrainOptions())
  // without a named temporary.
  return options;
}

// Each option of a command listed once, where it first comes: the terrain options repeat the
// --alignment of a command that has its own.
void withoutRepeatedOptions(ProgramHelp& p) {
  // Must run after every command has been built, because the loops in makeCliHelp append terrain
  // options to lists that may already hold some of them.
  for (CommandHelp& command : p.commands) {
    // Options are compared by name only, so the first entry wins even if a later one has other
    // text. In export-dxf, for example, its own --alignment about sections beats the terrain one
    // about code lines.
    std::vector<OptionHelp> kept;
    // A non-const reference lets a kept option be moved rather than copied; the moved-from list is
    // replaced whole at the end.
    for (OptionHelp& option : command.options) {
      const bool repeated = std::any_of(kept.begin(), kept.end(), [&option](const OptionHelp& o) {
        return o.name == option.name;
      });
      // Options keep the order in which they first appear, so a command's own options stay ahead
      // of the appended terrain ones.
      if (!repeated) kept.push_back(std::move(option));
    }
    command.options = std::move(kept);
  }
}

// Builds the whole help once, for cliHelp to cache. Each loop that appends terrain options writes
// to p.commands.back(), so it has to follow right after the push_back of its own command.
ProgramHelp makeCliHelp() {
  ProgramHelp p;
  p.name = "merilon-cli";
  p.summary = "polecenia Merilonu bez okien: import punktów, przekroje poprzeczne, DXF, rysunki";
  // Three alternative call forms: a command with its arguments, one command's help, and the
  // program-wide --help or --version.
  p.synopses = {"merilon-cli [--program-folder FOLDER] POLECENIE ARGUMENTY... [OPCJE]",
                "merilon-cli POLECENIE --help", "merilon-cli --help | --version"};
  // Two paragraphs joined by "\n\n". The second promises that points, station, project and height
  // print only data to standard output, which is why those commands list no --force and no log
  // option.
  p.description =
      "merilon-cli wykonuje polecenia programu Merilon bez okien: wczytuje pomiary z plików "
      "tekstowych do pliku punktów (.meri), podaje punkt trasy w pikietażu i pikietaż punktu, "
      "generuje przekroje poprzeczne terenu (.TER) i zapisuje rysunki DXF, PNG i PDF. Każde "
      "polecenie działa tak jak w oknie programu i z tymi samymi plikami ustawień; na pytania "
      "programu odpowiada według swoich opcji i ich nie wypisuje.\n\n"
      "Polecenia, które wypisują dane (points, station, project, height), piszą na standardowe "
      "wyjście "
      "tylko dane; pozostałe piszą tam dziennik pracy. Komunikaty idą na standardowe wyjście "
      "błędów, jako \"TYTUŁ: TEKST\" albo \"merilon-cli: TEKST\". Liczby mają zawsze kropkę "
      "dziesiętną; długości i współrzędne są w metrach.";
  // Program-wide options, given before the command. By this text, the settings folder defaults to
  // the folder holding merilon.knf beside the program, or else ../share/merilon.
  p.options = {{"--program-folder", "FOLDER",
                "folder plików ustawień; domyślnie folder programu: ten z plikiem merilon.knf obok "
                "programu, inaczej ../share/merilon"},
               {"--help", "", "ten opis; po poleceniu: opis polecenia"},
               {"--version", "", "wersja programu"}};

  // The -o entry of import, put first in its option list.
  const OptionHelp outMeri = {"-o", "WYJŚCIE.meri",
                              "plik punktów do zapisania (rozszerzenie .meri jest wymuszane)"};
  // Each command entry is given as name, synopsis, one-line summary, description, options and
  // example. Import's field numbers default to X 1, Y 2, Z 3, symbol 4 and type 0, unless a layout
  // was remembered in MERI_PARAM.knf for that file.
  p.commands.push_back(
      {"import",
       "import WEJŚCIE... -o WYJŚCIE.meri [--append PUNKTY.meri] [--separator ZNAK] [--x N] "
       "[--y N] [--z N] [--symbol N] [--type N] [--force]",
       "wczytuje pliki tekstowe z pomiarami do pliku punktów",
       "\"Otwórz plik tekstowy\" i \"Wczytaj do Punktów\", a potem \"Zapisz Punkty\": każdy wiersz "
       "plików WEJŚCIE jest dzielony separatorem na pola, z których brane są X i Y (zaokrąglone "
       "do 0.01 m), Z (do 0.001 m), symbol i typ punktu. Wiersze bez liczbowych X i Y są "
       "pomijane; o pominiętych wierszach i punktach mówi dziennik. Struktura rekordu użyta z "
       "pierwszym plikiem jest dla niego zapamiętana (MERI_PARAM.knf) i staje się domyślną przy "
       "następnym wczytaniu tego pliku. Na koniec polecenie wypisuje liczbę punktów.",
       {outMeri,
        {"--append", "PUNKTY.meri",
         "najpierw otwiera ten plik punktów, a wczytane punkty dopisuje do jego punktów; "
         "domyślnie zapisywane są tylko punkty plików WEJŚCIE"},
        {"--separator", "ZNAK",
         "separator pól: \",\", \";\", \"t\" (tabulator) albo \" \" (spacja); domyślnie "
         "zapamiętany dla pliku, inaczej przecinek"},
        {"--x", "N", "numer pola ze współrzędną X, od 1; domyślnie zapamiętany, inaczej 1"},
        {"--y", "N", "numer pola ze współrzędną Y, od 1; domyślnie zapamiętany, inaczej 2"},
        {"--z", "N", "numer pola z wysokością Z, od 1; domyślnie zapamiętany, inaczej 3"},
        {"--symbol", "N",
         "numer pola z symbolem (nazwą) punktu, 0: bez symbolu, punkty dostają kolejne numery; "
         "domyślnie zapamiętany, inaczej 4"},
        {"--type", "N",
         "numer pola z typem punktu (liczbą całkowitą), 0: bez typu, typ 0; domyślnie "
         "zapamiętany, inaczej 0"},
        kForce},
       "merilon-cli import examples/droga_pomiar.txt -o droga.meri --x 2 --y 3 --z 4 --symbol 5"});

  // Points has no options and no --force, since it only prints. A point without a height is
  // printed as -99999999.
  p.commands.push_back(
      {"points",
       "points PUNKTY.meri",
       "wypisuje punkty pliku punktów",
       "\"Otwórz Punkty\", a potem punkty na standardowym wyjściu, wiersz na punkt, pola "
       "rozdzielone tabulatorem: numer, X, Y, Z, symbol, typ. Liczby mają do 15 cyfr "
       "znaczących; brak wysokości to -99999999. Dziennik idzie na standardowe wyjście błędów.",
       {},
       "merilon-cli points droga.meri > punkty.tsv"});

  // The -o entry is written inline because its extension differs from import's. By this text,
  // points of type 9 are left out and the saved count is printed.
  p.commands.push_back(
      {"export-txt",
       "export-txt PUNKTY.meri -o WYJŚCIE.txt [--force]",
       "zapisuje punkty jako plik tekstowy",
       "\"Zapisz Punkty do txt\": wiersz na punkt, X,Y,Z,symbol,typ, liczby z dwoma miejscami po "
       "kropce; punkty typu 9 są pomijane. Na koniec polecenie wypisuje liczbę zapisanych "
       "punktów.",
       {{"-o", "WYJŚCIE.txt", "plik do zapisania (rozszerzenie .txt jest wymuszane)"}, kForce},
       "merilon-cli export-txt droga.meri -o droga_punkty.txt"});

  // Station takes only kAlignmentName; the chainages are positional. By this text, one chainage
  // beyond either end gives exit code 2 and no output at all.
  p.commands.push_back(
      {"station",
       "station TRASA [--alignment-name NAZWA] PIKIETAŻ...",
       "punkt i kierunek trasy w podanych pikietażach",
       "Dla każdego pikietażu (w metrach), w podanej kolejności, wypisuje wiersz: pikietaż, X, "
       "Y i azymut stycznej w radianach (od północy ku wschodowi), rozdzielone tabulatorem, z "
       "sześcioma miejscami po kropce. TRASA to plik .TRS lub .TRW albo plik LandXML "
       "(rozpoznawany po treści). Pikietaż przed początkiem lub za końcem trasy jest błędem "
       "(kod 2) i wtedy nic nie jest wypisywane.",
       {kAlignmentName},
       "merilon-cli station examples/droga_trasa.TRS 0 250 606.25"});

  // Offsets are positive to the right when looking toward increasing chainage. A point whose foot
  // falls past either end, or that cannot be projected, gives exit code 2.
  p.commands.push_back(
      {"project",
       "project TRASA [--alignment-name NAZWA] X Y",
       "pikietaż i odsunięcie punktu od trasy",
       "Rzutuje punkt X, Y (w metrach) na trasę i wypisuje wiersz: pikietaż, odsunięcie "
       "(dodatnie na prawo od trasy patrząc w stronę rosnącego pikietażu) oraz X i Y spodka "
       "prostopadłej, rozdzielone tabulatorem, z sześcioma miejscami po kropce. Punkt, którego "
       "rzut wypada przed początkiem lub za końcem trasy albo którego nie da się zrzutować, "
       "jest błędem (kod 2).",
       {kAlignmentName},
       "merilon-cli project examples/droga_trasa.TRS 7501600.32 5784980.35"});

  // The terrain options are appended after this entry, so the kForce written here ends up ahead of
  // them. With --from-surface, --accuracy changes meaning from a chainage rounding to a height
  // tolerance, both defaulting to 0.01.
  p.commands.push_back(
      {"sections",
       "sections PUNKTY.meri TRASA -o WYJŚCIE.TER [OPCJE]",
       "generuje przekroje poprzeczne terenu (.TER)",
       "\"Generuj poprzeczki\": rzutuje punkty na trasę, grupuje je w przekroje według "
       "pikietażu, układa każdy według odsunięcia, nadaje punktom grubości warstw według kodów "
       "nawierzchni i humusu w ich symbolach i zapisuje plik .TER. Opcje są polami okna; pole "
       "pominięte ma wartość domyślną okna. Kody i grubości zapamiętane dla pliku punktów "
       "(MERI_PARAM.knf) zastępują domyślne podane niżej. Dziennik podaje zakres pikietaży i "
       "liczbę przekrojów. Z opcją --from-surface przekroje pochodzą z modelu terenu punktów: "
       "co krok od pikietażu początkowego (pikietaż końcowy ma zawsze przekrój), w punktach "
       "głównych trasy (--main-points) i w pikietażach --at, każdy pikietaż raz (porównywane z "
       "dokładnością do centymetra). Każdy przekrój biegnie prostopadle do osi od --left do "
       "--right i ma punkt na każdym przecięciu boku trójkąta modelu, na osi i na obu końcach, "
       "gdy leżą w modelu; punkt, którego wysokość różni się od prostej przez sąsiednie mniej "
       "niż --accuracy, jest pomijany (poza końcami, osią i liniami nieciągłości, które niosą "
       "kod swojej linii jako nazwę). Części poza modelem są pomijane; przekrój w całości poza "
       "modelem jest pomijany i liczony w dzienniku. Opcje --range, --single, --boundary-codes, "
       "kody i grubości dotyczą tylko przekrojów z punktów pomiaru.",
       {{"-o", "WYJŚCIE.TER", "plik przekrojów do zapisania (rozszerzenie .TER jest wymuszane)"},
        {"--from", "PIKIETAŻ", "pikietaż początkowy w metrach; domyślnie początek trasy"},
        {"--to", "PIKIETAŻ", "pikietaż końcowy w metrach; domyślnie koniec trasy"},
        {"--left", "SZEROKOŚĆ",
         "największa odległość punktu przekroju na lewo od osi, w metrach; domyślnie 50"},
        {"--right", "SZEROKOŚĆ",
         "największa odległość punktu przekroju na prawo od osi, w metrach; domyślnie 50"},
        {"--range", "ZAKRES",
         "zakres pikietażu jednej poprzeczki w metrach: punkty tak bliskie wzdłuż trasy należą "
         "do jednego przekroju; domyślnie 4"},
        {"--accuracy", "DOKŁADNOŚĆ",
         "pikietaż przekroju jest zaokrąglany do wielokrotności tej liczby metrów; domyślnie "
         "0.01 (mniej: połowa zakresu)"},
        {"--single", "ODLEGŁOŚĆ",
         "największa odległość punktu od osi w przekroju z jednego punktu, w metrach; domyślnie "
         "2"},
        {"--boundary-codes", "",
         "kody nawierzchni i humusu tylko na granicy; domyślnie dla wszystkich punktów przekroju"},
        {"--axis-code", "KOD", "kod punktów osi w symbolu; domyślnie S"},
        {"--pavement1", "KOD", "kod nawierzchni 1 w symbolu; domyślnie NA"},
        {"--pavement2", "KOD", "kod nawierzchni 2 w symbolu; domyślnie NB"},
        {"--humus1", "KOD", "kod humusu 1 w symbolu; domyślnie HA"},
        {"--humus2", "KOD", "kod humusu 2 w symbolu; domyślnie HB"},
        {"--pavement1-thickness", "GRUBOŚĆ", "grubość nawierzchni 1 w metrach; domyślnie 0.50"},
        {"--pavement2-thickness", "GRUBOŚĆ", "grubość nawierzchni 2 w metrach; domyślnie 0.30"},
        {"--humus1-thickness", "GRUBOŚĆ", "grubość humusu 1 w metrach; domyślnie 0.50"},
        {"--humus2-thickness", "GRUBOŚĆ", "grubość humusu 2 w metrach; domyślnie 0.30"},
        {"--from-surface", "",
         "przekroje z modelu terenu zamiast z punktów pomierzonych wzdłuż linii przekrojów; "
         "--accuracy jest wtedy tolerancją wysokości w metrach (domyślnie 0.01)"},
        {"--step", "KROK",
         "z --from-surface: odstęp przekrojów w metrach, liczony od pikietażu początkowego, ponad "
         "0; domyślnie 10"},
        {"--main-points", "", "z --from-surface: także przekroje w punktach głównych trasy"},
        {"--at", "P1;P2;...",
         "z --from-surface: także przekroje w tych pikietażach (rozdzielonych średnikami); "
         "pikietaże spoza zakresu są pomijane i wymieniane w dzienniku"},
        kAlignmentName,
        kForce},
       "merilon-cli sections droga.meri examples/droga_trasa.TRS -o droga.TER --range 2"});
  // Appends to sections, the command just pushed. Its kAlignmentName makes the terrain copy a
  // duplicate. The terrain --alignment is kept, since sections takes its road positionally and
  // lists no --alignment of its own.
  for (OptionHelp& o : withSurfaceFile(terrainOptions())) p.commands.back().options.push_back(o);

  // Export-dxf lists its own --alignment and --code-lines first, so withoutRepeatedOptions drops
  // the terrain versions of both. kInterval and kIndexEvery are shared with contours.
  p.commands.push_back(
      {"export-dxf",
       "export-dxf PUNKTY.meri -o WYJŚCIE.dxf [--points] [--symbols] [--heights] [--numbers] "
       "[--sections PLIK.TER --alignment TRASA] [--label-height H] [--chainage-label-height H] "
       "[--contours [--interval I] [--index-every N] [--max-edge M]] [--code-lines] [--force]",
       "zapisuje punkty i przekroje jako trójwymiarowy rysunek DXF",
       "\"Generuj DXF3D\" z zaznaczonymi polami: rysunek DXF (wersja 12) z punktami, ich "
       "opisami i przekrojami poprzecznymi, każde na swojej warstwie. Przekroje potrzebują "
       "trasy, wzdłuż której je wygenerowano. Transformacja DXFWY z merilon.knf jest stosowana "
       "bez pytania i odnotowana na standardowym wyjściu błędów.",
       {{"-o", "WYJŚCIE.dxf", "rysunek do zapisania (rozszerzenie .dxf jest wymuszane)"},
        {"--points", "", "punkty (warstwa PUNKTY); domyślnie bez nich"},
        {"--symbols", "", "symbole punktów (warstwa SYMBOLE); domyślnie bez nich"},
        {"--heights", "", "wysokości punktów (warstwa RZEDNE); domyślnie bez nich"},
        {"--numbers", "", "numery punktów (warstwa NR_PKTOW); domyślnie bez nich"},
        {"--sections", "PLIK.TER",
         "przekroje poprzeczne z tego pliku; wymaga --alignment; domyślnie bez przekrojów"},
        {"--alignment", "TRASA", "trasa przekrojów (.TRS, .TRW lub LandXML)"},
        {"--label-height", "H", "wysokość opisów punktów w metrach, ponad 0; domyślnie 0.50"},
        {"--chainage-label-height", "H",
         "wysokość opisów pikietaży przekrojów w metrach, ponad 0; domyślnie 1.00"},
        {"--contours", "",
         "warstwice modelu terenu punktów: pośrednie na warstwie WARSTIN, główne z opisami "
         "wysokości (o wysokości --label-height) na WARSTGL; domyślnie bez nich"},
        kInterval,
        kIndexEvery,
        {"--code-lines", "",
         "linie z kodów punktów (symbole z kodem i numerem, a z --alignment także kody KR, SK, "
         "ROW wzdłuż trasy) jako polilinie 3D na warstwie LINIE; domyślnie bez nich"},
        kForce},
       "merilon-cli export-dxf droga.meri -o droga.dxf --points --heights --sections droga.TER "
       "--alignment examples/droga_trasa.TRS"});
  // Adds --max-edge, --breaklines, the line-code options, --landxml and --surface to export-dxf.
  for (OptionHelp& o : withSurfaceFile(terrainOptions())) p.commands.back().options.push_back(o);

  // Only -o and --force. By this text, a drawing without a single LINE, 3DLINE, POLYLINE, TEXT or
  // POINT writes no file and exits with 2.
  p.commands.push_back(
      {"dxf2txt",
       "dxf2txt WEJŚCIE.dxf -o WYJŚCIE.txt [--force]",
       "zapisuje punkty i rzędne rysunku DXF jako rekordy tekstowe",
       "\"Wczytaj dane z DXF\", a potem \"Zapisz dane txt\": elementy LINE, 3DLINE, POLYLINE, "
       "TEXT i POINT rysunku stają się rekordami X,Y,Z (tekst z liczbą to rzędna punktu), "
       "gotowymi dla polecenia import. Transformacja DXFWE z merilon.knf jest stosowana bez "
       "pytania. Rysunek bez żadnego takiego elementu nie daje pliku (kod 2); wystarczy jeden.",
       {{"-o", "WYJŚCIE.txt", "plik rekordów do zapisania (rozszerzenie .txt jest wymuszane)"},
        kForce},
       "merilon-cli dxf2txt examples/droga_mapa.dxf -o mapa.txt"});

  // Coordinates in LandXML are read in the order north, east, height. A point without a height
  // gets -99999999, and surfaces are left to the --landxml option of the terrain commands.
  p.commands.push_back(
      {"landxml2txt",
       "landxml2txt WEJŚCIE.xml -o WYJŚCIE.txt [--force]",
       "zapisuje punkty pliku LandXML jako rekordy tekstowe",
       "\"Otwórz LandXML…\", a potem \"Zapisz dane txt\": każdy punkt <CgPoint> pliku (także z "
       "zagnieżdżonych grup <CgPoints>) staje się rekordem X,Y,Z,NUMER z czterema miejscami "
       "po przecinku, a gdy ma kod, X,Y,Z,KOD,NUMER: kod staje się symbolem punktu; współrzędne pliku są czytane w kolejności północ, wschód, wysokość. "
       "Punkt bez wysokości dostaje wartość brakującą -99999999, punkt z pntRef współrzędne "
       "punktu, do którego się odwołuje. Punkty z nieczytelnymi współrzędnymi są pomijane, a "
       "dziennik na standardowym wyjściu podaje ich wiersze. Powierzchnie pliku nie są czytane (do "
       "nich służy --landxml poleceń modelu terenu). Plik bez żadnego punktu nie daje pliku "
       "(kod 2).",
       {{"-o", "WYJŚCIE.txt", "plik rekordów do zapisania (rozszerzenie .txt jest wymuszane)"},
        kForce},
       "merilon-cli landxml2txt pomiar.xml -o pomiar.txt"});

  // The format is recognised from the file's content rather than its extension; a file without a
  // point writes nothing and exits with 2.
  p.commands.push_back(
      {"raw2txt",
       "raw2txt WEJŚCIE -o WYJŚCIE.txt [--force]",
       "zapisuje punkty pliku tachimetru (GSI, SDR) jako rekordy tekstowe",
       "\"Wczytaj dane z instrumentu\", a potem \"Zapisz dane txt\": format pliku jest "
       "rozpoznawany z treści (GSI-8, GSI-16, SDR), współrzędne punktów są brane takie, jak "
       "zapisał je instrument, a obserwacje biegunowe obliczane ze stanowisk. Rekordy mają postać "
       "X,Y,Z,NUMER. Plik bez żadnego punktu nie daje pliku (kod 2).",
       {{"-o", "WYJŚCIE.txt", "plik rekordów do zapisania (rozszerzenie .txt jest wymuszane)"},
        kForce},
       "merilon-cli raw2txt pomiar.gsi -o pomiar.txt"});

  // Render writes --interval and --index-every inline with the ranges 0.01 to 1000 and 1 to 100,
  // which match kMinContourInterval, kMaxContourInterval and kMaxIndexEvery. --scale needs
  // --corner and a .pdf output.
  p.commands.push_back(
      {"render",
       "render PUNKTY.meri -o WYJŚCIE.png|WYJŚCIE.pdf [OPCJE]",
       "rysunek punktów, trasy i przekrojów jako obraz PNG albo strona PDF",
       "Rysuje to, co okno rysunku pokazuje po \"Całość\" (albo po powiększeniu do --window), na "
       "powierzchni bez ekranu, i zapisuje obraz PNG. Gdy WYJŚCIE kończy się na .pdf, drukuje "
       "jak \"Drukuj okno\": cały widok na stronie A4, 600 punktów na cal; z --scale i --corner "
       "jak \"Drukuj w skali\". Kolory i siatka według merilon.knf. Plik jest zapisywany w "
       "całości albo wcale.",
       {{"-o", "WYJŚCIE", "obraz .png albo dokument .pdf do zapisania"},
        {"--size", "SZERxWYS",
         "rozmiar powierzchni w pikselach, SZEROKOŚĆxWYSOKOŚĆ, każdy od 16 do 16384; domyślnie "
         "1600x1000"},
        {"--layers", "LISTA",
         "warstwy po przecinku: points, numbers, heights, symbols, alignment, sections, tin "
         "(trójkąty modelu terenu), contours (warstwice), codelines (linie z kodów punktów) albo "
         "none; domyślnie points"},
        {"--alignment", "TRASA",
         "trasa do narysowania (.TRS, .TRW lub LandXML); domyślnie bez trasy"},
        {"--sections", "PLIK.TER", "przekroje poprzeczne do narysowania; domyślnie bez nich"},
        {"--angle", "STOPNIE",
         "obrót rysunku w stopniach, zgodnie z ruchem wskazówek zegara (90: północ w prawo); "
         "domyślnie 0"},
        {"--window", "XMIN,YMIN,XMAX,YMAX",
         "prostokąt w metrach, do którego powiększany jest widok; domyślnie cały rysunek"},
        {"--underlay", "PLIK.dxf",
         "podkład DXF pod całym rysunkiem, jak \"Podczytaj dxf\"; domyślnie bez podkładu"},
        {"--scale", "N",
         "druk w skali 1:N, N od 50 do 100000000; tylko do pliku .pdf i razem z --corner; "
         "domyślnie druk całego widoku jak \"Drukuj okno\""},
        {"--corner", "X,Y", "lewy dolny róg strony druku w skali (z --scale), w metrach"},
        {"--interval", "I",
         "cięcie warstwic warstwy contours w metrach, od 0.01 do 1000; domyślnie jak w "
         "MERI_TEREN.knf (ostatni \"Model terenu\" programu), "
         "bez niego 0.5"},
        {"--index-every", "N",
         "co która warstwica jest główna (grubsza, opisana), od 1 do 100; "
         "domyślnie jak w MERI_TEREN.knf (ostatni \"Model terenu\" programu), bez niego 5"},
        kForce},
       "merilon-cli render droga.meri -o droga.png --size 1200x700 --layers "
       "points,alignment,sections --alignment examples/droga_trasa.TRS --sections droga.TER"});

  // render draws the terrain model's layers with the options of every terrain command.
  for (const OptionHelp& o : withSurfaceFile(terrainOptions())) {
    // Copies each terrain option onto render. Render's own --alignment, listed earlier, is kept,
    // and the terrain one is dropped later.
    p.commands.back().options.push_back(o);
  }

  // Takes no terrain options, since it reads only a .TER file. The exaggeration range is 1 to 1000
  // with a default of 1.
  p.commands.push_back(
      {"sections-pdf",
       "sections-pdf PLIK.TER -o WYJŚCIE.pdf [--vertical-exaggeration N] [--force]",
       "przekroje poprzeczne pliku .TER na stronach PDF",
       "Każdy przekrój pliku .TER tak, jak drukuje go \"Drukuj\" przeglądarki przekrojów: cztery "
       "na stronie A4, każdy z pikietażem, liczbą punktów, okrągłą skalą i podziałką. Strony są "
       "rysunkami wektorowymi, a ich teksty można wyszukiwać.",
       {{"-o", "WYJŚCIE.pdf", "dokument do zapisania"},
        {"--vertical-exaggeration", "N", "przewyższenie wysokości, od 1 do 1000; domyślnie 1"},
        kForce},
       "merilon-cli sections-pdf droga.TER -o droga_przekroje.pdf --vertical-exaggeration 10"});

  // The options are exactly the terrain list with the surface pair. There are no own options and
  // no --force, because the heights go to standard output; "-" stands for a point outside the
  // model.
  p.commands.push_back(
      {"height",
       "height PUNKTY.meri X Y [X Y ...] [--max-edge M] [--breaklines PLIK.dxf] "
       "[--breakline-layers LISTA] [--code-lines] [--line-codes LISTA] [--line-gap M] "
       "[--alignment TRASA]",
       "wysokości modelu terenu w podanych punktach",
       "Buduje model terenu (triangulację Delaunaya punktów z wysokością; z punktów o tych "
       "samych X, Y z dokładnością do milimetra bierze pierwszy) i dla każdej pary X Y, w podanej "
       "kolejności, wypisuje wiersz: X, Y tak jak podane i wysokość Z interpolowaną liniowo w "
       "trójkącie, z trzema miejscami po kropce, rozdzielone tabulatorem; \"-\" zamiast Z poza "
       "modelem. Linie nieciągłości (--breaklines, --code-lines) są krawędziami modelu: wzdłuż "
       "nich wysokość zmienia się liniowo między ich wierzchołkami. Dziennik budowy modelu i "
       "wczytanych linii idzie na standardowe wyjście błędów. Za mało punktów z "
       "wysokością do zbudowania modelu jest błędem (kod 2).",
       withSurfaceFile(terrainOptions()),
       "merilon-cli height droga.meri 7501600.32 5784980.35 7501650 5785000"});

  {
    // Grid's own options come first, then the terrain options, with kForce last. The --cell
    // default of 1 matches gridCell in TerrainSettings. A window 100 m by 50 m with a cell of 0.5
    // needs 200 × 100 = 20000 cells, far below the 50000000 limit.
    std::vector<OptionHelp> options = {
        {"-o", "WYJŚCIE.asc", "siatka do zapisania (rozszerzenie .asc jest wymuszane)"},
        {"--cell", "C", "bok oczka siatki w metrach, ponad 0; domyślnie 1"},
        {"--window", "XMIN,YMIN,XMAX,YMAX",
         "okno siatki; domyślnie zasięg modelu terenu. Kolumn i wierszy jest tyle, by pokryć "
         "okno; siatka ponad 50000000 oczek jest odrzucana (kod 2)"}};
    for (OptionHelp& o : withSurfaceFile(terrainOptions())) options.push_back(o);
    options.push_back(kForce);
    // By this text, the centre of column i lies at XMIN + (i + 0.5) · C, so XMIN 100, C 0.5 and
    // column 3 give 101.75. Cells outside the model hold -9999.
    p.commands.push_back(
        {"grid",
         "grid PUNKTY.meri -o WYJŚCIE.asc [--cell C] [--window XMIN,YMIN,XMAX,YMAX] "
         "[--max-edge M] [--force]",
         "siatka wysokości modelu terenu jako plik ESRI ASCII (.asc)",
         "Buduje model terenu punktów i zapisuje wysokości w środkach kwadratowych oczek siatki, "
         "interpolowane liniowo w trójkątach modelu, z trzema miejscami po kropce; wiersze od "
         "północy na południe, -9999 poza modelem. Lewy dolny narożnik okna jest narożnikiem "
         "lewego dolnego oczka (xllcorner, yllcorner); środek oczka w kolumnie i leży w "
         "XMIN + (i + 0.5) · C. Dziennik budowy modelu idzie na standardowe wyjście błędów.",
         options, "merilon-cli grid droga.meri -o droga.asc --cell 0.5"});
  }
  {
    // Contours shares kInterval and kIndexEvery with export-dxf, and its own --label-height for
    // index contours defaults to 0.50.
    std::vector<OptionHelp> options = {
        {"-o", "WYJŚCIE.dxf", "rysunek do zapisania (rozszerzenie .dxf jest wymuszane)"},
        kInterval,
        kIndexEvery,
        {"--label-height", "H",
         "wysokość opisów warstwic głównych w metrach, ponad 0; domyślnie 0.50"}};
    for (OptionHelp& o : withSurfaceFile(terrainOptions())) options.push_back(o);
    options.push_back(kForce);
    // By this text, levels run from the model's lowest to its highest point, and too many contours
    // for the interval gives exit code 2.
    p.commands.push_back(
        {"contours",
         "contours PUNKTY.meri -o WYJŚCIE.dxf [--interval I] [--index-every N] "
         "[--label-height H] [--max-edge M] [--force]",
         "warstwice modelu terenu jako rysunek DXF",
         "Buduje model terenu punktów i zapisuje jego warstwice jako rysunek DXF (wersja 12) "
         "z tabelą warstw programu: każda warstwica to polilinia 2D na swojej wysokości "
         "(zamknięta, gdy się zamyka), pośrednie na warstwie WARSTIN, główne na WARSTGL z "
         "opisami wysokości wzdłuż linii. Poziomy biegną od najniższego do najwyższego punktu "
         "modelu; zbyt wiele warstwic dla cięcia jest błędem (kod 2). Transformacja DXFWY z "
         "merilon.knf jest stosowana bez pytania i odnotowana na standardowym wyjściu błędów.",
         options, "merilon-cli contours droga.meri -o warstwice.dxf --interval 0.25"});
  }

  {
    // --scale and --vertical-exaggeration apply only to a .pdf output. kAlignmentName is listed
    // here, so the terrain copy is dropped.
    std::vector<OptionHelp> options = {
        {"-o", "WYJŚCIE.txt|WYJŚCIE.pdf",
         "profil do zapisania: plik tekstowy (rozszerzenie .txt jest wymuszane, gdy nazwa nie "
         "kończy się na .pdf) albo rysunek PDF"},
        {"--from", "PIKIETAŻ", "pikietaż początkowy w metrach; domyślnie początek trasy"},
        {"--to", "PIKIETAŻ", "pikietaż końcowy w metrach; domyślnie koniec trasy"},
        {"--scale", "N",
         "skala rysunku PDF wzdłuż osi 1:N, N całkowite od 1 do 1000000; tylko do pliku .pdf; "
         "domyślnie 1000"},
        {"--vertical-exaggeration", "N",
         "przewyższenie wysokości rysunku PDF, N całkowite od 1 do 1000; tylko do pliku .pdf; "
         "domyślnie 10"},
        kAlignmentName};
    for (OptionHelp& o : withSurfaceFile(terrainOptions())) options.push_back(o);
    options.push_back(kForce);
    // At 240 mm of axis per page, 1:2000 covers 480 m a page, so a 1000 m range needs 3 pages.
    // Over 1000 pages, or an empty range, gives exit code 2.
    p.commands.push_back(
        {"profile",
         "profile PUNKTY.meri TRASA -o WYJŚCIE.txt|WYJŚCIE.pdf [--from P] [--to P] [--scale N] "
         "[--vertical-exaggeration N] [--max-edge M] [--force]",
         "profil podłużny terenu wzdłuż osi trasy z modelu terenu",
         "Buduje model terenu punktów i bierze wysokość terenu na osi trasy w każdym "
         "przecięciu osi z bokiem trójkąta modelu, w każdym punkcie głównym trasy i na obu końcach "
         "zakresu, gdy leżą w modelu. Łuki są śledzone cięciwami odchodzącymi od osi najwyżej o "
         "milimetr. Plik tekstowy: wiersze \"pikietaż,wysokość\" z dwoma miejscami po kropce, "
         "rosnąco, każdy pikietaż raz, w stronie kodowej 1250 z CR LF (jak \"Zapisz profil…\" "
         "okna \"Profil podłużny terenu\"). Plik .pdf: profil tak, jak drukuje go \"Drukuj\" tego "
         "okna, na tylu stronach A4 poziomych, ile zakres potrzebuje w skali 1:N (240 mm osi na "
         "stronie): linia terenu nad poziomem porównawczym, punkty główne z rodzajem, rzędne "
         "terenu i pikietaż z numerami hektometrów i kilometrów; strony są rysunkami "
         "wektorowymi, a ich teksty można wyszukiwać. Pusty zakres pikietaży i profil na ponad "
         "1000 stron są błędem (kod 2).",
         options,
         "merilon-cli profile droga.meri examples/droga_trasa.TRS -o profil.pdf --scale 2000"});
  }

  {
    // Here --surface is a flag that asks for the points' model as a TIN. --sections and --profile
    // both need --alignment.
    std::vector<OptionHelp> options = {
        {"-o", "WYJŚCIE.xml", "dokument do zapisania (rozszerzenie .xml jest wymuszane)"},
        {"--surface", "",
         "model terenu punktów jako powierzchnia TIN (<Surface>): wierzchołki, trójkąty "
         "przeciwnie do ruchu wskazówek zegara i linie nieciągłości; domyślnie bez modelu"},
        {"--alignment", "TRASA",
         "trasa (.TRS, .TRW lub LandXML) jako <Alignment> z odcinkami prostymi, łukami i "
         "klotoidami, z pikietażem trasy; także trasa linii z kodów (--code-lines)"},
        kAlignmentName,
        {"--sections", "PLIK.TER",
         "przekroje poprzeczne terenu z tego pliku jako <CrossSects> trasy; wymaga "
         "--alignment"},
        {"--profile", "",
         "profil podłużny terenu wzdłuż osi trasy z modelu terenu (<Profile><ProfSurf>); "
         "wymaga --alignment"}};
    // Plain terrainOptions without withSurfaceFile, so the flag --surface above never meets the
    // valued --surface of --landxml. The terrain --alignment and --alignment-name are dropped as
    // duplicates.
    for (OptionHelp& o : terrainOptions()) options.push_back(o);
    // --force goes last, after the terrain options.
    options.push_back(kForce);
    p.commands.push_back(
        {"export-landxml",
         "export-landxml PUNKTY.meri -o WYJŚCIE.xml [--surface] [--alignment TRASA "
         "[--sections PLIK.TER] [--profile]] [--max-edge M] [--force]",
         "zapisuje punkty, model terenu, trasę i przekroje jako dokument LandXML 1.2",
         "Jeden dokument LandXML 1.2 (UTF-8, metry, radiany) dla innych systemów projektowych "
         "i oprogramowania polowego: każdy punkt jako <CgPoint> z numerem punktu jako nazwą i "
         "symbolem jako kodem, współrzędne w kolejności północ, wschód, wysokość (bez "
         "wysokości, gdy punkt jej nie ma), z czterema miejscami po kropce. Z --surface model "
         "terenu jak w poleceniu height, z --alignment trasa z pełną dokładnością (15 cyfr "
         "znaczących), z --profile wysokości terenu na osi jak w poleceniu profile, z "
         "--sections przekroje pliku .TER (odległość od osi i wysokość). Plik jest zapisywany "
         "w całości albo wcale. Dziennik budowy modelu idzie na standardowe wyjście błędów.",
         options,
         "merilon-cli export-landxml droga.meri -o droga.xml --surface --alignment "
         "examples/droga_trasa.TRS --sections droga.TER --profile"});
  }

  // Manual sections after the commands. Exit codes 0 to 3 are listed once here, and the PLIKI text
  // names the settings files and the XDG folder used when the program folder is not writable.
  p.sections = {
      {"KOD WYJŚCIA",
       "0: powodzenie. 1: błąd użycia: nieznane polecenie lub opcja, brak argumentu, opcja "
       "bez liczby albo z liczbą spoza zakresu. 2: brak lub nieczytelny plik wejściowy, plik "
       "innego rodzaju, niż polecenie oczekuje, parametry, z których nic nie wynika, pikietaż "
       "lub punkt poza trasą, za mało punktów do modelu terenu, błąd zapisu. 3: plik wyjściowy "
       "istnieje, a nie podano --force."},
      {"PLIKI",
       "merilon.knf: kolory, transformacje współrzędnych DXF, formaty liczb, ustawienia "
       "rysowania i druku. MERI_PARAM.knf: struktura rekordu, kody i grubości ostatnio użyte z "
       "każdym plikiem danych. MERI_OST_PLIKI.bin: ostatnio używane pliki.\n\n"
       "Leżą w folderze programu. Gdy nie można w nim pisać (program zainstalowany), pliki "
       "zapisywane przez program trafiają do $XDG_CONFIG_HOME/merilon, inaczej "
       "~/.config/merilon, i tam najpierw szukane są wszystkie pliki ustawień."}};
  p.seeAlso = "merilon(1)";
  // The final step before returning: this is what removes the duplicates that the appending loops
  // above introduced.
  withoutRepeatedOptions(p);
  return p;
}

}  // namespace

// The function-local static is built on the first call only; C++ initialises it once even when
// callers run at the same time. Every call returns the same object, so the reference stays valid
// for the rest of the program.
const ProgramHelp& cliHelp() {
  static const ProgramHelp help = makeCliHelp();
  return help;
}

}  // namespace merilon::usage
