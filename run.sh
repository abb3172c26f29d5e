#!/usr/bin/env bash
# Runs the converter, building it first when needed (Release, without sanitizers, in build-run/).
#
#   ./run.sh                converts the bundled sample drawing app/cli/sample/sample.dxf into
#                           build-run/out/sample.dxf.kvweb
#   ./run.sh '<json>'       passes the arguments to kvconvert unchanged, e.g.
#                           ./run.sh '{"srcpath":"/d/plan.dwg","outpath":"/tmp","outname":"plan.dxf"}'
#
# Standard output is exactly the converter's result line. Standard error gets the build's output and
# one line: where the output went or, when the code is not 0, the day's log file and the error lines
# of this run. The status is the converter's (0), or not 0 when the build failed.
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${KV_RUN_BUILD:-$root/build-run}

"$root/tools/packages.sh" converter || exit 1
if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_SANITIZE=OFF -DKV_BUILD_TESTS=OFF \
        -DKV_BUILD_BENCH=OFF >&2 || exit 1
fi
cmake --build "$build" --target kvconvert -j "$(nproc 2>/dev/null || echo 2)" >&2 || exit 1

if (($# == 0)); then
    mkdir -p "$build/out" || exit 1
    set -- "{\"srcpath\":\"$root/app/cli/sample/sample.dxf\",\"outpath\":\"$build/out\"}"
fi

log_dir=/tmp/DiZodADA
log_file="$log_dir//tabrek_$(date +%Y_%-m_%-d).log"
errors_before=$(grep -c '^{error:' "$log_file" 2>/dev/null || true)
answer=$(mktemp) || exit 1
messages=$(mktemp) || exit 1
trap 'rm -f "$answer" "$messages"' EXIT
"$build/bin/kvconvert" "$@" >"$answer" 2>"$messages"
status=$?
cat "$answer"

# The converter names the output path it resolved on a line of its own; its other messages pass on.
output_prefix='kvconvert output: '
grep -v "^$output_prefix" "$messages" >&2
target=$(sed -n "s/^$output_prefix//p" "$messages" | tail -n 1)

code=$(sed -n 's/^{"code":\([0-9-]*\).*/\1/p' "$answer")
if [[ $code == 0 ]]; then
    if [[ -n $target && -e $target ]]; then
        echo "kvconvert: output in $target" >&2
    else
        echo "kvconvert: code 0, no output file" >&2
    fi
else
    errors=$(grep '^{error:' "$log_file" 2>/dev/null | tail -n +"$((errors_before + 1))" | sed 's/^{[^}]*}//' \
        | paste -sd '|' | sed 's/|/ | /g')
    echo "kvconvert: code ${code:-none}; log $log_file: ${errors:-no error lines}" >&2
fi
exit "$status"
