#!/usr/bin/env python3
"""Puts a target's sources into batches that compile as one unit each.

    unity_groups.py BATCH_SIZE FILE...

Prints one line per file: the batch number, a tab and the file; "-" in place
of the number for a file to compile on its own.

In a batch each file sees what the files before it declared at file level, so
a file joins a batch only when
- none of the names it defines at file level (functions, variables, types,
  macros, written from the first column as this tree writes them) or brings
  in with a using-declaration is defined or brought in by a file already there
  (the same using-declaration in both aside): no helper can then take
  another's place or add an overload to it; and
- it brings in the same namespaces with file-level "using namespace" as the
  files already there (Qt's literal namespaces aside), so no lookup in it sees
  a namespace it does not bring in itself.
A file with "// unity: alone" anywhere compiles on its own.
"""
import re
import sys

SKIP = re.compile(
    r"^(TEST|TEST_F|TEST_P|TYPED_TEST|INSTANTIATE_TEST_SUITE_P|namespace|using|return|"
    r"template|typedef|extern|#include|#if|#ifdef|#ifndef|#elif|#else|#endif|#pragma|#undef)\b")
DEFINE = re.compile(r"^#\s*define\s+([A-Za-z_]\w*)")
TYPE = re.compile(r"^(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+([A-Za-z_]\w*)")
# The name before the first "(", "=", "{", "[" or ";" of a declaration.
DECL = re.compile(r"^[^(=;{\[]*?[\s*&>]([A-Za-z_]\w*)\s*(?:\(|=|\{|\[|;)")
USING_NS = re.compile(r"^using\s+namespace\s+([\w:]+)\s*;")
USING_DECL = re.compile(r"^using\s+((?:\w+::)+(\w+))\s*;")


def scan(path):
    """The file's names (name -> "" for its own, or what it brings in), the
    namespaces it brings in and whether it asks to compile alone."""
    names, spaces, alone = {}, set(), False
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "// unity: alone" in line:
                alone = True
            m = USING_NS.match(line)
            if m:
                if not m.group(1).startswith("Qt::"):
                    spaces.add(m.group(1))
                continue
            m = USING_DECL.match(line)
            if m:
                names[m.group(2)] = m.group(1)
                continue
            if not re.match(r"^[A-Za-z_#]", line) or SKIP.match(line):
                continue
            for pattern in (DEFINE, TYPE, DECL):
                m = pattern.match(line)
                if m:
                    names[m.group(1)] = ""
                    break
    return names, frozenset(spaces), alone


def clashes(taken, names):
    for name, what in names.items():
        if name in taken and (what == "" or taken[name] != what):
            return True
    return False


def main():
    size = max(1, int(sys.argv[1]))
    batches = []  # [spaces, names as scan gives them, count]
    for path in sys.argv[2:]:
        names, spaces, alone = scan(path)
        if alone or size == 1:
            print("-\t" + path)
            continue
        for number, batch in enumerate(batches):
            if batch[0] == spaces and batch[2] < size and not clashes(batch[1], names):
                batch[1].update(names)
                batch[2] += 1
                break
        else:
            batches.append([spaces, dict(names), 1])
            number = len(batches) - 1
        print(f"{number}\t{path}")


if __name__ == "__main__":
    main()
