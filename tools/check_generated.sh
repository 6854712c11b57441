#!/usr/bin/env bash
# The generated content (the drawn art from tools/content, the scenes from tools/scenes) is what
# its scripts make from today's sources. The scripts run on a scratch copy of the tree, so that the
# committed files are never touched; any file they would write differently, or anew, is listed and
# the check fails. Usage: tools/check_generated.sh BUILD_DIR (where tools/room_tables_json is built).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tables="$(cd "${1:?usage: tools/check_generated.sh BUILD_DIR}" && pwd)/tools/room_tables_json"
[ -x "$tables" ] || { echo "no $tables: build the room_tables_json target first" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tools" "$scratch/build/release/tools"
cp -a "$root/assets" "$scratch/assets"
cp -a "$root/tools/content" "$root/tools/scenes" "$scratch/tools/"
cp "$tables" "$scratch/build/release/tools/room_tables_json"
python3 "$scratch/tools/content/make_art.py" >/dev/null
python3 "$scratch/tools/scenes/make_scenes.py" >/dev/null
if ! diff -rq "$root/assets" "$scratch/assets" >"$scratch/differences"; then
    sed -E -e "s#^Files $root/([^ ]+) and .* differ#differs: \1#" -e "s#^Only in $root/#only committed: #" \
        -e "s#^Only in $scratch/#only generated: #" "$scratch/differences"
    echo "the generated content differs from what its scripts make: run tools/content/make_art.py and" \
         "tools/scenes/make_scenes.py, and commit what they write"
    exit 1
fi
