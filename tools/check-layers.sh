#!/usr/bin/env bash
# Checks the layering of the sources: a file of a layer folder includes headers of its own layer and
# of the layers below it only, in the order of KV_FOLDERS in the top CMakeLists.txt (lowest first);
# bench/, fuzz/ and tools/ may include any layer; and nothing outside tests/ includes a header of
# tests/. Prints each include that breaks a rule and fails when there is one.
#   tools/check-layers.sh [source root]
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

layers=$(awk '/^set\(KV_FOLDERS/ { on = 1; sub(/^set\(KV_FOLDERS/, "") }
    on { line = $0; if (sub(/\).*/, "", line)) on = 0; printf "%s ", line }' CMakeLists.txt)
[[ -n ${layers// /} ]] || { echo "check-layers: no KV_FOLDERS in $PWD/CMakeLists.txt" >&2; exit 2; }

folders=()
for layer in $layers bench fuzz tools; do
    [[ -d $layer ]] && folders+=("$layer")
done

grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${folders[@]}" \
    | awk -v layers="$layers" '
    BEGIN {
        count = split(layers, order, " ")
        for (i = 1; i <= count; ++i)
            rank[order[i]] = i
    }
    # The layer folder a path lies in (the longest folder of KV_FOLDERS that starts it), or "".
    function layerOf(path,    best, i) {
        best = ""
        for (i = 1; i <= count; ++i)
            if (index(path, order[i] "/") == 1 && length(order[i]) > length(best))
                best = order[i]
        return best
    }
    {
        split($0, parts, ":")
        file = parts[1]
        line = parts[2]
        included = $0
        sub(/^[^"]*"/, "", included)
        sub(/".*$/, "", included)
        if (included ~ /^tests\//) {
            printf "%s:%s includes %s: only tests include test headers\n", file, line, included
            ++broken
            next
        }
        target = layerOf(included)
        source = layerOf(file)
        if (target == "" || source == "")
            next
        if (rank[target] > rank[source]) {
            printf "%s:%s includes %s: %s/ lies above %s/\n", file, line, included, target, source
            ++broken
        }
    }
    END {
        if (broken > 0) {
            printf "check-layers: %d includes break the layer order\n", broken
            exit 1
        }
    }'
