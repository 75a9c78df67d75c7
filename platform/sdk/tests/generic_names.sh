#!/usr/bin/env bash
# generic_names.sh CE_CXX SDK_DIR WORK_DIR: every W function, W type and W message or text
# constant of the SDK has its generic name, the same thing under the name without the W: a
# program that uses each of them compiles with ce-c++ as C and as C++. (That each declared
# function is defined is checked for the whole SDK elsewhere.)
set -euo pipefail
ce_cxx="$1" sdk="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
cd "$work"

# Every header but the generic-text one, whose names are the C run-time's.
headers=$(ls "$sdk"/*.h | grep -v '/tchar.h$')
functions=$(grep -ohP '\bWINAPIV?\s+\**\s*\K[A-Za-z_][A-Za-z0-9_]*W(?=\()|^int\s+\K[A-Za-z_][A-Za-z0-9_]*W(?=\()' $headers | sort -u)
types=$(grep -ohP '^\s*\}\s*\K[A-Z_][A-Za-z0-9_]*W(?=[,;])|\*\s*\K[A-Z_][A-Za-z0-9_]*W(?=[,;])|^typedef\s[^(]*\s\K[A-Z_][A-Za-z0-9_]*W(?=;)|\(\s*CALLBACK\s*\*\s*\K[A-Z_][A-Za-z0-9_]*W(?=\))' $headers | sort -u)
# A generic name that itself ends in W (NMTREEVIEW, of NMTREEVIEWW) is no W name.
types=$(comm -23 <(echo "$types") <(echo "$types" | sed -n 's/W$//p' | sort -u))
# Nor is a name whose last word is VIEW and that has no narrow form (NM_HTMLVIEW).
types=$(echo "$types" | grep -vx 'NM_HTMLVIEW')
# Macros of mixed case (CreateWindowW, GetWindowLongPtrW), and constants: texts (L"...") and the
# messages that come in a W form (TCM_GETITEMW). Names that merely end in W (SW_SHOW,
# CS_HREDRAW) end in a vowel and W.
macros=$(grep -ohP '^#define\s+\K[A-Z][a-z][A-Za-z0-9_]*W(?=[\s(])' $headers | sort -u)
texts=$(grep -ohP '^#define\s+\K[A-Z_][A-Z0-9_]*W(?=\s+L")' $headers | sort -u)
messages=$(grep -ohP '^#define\s+\K[A-Z]+M_[A-Z0-9_]*[^AEIOU_]W(?=\s)' $headers | sort -u)

count=0
{
  echo '#include <windows.h>'
  for h in $headers; do echo "#include <$(basename "$h")>"; done
  echo '#ifdef __cplusplus'
  echo '#include <type_traits>'
  echo '#define SAME_TYPE(a, b) static_assert(std::is_same<a, b>::value, #a " is " #b)'
  echo '#else'
  echo '#define SAME_TYPE(a, b) _Static_assert(__builtin_types_compatible_p(a, b), #a " is " #b)'
  echo '#endif'
  for t in $types; do echo "SAME_TYPE(${t%W}, $t);"; count=$((count + 1)); done
  for m in $macros $messages; do
    printf '#ifndef %s\n#error "%s has no generic name"\n#endif\n' "${m%W}" "$m"; count=$((count + 1))
  done
  for f in $functions; do
    printf '#ifndef %s\n#error "%s has no generic name"\n#endif\n' "${f%W}" "$f"
  done
  echo 'static void* const used_functions[] = {'
  for f in $functions; do echo "  (void*)&${f%W},"; count=$((count + 1)); done
  echo '};'
  echo 'int use_every_generic_name(void) {'
  echo '  int n = 0;'
  echo '  for (size_t i = 0; i < sizeof used_functions / sizeof used_functions[0]; ++i) n += used_functions[i] != 0;'
  for t in $texts; do
    echo "  n += sizeof(${t%W}) == sizeof($t) && ${t%W}[0] == $t[0];"
    count=$((count + 1))
  done
  for m in $messages; do echo "  n += ${m%W} == $m;"; done
  echo '  return n;'
  echo '}'
} > names.h

# Far fewer would mean the scan of the headers broke.
[ "$count" -ge 100 ] || { echo "only $count W names found in $sdk"; exit 1; }

cat > program.c <<'C'
#include "names.h"
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPTSTR command_line, int show) {
  (void)instance; (void)previous; (void)command_line; (void)show;
  return use_every_generic_name() > 0 ? 3 : 1;
}
C
cp program.c program.cpp
for source in program.c program.cpp; do
  "$ce_cxx" -Wall -Wextra -Werror -c "$source" -o "${source%.*}.o"
done
echo "ok: $count generic names"
