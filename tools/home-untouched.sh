#!/usr/bin/env bash
# Runs a command and fails when it changed anything in $HOME/.config or $HOME/.local (a file or
# folder made, removed, written or its mode changed): the tests never write the user's own
# settings or data. Folders outside those two, such as the build, do not count.
#   tools/home-untouched.sh ./test.sh
set -euo pipefail
listing() {
  local folder
  for folder in "$HOME/.config" "$HOME/.local"; do
    if [[ -e "$folder" ]]; then
      find "$folder" -printf '%p %y %m %s %T@\n'
    else
      echo "absent $folder"
    fi
  done | LC_ALL=C sort
}
before=$(listing)
"$@"
after=$(listing)
if [[ "$before" != "$after" ]]; then
  echo "home-untouched: '$*' changed the home folder (< before, > after):" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  exit 1
fi
echo "home-untouched: $HOME/.config and $HOME/.local are as they were"
