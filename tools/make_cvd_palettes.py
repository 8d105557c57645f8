#!/usr/bin/env python3
"""Writes the colour-blind palette groups of assets/Data/palettes.json, one per theme group and
vision type (deuteranopia, protanopia, tritanopia), and points each standard group's
visionAlternatives at its three.

A group for a vision keeps the theme's backgrounds and foreground colours and picks block
colours that, as that vision sees them (Machado, Oliveira & Fernandes 2009, severity 1, the
matrices of src/data/color_vision.cpp):
  - stand at least MIN_CONTRAST from every background of the group, blends of two block colours
    included (a colour change fades the blocks while the old background still shows), and the
    same for standard vision (a player may share the screen);
  - differ from one another as much as the vision allows (OKLab distance), so that each colour
    change of a run shows;
  - stay as close as that allows to the theme's own colours (the theme keeps its character).
The search is deterministic; run it after changing a theme's palettes and commit the JSON.
"""
import itertools
import json
import math
import os
import sys

PALETTES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Data", "palettes.json")

VISIONS = {
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}
STANDARD = ((1, 0, 0), (0, 1, 0), (0, 0, 1))
MIN_CONTRAST = 3.2    # the catalogue's test asks 3.0; the rest is rounding to hex and blends
MIN_SRGB_APART = 0.13  # the catalogue's test asks 0.12
WANTED_APART = 0.12    # OKLab distance past which two block colours count as apart enough
GRID = 17              # candidate block colours: a GRID + 1 cube over sRGB


def hex_to_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#" + "".join("%02X" % round(min(max(c, 0), 1) * 255) for c in rgb)


def to_linear(c):
    c = min(max(c, 0.0), 1.0)
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def simulate(rgb, matrix):
    lin = [to_linear(c) for c in rgb]
    return tuple(min(max(sum(row[k] * lin[k] for k in range(3)), 0.0), 1.0) for row in matrix)


def luminance(lin):
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b, matrix):
    la, lb = luminance(simulate(a, matrix)), luminance(simulate(b, matrix))
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def oklab(lin):
    r, g, b = lin
    l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b
    m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b
    s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b
    l, m, s = (math.copysign(abs(x) ** (1 / 3), x) for x in (l, m, s))
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def worst_contrast(blocks, backgrounds, matrix):
    """As the catalogue's test measures it: every block colour and blend against every background."""
    worst = 21.0
    for a in blocks:
        for b in blocks:
            for t in (0.0, 0.25, 0.5, 0.75):
                mixed = lerp(a, b, t)
                for bg in backgrounds:
                    worst = min(worst, contrast(mixed, bg, matrix))
    return worst


def choose(originals, backgrounds, matrix, threshold):
    """Block colours for one group and vision: see the module's description."""
    grid = [tuple(i / GRID for i in c) for c in itertools.product(range(GRID + 1), repeat=3)]
    seen = {c: oklab(simulate(c, matrix)) for c in grid}
    plain = {c: oklab(simulate(c, STANDARD)) for c in grid}
    allowed = [c for c in grid
               if all(contrast(c, bg, matrix) >= threshold and contrast(c, bg, STANDARD) >= threshold for bg in backgrounds)]
    if len(allowed) < len(originals):
        return None
    home = [oklab(simulate(o, STANDARD)) for o in originals]

    def score(i, c, picked):
        apart = min((math.dist(seen[c], seen[p]) for j, p in enumerate(picked) if j != i), default=WANTED_APART)
        return 4.0 * min(apart, WANTED_APART) - math.dist(plain[c], home[i])

    def fits(i, c, picked):
        return all(math.dist(c, p) >= MIN_SRGB_APART for j, p in enumerate(picked) if j != i)

    picked = [min(allowed, key=lambda c: math.dist(plain[c], home[i])) for i in range(len(originals))]
    for _ in range(8):
        changed = False
        for i in range(len(picked)):
            best = max((c for c in allowed if fits(i, c, picked)), key=lambda c: score(i, c, picked), default=picked[i])
            if best != picked[i] and score(i, best, picked) > score(i, picked[i], picked) + 1e-9:
                picked[i] = best
                changed = True
        if not changed:
            break
    return picked


def vision_group(group, alternative, vision):
    matrix = VISIONS[vision]
    originals = [hex_to_rgb(p["blockColor"]) for p in group["colorPalettes"]]
    backgrounds = [hex_to_rgb(p["backgroundColor"]) for p in alternative["colorPalettes"]]
    threshold = MIN_CONTRAST
    while True:
        picked = choose(originals, backgrounds, matrix, threshold)
        if picked:
            blocks = [hex_to_rgb(rgb_to_hex(c)) for c in picked]
            if min(worst_contrast(blocks, backgrounds, matrix), worst_contrast(blocks, backgrounds, STANDARD)) >= 3.05:
                break
        threshold += 0.2
        if threshold > 6:
            raise SystemExit("no block colours for %s, %s" % (group["groupID"], vision))
    palettes = []
    for p, a, c in zip(group["colorPalettes"], alternative["colorPalettes"], picked):
        palettes.append({"paletteName": p["paletteName"], "blockColor": rgb_to_hex(c),
                         "backgroundColor": a["backgroundColor"], "colorGradingColor": a["colorGradingColor"]})
    return {"groupID": group["groupID"] + "_" + vision, "colorPalettes": palettes}


def main():
    with open(PALETTES) as f:
        data = json.load(f)
    groups = data["colorPaletteGroups"]
    by_id = {g["groupID"]: g for g in groups}
    standard = [g for g in groups if "visionAlternatives" in g]
    written = []
    for g in standard:
        # The backgrounds come from the group that served all three visions before (or the
        # deuteranopia one, when this has run already): they were tuned for contrast.
        source = by_id.get(g["groupID"] + "_cvd") or by_id[g["groupID"] + "_deuteranopia"]
        alternatives = {}
        for vision in VISIONS:
            alt = vision_group(g, source, vision)
            alternatives[vision] = alt["groupID"]
            written.append(alt)
        g["visionAlternatives"] = alternatives
    data["colorPaletteGroups"] = standard + written
    with open(PALETTES, "w") as f:
        f.write(format_palettes(data))
    return 0


def format_palettes(data):
    """The file's own layout: one palette to a line."""
    out = ['{', '  "colorPaletteGroups": [']
    groups = data["colorPaletteGroups"]
    for gi, g in enumerate(groups):
        out.append('    {')
        out.append('      "groupID": %s,' % json.dumps(g["groupID"]))
        if "visionAlternatives" in g:
            out.append('      "visionAlternatives": %s,' % json.dumps(g["visionAlternatives"]))
        out.append('      "colorPalettes": [')
        for pi, p in enumerate(g["colorPalettes"]):
            comma = "," if pi + 1 < len(g["colorPalettes"]) else ""
            out.append('        %s%s' % (json.dumps(p), comma))
        out.append('      ]')
        out.append('    }' + ("," if gi + 1 < len(groups) else ""))
    out.append('  ]')
    out.append('}')
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    sys.exit(main())
