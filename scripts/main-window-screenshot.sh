#!/usr/bin/env bash
# Takes the README's screenshot of the main window from the real program, the way a user gets
# there: `merilon droga_pomiar.txt` proposes the example survey in "Otwórz plik tekstowy", the
# preview pane shows its lines, and the menu "Plik" is opened (its LandXML commands among the
# others); on a virtual screen (xvfb-run, openbox) the main window with the open menu is cropped
# into docs/main-window.png.
#   [MENU=Plik|Generowanie|Rysunek|Inne|none] scripts/main-window-screenshot.sh [BUILD_DIR] [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-docs/main-window.png}")
menu=${MENU:-Plik}
for tool in xvfb-run openbox xdotool xwininfo xprop import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done
temporary=$(mktemp -d)
trap 'rm -rf "$temporary"' EXIT
# The program runs from a copy of its folder, so that the settings it keeps there neither come
# from an earlier run nor stay behind.
cp -r "$build/bin" "$temporary/bin"
rm -f "$temporary"/bin/MERI_*.knf "$temporary"/bin/MERI_OST_PLIKI.bin
build=$temporary
work=$temporary/examples
mkdir "$work"
cp examples/droga_pomiar.txt "$work/"

cat >"$work/session.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
build=$1 work=$2 out=$3 menu=$4
export XDG_CONFIG_HOME=$work/config
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
sleep 1
"$build/bin/merilon" --data-folder "$work" "$work/droga_pomiar.txt" >"$work/merilon.log" 2>&1 &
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

window "Otwórz plik tekstowy" >/dev/null
xdotool key Return                      # the text file proposed
sleep 2
main=$(window "Merilon-\[ \]")
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 1
if [ "$menu" != none ]; then
  # The menu bar's titles, measured at a 100 % scale within the window.
  case $menu in
    Plik) x=20 ;; Generowanie) x=84 ;; Rysunek) x=170 ;; Inne) x=228 ;;
  esac
  xdotool mousemove --window "$main" "$x" 10 click 1
  sleep 1
fi
# The window with its frame (openbox's frame extents: left, right, top, bottom), taken from the
# screen so that an open menu shows too.
eval "$(xwininfo -id "$main" | awk '
  /Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}
  /Width:/ {print "w=" $NF} /Height:/ {print "h=" $NF}')"
read -r left right top bottom <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | tr -dc '0-9 ')"
x=$((x - left)) y=$((y - top)) w=$((w + left + right)) h=$((h + top + bottom))
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
EOF
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1000x800x24" "$work/session.sh" "$build" "$work" "$out" "$menu"
echo "$out"
