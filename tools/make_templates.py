#!/usr/bin/env python3
"""Writes the object templates of blocks, pickups and player skins under assets/Prefabs/.

The models are built from the renderer's simple meshes (box, sphere, cone, cylinder). Run it
after changing a design here; the JSON it writes is committed with the game.

Block geometry, in the block's own units (a placed block is scaled by its width and height):
the corridor gap runs from -GAP/2 to +GAP/2; a pillar of PILLAR units stands above and below
it. Solid colliders sit on the block's children; the root's trigger covers the gap and drives
the colour change. Inner parts are nested under the solid parts and never stick out of them.
"""
import json
import os
import sys

GAP = 3.4
PILLAR = 8.0
DEPTH = 1.5
# A pillar's mesh reaches this far (block units) past its collider's right face, over the
# level's blockGap (0.05) for blocks at least 0.84 wide: no sky or side face shows as a thin
# line between two columns. The collider keeps the block's own width.
SEAM_COVER = 0.06
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Prefabs")


def renderer(mesh, color="#FFFFFF", metallic=0.2, smoothness=0.5, emission=None):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": color, "metallic": metallic, "smoothness": smoothness}
    if emission:
        r["emission"] = emission
    return r


def box_collider(trigger=False, size=(1, 1, 1), center=None):
    c = {"type": "BoxCollider", "isTrigger": trigger, "size": list(size)}
    if center:
        c["center"] = list(center)
    return c


def node(name, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, components=(), children=(), tag=None, active=True):
    n = {"name": name, "position": [round(v, 4) for v in position], "scale": [round(v, 4) for v in scale]}
    if rotation:
        n["rotation"] = list(rotation)
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


# --- block styles ------------------------------------------------------------------------------

# Glowing styles' parts glow at the game's share of their colour (kBlockGlowEmission); the game
# sets the palette's glow on every placed block, so this grey only marks the part as glowing
# (the shop's icons) and keeps an uncoloured copy from clipping to white.
GLOW = "#404040"


def pillar(name, sign, style, glow):
    """A solid pillar above (sign=+1) or below (sign=-1) the gap, with the style's inner parts."""
    y = sign * (GAP / 2 + PILLAR / 2)
    emission = GLOW if glow else None
    inner = []
    edge = -sign * 0.5  # the pillar's face towards the gap, in its own units
    if style == "b_1":  # Slate: a bevel stripe along the gap edge
        inner.append(node(name + "Stripe", position=(0, edge + sign * 0.012, -0.47), scale=(0.84, 0.02, 0.05),
                          components=[renderer("Box", emission=emission)]))
    elif style == "b_2":  # Terrace: two stepped ledges inside the face
        for i, (w, h) in enumerate([(0.9, 0.03), (0.7, 0.05)]):
            inner.append(node(name + "Step%d" % i, position=(0, edge + sign * (0.02 + 0.05 * i), -0.46 + 0.04 * i),
                              scale=(w, h, 0.06), components=[renderer("Box", emission=emission)]))
    elif style == "b_3":  # Neon: glowing tubes along both vertical edges
        for x in (-0.42, 0.42):
            inner.append(node(name + ("TubeL" if x < 0 else "TubeR"), position=(x, 0, -0.44), scale=(0.08, 1.0, 0.08),
                              components=[renderer("Cylinder", emission=emission)]))
    else:  # Aurora Glass: a row of studs near the gap edge
        for i, x in enumerate((-0.3, 0.0, 0.3)):
            inner.append(node(name + "Stud%d" % i, position=(x, edge + sign * 0.02, -0.45), scale=(0.16, 0.025, 0.08),
                              components=[renderer("Sphere", emission=emission)]))
    # The inner parts were placed in the block's x units: keep them there in the wider mesh's.
    wide = 1 + SEAM_COVER
    for part in inner:
        part["position"][0] = round((part["position"][0] - SEAM_COVER / 2) / wide, 4)
        part["scale"][0] = round(part["scale"][0] / wide, 4)
    collider = box_collider(size=(round(1 / wide, 6), 1, 1), center=(round(-SEAM_COVER / 2 / wide, 6), 0, 0))
    return node(name, position=(SEAM_COVER / 2, y, 0), scale=(wide, PILLAR, DEPTH),
                components=[renderer("Box", metallic=0.3, emission=emission), collider],
                children=inner)


