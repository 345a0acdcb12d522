#!/usr/bin/env bash
# Fails when a game source includes a header from a layer above its own, or when code
# outside kit/ includes SDL. Layers, lowest first: kit and store; core; playfield;
# stages; shell. Tests and tools sit above everything and may include any layer, and the
# kit's own tests may include SDL to look behind the kit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

rank() {
    case "$1" in
        kit|store) echo 0 ;;
        core) echo 1 ;;
        playfield) echo 2 ;;
        stages) echo 3 ;;
        shell) echo 4 ;;
        *) echo 99 ;;
    esac
}

status=0
while IFS= read -r file; do
    layer=${file%%/*}
    own=$(rank "$layer")
    while IFS=: read -r line text; do
        target=$(sed -E 's/.*#include[[:space:]]*[<"]([^">]+)[">].*/\1/' <<<"$text")
        if [[ $target == SDL* || $target == */SDL* ]] && [[ $layer != kit ]]; then
            echo "$file:$line: SDL is included outside kit/: $target"
            status=1
            continue
        fi
        [[ $target == */* ]] || continue
        other=$(rank "${target%%/*}")
        [[ $other == 99 ]] && continue
        # kit and store are side by side: neither includes the other.
        if (( other > own )) || { (( own == 0 )) && [[ ${target%%/*} != "$layer" ]]; }; then
            echo "$file:$line: $layer/ includes ${target%%/*}/ (a layer above or beside it): $target"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find kit store core playfield stages shell -name '*.cpp' -o -name '*.h' | sort)

if (( status == 0 )); then echo "layers: every include runs downward"; fi
exit $status
