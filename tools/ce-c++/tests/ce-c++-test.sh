#!/usr/bin/env bash
# ce-c++-test.sh CE_CXX: builds a library (-shared, --def, --rc) and a program with ce-c++, and
# runs the program on the library.
set -euo pipefail
ce_cxx="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$ce_cxx" -shared -O1 "$here/plugin.cpp" --def "$here/plugin.def" --rc "$here/plugin.rc" -o "$work/plugin.dll"
"$ce_cxx" "$here/host.cpp" -o "$work/host"

# Of the library's own symbols only the loader's entry record is exported.
exported="$(nm -D --defined-only "$work/plugin.dll" | awk '{print $3}' | grep -v '^_' || true)"
[ "$exported" = "ce_module_entry" ] || { echo "unexpected exports: $exported"; exit 1; }

set +e
CE_LOG="$work/device.log" "$work/host" "$work/plugin.dll"
status=$?
set -e
[ "$status" = 240 ] || { echo "host exited with $status"; cat "$work/device.log"; exit 1; }
grep -qx 'host: plugin' "$work/device.log" || { echo "no host line in the log"; cat "$work/device.log"; exit 1; }

# Mistakes are reported, not built.
printf 'EXPORTS\n  PluginValue @0\n' > "$work/bad.def"
if "$ce_cxx" -shared "$here/plugin.cpp" --def "$work/bad.def" -o "$work/bad.dll" 2>"$work/err"; then
  echo "a bad .def was accepted"; exit 1
fi
grep -q 'bad.def:2: ordinal "0"' "$work/err" || { cat "$work/err"; exit 1; }
echo ok
