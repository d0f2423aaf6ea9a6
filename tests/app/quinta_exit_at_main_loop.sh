#!/usr/bin/env bash
# QZ_EXIT_AT_MAIN_LOOP (the start-up benchmark): 0 only when start-up reached
# the main loop with the world map loaded; an empty data folder fails.
set -uo pipefail
quinta="$1"; data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/user" "$work/empty"
run() { ASAN_OPTIONS=detect_leaks=0 QZ_EXIT_AT_MAIN_LOOP=1 QUINTA_BACKEND=headless QZ_USER="$work/user" QZ_DATA="$1" \
          timeout 60 "$quinta" >"$work/out" 2>&1; }
run "$data" || { echo "FAIL: the sample world's start-up ended with $?"; cat "$work/out"; exit 1; }
run "$work/empty" && { echo "FAIL: start-up without a world passed"; exit 1; }
grep -q "the main loop began without the world map" "$work/out" || { echo "FAIL: no reason given"; cat "$work/out"; exit 1; }
echo "the sample world reaches the main loop; an empty data folder fails"
