#!/usr/bin/env bash
# Runs the layer check over small source trees, each keeping or breaking one rule, and checks its
# answer and the include it names.
#   CheckLayersTest.sh <path of check-layers.sh>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of three layers (geometry/kernel below geometry/facade, both below database, below
# display) with clean includes everywhere.
make_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"/{foundation,geometry/kernel,geometry/facade,database/core,display/view,bench,tools/gen,tests/display}
    cd "$work/tree" || exit 1
    printf 'set(KV_FOLDERS\n  foundation\n  geometry/kernel geometry/facade\n  database\n  display)\n' >CMakeLists.txt
    echo '#pragma once' >foundation/Base.h
    printf '#include "foundation/Base.h"\n' >geometry/kernel/Kernel.h
    printf '#include "geometry/kernel/Kernel.h"\n' >geometry/facade/Facade.h
    printf '#include "geometry/facade/Facade.h"\n#include "foundation/Base.h"\n#include <vector>\n' >database/core/Core.h
    printf '#include "database/core/Core.h"\n#include "display/view/View.h"\n' >display/view/View.cpp
    echo '#pragma once' >display/view/View.h
    printf '#include "display/view/View.h"\n' >bench/ViewBench.cpp
    printf '#include "display/view/View.h"\n' >tools/gen/Gen.cpp
    printf '#include "tests/display/Support.h"\n#include "display/view/View.h"\n' >tests/display/ViewTest.cpp
    echo '#pragma once' >tests/display/Support.h
}

# expect <case> <answer> [text the output must hold]
expect() {
    local name=$1 want=$2 text=${3:-} output rc
    output=$("$check" "$work/tree" 2>&1)
    rc=$?
    if [[ $rc -ne $want ]]; then
        echo "FAIL $name: answered $rc, not $want"$'\n'"$output"
        failures=$((failures + 1))
    elif [[ -n $text && $output != *"$text"* ]]; then
        echo "FAIL $name: the output does not name '$text'"$'\n'"$output"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

make_tree
expect "clean tree" 0

make_tree
printf '#include "display/view/View.h"\n' >>database/core/Core.h
expect "the database includes the display" 1 "database/core/Core.h:4 includes display/view/View.h"

make_tree
printf '  #  include "geometry/facade/Facade.h"\n' >geometry/kernel/Kernel.cpp
expect "a lower subfolder includes a higher one" 1 "geometry/kernel/Kernel.cpp:1 includes geometry/facade/Facade.h"

make_tree
printf '#include "tests/display/Support.h"\n' >>tools/gen/Gen.cpp
expect "a generator includes a test header" 1 "tools/gen/Gen.cpp:2 includes tests/display/Support.h"

make_tree
printf '#include "tests/display/Support.h"\n' >>display/view/View.cpp
expect "a library includes a test header" 1 "display/view/View.cpp:3 includes tests/display/Support.h"

make_tree
printf 'set(KV_FOLDERS foundation geometry/kernel geometry/facade database display)\n' >CMakeLists.txt
printf '#include "display/view/View.h"\n' >>database/core/Core.h
expect "layers listed on one line" 1 "database/core/Core.h:4 includes display/view/View.h"

make_tree
echo 'project(x)' >CMakeLists.txt
expect "no layer order" 2 "no KV_FOLDERS"

exit $((failures > 0))
