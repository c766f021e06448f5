#!/usr/bin/env bash
# Formats every C++ file git knows of with the tree's .clang-format files.
#   scripts/format.sh           rewrite the files in place
#   scripts/format.sh --check   change nothing; list the files that differ from the style
#                               and exit 1 if there is any
# The style is set for clang-format 19 (Debian 12's clang-format-19 package); another
# version lays some lines out differently. CLANG_FORMAT names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
  for candidate in clang-format-19 clang-format; do
    if command -v "$candidate" >/dev/null; then tool=$candidate; break; fi
  done
fi
if [ -z "$tool" ]; then
  echo "format.sh: no clang-format found (apt-get install clang-format-19)" >&2
  exit 2
fi
version=$("$tool" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$version" != 19 ]; then
  echo "format.sh: $tool is version ${version:-unknown}; the style is set for 19, some lines may differ" >&2
fi

files=$(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
if ! $check; then
  printf '%s\n' $files | xargs -P "$(nproc)" -n 20 "$tool" -i
  exit 0
fi

# Each file against its formatted self; the names of those that differ.
differ=$(printf '%s\n' $files | xargs -P "$(nproc)" -n 1 sh -c \
  'if ! "$0" "$1" | cmp -s - "$1"; then echo "$1"; fi' "$tool" | sort)
if [ -n "$differ" ]; then
  echo "$differ"
  echo "format.sh: $(echo "$differ" | wc -l) file(s) differ from the style; scripts/format.sh rewrites them" >&2
  exit 1
fi
echo "format.sh: every file follows the style"
