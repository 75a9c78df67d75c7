#!/usr/bin/env python3
"""check_exports.py MAP LIBRARY: fails if LIBRARY exports a symbol the version script MAP does not
name: a C function by its name, a C++ function ("NAME?*" in the script) by its qualified name
followed by its parameters."""
import re
import subprocess
import sys


def allowed(script):
    c_names, cxx_names = set(), []
    inside_cxx = False
    for line in script.splitlines():
        line = line.strip()
        if line.startswith('extern "C++"'):
            inside_cxx = True
        elif line.startswith('};') or line.startswith('local:'):
            inside_cxx = False
        elif re.fullmatch(r'[A-Za-z_][\w:]*(\?\*)?;', line):
            name = line.rstrip(';')
            if inside_cxx:
                cxx_names.append(name[:-2] + '(')
            else:
                c_names.add(name)
    return c_names, cxx_names


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: check_exports.py MAP LIBRARY')
    with open(sys.argv[1]) as f:
        c_names, cxx_prefixes = allowed(f.read())
    nm = subprocess.run(['nm', '-D', '--defined-only', '-C', sys.argv[2]], check=True, capture_output=True,
                        text=True).stdout
    # The ABI tag of a function returning a string is not part of its name.
    exported = [re.sub(r'\[abi:\w+\]', '', line.split(' ', 2)[2]) for line in nm.splitlines() if line.count(' ') >= 2]
    extra = [s for s in exported if s not in c_names and not any(s.startswith(p) for p in cxx_prefixes)]
    if not c_names or not exported:
        sys.exit('check_exports: nothing to compare (%d allowed, %d exported)' % (len(c_names), len(exported)))
    for s in extra:
        print('exported but neither an SDK function nor in coredll/internal/exports.txt:', s)
    print('%d symbols exported, %d outside the allowed set' % (len(exported), len(extra)))
    sys.exit(1 if extra else 0)


if __name__ == '__main__':
    main()
