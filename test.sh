#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

# The Debian packages the build needs, shared with ./run.sh.
tools/packages.sh all

# The time of each stage, printed at the end (after a failure too): the budget of a CI run.
stage_times=()
stage_name=""
stage_start=0
stage() {
    stage_end
    stage_name=$1
    stage_start=$SECONDS
}
stage_end() {
    if [[ -n $stage_name ]]; then
        local s=$((SECONDS - stage_start))
        stage_times+=("$(printf '%-20s %3dm%02ds' "$stage_name" $((s / 60)) $((s % 60)))")
        stage_name=""
    fi
}
report() {
    local rc=$?
    [[ -n $stage_name && $rc -ne 0 ]] && stage_name+=" (failed)"
    stage_end
    echo "Stage times:"
    printf '  %s\n' "${stage_times[@]}"
    # The test runners' summaries close the output.
    [[ -f build/ctest.log ]] && grep -E 'tests passed|tests failed' build/ctest.log | tail -1
    [[ -f build-release/ctest.log ]] && grep -E 'tests passed|tests failed' build-release/ctest.log | tail -1
    exit "$rc"
}
trap report EXIT

jobs=$(nproc 2>/dev/null || echo 2)
rm -f build/ctest.log build-release/ctest.log
stage configure
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_BUILD_BENCH=ON
stage build
cmake --build build -j "$jobs"
# The independent DWG reader the tests open written drawings with: the npm package pinned in
# tests/tools/package.json, installed into build/. Without the registry the tests that use it skip.
stage "independent reader"
mkdir -p build/independent-reader
if ! cmp -s tests/tools/package.json build/independent-reader/installed.json; then
    cp tests/tools/package.json build/independent-reader/
    if (cd build/independent-reader && timeout 180 npm install --no-audit --no-fund --fetch-retries=1 --loglevel=error >/dev/null 2>&1); then
        cp tests/tools/package.json build/independent-reader/installed.json
    else
        echo "The independent DWG reader could not be installed: the tests that use it skip" >&2
    fi
fi
stage "unit tests"
ctest --test-dir build --output-on-failure -j "$jobs" | tee build/ctest.log
# ./run.sh as a user first runs it, over this build: the bundled sample to a web drawing, whose
# result line is exactly the success line, and that web drawing back to a DXF.
stage "converter run"
rm -f build/out/sample.dxf.kvweb
answer=$(KV_RUN_BUILD="$PWD/build" ./run.sh 2>/dev/null)
[[ $answer == '{"code":0,"message":"true"}' && -f build/out/sample.dxf.kvweb ]] \
    || { echo "./run.sh answered: $answer" >&2; exit 1; }
rm -f build/out/back.dxf
answer=$(KV_RUN_BUILD="$PWD/build" ./run.sh "{\"srcpath\":\"$PWD/build/out/sample.dxf.kvweb\",\"outname\":\"back.dxf\"}" 2>/dev/null)
[[ $answer == '{"code":0,"message":"true"}' ]] && grep -q '^LINE' build/out/back.dxf \
    || { echo "./run.sh back to DXF answered: $answer" >&2; exit 1; }
echo "./run.sh: the sample to a web drawing and back to a DXF"
# Every test once more as ./run.sh builds the converter (Release, optimised, without sanitizers), in
# build-release/: optimised code must give the same answers. It shares the compiler cache and the
# independent DWG reader installed above.
stage "optimised build"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_SANITIZE=OFF -DKV_BUILD_BENCH=OFF
cmake --build build-release -j "$jobs"
ln -sfn ../build/independent-reader build-release/independent-reader
stage "optimised tests"
ctest --test-dir build-release --output-on-failure -j "$jobs" | tee build-release/ctest.log
# Every reader of outside data under its fuzzer for a short, fixed time (clang, build-fuzz/).
stage "fuzz build"
fuzz/run.sh --build
stage "fuzz smoke"
fuzz/run.sh --all 25
