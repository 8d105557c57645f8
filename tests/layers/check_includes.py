#!/usr/bin/env python3
"""Checks every include of src/ against the layers of src/layers.txt (the table the build reads).

A file may include its own layer and the layers its layer uses, directly or through the layers
those use. Prints one line per include that points elsewhere ("path:line: ...") and fails.

    check_includes.py [REPO]        REPO defaults to the folder above tests/
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# The window, sound and GL libraries: only the desktop backend (and what lies inside it) sees them.
BACKEND_INCLUDE = re.compile(r'^\s*#\s*include\s*<((?:SDL|epoxy/|GL/|GLES)[^>]*)>')
BACKEND_LAYER = 'platform/desktop'
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.inl')


def read_table(path):
    """The layers in order, and what each uses; errors for lines that make no sense."""
    layers, uses, errors = [], {}, []
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) < 2:
                errors.append(f'{path}:{number}: a layer needs a library')
                continue
            layer = fields[0]
            if layer in uses:
                errors.append(f'{path}:{number}: {layer} is listed twice')
            layers.append(layer)
            uses[layer] = fields[2:]
    for layer in layers:
        for used in uses[layer]:
            if used not in uses:
                errors.append(f'{path}: {layer} uses {used}, which is no layer')
            elif layers.index(used) >= layers.index(layer):
                errors.append(f'{path}: {layer} uses {used}, which is listed after it')
    return layers, uses, errors


def reachable(layers, uses):
    """What each layer may include: itself and everything below what it uses (the list is
    ordered lowest first, so a single pass sees each used layer complete)."""
    allowed = {}
    for layer in layers:
        allowed[layer] = {layer}
        for used in uses[layer]:
            allowed[layer] |= allowed.get(used, {used})
    return allowed


def layer_of(path, layers):
    """The layer a file of src/ belongs to: the deepest layer folder it is in; a folder that has
    layers below it keeps only the files directly in it. None when no layer holds the file."""
    folder = os.path.dirname(path)
    best = None
    for layer in layers:
        if folder == layer or folder.startswith(layer + '/'):
            if best is None or len(layer) > len(best):
                best = layer
    if best is None:
        return None
    nested = any(other.startswith(best + '/') for other in layers)
    if nested and folder != best:
        return None
    return best


def check(src, table):
    layers, uses, errors = read_table(table)
    allowed = reachable(layers, uses)
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(root, name)
            path = os.path.relpath(full, src).replace(os.sep, '/')
            layer = layer_of(path, layers)
            if layer is None:
                errors.append(f'src/{path}: in no layer of src/layers.txt')
                continue
            with open(full, encoding='utf-8', errors='replace') as source:
                for number, line in enumerate(source, 1):
                    backend = BACKEND_INCLUDE.match(line)
                    if backend and BACKEND_LAYER in uses and BACKEND_LAYER not in allowed[layer]:
                        errors.append(f'src/{path}:{number}: {layer} includes <{backend.group(1)}>, '
                                      f'which only {BACKEND_LAYER} sees')
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if not os.path.isfile(os.path.join(src, target)):
                        beside = os.path.normpath(os.path.join(os.path.dirname(path), target))
                        if not os.path.isfile(os.path.join(src, beside)):
                            continue  # not a file of src/
                        target = beside.replace(os.sep, '/')
                    target_layer = layer_of(target, layers)
                    if target_layer is None or target_layer not in allowed[layer]:
                        errors.append(f'src/{path}:{number}: {layer} includes "{match.group(1)}" '
                                      f'of {target_layer or "no layer"}, which it does not use')
    return errors


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    src = os.path.join(repo, 'src')
    errors = check(src, os.path.join(src, 'layers.txt'))
    for error in errors:
        print(error)
    if errors:
        print(f'{len(errors)} include(s) against the layers of src/layers.txt')
        return 1
    print('every include of src/ keeps to its layers')
    return 0


if __name__ == '__main__':
    sys.exit(main())
