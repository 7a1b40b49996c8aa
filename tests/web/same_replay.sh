#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The driver compiled to WebAssembly must replay every script exactly as the native one: the same
# standard output and error, byte for byte, and the same exit status. Golden scripts are also
# held against their recorded output.
# Usage: same_replay.sh NATIVE_DRIVER WASM_DRIVER_JS GOLDEN_DIR [CORPUS_DIR [EVERY_NTH]]
set -u
native=$1 wasm=$2 golden=$3 corpus=${4:-} every=${5:-16}
if [ ! -f "$wasm" ]; then
    echo "same_replay: no $wasm: build the browser build first (make web)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs=("$golden"/*.in)
if [ -n "$corpus" ]; then
    n=0
    for f in "$corpus"/*; do
        if [ $((n % every)) -eq 0 ]; then
            inputs+=("$f")
        fi
        n=$((n + 1))
    done
fi

passed=0 failed=0
for input in "${inputs[@]}"; do
    "$native" < "$input" > "$work/native.out" 2> "$work/native.err"
    native_status=$?
    node "$wasm" < "$input" > "$work/wasm.out" 2> "$work/wasm.err"
    wasm_status=$?
    problem=
    if [ "$native_status" != "$wasm_status" ]; then
        problem="exit status $wasm_status, native $native_status"
    elif ! cmp -s "$work/native.out" "$work/wasm.out"; then
        problem="standard output differs: $(cmp "$work/native.out" "$work/wasm.out" 2>&1)"
    elif ! cmp -s "$work/native.err" "$work/wasm.err"; then
        problem="standard error differs: wasm '$(head -c 200 "$work/wasm.err")'"
    elif [ "${input%.in}" != "$input" ] && ! cmp -s "${input%.in}.out" "$work/wasm.out"; then
        problem="output differs from the recorded ${input%.in}.out"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $input: $problem"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
done
echo "replayed ${#inputs[@]} scripts under node: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
