#!/usr/bin/env python3
"""The include check on small trees: what it lets through and what it names, by file and line."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import check_includes  # noqa: E402

TABLE = """# layer  library  uses
engine/core   lib_engine
engine/ui     lib_engine  engine/core
engine        lib_engine  engine/ui
platform/desktop  lib_desktop  engine
low           lib_low     engine
high          lib_high    low
"""

# (what the case shows, files of src/, the lines the check must print)
CASES = [
    ('down, directly and through a layer between, passes',
     {'high/a.cpp': '#include "low/b.h"\n#include "engine/core/c.h"\n#include <vector>\n',
      'low/b.h': '#include "engine/engine.h"\n', 'engine/engine.h': '', 'engine/core/c.h': ''},
     []),
    ('a game layer including the one above it is named with its line',
     {'low/b.cpp': '// the record\n\n#include "high/a.h"\n', 'high/a.h': ''},
     ['src/low/b.cpp:3: low includes "high/a.h" of high, which it does not use']),
    ('inside the engine, a folder including one above it fails',
     {'engine/core/c.cpp': '#include "engine/core/c.h"\n  #  include "engine/ui/w.h"\n',
      'engine/core/c.h': '', 'engine/ui/w.h': ''},
     ['src/engine/core/c.cpp:2: engine/core includes "engine/ui/w.h" of engine/ui, which it does not use']),
    ('the engine never includes the game',
     {'engine/ui/w.cpp': '#include "low/b.h"\n', 'low/b.h': ''},
     ['src/engine/ui/w.cpp:1: engine/ui includes "low/b.h" of low, which it does not use']),
    ('an include beside the file counts as the file it names',
     {'low/b.cpp': '#include "../high/a.h"\n', 'high/a.h': ''},
     ['src/low/b.cpp:1: low includes "../high/a.h" of high, which it does not use']),
    ('only the desktop backend includes the window and GL libraries',
     {'platform/desktop/w.cpp': '#include <SDL.h>\n#include <epoxy/gl.h>\n',
      'engine/ui/d.cpp': '#include <vector>\n#include <SDL2/SDL_events.h>\n'},
     ['src/engine/ui/d.cpp:2: engine/ui includes <SDL2/SDL_events.h>, which only platform/desktop sees']),
    ('a file in no layer is named',
     {'tools/x.cpp': '', 'engine/extra/y.h': '', 'platform/z.h': ''},
     ['src/engine/extra/y.h: in no layer of src/layers.txt',
      'src/platform/z.h: in no layer of src/layers.txt',
      'src/tools/x.cpp: in no layer of src/layers.txt']),
]


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, 'src')
        os.makedirs(src)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), 'w', encoding='utf-8') as out:
                out.write(text)
        with open(os.path.join(src, 'layers.txt'), 'w', encoding='utf-8') as out:
            out.write(table)
        return check_includes.check(src, os.path.join(src, 'layers.txt'))


def main():
    failures = 0
    for what, files, expected in CASES:
        got = run(files)
        if sorted(got) != sorted(expected):
            failures += 1
            print(f'FAIL {what}\n  expected {expected}\n  got      {got}')
    # The table itself: an unknown layer, and a use of one listed later (a cycle in the making).
    got = run({}, TABLE + 'zz lib_zz nothing\n')
    if not any('zz uses nothing, which is no layer' in e for e in got):
        failures += 1
        print(f'FAIL an unknown layer in the table is named: got {got}')
    cycle = run({}, 'a lib a2\na2 lib a\n')
    if not any('a uses a2, which is listed after it' in e for e in cycle):
        failures += 1
        print(f'FAIL a use of a layer listed later is named: got {cycle}')
    print(f'{len(CASES) + 2 - failures} of {len(CASES) + 2} cases pass')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
