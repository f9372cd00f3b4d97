#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix, and plays the moved game against its moved
# server: install_test.sh BUILD_DIR SOURCE_DIR. Runs in a fresh folder under the current directory.
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(pwd)/install-test
rm -rf "$work" && mkdir -p "$work"
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" --strip >"$work/install.log"
mv "$work/first" "$work/moved"
prefix=$work/moved
app=com.mirahome.MirasHome

# The standard places of a desktop program.
for f in bin/mira bin/mira-server share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/mira-home/resources/Settings/build.json share/mira-home/packaged/Icon/appIcon.png \
         share/mira-home/server/resource/file/nookfind/seekrow_TaskConfig.json; do
  [[ -e $prefix/$f ]] || fail "missing $f"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app.png
  [[ -f $icon ]] || fail "missing the ${size}px icon"
  # A PNG of that very size (the width and height of its header).
  [[ $(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //') == "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ]] ||
    fail "the ${size}px icon has another size"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "the AppStream metainfo is not valid"
fi
# No program holds a folder of the build or the sources: the moved tree finds everything by itself.
for program in mira mira-server; do
  if grep -qaF -e "$build" -e "$source" "$prefix/bin/$program"; then fail "$program holds a build path"; fi
done

"$prefix/bin/mira" --version | grep -qx "mira [0-9.]*" || fail "mira --version"
"$prefix/bin/mira-server" --version | grep -qx "mira-server [0-9.]*" || fail "mira-server --version"
# Missing inputs and outputs fail the run.
status=0; "$prefix/bin/mira-server" --root "$work/none" >/dev/null 2>&1 || status=$?
[[ $status -ne 0 ]] || fail "mira-server served a missing root"
status=0; "$prefix/bin/mira" --size 10x10 >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "bad usage exited $status, not 2"

# The moved server with its default tree.
source "$source/tests/app/local_server.sh"
server=
trap '[[ -n $server ]] && kill $server 2>/dev/null || true' EXIT
start_local_server "$prefix/bin" "" "$work" || fail "the moved mira-server did not start"
cd "$work"
# A headless start: splash, configuration from the server, the opening story; a picture of it.
"$prefix/bin/mira" --headless --seconds 6 --server "http://$address" --data-dir "$work/start" \
  --screenshot "$work/start.png" || fail "the headless start failed"
[[ -s $work/start.png && -s $work/start/settings.db ]] || fail "the start wrote no picture or settings"
grep -q "info: MIRA: mira " "$work/start/mira.log" || fail "the log has no levelled lines"
# A screenshot that cannot be written fails the run.
status=0
"$prefix/bin/mira" --headless --seconds 0.5 --data-dir "$work/start" --screenshot "$work/none/x.png" \
  >/dev/null 2>&1 || status=$?
[[ $status -ne 0 ]] || fail "a failed screenshot exited 0"
# A level, its package from the moved server tree, played to the win.
"$prefix/bin/mira" --headless --autoplay level --seed 3 --server "http://$address" --data-dir "$work/level" ||
  fail "the level did not play to the win"
echo "install test: installed, moved and played from $prefix"
