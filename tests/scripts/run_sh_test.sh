#!/usr/bin/env bash
# scripts/run.sh as a newcomer runs it, with cmake stood in for (the build itself is tested
# elsewhere): it builds both programs the README names under build-run/bin, gives the program
# folder the examples' project catalogue, and starts merilon with its dialogs in examples/.
# Usage: run_sh_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/stubs"
cp "$source_dir/scripts/run.sh" "$source_dir/scripts/setup.sh" "$work/tree/scripts/"
cp -r "$source_dir/data" "$source_dir/examples" "$work/tree/"

# The stand-in cmake: configuring copies data/ into the program folder as the real build does;
# building records its targets and leaves a merilon that reports how it was started.
cat >"$work/stubs/cmake" <<'STUB'
#!/usr/bin/env bash
if [ "$1" = "--build" ]; then
  echo "$*" >>"$STUB_LOG"
  cat >build-run/bin/merilon <<'PROGRAM'
#!/usr/bin/env bash
echo "started in $PWD with $*" >>"$STUB_LOG"
PROGRAM
  chmod +x build-run/bin/merilon
else
  mkdir -p build-run/bin && cp data/* build-run/bin/
fi
STUB
chmod +x "$work/stubs/cmake"
export STUB_LOG=$work/log
PATH="$work/stubs:$PATH" QT_QPA_PLATFORM=offscreen "$work/tree/scripts/run.sh" droga.meri \
  >/dev/null 2>&1
status=$?

failed=0
fail() { echo "FAIL: $*"; failed=1; }
[ "$status" -eq 0 ] || fail "run.sh ended with status $status"
grep -q -- '--target merilon merilon-cli' "$work/log" ||
  fail "merilon-cli, which the README names under build-run/bin, is not built: $(cat "$work/log")"
cmp -s "$work/tree/examples/projekty.prj" "$work/tree/build-run/bin/projekty.prj" ||
  fail "the program folder's catalogue is not the examples' one"
grep -qx "started in $work/tree with --data-folder $work/tree/examples droga.meri" "$work/log" ||
  fail "merilon started otherwise: $(grep started "$work/log")"
exit $failed
