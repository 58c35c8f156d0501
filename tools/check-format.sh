#!/usr/bin/env bash
# Fails when a C++ file is not formatted as the project's .clang-format says, and names it.
#   tools/check-format.sh             every .cpp and .h file of the project
#   tools/check-format.sh FILE...     only these files
set -euo pipefail
cd "$(dirname "$0")/.."
if (($#)); then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
existing=()
for f in "${files[@]}"; do [[ -f "$f" ]] && existing+=("$f"); done
if clang-format --dry-run -Werror "${existing[@]}"; then
  echo "check-format: ${#existing[@]} files formatted"
else
  echo "check-format: files above are not formatted; run clang-format -i on them" >&2
  exit 1
fi