def obstacle(name, position, scale, style, glow):
    emission = GLOW if glow else None
    mesh = "Cylinder" if style in ("b_3",) else "Box"
    core = node(name + "Core", position=(0, 0, -0.45), scale=(0.6, 0.6, 0.1), components=[renderer("Box", emission=emission)])
    return node(name, position=position, scale=scale,
                components=[renderer(mesh, metallic=0.3, emission=emission), box_collider()], children=[core])


def holder(name, y):
    return node(name, position=(0, y, 0), tag="CollectibleHolder")


def block(style, kind, glow):
    parts = [pillar("Top", +1, style, glow), pillar("Bottom", -1, style, glow)]
    half = GAP / 2
    if kind == "BaseBlock":
        parts.append(holder("Holder", 0.0))
    elif kind == "AdvancedBlock":
        # A floating obstacle in the middle: fly above or below it.
        parts.append(obstacle("Middle", (0, 0, 0), (0.5, 0.7, DEPTH * 0.9), style, glow))
        passage = (0.35 + half) / 2
        parts += [holder("HolderTop", passage), holder("HolderBottom", -passage)]
    elif kind == "AdvancedBlock2":
        # Two short teeth from the pillars narrow the gap at different heights.
        parts.append(obstacle("UpperTooth", (-0.2, half - 0.45, 0), (0.35, 0.9, DEPTH * 0.9), style, glow))
        parts.append(obstacle("LowerTooth", (0.2, -half + 0.45, 0), (0.35, 0.9, DEPTH * 0.9), style, glow))
        parts += [holder("HolderUpper", 0.6), holder("HolderLower", -0.6)]
    return node(kind, tag="Block", components=[box_collider(trigger=True, size=(1, GAP, DEPTH))], children=parts)


# --- pickups -----------------------------------------------------------------------------------

def pickup(name, logic, model, radius=0.32, scale=0.9):
    comps = [{"type": "SphereCollider", "isTrigger": True, "radius": radius}, logic, {"type": "Rotate"}]
    return node(name, scale=(scale, scale, scale), components=comps, children=model)


# Pickups wear the colours and shapes of the interface's icons of what they give (sprite_looks,
# the interface shader's pictures): the HUD's amber coin, the gold key, the 2x coin, the red
# heart, the blue shield. Low metal and a share of their colour as glow keep them bright on
# dark skies; each is about 0.6 units high in its own units, so it stays readable in a
# landscape window. The trigger volumes keep the sizes the game was tuned with.
def face(name, mesh, position, scale, color, emission, rotation=None, metallic=0.25):
    return node(name, position=position, rotation=rotation, scale=scale,
                components=[renderer(mesh, color, metallic, 0.6, emission=emission)])


def disc(name, diameter, thickness, color, emission, position=(0, 0, 0)):
    """A coin-like disc facing the camera (the cylinder's axis along z)."""
    return face(name, "Cylinder", position, (diameter, thickness, diameter), color, emission, rotation=(90, 0, 0))


def two_x(z, mirror):
    """The "2x" of the power-up's coin in boxes, on the face at depth z (mirrored on the back)."""
    ink, glow = "#6B3D05", "#1A0E00"
    s = -1 if mirror else 1
    parts = []
    cx = -0.085
    for i, (x, y, w, h) in enumerate([(0, 0.11, 0.15, 0.045), (0.052, 0.055, 0.045, 0.12), (0, 0, 0.15, 0.045),
                                      (-0.052, -0.055, 0.045, 0.12), (0, -0.11, 0.15, 0.045)]):
        parts.append(face("Two%d%s" % (i, "B" if mirror else ""), "Box", (s * (cx + x), y, z), (w, h, 0.02), ink, glow))
    for i, angle in enumerate((40, -40)):
        parts.append(face("X%d%s" % (i, "B" if mirror else ""), "Box", (s * 0.1, -0.035, z), (0.045, 0.17, 0.02), ink,
                          glow, rotation=(0, 0, angle)))
    return parts


