#!/usr/bin/env bash
# Every file and member ARCHITECTURE.md names exists in the tree: each
# backticked path (src/, tests/, bench/, scripts/ or a file name) is a file or
# folder, and each backticked name (`ns::Class::member`, `TDM_Fin.qyNFPar`,
# `Name`) is a word of some source file. Prints what is missing; fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - "$@" <<'PY'
import os, re, sys

root = '.'
doc = open('ARCHITECTURE.md', encoding='utf-8').read()
words, files = set(), set()
for top in ('src', 'tests', 'bench', 'scripts'):
    for d, _, names in os.walk(top):
        for n in names:
            files.add(n)
            if n.endswith(('.h', '.cpp', '.sh', '.py', '.txt', '.cmake')):
                with open(os.path.join(d, n), encoding='utf-8', errors='replace') as f:
                    words.update(re.findall(r'[A-Za-z_][A-Za-z_0-9]*', f.read()))
for n in os.listdir(root):
    files.add(n)
words.update(re.findall(r'[A-Za-z_][A-Za-z_0-9]*', open('CMakeLists.txt').read()))

missing = []
pathlike = re.compile(r'^(src|tests|bench|scripts|cmake|resources)(/[\w.\-]+)+/?$')
filelike = re.compile(r'^[\w\-]+\.(h|cpp|sh|md|txt|py)$')
name = re.compile(r'^[A-Za-z_][\w]*((::|\.)[A-Za-z_~][\w]*)*(\(\))?$')
for token in re.findall(r'`([^`\n]+)`', doc):
    t = token.strip()
    if pathlike.match(t):
        if not os.path.exists(t):
            missing.append('path ' + t)
    elif filelike.match(t):
        if t not in files:
            missing.append('file ' + t)
    elif name.match(t):
        for part in re.split(r'::|\.', t.rstrip('()')):
            if len(part) > 2 and part not in words:
                missing.append('name ' + t)
                break
for m in sorted(set(missing)):
    print('ARCHITECTURE.md names what the tree does not have:', m)
sys.exit(1 if missing else 0)
PY
