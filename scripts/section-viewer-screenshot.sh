#!/usr/bin/env bash
# Takes the README's screenshot of the cross-section viewer from the real program, the way a
# user gets there: merilon-cli imports the example survey, `merilon droga.meri` opens it, then on
# a virtual screen (xvfb-run, openbox) xdotool presses "Generuj poprzeczki", "Wybierz trasę" with
# the example alignment, "Generuj" with droga.TER, "Rysuj", and the drawing window's "Wyswietl
# profil lub poprzeczki terenu"; the viewer's window is cropped into docs/section-viewer.png.
# With WINDOW=drawing it takes the drawing window instead (docs/drawing-window.png, on a
# 1200 x 800 screen): the points, the axis, the terrain model's contours and the lines joined
# from the points' codes, after "Całość" and two clicks of "Powiększ" (ZOOM_CLICKS lists other
# toolbar places to click last, e.g. ZOOM_CLICKS=53 for one zoom, ZOOM_CLICKS= for none).
#   [SCALE=2] [WINDOW=drawing] [ZOOM_CLICKS=...] scripts/section-viewer-screenshot.sh [BUILD_DIR] [OUT.png]
# Clicks land at places within each window measured at a 100 % scale on a 1600 x 1000 screen;
# SCALE=2 runs the program at 200 % (QT_SCALE_FACTOR) on a screen twice as large; with
# KEEP_RUNNING set the program stays open on the virtual screen until it is closed.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=$(realpath "${1:-build}")
what=${WINDOW:-viewer}
if [ "$what" = drawing ]; then
  out=$(realpath -m "${2:-docs/drawing-window.png}") width=1200 height=800
else
  out=$(realpath -m "${2:-docs/section-viewer.png}") width=1600 height=1000
fi
scale=${SCALE:-1}
for tool in xvfb-run openbox xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done
temporary=$(mktemp -d)
trap 'rm -rf "$temporary"' EXIT
# The program runs from a copy of its folder, so that the settings it keeps there neither come
# from an earlier run nor stay behind.
cp -r "$build/bin" "$temporary/bin"
rm -f "$temporary"/bin/MERI_*.knf "$temporary"/bin/MERI_OST_PLIKI.bin
build=$temporary
# The terrain model leaves out border triangles with an edge over 100 m, so that the contours
# keep to the surveyed corridor instead of crossing the empty inside of the road's bends.
printf 'MAXBOK,100\r\n' >"$temporary/bin/MERI_TEREN.knf"
work=$temporary/examples
mkdir "$work"
cp examples/droga_trasa.TRS "$work/"
"$build/bin/merilon-cli" import examples/droga_pomiar.txt -o "$work/droga.meri" \
  --x 2 --y 3 --z 4 --symbol 5 >/dev/null 2>&1

cat >"$work/session.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
build=$1 work=$2 out=$3 scale=$4 what=$5
export XDG_CONFIG_HOME=$work/config QT_SCALE_FACTOR=$scale
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
sleep 1
"$build/bin/merilon" --data-folder "$work" "$work/droga.meri" >"$work/merilon.log" 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null || true' EXIT

# Waits for a window of that exact name and prints its id.
window() {
  local id
  for _ in $(seq 1 60); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) || true
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.5
  done
  echo "no window \"$1\"" >&2
  return 1
}
# Clicks at (x, y) within a window, at 100 %.
click() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool mousemove --window "$1" $(($2 * scale)) $(($3 * scale)) click 1
  sleep 1
}
enter() {
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 1
}

window "Otwórz plik punktów Merilonu" >/dev/null
xdotool key Return                      # the point file proposed
sleep 2
main=$(window "Merilon-\[droga\]")
click "$main" 341 81                    # "Generuj poprzeczki"
dialog=$(window "Generowanie przekrojów poprzecznych")
click "$dialog" 56 21                   # "Wybierz trasę"
window "Wybierz trasę" >/dev/null
enter droga_trasa.TRS
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key Return                      # "Generuj"
window "Zapis Przekrojów poprzecznych" >/dev/null
enter droga.TER
click "$main" 70 105                    # "Rysuj"
sleep 2
drawing=$(xdotool search --onlyvisible --name '^Merilon-\[droga\]$' | head -1)
[ "$drawing" = "$main" ] && drawing=$(xdotool search --onlyvisible --name '^Merilon-\[droga\]$' | tail -1)
if [ "$what" = drawing ]; then
  # Points, axis, contours and code lines (the terrain model is built with its default settings
  # when a layer of it is switched on), "Całość", then the zoom in twice about the middle.
  for x in 323 456 839 872 152 ${ZOOM_CLICKS-53 53}; do
    click "$drawing" "$x" 37
  done
  sleep 2
  import -window "$drawing" -frame "$out"
  exit 0
fi
click "$drawing" 628 37                 # "Wyswietl profil lub poprzeczki terenu"
viewer=$(window "Przekroje poprzeczne terenu")
click "$viewer" 593 537                 # "Przewyższenie pionowe", 10 times
click "$viewer" 307 537                 # "Następny >"
import -window "$viewer" -frame "$out"
if [ -n "${KEEP_RUNNING:-}" ]; then echo "DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY"; wait $app; fi
EOF
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 $((width * scale))x$((height * scale))x24" "$work/session.sh" "$build" \
  "$work" "$out" "$scale" "$what"
echo "$out"