def outline(parts, color):
    """Thinner, larger copies of a pickup's parts at its own depth: a dark edge and a pale one
    around it, so that its shape stays apart from any sky and from blocks of its own colour. The
    parts are thicker than their edges, so a pickup looks the same from the front and the back
    as it spins."""
    out = []
    for layer, grow, thin, tint, glow in (("Edge", 0.08, 0.55, color, None), ("Halo", 0.15, 0.3, "#FFF4DC", "#3A3630")):
        for p in parts:
            r = p["components"][0]
            sx, sy, sz = p["scale"]
            rotated = p.get("rotation") == [90, 0, 0]  # a disc: its thickness is its y scale
            scale = (sx + grow, sy * thin, sz + grow) if rotated else (sx + grow, sy + grow, sz * thin)
            out.append(node(p["name"] + layer, position=p["position"], rotation=p.get("rotation"), scale=scale,
                            components=[renderer(r["mesh"], tint, 0.0, 0.2, emission=glow)]))
    return out


def pickups():
    coin, coin_rim, coin_face = "#FF8A12", "#C2560A", "#FF9E2C"
    gold, gold_rim, gold_face = "#FFC233", "#CC7A0F", "#FFD04D"
    key, key_hole = "#FFD54A", "#7A5200"
    life, shield, shield_inner = "#F24554", "#3A70FF", "#7DA8FF"
    coin_parts = [disc("Coin", 0.62, 0.07, coin, "#6A2E00")]
    gold_parts = [disc("Coin", 0.64, 0.08, gold, "#6E4A00")]
    key_parts = [
        disc("Bow", 0.54, 0.1, key, "#6E5200", position=(-0.22, 0, 0)),
        face("Shaft", "Box", (0.2, 0, 0), (0.5, 0.12, 0.08), key, "#6E5200"),
        face("Tooth0", "Box", (0.38, -0.1, 0), (0.08, 0.15, 0.08), key, "#6E5200"),
        face("Tooth1", "Box", (0.24, -0.09, 0), (0.07, 0.11, 0.08), key, "#6E5200"),
    ]
    heart_parts = [
        face("LobeL", "Sphere", (-0.12, 0.1, 0), (0.34, 0.34, 0.2), life, "#6A1018"),
        face("LobeR", "Sphere", (0.12, 0.1, 0), (0.34, 0.34, 0.2), life, "#6A1018"),
        face("Tip", "Cone", (0, -0.13, 0), (0.5, 0.4, 0.2), life, "#6A1018", rotation=(180, 0, 0)),
    ]
    shield_parts = [
        face("Top", "Box", (0, 0.145, 0), (0.48, 0.33, 0.12), shield, "#123A88"),
        face("Tip", "Box", (0, -0.06, 0), (0.34, 0.34, 0.12), shield, "#123A88", rotation=(0, 0, 45)),
    ]
    return {
        "Score2x": pickup("Score2x", {"type": "PowerupCollectible", "collectibleType": "Score2x"}, gold_parts + [
            disc("Rim", 0.48, 0.095, gold_rim, "#3A2200"),
            disc("Face", 0.39, 0.11, gold_face, "#7A5400"),
        ] + two_x(-0.066, False) + two_x(0.066, True) + outline(gold_parts, "#3A2600")),
        "CurrencyBundle": pickup("CurrencyBundle", {"type": "BundleCollectible", "bundleType": "CurrencyBundle", "currencyValue": 5}, coin_parts + [
            disc("Rim", 0.46, 0.085, coin_rim, "#361300"),
            disc("Face", 0.37, 0.1, coin_face, "#703400"),
        ] + outline(coin_parts, "#3A1A00"), radius=0.28),
        "KeysBundle": pickup("KeysBundle", {"type": "BundleCollectible", "bundleType": "KeysBundle", "currencyValue": 1}, key_parts + [
            disc("Hole", 0.24, 0.12, key_hole, "#1E1400", position=(-0.22, 0, 0)),
        ] + outline(key_parts, "#3A2A00")),
        "ExtraLife": pickup("ExtraLife", {"type": "PowerupCollectible", "collectibleType": "ExtraLife"},
                            heart_parts + outline(heart_parts, "#3A0A10")),
        "Shield": pickup("Shield", {"type": "PowerupCollectible", "collectibleType": "Shield"}, shield_parts + [
            face("Inner", "Box", (0, 0.16, -0.065), (0.32, 0.18, 0.02), shield_inner, "#2A4E88"),
            face("InnerBack", "Box", (0, 0.16, 0.065), (0.32, 0.18, 0.02), shield_inner, "#2A4E88"),
        ] + outline(shield_parts, "#0A1A3A")),
    }


