#!/usr/bin/env bash
# The house style is .clang-format: every C++ file of the tree must already be formatted by it.
# Prints the files that differ and exits 1; `tools/style/check_format.sh --fix` formats them.
set -euo pipefail
cd "$(dirname "$0")/../.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "clang-format is not installed (make deps installs clang-format-14)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find engine game app tests bench tools fuzz -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = --fix ]; then
    "$format" -i "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    if ! "$format" --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "not in the house style: $f (tools/style/check_format.sh --fix)"
        bad=1
    fi
done
exit $bad
