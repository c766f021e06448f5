#!/usr/bin/env bash
# Installs a built game into a fresh temporary prefix and checks what a desktop sees: the
# desktop entry and the AppStream metainfo pass Debian's validators, the icon is there in
# every hicolor size, and the installed binary, started headless from another folder, finds
# its media and data from its own prefix (its frames match the build folder's own game).
# Usage: scripts/check-install.sh [build-dir]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
for tool in desktop-file-validate appstreamcli cmp; do
  command -v "$tool" >/dev/null || { echo "check-install: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
id=com.kelvora.Tarvik

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" || { echo "check-install: no ${size}px icon" >&2; exit 1; }
done
test -s "$prefix/share/man/man6/tarvik.6" || { echo "check-install: no man page" >&2; exit 1; }
test -x "$prefix/bin/tarvik"

# The installed game reads its own prefix, not the build folder it was made in.
version="$(cd / && env -u TARVIK_RESOURCE_DIR -u TARVIK_DATA_FILES "$prefix/bin/tarvik" --version)"
grep -qx "media from $prefix/share/tarvik" <<<"$version" || { echo "check-install: $version" >&2; exit 1; }
grep -qx "data from $prefix/share/tarvik/data" <<<"$version" || { echo "check-install: $version" >&2; exit 1; }

# The same frames from the installed game (run from / with no hint where its files are)
# and from the build folder: the bar with the barman's board, which reads the dialog script.
run() {
  local exe="$1" out="$2"
  (cd / && env -u TARVIK_RESOURCE_DIR -u TARVIK_DATA_FILES SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     "$exe" --headless --data-dir "$work/docs-$out" --seed 3 --scene bar --frames 100 \
     --screenshot "$work/$out.png" 2>"$work/$out.log")
  if grep -q "no media folder\|could not be read" "$work/$out.log"; then
    cat "$work/$out.log" >&2
    echo "check-install: $exe did not find its files" >&2
    exit 1
  fi
}
run "$prefix/bin/tarvik" installed
run "$build/tarvik" built
cmp "$work/installed.png" "$work/built.png" || { echo "check-install: the installed game draws another frame" >&2; exit 1; }
echo "check-install: installed into a temporary prefix, validated, and started from / (frames match the build)"