# --- player skins ------------------------------------------------------------------------------

def trail(color):
    return node("Trail", position=(-0.25, 0, 0), components=[{
        "type": "ParticleSystem", "playOnAwake": False, "looping": True, "startSpeed": 0.6, "startLifetime": 0.45,
        "startSize": 0.12, "startColor": color, "rateOverTime": 40, "maxParticles": 60, "direction": [-1, 0, 0],
        "spreadAngle": 12, "simulationSpace": "World", "color": color, "emission": color}])


def explosion(color):
    # Fast and large enough that the sparks fly out past the continue panel as it opens.
    return node("Explosion", components=[{
        "type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.6, "startSpeed": 7.0,
        "startLifetime": 0.8, "startSize": 0.22, "startColor": color, "rateOverTime": 0, "burstCount": 60,
        "maxParticles": 72, "direction": [0, 1, 0], "spreadAngle": 180, "gravityModifier": 0.6,
        "simulationSpace": "World", "color": color, "emission": color}])


def skin(slug, model_parts, main, accent):
    return node(slug, children=[node("Model", children=model_parts), trail(accent), explosion(main)])


def part(name, mesh, position, scale, color, rotation=None, metallic=0.4, emission=None):
    return node(name, position=position, scale=scale, rotation=rotation, components=[renderer(mesh, color, metallic, emission=emission)])


