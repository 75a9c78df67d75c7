#!/usr/bin/env bash
# ce-c++-test.sh CE_CXX: prints its usage; builds a library (-shared, --def, --rc) and a program
# with ce-c++, and runs the program on the library; builds a program of C and C++ sources and one
# of strict C; builds libraries with each usual spelling of DllMain and sees the loader call it,
# and refuses those it cannot call.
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

# Its own usage, not the compiler's.
"$ce_cxx" --help > "$work/help"
grep -q '^usage: ce-c++ ' "$work/help" && grep -q -- '--def FILE' "$work/help" || { cat "$work/help"; exit 1; }

# Mistakes are reported, not built.
printf 'EXPORTS\n  PluginValue @0\n' > "$work/bad.def"
if "$ce_cxx" -shared "$here/plugin.cpp" --def "$work/bad.def" -o "$work/bad.dll" 2>"$work/err"; then
  echo "a bad .def was accepted"; exit 1
fi
grep -q 'bad.def:2: ordinal "0"' "$work/err" || { cat "$work/err"; exit 1; }
# C and C++ in one program, each compiled as itself.
"$ce_cxx" -Wall -Wextra -Werror "$here/mixed_main.c" "$here/mixed_part.cpp" -o "$work/mixed"
set +e
CE_LOG="$work/mixed.log" "$work/mixed" one "two words"
status=$?
set -e
[ "$status" = 3 ] || { echo "the mixed program exited with $status"; cat "$work/mixed.log"; exit 1; }

# Strict C: a program's own names that glibc has as extensions, and the message crackers.
"$ce_cxx" -Wall -Wextra -Werror "$here/strict_c.c" -o "$work/strict_c"
set +e
CE_LOG="$work/strict_c.log" "$work/strict_c"
status=$?
set -e
[ "$status" = 3 ] || { echo "the strict C program exited with $status"; cat "$work/strict_c.log"; exit 1; }

# DllMain in each usual spelling: the loader calls it on attach and on detach.
host="$work/entry_host"
printf '#include <windows.h>\nint WINAPI WinMain(HINSTANCE i, HINSTANCE p, LPWSTR cmd, int s) {\n  HMODULE m = LoadLibraryW(cmd);\n  if (!m) return 1;\n  FreeLibrary(m);\n  return 3;\n}\n' > "$work/entry_host.cpp"
"$ce_cxx" "$work/entry_host.cpp" -o "$host"
body='{ (void)h; (void)r; OutputDebugStringW(reason == DLL_PROCESS_ATTACH ? L"entry: attach" : reason == DLL_PROCESS_DETACH ? L"entry: detach" : L"entry: other"); return TRUE; }'
n=0
while IFS='|' read -r ext spelling; do
  n=$((n + 1))
  printf '#include <windows.h>\n%s %s\n' "$spelling" "$body" > "$work/entry$n.$ext"
  "$ce_cxx" -shared "$work/entry$n.$ext" -o "$work/entry$n.dll"
  set +e
  CE_LOG="$work/entry$n.log" "$host" "$work/entry$n.dll"
  status=$?
  set -e
  if [ "$status" != 3 ] || [ "$(cat "$work/entry$n.log")" != "$(printf 'entry: attach\nentry: detach')" ]; then
    echo "$ext: $spelling: exit code $status, log:"; cat "$work/entry$n.log"; exit 1
  fi
done <<'SPELLINGS'
c|BOOL WINAPI DllMain(HINSTANCE h, DWORD reason, LPVOID r)
c|BOOL WINAPI DllMain(HANDLE h, DWORD reason, LPVOID r)
c|BOOL APIENTRY DllMain(HMODULE h, DWORD reason, LPVOID r)
cpp|BOOL WINAPI DllMain(HINSTANCE h, DWORD reason, LPVOID r)
cpp|BOOL WINAPI DllMain(HANDLE h, DWORD reason, LPVOID r)
cpp|BOOL APIENTRY DllMain(HMODULE h, ULONG reason, LPVOID r)
cpp|extern "C" BOOL WINAPI DllMain(HINSTANCE h, DWORD reason, LPVOID r)
cpp|extern "C" BOOL WINAPI DllMain(HANDLE h, DWORD reason, LPVOID r)
SPELLINGS

# A DllMain the loader cannot call fails the build, and no library is left behind.
n=0
while IFS='|' read -r spelling expected; do
  n=$((n + 1))
  printf '#include <windows.h>\n%s %s\n' "$spelling" "$body" > "$work/bad_entry$n.cpp"
  if "$ce_cxx" -shared "$work/bad_entry$n.cpp" -o "$work/bad_entry$n.dll" 2>"$work/err"; then
    echo "built a library whose DllMain cannot be called: $spelling"; exit 1
  fi
  grep -qF "$expected" "$work/err" || { echo "$spelling:"; cat "$work/err"; exit 1; }
  [ ! -e "$work/bad_entry$n.dll" ] || { echo "$spelling: the library was left behind"; exit 1; }
done <<'SPELLINGS'
BOOL WINAPI DllMain(HINSTANCE h, unsigned long reason, void* r)|cannot call DllMain(HINSTANCE__*, unsigned long, void*)
static BOOL WINAPI DllMain(HINSTANCE h, DWORD reason, LPVOID r)|DllMain is static
SPELLINGS

# Two spellings in one library, one in C and one in C++: which one would run is unclear.
printf '#include <windows.h>\nBOOL WINAPI DllMain(HINSTANCE h, DWORD reason, LPVOID r) %s\n' "$body" > "$work/twice.c"
printf '#include <windows.h>\nBOOL WINAPI DllMain(HINSTANCE h, DWORD reason, LPVOID r) %s\n' "$body" > "$work/twice.cpp"
if "$ce_cxx" -shared "$work/twice.c" "$work/twice.cpp" -o "$work/twice.dll" 2>"$work/err"; then
  echo "built a library with two DllMain"; exit 1
fi
grep -qF "DllMain is defined more than once" "$work/err" || { cat "$work/err"; exit 1; }
[ ! -e "$work/twice.dll" ] || { echo "the library with two DllMain was left behind"; exit 1; }
echo ok
