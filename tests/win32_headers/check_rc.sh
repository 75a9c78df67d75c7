#!/usr/bin/env bash
# Compiles a resource script against the Win32 check headers and compares the result with the
# resources the build embeds: the same bytes mean that both header sets give every constant the
# script uses the same value.
# Usage: check_rc.sh CXX LLVM_RC SCRIPT BUILT_RES "RC_FLAGS" PREPROCESSOR_FLAGS...
set -euo pipefail
cxx=$1 rc=$2 script=$3 built=$4 rc_flags=$5
shift 5

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$cxx" -E -x c -DRC_INVOKED "$@" "$script" -o "$out/script.rc"
# llvm-rc reads an absolute input path that starts like one of its slash options as that option,
# so the script is named relative to the folder it is in; its bitmaps and icons are found through
# the script's own folder.
# shellcheck disable=SC2086
(cd "$out" && "$rc" -no-preprocess -C 65001 -I "$(dirname "$script")" $rc_flags -fo script.res script.rc)

if [ ! -f "$built" ]; then
  echo "$built: the build's resources are missing (build first)"
  exit 1
fi
if ! cmp -s "$built" "$out/script.res"; then
  echo "$script: compiled against the Win32 headers it differs from the build's resources in" \
       "$(cmp -l "$built" "$out/script.res" 2>/dev/null | wc -l) bytes (sizes $(stat -c %s "$built")" \
       "and $(stat -c %s "$out/script.res")): a constant it uses has another value there"
  exit 1
fi