def skins():
    s = {}
    s["Comet"] = skin("Comet", [
        part("Core", "Sphere", (0, 0, 0), (0.44, 0.44, 0.44), "#FFB347", emission="#803A00"),
        part("Tail", "Cone", (-0.32, 0, 0), (0.3, 0.36, 0.3), "#FF7B39", rotation=(0, 0, 90)),
    ], "#FF8C42", "#FFD29C")
    s["PaperDart"] = skin("PaperDart", [
        part("Body", "Cone", (0, 0, 0), (0.22, 0.6, 0.12), "#F4F1EA", rotation=(0, 0, -90), metallic=0.0),
        part("Wing", "Box", (-0.08, -0.02, 0), (0.36, 0.02, 0.42), "#E6E1D3", metallic=0.0),
    ], "#F4F1EA", "#BFD7FF")
    s["Firefly"] = skin("Firefly", [
        part("Body", "Sphere", (0, 0, 0), (0.34, 0.26, 0.26), "#3B3A2E"),
        part("Glow", "Sphere", (-0.16, 0, 0), (0.22, 0.22, 0.22), "#D9FF5B", emission="#B8FF00"),
        part("WingL", "Sphere", (0.02, 0.12, 0.1), (0.22, 0.04, 0.14), "#CFE8FF", metallic=0.1),
        part("WingR", "Sphere", (0.02, 0.12, -0.1), (0.22, 0.04, 0.14), "#CFE8FF", metallic=0.1),
    ], "#D9FF5B", "#EFFF9E")
    s["Crane"] = skin("Crane", [
        part("Body", "Box", (0, 0, 0), (0.36, 0.16, 0.16), "#FFFFFF", rotation=(0, 0, 10), metallic=0.0),
        part("Neck", "Cone", (0.24, 0.06, 0), (0.08, 0.24, 0.08), "#FFFFFF", rotation=(0, 0, -60), metallic=0.0),
        part("Wings", "Box", (0, 0.04, 0), (0.2, 0.02, 0.6), "#F25C54", metallic=0.0),
    ], "#F25C54", "#FFFFFF")
    s["Orbiter"] = skin("Orbiter", [
        part("Planet", "Sphere", (0, 0, 0), (0.36, 0.36, 0.36), "#6C63FF"),
        part("Ring", "Cylinder", (0, 0, 0), (0.62, 0.015, 0.62), "#C8C4FF", rotation=(20, 0, 10), metallic=0.8),
    ], "#6C63FF", "#C8C4FF")
    s["Stingray"] = skin("Stingray", [
        part("Body", "Sphere", (0, 0, 0), (0.5, 0.1, 0.42), "#2D6A8E"),
        part("Tail", "Cylinder", (-0.34, 0, 0), (0.03, 0.22, 0.03), "#1E4D68", rotation=(0, 0, 90)),
        part("Spot", "Sphere", (0.05, 0.045, 0), (0.16, 0.03, 0.12), "#8FD3F4"),
    ], "#2D6A8E", "#8FD3F4")
    s["Lantern"] = skin("Lantern", [
        part("Cage", "Cylinder", (0, 0, 0), (0.3, 0.2, 0.3), "#8C5A2B", metallic=0.6),
        part("Flame", "Sphere", (0, 0, 0), (0.2, 0.26, 0.2), "#FFE066", emission="#FF9F1C"),
        part("Cap", "Cone", (0, 0.27, 0), (0.32, 0.14, 0.32), "#5C3A1A", metallic=0.6),
    ], "#FFB703", "#FFE066")
    s["Nightjar"] = skin("Nightjar", [
        part("Body", "Sphere", (0, 0, 0), (0.4, 0.22, 0.22), "#403D58"),
        part("Beak", "Cone", (0.24, 0, 0), (0.08, 0.14, 0.08), "#F2A65A", rotation=(0, 0, -90)),
        part("Wings", "Box", (-0.02, 0.05, 0), (0.18, 0.02, 0.7), "#2A2840"),
        part("Eye", "Sphere", (0.15, 0.06, -0.08), (0.05, 0.05, 0.05), "#FFF7AE", emission="#FFF7AE"),
    ], "#403D58", "#9A8FD6")
    s["Prism"] = skin("Prism", [
        part("Upper", "Cone", (0, 0.12, 0), (0.3, 0.24, 0.3), "#9BF6FF", metallic=0.9, emission="#1D5C63"),
        part("Lower", "Cone", (0, -0.12, 0), (0.3, 0.24, 0.3), "#FFC6FF", rotation=(180, 0, 0), metallic=0.9, emission="#5C1D5C"),
    ], "#BDB2FF", "#FFFFFF")
    s["Phoenix"] = skin("Phoenix", [
        part("Body", "Sphere", (0, 0, 0), (0.34, 0.24, 0.24), "#E63946", emission="#5A0A10"),
        part("Crest", "Cone", (0.1, 0.16, 0), (0.1, 0.2, 0.1), "#FFB703", rotation=(0, 0, -30), emission="#7A4A00"),
        part("WingL", "Cone", (-0.02, 0.06, 0.2), (0.14, 0.4, 0.06), "#FB8500", rotation=(90, 0, 20), emission="#5A2A00"),
        part("WingR", "Cone", (-0.02, 0.06, -0.2), (0.14, 0.4, 0.06), "#FB8500", rotation=(-90, 0, 20), emission="#5A2A00"),
        part("Tail", "Cone", (-0.3, 0, 0), (0.16, 0.3, 0.06), "#FFB703", rotation=(0, 0, 90)),
    ], "#E63946", "#FFB703")
    return s


def write(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    styles = {"b_1": False, "b_2": False, "b_3": True, "b_4": True}
    for style, glow in styles.items():
        for kind in ("BaseBlock", "AdvancedBlock", "AdvancedBlock2"):
            write("Blocks/%s/%s" % (style, kind), block(style, kind, glow))
        extra = block(style, "BaseBlock", glow)
        extra["name"] = "ExtraBlock"
        extra["children"] = [c for c in extra["children"] if c.get("tag") != "CollectibleHolder"]
        write("Blocks/%s/ExtraBlock" % style, extra)
    for name, data in pickups().items():
        write("Collectibles/" + name, data)
    for slug, data in skins().items():
        write("PlayerSkins/" + slug, data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
