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
trap 'rm -f "$answer"' EXIT
"$build/bin/kvconvert" "$@" >"$answer"
status=$?
cat "$answer"

# The output path the converter chose, read back from the command as the converter reads it:
# arguments joined, backslashes to "/", surrounding double quotes gone, single quotes as double.
output_path() {
    local text value src out name exe=$build/bin/
    printf -v text '%s' "$@"
    text=${text//\\//}
    while [[ $text == \"* ]]; do text=${text#\"}; done
    while [[ $text == *\" ]]; do text=${text%\"}; done
    text=${text//\'/\"}
    # The last string member of that name, as the converter's fields take it.
    value() { sed -n "s/.*\"$1\"[[:space:]]*:[[:space:]]*\"\([^\"]*\)\".*/\1/p" <<<"$text" | head -n 1; }
    if [[ $text != \{* ]]; then
        src=$text out="" name=""
    elif [[ $text =~ \"hexstring\"[[:space:]]*:[[:space:]]*true ]]; then
        return 1
    else
        src=$(value srcpath) out=$(value outpath) name=$(value outname)
    fi
    [[ -n $src ]] || return 1
    local absolute=0
    [[ $src == /* ]] && absolute=1
    local resolved=$src
    ((absolute)) || resolved=$exe/$src
    local default
    if ((absolute)) || [[ -z $out ]]; then default=${src##*/}.kvweb; else default=$src.kvweb; fi
    if [[ -n $name ]]; then
        [[ $name == *.* ]] || name=$name.kvweb
    else
        name=$default
    fi
    if [[ -n $out ]]; then
        printf '%s\n' "$out/$name"
    else
        printf '%s\n' "${resolved%/*}/$name"
    fi
}

code=$(sed -n 's/^{"code":\([0-9-]*\).*/\1/p' "$answer")
if [[ $code == 0 ]]; then
    if target=$(output_path "$@") && [[ -e $target ]]; then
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
