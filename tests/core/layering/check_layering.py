#!/usr/bin/env python3
"""Fails when the window-free core reaches for Qt, or vantrel-fit for Qt Widgets."""
import argparse
import os
import re
import subprocess
import sys

QT_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>"]*|q[a-z]+\.h)[>"]', re.M)


def qt_includes(src):
    found = []
    for folder, _, files in os.walk(os.path.join(src, 'core')):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                for m in QT_INCLUDE.finditer(f.read()):
                    found.append(f'{os.path.relpath(path, src)}: #include {m.group(1)}')
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--src', required=True)
    ap.add_argument('--core-links', default='')
    ap.add_argument('--cli-links', default='')
    ap.add_argument('--cli-program', required=True)
    a = ap.parse_args()
    faults = qt_includes(a.src)
    faults += [f'core library links {lib}' for lib in a.core_links.split(',') if 'Qt' in lib]
    faults += [f'vantrel-fit links {lib}' for lib in a.cli_links.split(',')
               if 'Widgets' in lib or lib.startswith('vantrel_ui') or lib == 'vantrel_platform']
    if sys.platform.startswith('linux'):
        out = subprocess.run(['ldd', a.cli_program], capture_output=True, text=True).stdout
        faults += [f'vantrel-fit loads {line.split()[0]}' for line in out.splitlines()
                   if 'libQt6Widgets' in line]
    for fault in faults:
        print(fault)
    print(f'{len(faults)} layering faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
