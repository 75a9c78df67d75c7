#!/usr/bin/env bash
# build_hello.sh CE_CXX SOURCE_DIR WORK_DIR: builds hello with ce-c++ and runs it.
set -euo pipefail
ce_cxx="$1" src="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
"$ce_cxx" "$src/hello.cpp" --rc "$src/hello.rc" -o "$work/hello"
exec "$(dirname "$0")/run_hello.sh" "$work/hello"
