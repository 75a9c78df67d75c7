#!/usr/bin/env bash
# Runs one fuzz target: every seed first, then FUZZ_SECONDS (default 60) of fuzzing that grows
# WORK_CORPUS (the seeds folder is only read). Crashes land in ARTIFACTS as crash-*, leak-*,
# timeout-* files; any of them fails the run.
#   run.sh BINARY SEEDS WORK_CORPUS ARTIFACTS
set -euo pipefail
binary=$1 seeds=$2 corpus=$3 artifacts=$4
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$binary" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds"
