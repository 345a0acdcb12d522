#!/usr/bin/env bash
# Fails when a game source includes a header from a layer above its own, or when code
# outside kit/ includes SDL. Layers, lowest first: kit and store; core; playfield;
# stages; shell. Tests and tools sit above everything and may include any layer, and the
# kit's own tests may include SDL to look behind the kit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# One pass over every include line (file:line:text), so that the check costs no more than
# reading the sources.
find kit store core playfield stages shell \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 grep -nHE '^[[:space:]]*#[[:space:]]*include' |
  awk -F: '
    function rank(l) {
        if (l == "kit" || l == "store") return 0
        if (l == "core") return 1
        if (l == "playfield") return 2
        if (l == "stages") return 3
        if (l == "shell") return 4
        return 99
    }
    {
        file = $1; line = $2
        text = substr($0, length(file) + length(line) + 3)
        target = text
        sub(/.*#include[[:space:]]*[<"]/, "", target)
        sub(/[">].*/, "", target)
        layer = file; sub(/\/.*/, "", layer)
        own = rank(layer)
        if ((target ~ /^SDL/ || target ~ /\/SDL/) && layer != "kit") {
            print file ":" line ": SDL is included outside kit/: " target
            bad = 1
            next
        }
        if (target !~ /\//) next
        top = target; sub(/\/.*/, "", top)
        other = rank(top)
        if (other == 99) next
        # kit and store are side by side: neither includes the other.
        if (other > own || (own == 0 && top != layer)) {
            print file ":" line ": " layer "/ includes " top "/ (a layer above or beside it): " target
            bad = 1
        }
    }
    END {
        if (bad) exit 1
        print "layers: every include runs downward"
    }'
