"""The level-building toolkit shared by every colouring level's generator.

A level file (tools/forest_content.py, tools/underwater_content.py, ...) holds
only what is its own: its layout, its colourable objects, its colours and
recipes, its camera poses and its dressing. Everything a level is made of
besides comes from here:

- scene nodes: `node`, `ui`, `r3`, `write`, `soft` (scenery material),
  `basic_meshes` (the primitives every level uses),
  `look_pose`, `object_view`, `normal_to_euler`, `on_ellipsoid`, `quat_y`;
- `Level`, bound to one level's folder and colours: `mesh`/`mat` paths,
  `renderer`, `shape` (a drawn piece with its outline hull; "Paper" pieces get
  the fill material and a collider), `part` (a paintable part), `blob` (soft
  shadow), `cloud`, the fill materials, `painter`, the palette and recipe panels, the
  done button (`canvas`), `level_progress`, the paint splash, and `scene`,
  which assembles the whole level (camera, light, painter, objects with their
  steered-camera targets, spawned copies, cinematic poses, coordinator,
  touch, sound, UI, ambience, saved progress, home button), and `free_play`,
  which adds the reaction row, the paper ball, the photo and album panels
  and makes every colourable object hop when the ball hits it;
- `home_button`, `flight` (a cinematic pose), `sound`, `clip_bank`,
  `touch_feedback`, `wobble` and `reaction_touch` (reactive dressing, with
  `dressing_groups`, `ball_colliders` and `Level.make_reactive`), `particles`,
  `ground_collider`; the shared materials `outline_materials`, `sky_material`,
  `blob_material`, `fill_material` and `unlit`.

Objects face -z, towards the camera's start pose. Every paintable part is a
child of its object with its own mesh renderer(s); each renderer has an
outline child (the inverted hull, tagged "NonFill").
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import framing  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
# Levels are wired to the game's colouring and camera components, whatever
# folder the game keeps them in.
WIRE = True

PAINTER = "Corvale.Fablewick.Painter"
OBJECT_COLOR = "Corvale.Fablewick.ObjectColor"
PART_TOUCH = "Corvale.Fablewick.PartTouch"
WHITE = [1, 1, 1, 1]
INK = [0.25, 0.22, 0.28, 1]

# The feedback clip bank's sounds (content/audio/Feedback.json), new ones last.
FEEDBACK = "audio/Feedback.json"
POP, BLOP, BOING, SWISH, CHIME, GIGGLE, THUMP, FANFARE, TAP, SHUTTER, BOOP = range(11)
SOUND_NAMES = ["pop", "blop", "boing", "swish", "chime", "giggle", "thump", "fanfare", "tap",
               "shutter", "boop"]


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r3(v):
    return [round(float(x), 4) for x in v]


def soft(color, gloss=0.1, wrap=0.5, ground=(0.8, 0.85, 0.7)):
    """Soft lit scenery: wrap lighting and a ground tint from below."""
    return {"shader": "Soft", "properties": {
        "_Color": color, "_Glossiness": gloss, "_Wrap": wrap, "_GroundTint": list(ground) + [1]}}


def outline_materials(colour=(0.24, 0.22, 0.26, 1)):
    return {
        "Outline": {"shader": "Outline", "cull": "front",
                    "properties": {"_Color": list(colour), "_Width": 0.025}},
        "OutlineThin": {"shader": "Outline", "cull": "front",
                        "properties": {"_Color": list(colour), "_Width": 0.014}},
    }


def unlit(colour):
    return {"shader": "Unlit", "properties": {"_Color": colour}}


def sky_material(top, horizon, glow, drop=0.0):
    """drop: how far below eye level (as a direction's height) the gradient
    starts, for views that look down onto the sky's lower half."""
    return {"shader": "Sky", "cull": "front", "zWrite": False, "renderQueue": 1000,
            "properties": {"_Color": top, "_HorizonColor": horizon, "_GlowColor": glow,
                           "_HorizonDrop": drop}}


def blob_material(colour):
    return {"shader": "Blob", "blend": "alpha", "zWrite": False, "renderQueue": 2900,
            "properties": {"_Color": colour}}


def basic_meshes():
    """The primitives every level builds on: round and low-poly spheres, the shadow's
    quad, cone, cylinder, box and the sky dome."""
    return {
        "Sphere": {"primitive": "Sphere", "radius": 0.5, "segments": 32, "rings": 16},
        "SphereLow": {"primitive": "Sphere", "radius": 0.5, "segments": 20, "rings": 10},
        "Quad": {"primitive": "Quad", "size": [1, 1]},
        "Cone": {"primitive": "Cone", "radius": 0.5, "height": 1.0, "segments": 20},
        "Cylinder": {"primitive": "Cylinder", "radius": 0.5, "height": 1.0, "segments": 24},
        "Box": {"primitive": "Box", "size": [1, 1, 1]},
        "Sky": {"primitive": "Sphere", "radius": 300, "segments": 32, "rings": 16},
    }


def fill_material(wrap, aspect):
    return {"shader": "Fill", "properties": {
        "_Color": WHITE, "_FillColor": WHITE, "_FinalColor": WHITE, "_Touch": [0.5, 0.5, 0, 0],
        "_Fill": 0, "_WrapU": wrap, "_UVAspect": aspect, "_Occlu": 1, "_Glossiness": 0.25}}


def node(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), components=None, children=None,
         **extra):
    n = {"name": name, "transform": {"position": r3(pos), "rotation": r3(rot), "scale": r3(scale)}}
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def normal_to_euler(n):
    """Euler angles (x, y) turning local +y onto direction n."""
    x, y, z = n
    ln = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / ln, y / ln, z / ln
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, y))))
    yaw = math.degrees(math.atan2(x, z))
    return (pitch, yaw, 0)


def on_ellipsoid(centre, radii, polar, azimuth, sink=0.0):
    """A point on an ellipsoid (polar from +y, azimuth from +z towards +x), and its normal."""
    a, b, c = radii
    p, q = math.radians(polar), math.radians(azimuth)
    d = (math.sin(p) * math.sin(q), math.cos(p), math.sin(p) * math.cos(q))
    pos = [centre[0] + a * d[0], centre[1] + b * d[1], centre[2] + c * d[2]]
    nor = (d[0] / a, d[1] / b, d[2] / c)
    ln = math.sqrt(sum(v * v for v in nor))
    nor = tuple(v / ln for v in nor)
    pos = [pos[i] - nor[i] * sink for i in range(3)]
    return pos, nor


def look_pose(eye, at):
    dx, dy, dz = at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return r3(eye), r3((pitch, yaw, 0))


def object_view(pos, yaw, mid, dist):
    """The camera frames an object from the front (its -z), a little above."""
    a = math.radians(yaw)
    fx, fz = -math.sin(a), -math.cos(a)
    eye = (pos[0] + fx * dist, mid + dist * 0.38, pos[2] + fz * dist)
    return look_pose(eye, (pos[0], mid, pos[2]))


def flight(order, seconds, waypoint=False):
    """A cinematic pose: eased in and out, or straight through when it is a waypoint."""
    if not WIRE:
        return None
    curve = [[0, 0, 0, 1.2], [1, 1, 1, 1]] if waypoint else [[0, 0, 0, 0], [1, 1, 0, 0]]
    return [{"type": "Corvale.Fablewick.CinematicCamera", "fields": {
        "idOrder": order, "isWaypoint": waypoint, "transition": seconds, "curve": curve}}]


def quat_y(deg):
    """A turn about y as [w, x, y, z]."""
    h = math.radians(deg) * 0.5
    return [round(math.cos(h), 5), 0, round(math.sin(h), 5), 0]


def sound(trigger, index, pitch=None, bank=FEEDBACK):
    """A play request of a clip bank, with a random pitch when given."""
    p = {"play": {"item": bank, "trigger": trigger, "index": index}}
    if pitch:
        p.update({"useRandomPitch": True,
                  "slider": {"limitMin": -3, "limitMax": 3, "min": pitch[0], "max": pitch[1]}})
    return p


def touch_feedback(sounds=None):
    """Free-play and paint answers of an object: a wobble, a pop or a giggle, sparkles."""
    return {"type": "Corvale.Tools.TouchCovfefe", "fields": {
        "effects": [{"movement": "scale", "valueMax": [1.12, 0.9, 1.12], "time": 0.45,
                     "movementQt": 1}],
        "play": sounds or [sound("pop", POP, (0.9, 1.15)), sound("giggle", GIGGLE)],
        "particle": ["templates/particles/Sparkle.template.json"]}}


# Seen from the wide free-play view, so bigger and brighter than a paint splash.
PLAY_SPARKLE = "templates/particles/PlaySparkle.template.json"


def play_sparkle():
    write(PLAY_SPARKLE, {"name": "Play Sparkle", "components": [
        {"type": "ParticleSystem", "fields": {
            "main": {"duration": 0.6, "loop": False, "playOnAwake": True,
                     "startLifetime": [0.5, 1.0], "startSpeed": [2.0, 4.0],
                     "startSize": [0.2, 0.38], "startColor": [1, 0.92, 0.45, 1],
                     "gravityModifier": 0.6, "simulationSpace": "World", "maxParticles": 40},
            "emission": {"enabled": True, "rateOverTime": 0,
                         "bursts": [{"time": 0, "count": 28}]},
            "shape": {"enabled": True, "shapeType": "Sphere", "radius": 0.3}}},
        {"type": "ParticleSystemRenderer",
         "fields": {"renderMode": "Billboard", "material": "materials/Sparkle.material.json"}}]})


# The final flight's sparkle over each object done: big, warm and opaque enough
# to read over bright grass and sand from afar.
FINALE_SPARKLE = "templates/particles/FinaleSparkle.template.json"


def finale_sparkle():
    write("materials/Confetti.material.json", {
        "shader": "Particle", "renderQueue": 3000, "blend": "alpha", "cull": "off",
        "zWrite": False, "properties": {"_TintColor": [1, 1, 1, 1]}})
    write(FINALE_SPARKLE, {"name": "Finale Sparkle", "components": [
        {"type": "ParticleSystem", "fields": {
            "main": {"duration": 0.8, "loop": False, "playOnAwake": True,
                     "startLifetime": [0.9, 1.5], "startSpeed": [2.5, 5.0],
                     "startSize": [0.25, 0.5],
                     "startColor": [[1, 0.85, 0.15, 1], [1, 0.3, 0.65, 1]],
                     "gravityModifier": 0.5, "simulationSpace": "World", "maxParticles": 80},
            "emission": {"enabled": True, "rateOverTime": 0,
                         "bursts": [{"time": 0, "count": 26, "cycleCount": 2,
                                     "repeatInterval": 0.3}]},
            "shape": {"enabled": True, "shapeType": "Sphere", "radius": 0.4}}},
        {"type": "ParticleSystemRenderer",
         # The flight passes close by: a near piece stays a piece, not a blot.
         "fields": {"renderMode": "Billboard", "material": "materials/Confetti.material.json",
                    "maxParticleSize": 0.05}}]})


def wobble(sounds):
    """A reactive dressing object's feedback: a squash, its sounds, sparkles."""
    return {"type": "Corvale.Tools.TouchCovfefe", "fields": {
        "effects": [{"movement": "scale", "valueMax": [1.15, 0.88, 1.15], "time": 0.45,
                     "movementQt": 1}],
        "play": sounds, "particle": [PLAY_SPARKLE]}}


def reaction_touch(key):
    """Answers a touch in free play with the node's feedback, and a ball's hit with "Hit"."""
    return {"type": "Corvale.Fablewick.ReactionTouch", "fields": {
        "onTouchSounds": [0], "onTouchEffect": [0], "onTouchParticle": [0],
        "onHit": {"item": {"ref": key}, "trigger": "Hit"}}}


def ui(name, anchor, pivot, size, pos, components=None, children=None, **extra):
    n = {"name": name, "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor,
                                             "pivot": pivot, "sizeDelta": size,
                                             "anchoredPosition": pos}}] + (components or [])}
    n.update(extra)
    if children:
        n["children"] = children
    return n


def safe_area(n, shrink_to_fit=False):
    """Keeps a UI node clear of notches, rounded corners and system bars: its
    anchors are read in the screen's safe area instead of the whole screen;
    shrink_to_fit also scales it down until it fits its parent there."""
    n["components"].append({"type": "SafeArea", "fields": {"shrinkToFit": True}}
                           if shrink_to_fit else {"type": "SafeArea"})
    return n


def canvas_root(name, order, children, **extra):
    """A screen canvas scaled from 1280x720, matched on height."""
    n = {"name": name, "layer": 5}
    n.update(extra)
    n["components"] = [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": order}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                            "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 1}}]
    n["children"] = children
    return n


# The paint UI's layout on a canvas 720 high (its width follows the screen's
# shape): the house at the top left, the recipe card at the top right, the done
# tick at the bottom right and the palette's row along the bottom left of it.
HOME_SIZE, HOME_MARGIN = 96, 20
RECIPE_CARD, RECIPE_MARGIN = (188, 172), 20
RECIPES_PER_PAGE, RECIPE_PAGE_SECONDS = 3, 4.0
DONE_SIZE, DONE_MARGIN = 128, (28, 20)
PALETTE_BUTTON, PALETTE_GAP, PALETTE_BOTTOM = 80, 12, 24
# The palette's strip: from the left edge to the done button with a gap before it.
PALETTE_LEFT, PALETTE_RIGHT = 24, DONE_MARGIN[0] + DONE_SIZE + 28
# A part of the object being coloured keeps this far from the house, so a tap on
# the part never leaves the level.
HOME_APART = 24


def paint_keep_out(width, apart=8):
    """The screen rectangles (x0, y0, x1, y1, origin at the bottom left) of the
    paint UI on a canvas width by 720, each grown by apart: what an object being
    coloured keeps clear of."""
    h = framing.HEIGHT
    home = HOME_MARGIN + HOME_SIZE + HOME_APART
    card_w, card_h = RECIPE_CARD
    done_x = width - DONE_MARGIN[0] - DONE_SIZE
    # The selected ring stands 11 px over a palette button.
    return [(0, h - home, home, h),
            (width - RECIPE_MARGIN - card_w - apart, h - RECIPE_MARGIN - card_h - apart, width, h),
            (done_x - apart, 0, width, DONE_MARGIN[1] + DONE_SIZE + apart),
            (0, 0, width, PALETTE_BOTTOM + PALETTE_BUTTON + 11 + apart)]


def free_play_keep_out(width, apart=8):
    """The same for free play: the house and the row of reaction buttons."""
    h = framing.HEIGHT
    home = HOME_MARGIN + HOME_SIZE + apart
    row = 4 * 96 + 3 * 28
    return [(0, h - home, home, h),
            ((width - row) * 0.5 - 13 - apart, 0, (width + row) * 0.5 + 13 + apart,
             22 + 96 + 13 + apart)]


def click_sound(key, trigger="tap", index=TAP, pitch=(0.95, 1.05)):
    """A button's own click: the call for its onClick and the emitter to put beside it."""
    return ({"target": {"ref": key, "component": "Corvale.Tools.RemoteSoundEmmiter"},
             "method": "PlayAudioBank"},
            {"type": "Corvale.Tools.RemoteSoundEmmiter", "id": key,
             "fields": {"resource": sound(trigger, index, pitch)}})


def home_button():
    """A house at the top left that goes back to the menu (the back key too)."""
    play, emitter = click_sound("home_sound")
    return canvas_root("Home UI", 20, [safe_area(ui("Home", [0, 1], [0, 1], [HOME_SIZE, HOME_SIZE],
                                                    [HOME_MARGIN, -HOME_MARGIN], [
        {"type": "Image", "fields": {"sprite": "sprites/ui/House.png", "color": WHITE}},
        {"type": "Button", "fields": {"onClick": [
            play, {"target": {"ref": "home", "component": "Corvale.Fablewick.ButtonHome"},
                   "method": "LaunchScene"}]}},
        {"type": "Corvale.Fablewick.ButtonHome", "id": "home", "fields": {"scene": "Menu"}},
        emitter]))])


def particles(name, pos, main, emission, shape, material="materials/Sparkle.material.json",
              extra=None, **node_extra):
    """A particle system node with a billboard renderer."""
    return node(name, pos, components=[
        {"type": "ParticleSystem", "fields": {"main": main, "emission": emission, "shape": shape}},
        {"type": "ParticleSystemRenderer",
         "fields": {"renderMode": "Billboard", "material": material}}] + (extra or []),
        **node_extra)


def full(name, components=None, children=None, **extra):
    """A UI rectangle over the whole screen."""
    n = ui(name, [0, 0], [0.5, 0.5], [0, 0], [0, 0], components, children, **extra)
    n["components"][0]["fields"]["anchorMax"] = [1, 1]
    return n


def clip(name, length, curves):
    return {"name": name, "length": length, "loop": False, "curves": curves}


def hop_clip():
    """A jump up and a little bounce, back on the ground where it started."""
    return clip("Hop", 0.6, [{"path": "", "type": "Transform", "property": "localPosition.y",
                              "interpolation": "smooth",
                              "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 0.7},
                                       {"time": 0.4, "value": 0}, {"time": 0.5, "value": 0.12},
                                       {"time": 0.6, "value": 0}]}])


def reaction_controller(state, clip_json, extra=()):
    """One trigger-played state ("Hit", and any extra triggers) over an idle one."""
    params = [{"name": n, "type": "Trigger"} for n in ("Hit",) + tuple(extra)]
    go = [{"to": state, "duration": 0, "canTransitionToSelf": True,
           "conditions": [{"parameter": n, "mode": "If"}]} for n in ("Hit",) + tuple(extra)
          if n != "Start"]
    return {"parameters": params, "clips": {state: clip_json},
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "anyState": go, "states": [
                {"name": "Idle"},
                {"name": state, "clip": state,
                 "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]}]}]}


def ground_collider(size=80, y=0.0):
    """A flat floor the paper ball lands and rolls on."""
    return node("Ground Collider", (0, y - 0.5, 0), components=[
        {"type": "BoxCollider", "fields": {"size": [size, 1, size]}}])


def clip_bank(path, sounds):
    """A level's own clip bank: content/sounds/NAME.wav for each name, played in 2D."""
    write(path, {"type": "Corvale.Tools.ClipBank", "fields": {
        "defaultPrefab": {"item": "audio/Sources.json", "trigger": "Source2D", "index": 0},
        "audioClips": ["sounds/%s.wav" % s for s in sounds]}})


def dressing_groups(scene, name):
    """The scene's dressing node of that name, and its child groups by name."""
    root = next(o for o in scene["objects"] if o["name"] == name)
    return root, {c["name"]: c for c in root["children"]}


def ball_colliders(pieces):
    """Round dressing pieces the paper ball bounces off."""
    for p in pieces:
        p["components"].append({"type": "SphereCollider", "fields": {"radius": 0.5}})


REACTIONS = "Corvale.Fablewick.Reactions"
# And to free play.
FREE_PLAY = True


# A flat mesh's box still needs some thickness for a ray to meet it.
THIN = 0.02


def mesh_bounds(m):
    """The centre and size of a mesh recipe's local bounds, from the engine's
    primitives (centred on the origin, sizes as they default); None if unknown."""
    if not isinstance(m, dict):
        return None
    kind = m.get("primitive")
    if kind in ("Box", "Cube"):
        return [0, 0, 0], list(m.get("size", [1, 1, 1]))
    if kind == "Sphere":
        d = 2 * m.get("radius", 0.5)
        return [0, 0, 0], [d, d, d]
    if kind in ("Cylinder", "Cone"):
        d = 2 * m.get("radius", 0.5)
        return [0, 0, 0], [d, m.get("height", 2.0 if kind == "Cylinder" else 1.0), d]
    if kind == "Capsule":
        r = m.get("radius", 0.5)
        return [0, 0, 0], [2 * r, max(m.get("height", 2.0), 2 * r), 2 * r]
    if kind == "Torus":
        # About y, like the engine builds it; its keys are the ones it reads.
        tube = m.get("minorRadius", 0.2)
        r = m.get("majorRadius", 0.5) + tube
        return [0, 0, 0], [2 * r, 2 * tube, 2 * r]
    if kind == "Lathe" and m.get("profile"):
        r = max(abs(p[0]) for p in m["profile"])
        lo, hi = min(p[1] for p in m["profile"]), max(p[1] for p in m["profile"])
        return [0, (lo + hi) / 2, 0], [2 * r, max(hi - lo, THIN), 2 * r]
    if kind == "Extrusion" and m.get("outline"):
        xs, ys = [p[0] for p in m["outline"]], [p[1] for p in m["outline"]]
        return ([(min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, 0],
                [max(xs) - min(xs), max(ys) - min(ys), m.get("depth", 1.0)])
    if kind == "Quad":
        w, h = m.get("size", [1, 1])[:2]
        return [0, 0, 0], [w, h, THIN]
    if kind == "Plane":
        w, d = m.get("size", [10, 10])[:2]
        return [0, 0, 0], [w, THIN, d]
    return None


class Level:
    """One level's generator context: its name, its content folder and its colours.

    colours: [(name, rgba)], the white base first; palette: the names on the
    palette buttons in order; recipes: [(first, second, result)], the first
    three shown on the recipe panel; variations: {colour: [neighbours]} for the
    spawned copies. flat_meshes name the meshes whose fill runs over flat faces.
    """

    def __init__(self, name, folder, colours, palette, recipes, variations,
                 flat_meshes=("Box",), sprites="forest"):
        self.name = name
        self.folder = folder
        self.colours = colours
        self.palette_names = palette
        self.recipe_list = recipes
        self.variations = variations
        self.flat_meshes = tuple(flat_meshes)
        self.sprites = sprites
        self.meshes = {}
        self.materials = {}
        self.trees = {}

    # ------------------------------------------------------------ paths and pieces
    def mesh(self, name):
        return "meshes/%s/%s.mesh.json" % (self.folder, name)

    def mat(self, name):
        return "materials/%s/%s.material.json" % (self.folder, name)

    def template(self, name):
        return "templates/%s/%s.template.json" % (self.folder, name)

    def renderer(self, mesh_name, material):
        return [{"type": "MeshFilter", "fields": {"sharedMesh": self.mesh(mesh_name)}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [self.mat(material)]}}]

    def shape(self, name, mesh_name, material, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1),
              outline="Outline", children=None, **extra):
        """A drawn piece; with an outline hull child unless outline is None."""
        kids = list(children or [])
        comps = self.renderer(mesh_name, material)
        if WIRE and material == "Paper":
            # The fill material, and a collider the part swaps for one of its mesh.
            comps = self.renderer(mesh_name,
                                  "FillFlat" if mesh_name in self.flat_meshes else "FillRound")
            comps.append(self.fitted_box(mesh_name))
        if outline:
            kids.insert(0, node(name + " Outline", tag="NonFill",
                                components=self.renderer(mesh_name, outline)))
        return node(name, pos, rot, scale, comps, kids or None, **extra)

    def fitted_box(self, mesh_name):
        """A box collider over the mesh's own bounds: once an object is done its
        pieces' boxes answer free play, and a unit box at the origin would cover
        the wrong place on a lathed, extruded or offset mesh."""
        fit = mesh_bounds(self.meshes.get(mesh_name))
        if not fit:
            return {"type": "BoxCollider"}
        return {"type": "BoxCollider", "fields": {"center": [round(v, 4) for v in fit[0]],
                                                 "size": [round(v, 4) for v in fit[1]]}}

    def part(self, name, pieces, **extra):
        """A paintable part: an empty holding its drawn pieces, with the little wobble
        it answers with when a touch mixes nothing."""
        comps = ([{"type": PART_TOUCH, "fields": {"time": 1.0, "timeMultiplier": 2.0}},
                  {"type": "Corvale.Tools.TouchCovfefe", "fields": {"effects": [
                      {"movement": "scale", "valueMax": [1.07, 0.94, 1.07], "time": 0.4,
                       "movementQt": 2}]}}]
                 if WIRE else None)
        return node(name, components=comps, children=pieces, **extra)

    def blob(self, size, pos=(0, 0.02, 0)):
        return node("Shadow", pos, (90, 0, 0), (size, size * 0.8, 1), self.renderer("Quad", "Blob"))

    def cloud(self, i, pos, s):
        """A cloud far in the sky: three puffs of the level's "Cloud" material."""
        return node("Cloud %d" % (i + 1), pos, scale=(s, s, s), children=[
            node("Puff %d" % (k + 1), (dx, dy, 0), scale=(w, w * 0.7, w * 0.6),
                 components=self.renderer("SphereLow", "Cloud"))
            for k, (dx, dy, w) in enumerate([(0, 0, 9), (-6, -1.5, 6.5), (6.5, -1.2, 7)])])

    def ink(self, name, pos, scale, mesh_name="SphereLow", material="Ink", rot=(0, 0, 0)):
        """A drawn detail that is never painted (eyes, pupils)."""
        return node(name, pos, rot, scale, tag="NonFill",
                    components=self.renderer(mesh_name, material))

    def add_fill_materials(self):
        """The fill materials of the paintable parts (and the paper ball's)."""
        self.materials.setdefault("PaperBall", soft([1.0, 0.97, 0.88, 1], 0.1, 0.7, (0.9, 0.88, 0.8)))
        if WIRE:
            self.materials["FillRound"] = fill_material(1, 2)
            self.materials["FillFlat"] = fill_material(0, 1)

    def write_assets(self):
        for name, m in self.meshes.items():
            write("meshes/%s/%s.mesh.json" % (self.folder, name), m)
        for name, m in self.materials.items():
            write("materials/%s/%s.material.json" % (self.folder, name), m)

    # ------------------------------------------------------------ paint UI
    def colour_of(self, name):
        return dict(self.colours)[name]

    def image(self, sprite, colour=WHITE, raycast=True):
        return {"type": "Image", "fields": {"sprite": "sprites/%s/%s.png" % (self.sprites, sprite),
                                            "color": colour, "raycastTarget": raycast}}

    def palette(self):
        """Round paint blobs along the bottom; a white ring marks the selected one. The row
        is centred in the strip the screen leaves left of the done button, so the two
        stay apart on every shape down to 4:3."""
        size, gap = PALETTE_BUTTON, PALETTE_GAP
        names = self.palette_names
        width = len(names) * size + (len(names) - 1) * gap
        buttons = []
        for i, name in enumerate(names):
            key = name.replace(" ", "_")
            comps = [self.image("PaintBlob", self.colour_of(name)),
                     {"type": "Button", "id": "button_%s" % key}]
            if WIRE:
                comps.append({"type": "Corvale.Fablewick.ColorButton", "fields": {
                    "colorToUse": name, "defaultButton": i == 0,
                    "image": {"ref": "image_%s" % key}, "button": {"ref": "button_%s" % key},
                    "onClick": {"item": {"ref": "ring_%s" % key}, "trigger": "enable"},
                    "onDeselect": {"item": {"ref": "ring_%s" % key}, "trigger": "disable"},
                    "sound": sound("blop", BLOP, (0.92, 1.12))}})
            comps[0]["id"] = "image_%s" % key
            buttons.append(ui("Colour %s" % name, [0, 0], [0, 0], [size, size],
                              [i * (size + gap), 0], comps, children=[
                                  ui("Selected", [0.5, 0.5], [0.5, 0.5], [size + 22, size + 22],
                                     [0, 0], [self.image("SelectedRing", raycast=False)],
                                     id="ring_%s" % key, active=False)]))
        strip = ui("Palette Strip", [0, 0], [0.5, 0], [0, size],
                   [(PALETTE_LEFT - PALETTE_RIGHT) * 0.5, PALETTE_BOTTOM], children=[
                       # A screen narrower than 4:3 shrinks the row into the strip.
                       safe_area(ui("Palette", [0.5, 0.5], [0.5, 0.5], [width, size], [0, 0],
                                    children=buttons), shrink_to_fit=True)])
        fields = strip["components"][0]["fields"]
        fields["anchorMax"] = [1, 0]
        fields["sizeDelta"] = [-(PALETTE_LEFT + PALETTE_RIGHT), size]
        return safe_area(strip)

    def makeable_recipes(self):
        """The recipes whose two colours the palette has or mixing makes from it."""
        have, out, grew = set(self.palette_names) | {"white"}, [], True
        while grew:
            grew = False
            for a, b, c in self.recipe_list:
                if a in have and b in have and c not in have:
                    have.add(c)
                    grew = True
        return [r for r in self.recipe_list if r[0] in have and r[1] in have]

    def recipes(self):
        """The recipes as blobs (first + second = result) on a card at the top right,
        RECIPES_PER_PAGE at a time; the card turns its pages by itself, dots under them
        telling which page shows."""
        drop_size, sign_w, pitch, pad = 40, 24, 48, 10

        def sign(name, x, text):
            return ui(name, [0, 1], [0, 1], [sign_w, drop_size], [x, 0], [
                {"type": "Text", "fields": {"text": text, "fontSize": 30,
                                            "alignment": "MiddleCenter",
                                            "color": INK, "raycastTarget": False}}])

        def drop(name, x, colour):
            # A dark rim behind the blob: white paint reads on the pale card.
            return ui(name, [0, 1], [0, 1], [drop_size, drop_size], [x, 0],
                      [self.image("PaintBlob", INK, False)], children=[
                          ui("Paint", [0.5, 0.5], [0.5, 0.5], [drop_size - 7, drop_size - 7],
                             [0, 0], [self.image("PaintBlob", self.colour_of(colour), False)])])

        shown = self.makeable_recipes()
        pages = [shown[i:i + RECIPES_PER_PAGE] for i in range(0, len(shown), RECIPES_PER_PAGE)]
        step = drop_size + sign_w
        kids = []
        for k, page in enumerate(pages):
            rows = []
            for r, (a, b, c) in enumerate(page):
                row = [drop("First", 0, a), sign("Plus", drop_size, "+"), drop("Second", step, b),
                       sign("Equals", step + drop_size, "="), drop("Result", 2 * step, c)]
                rows.append(ui("Recipe %d" % (k * RECIPES_PER_PAGE + r + 1), [0, 1], [0, 1],
                               [2 * step + drop_size, drop_size], [pad, -pad - r * pitch],
                               children=row))
            kids.append(ui("Page %d" % (k + 1), [0, 1], [0, 1], [RECIPE_CARD[0], RECIPE_CARD[1]],
                           [0, 0], children=rows, active=k == 0))
        comps = [{"type": "Image", "fields": {"color": [1, 1, 1, 0.92], "raycastTarget": False}}]
        if len(pages) > 1:
            dots = []
            for k in range(len(pages)):
                x = (k - (len(pages) - 1) * 0.5) * 18
                dots.append(ui("Dot %d" % (k + 1), [0.5, 0], [0.5, 0.5], [10, 10], [x, 11],
                               [self.image("PaintBlob", [0.8, 0.78, 0.82, 1], False)], children=[
                                   ui("On", [0.5, 0.5], [0.5, 0.5], [10, 10], [0, 0],
                                      [self.image("PaintBlob", INK, False)], active=k == 0)]))
            kids += dots
            comps.append(self.animator("RecipePages"))
            self.recipe_pages_controller(len(pages))
        return safe_area(ui("Recipes", [1, 1], [1, 1], list(RECIPE_CARD),
                            [-RECIPE_MARGIN, -RECIPE_MARGIN], comps, children=kids))

    def recipe_pages_controller(self, count):
        """A loop that shows each page of the recipe card for RECIPE_PAGE_SECONDS."""
        length = RECIPE_PAGE_SECONDS * count
        curves = []
        for k in range(count):
            keys = [{"time": 0, "value": 1 if k == 0 else 0}]
            if k > 0:
                keys.append({"time": k * RECIPE_PAGE_SECONDS, "value": 1})
            if k < count - 1:
                keys.append({"time": (k + 1) * RECIPE_PAGE_SECONDS, "value": 0})
            keys.append({"time": length, "value": 1 if k == 0 else 0})
            for path in ("Page %d" % (k + 1), "Dot %d/On" % (k + 1)):
                curves.append({"path": path, "type": "GameObject", "property": "active",
                               "interpolation": "constant", "keys": keys})
        turn = {"name": "Pages", "length": length, "loop": True, "curves": curves}
        write("animations/%s/RecipePages.controller.json" % self.folder, {
            "parameters": [], "clips": {"Pages": turn},
            "layers": [{"name": "Base Layer", "defaultState": "Pages",
                        "states": [{"name": "Pages", "clip": "Pages"}]}]})

    def painter(self):
        comps = []
        if WIRE:
            comps = [
                {"type": PAINTER, "fields": {
                    "bColor": "white",
                    "enumeration": [{"name": n, "color": c} for n, c in self.colours],
                    "result": [{"iprimary": a, "isecondary": b, "iresult": c}
                               for a, b, c in self.recipe_list],
                    "variations": [{"main": m, "variants": v} for m, v in self.variations.items()],
                    "OnShow": {"item": {"ref": "paint_ui"}, "trigger": "enable"},
                    "OnHide": {"item": {"ref": "paint_ui"}, "trigger": "disable"},
                    "onPaintSound": [0], "onPaintParticle": [0], "onUnchangedSound": [1]}},
                {"type": "Corvale.Tools.TouchCovfefe", "fields": {
                    "play": [sound("swish", SWISH, (0.9, 1.1)), sound("boop", BOOP, (0.95, 1.05))],
                    "particle": [self.template("PaintSplash")]}}]
        return node("Painter", components=comps or None)

    def canvas(self):
        """The event system and the paint UI: palette, recipes and the done tick."""
        done = [self.image("DoneTick"), {"type": "Button", "id": "done_button"}]
        if WIRE:
            done.append({"type": "Corvale.Fablewick.PaintEnd"})
            done.append({"type": "Corvale.Fablewick.DoneButton", "fields": {
                "sound": sound("chime", CHIME)}})
        return [
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            canvas_root("Paint UI", 10, [
                self.palette(), self.recipes(),
                safe_area(ui("Done", [1, 0], [1, 0], [DONE_SIZE, DONE_SIZE],
                             [-DONE_MARGIN[0], DONE_MARGIN[1]], done, id="done"))],
                id="paint_ui", active=not WIRE),
        ]

    def level_progress(self):
        """Saves the child's colours as they go and puts them back on the next visit."""
        return node("Level Progress", components=[
            {"type": "Corvale.Fablewick.LevelProgress", "fields": {"level": self.name}}]
            if WIRE else None)

    def paint_splash(self):
        """The drops a fill throws up, in the colour just mixed."""
        if not WIRE:
            return
        write(self.template("PaintSplash"), {
            "name": "Paint Splash", "components": [
                {"type": "ParticleSystem", "fields": {
                    "main": {"duration": 0.4, "loop": False, "playOnAwake": True,
                             "startLifetime": [0.35, 0.7], "startSpeed": [1.2, 2.6],
                             "startSize": [0.08, 0.16], "startColor": WHITE,
                             "gravityModifier": 0.8, "simulationSpace": "World",
                             "maxParticles": 30},
                    "emission": {"enabled": True, "rateOverTime": 0,
                                 "bursts": [{"time": 0, "count": 18}]},
                    "shape": {"enabled": True, "shapeType": "Sphere", "radius": 0.15}}},
                {"type": "ParticleSystemRenderer",
                 "fields": {"renderMode": "Billboard",
                            "material": "materials/Sparkle.material.json"}},
                {"type": "Corvale.Fablewick.ParticleColor", "fields": {"typeColor": "MixColor"}}]})

    # ------------------------------------------------------------ free play
    # After the last object the level comes alive: a row of reaction buttons
    # (hand: touch, ball: throw, camera: photo, picture frame: album), a paper
    # ball to throw, a photo panel and an album panel. Every colourable object
    # hops when the ball hits it; a level makes some of its dressing reactive
    # too. The top-left corner stays free for the home button.

    def animator(self, controller):
        return {"type": "Animator", "fields": {
            "runtimeAnimatorController": "animations/%s/%s.controller.json" % (self.folder,
                                                                                controller)}}

    def ball_path(self):
        return self.template("PaperBall")

    def reaction_animations(self):
        """A hop (objects standing on the ground) and a full turn about y."""
        hop = hop_clip()
        spin = clip("Spin", 0.7, [{"path": "", "type": "Transform",
                                   "property": "localEulerAngles", "interpolation": "smooth",
                                   "keys": [{"time": 0, "value": [0, 0, 0]},
                                            {"time": 0.7, "value": [0, 360, 0]}]}])
        write("animations/%s/Hop.controller.json" % self.folder,
              reaction_controller("Hop", hop, ("Done", "Start")))
        write("animations/%s/Spin.controller.json" % self.folder, reaction_controller("Spin", spin))

    def ball_template(self):
        """A light bouncy paper ball: a body that bounces and rolls, a thump and a giggle where it lands, sparkles."""
        write(self.ball_path(), node(
            "Paper Ball", scale=(0.45, 0.45, 0.45),
            components=self.renderer("Sphere", "PaperBall") + [
                {"type": "SphereCollider", "fields": {"radius": 0.5, "bounciness": 0.7}},
                {"type": "Rigidbody", "fields": {"mass": 0.15, "drag": 0.05, "angularDrag": 0.5}},
                {"type": "Corvale.Tools.TouchCovfefe", "fields": {
                    "play": [sound("thump", THUMP, (0.9, 1.2)),
                             sound("giggle", GIGGLE, (0.95, 1.15))],
                    "particle": [PLAY_SPARKLE]}},
                {"type": "Corvale.Fablewick.PushPaper", "fields": {
                    "force": 4.2, "torque": 0.4, "onlyOnce": False,
                    "audioEffect": [0, 1], "particleEffect": [0]}}], children=[
                node("Outline", scale=(1.06, 1.06, 1.06), tag="NonFill",
                     components=self.renderer("Sphere", "OutlineThin"))]))

    def free_play_row(self):
        """Four big wordless buttons along the bottom; a ring marks the mode in use."""
        size, gap = 96, 28
        modes = [("Touch", "ReactionHand"), ("Throw", "ReactionBall"),
                 ("Camera", "ReactionCamera"), ("Viewer", "ReactionAlbum")]
        width = len(modes) * size + (len(modes) - 1) * gap
        buttons = []
        for i, (action, sprite) in enumerate(modes):
            key = action.lower()
            click = {"type": "Button", "id": "reaction_%s" % key}
            if action == "Viewer":
                # Opening the album shows the picture in view again.
                click["fields"] = {"onClick": [{"target": {"ref": "free_ui",
                                                           "component": "Corvale.Fablewick.Galerie"},
                                                "method": "UpateRenderer"}]}
            buttons.append(ui("Reaction %s" % action, [0, 0], [0, 0], [size, size],
                              [i * (size + gap), 0], [self.image(sprite), click, {
                                  "type": "Corvale.Fablewick.ReactionButton",
                                  "id": "reaction_button_%s" % key, "fields": {
                                      "action": action, "defaultButton": action == "Touch",
                                      "button": {"ref": "reaction_%s" % key},
                                      "onClick": {"item": {"ref": "reaction_ring_%s" % key},
                                                  "trigger": "enable"},
                                      "onDeselect": {"item": {"ref": "reaction_ring_%s" % key},
                                                     "trigger": "disable"},
                                      "sound": sound("tap", TAP, (0.95, 1.05))}}],
                              children=[ui("Selected", [0.5, 0.5], [0.5, 0.5],
                                           [size + 26, size + 26], [0, 0],
                                           [self.image("SelectedRing", raycast=False)],
                                           id="reaction_ring_%s" % key, active=False)]))
        return safe_area(ui("Reaction Row", [0.5, 0], [0.5, 0], [width, size], [0, 22],
                            children=buttons))

    def photo_panel(self):
        """Camera mode: a big shutter on the right and a white flash when it fires."""
        click, emitter = click_sound("shutter_sound", "shutter", SHUTTER, pitch=None)
        shutter = [self.image("Shutter"), {"type": "Button", "fields": {"onClick": [
            click,
            {"target": {"ref": "free_ui", "component": "Corvale.Fablewick.ScreenShoot_overview"},
             "method": "CharacterPicture"},
            {"target": {"ref": "photo_panel", "component": "Animator"}, "method": "SetTrigger",
             "argument": "Flash"}]}},
            emitter]
        # A bright flash that fades out, then goes away.
        flash_clip = clip("Flash", 0.5, [{"path": "Flash", "type": "GameObject",
                                          "property": "active", "interpolation": "constant",
                                          "keys": [{"time": 0, "value": 1},
                                                   {"time": 0.35, "value": 0},
                                                   {"time": 0.5, "value": 0}]},
                                         {"path": "Flash", "type": "Image", "property": "color.a",
                                          "keys": [{"time": 0, "value": 0.85},
                                                   {"time": 0.3, "value": 0},
                                                   {"time": 0.5, "value": 0}]}])
        write("animations/%s/Flash.controller.json" % self.folder, {
            "parameters": [{"name": "Flash", "type": "Trigger"}], "clips": {"Flash": flash_clip},
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "anyState": [
                {"to": "Flash", "duration": 0,
                 "conditions": [{"parameter": "Flash", "mode": "If"}]}],
                "states": [{"name": "Idle"}, {"name": "Flash", "clip": "Flash", "transitions": [
                    {"to": "Idle", "exitTime": 1, "duration": 0}]}]}]})
        return full("Photo Panel", [self.animator("Flash")], children=[
            full("Flash", [{"type": "Image", "fields": {"color": [1, 1, 1, 0.85],
                                                        "raycastTarget": False}}], active=False),
            safe_area(ui("Shutter", [1, 0.5], [1, 0.5], [140, 140], [-36, 40], shutter))],
            id="photo_panel", active=False)

    def album_panel(self):
        """Viewer mode: the photo in a white frame, previous and next beside it, a bin
        above and, for grown-ups, a save button below on the left."""
        def galerie(method):
            return {"onClick": [click_sound("album_sound")[0],
                                {"target": {"ref": "free_ui",
                                            "component": "Corvale.Fablewick.Galerie"},
                                 "method": method}]}
        return full("Album Panel", [
            {"type": "Image", "fields": {"color": [0.15, 0.13, 0.2, 0.55], "raycastTarget": True}},
            # The back key closes the album (back to touching) before it leaves the level.
            {"type": "Corvale.Tools.BackButtonEvent", "fields": {"onResolve": [
                {"target": {"ref": "reaction_button_touch",
                            "component": "Corvale.Fablewick.ReactionButton"},
                 "method": "OnClick"}]}},
            click_sound("album_sound")[1]],
            children=[
                # Sized so the arrows beside it stay on a 4:3 screen (960 wide).
                ui("Frame", [0.5, 0.5], [0.5, 0.5], [664, 384], [0, 50],
                   [{"type": "Image", "fields": {"color": [1, 1, 1, 1], "raycastTarget": False}}]),
                ui("Photo", [0.5, 0.5], [0.5, 0.5], [640, 360], [0, 50],
                   [{"type": "RawImage", "id": "album_photo", "fields": {"raycastTarget": False}}]),
                ui("Previous", [0.5, 0.5], [0.5, 0.5], [96, 96], [-404, 50], [
                    self.image("AlbumPrev"),
                    {"type": "Button", "id": "album_prev", "fields": galerie("Prev")}]),
                ui("Next", [0.5, 0.5], [0.5, 0.5], [96, 96], [404, 50], [
                    self.image("AlbumNext"),
                    {"type": "Button", "id": "album_next", "fields": galerie("Next")}]),
                # A first tap only arms the bin (red, a shake, a boing); the second deletes.
                ui("Bin", [0.5, 0.5], [0.5, 0.5], [88, 88], [420, 262], [
                    self.image("AlbumBin"),
                    {"type": "Button", "fields": {"onClick": [
                        {"target": {"ref": "album_bin", "component": "Corvale.Fablewick.AlbumBin"},
                         "method": "Tap"}]}},
                    {"type": "Corvale.Fablewick.AlbumBin", "id": "album_bin", "fields": {
                        "galerie": {"ref": "free_ui", "component": "Corvale.Fablewick.Galerie"},
                        "armedSprite": "sprites/%s/AlbumBinArmed.png" % self.sprites,
                        "armedTime": 3, "armSound": sound("boing", BOING),
                        "deleteSound": sound("thump", THUMP)}}]),
                # For grown-ups, behind the parental gate: the photo onto the device.
                # Below the frame's left side: the top-left corner is the house's.
                ui("Save", [0.5, 0.5], [0.5, 0.5], [88, 88], [-420, -160], [
                    self.image("AlbumSave"), {"type": "Button"},
                    {"type": "Corvale.Fablewick.SavePicture", "fields": {
                        "galerie": {"ref": "free_ui", "component": "Corvale.Fablewick.Galerie"}}}])],
            id="album_panel", active=False)

    def free_play_ui(self):
        """The free-play canvas; the album and the camera live on it so they outlast mode
        changes. The panels come first so the row draws over them and stays reachable."""
        root = canvas_root("Free Play UI", 10, [self.photo_panel(), self.album_panel(),
                                                self.free_play_row()], id="free_ui", active=False)
        root["components"] += [
            # Before the reaction buttons: an empty album's None comes before the default mode.
            {"type": "Corvale.Fablewick.Galerie", "fields": {
                "galerie_access": {"ref": "reaction_viewer"}, "BT_next": {"ref": "album_next"},
                "BT_prev": {"ref": "album_prev"}, "rawImage": {"ref": "album_photo"},
                "GO_galerie": {"ref": "album_panel"}}},
            {"type": "Corvale.Fablewick.ScreenShoot_overview",
             "fields": {"useMainCamera": True,
                        "galerie": {"ref": "free_ui", "component": "Corvale.Fablewick.Galerie"}}}]
        return root

    def reactions_service(self):
        return node("Reactions", components=[{"type": REACTIONS, "fields": {
            "onShow": {"item": {"ref": "free_ui"}, "trigger": "enable"},
            "onHide": {"item": {"ref": "free_ui"}, "trigger": "disable"},
            "viewer": {"ref": "album_panel"}, "camera": {"ref": "photo_panel"},
            "ball": self.ball_path(), "ballOffset": [0, -1, 0],
            "scaleBall": {"limitMin": 0.5, "limitMax": 2.0, "min": 1.0, "max": 1.6}}}])

    def reactive_colourables(self):
        """Every colourable object hops when hit (and when finished; copies when they come alive)."""
        for file, tree in self.trees.items():
            tree["id"] = "root"
            tree["components"].append(self.animator("Hop"))
            for c in tree["components"]:
                if c["type"] == "Corvale.Tools.TouchCovfefe":
                    c["fields"]["particle"] = [PLAY_SPARKLE]
                if c["type"] == OBJECT_COLOR:
                    c["fields"].update({
                        "onHit": {"item": {"ref": "root"}, "trigger": "Hit"},
                        "startTrigger": {"trigger": "Start"}, "endTrigger": {"trigger": "Done"},
                        "spawnTrigger": {"trigger": "Hit", "delay": 0.2, "maxDelay": 0.9}})
            write(self.template(file), tree)

    def make_reactive(self, n, key, controller, sounds, first=()):
        """A dressing node answers a touch with a squash and its sounds, and a ball's hit
        with its controller's clip (none: no clip); first: components before those."""
        n["id"] = key
        n.setdefault("components", []).extend(
            list(first) + ([self.animator(controller)] if controller else [])
            + [wobble(sounds), reaction_touch(key)])

    def free_play(self, scene, reactive_dressing=None):
        """Adds free play to a level's scene, after scene() wrote the objects' templates;
        reactive_dressing(scene) makes the level's own dressing answer touches and hits."""
        if not FREE_PLAY:
            return
        self.reaction_animations()
        play_sparkle()
        self.ball_template()
        self.reactive_colourables()
        if reactive_dressing:
            reactive_dressing(scene)
        scene["objects"].append(self.reactions_service())
        scene["objects"].append(self.free_play_ui())
        # The album's save button asks a grown-up first.
        scene["objects"].append({"template": "templates/ParentalGate.template.json",
                                 "name": "Parental Gate"})

    # ------------------------------------------------------------ framing
    def object_parts(self, tree):
        """An object's paintable parts: its children but the shadow and the target."""
        return [c for c in tree["children"] if c["name"] not in ("Shadow", "Target")]

    def frame_object(self, tree, place, yaw, mid, dist, fov):
        """The view of an object standing at place (in the world) turned by yaw: the
        camera looks at it from the front, a little above, from where it is largest
        while every part stays clear of the paint UI on every screen shape (mid and
        dist, the authored middle height and distance, are where the search starts).
        Pieces too small for a finger from there get a larger collider. Returns the
        view's position and rotation and the steered camera's target in the
        object's own space (on the view's line of sight, so steering starts where
        the flight ends)."""
        root = framing.matrix_of({"position": place, "rotation": (0, yaw, 0)})
        pieces = framing.pieces_of(self.object_parts(tree), root, self.meshes)
        view = framing.View(math.degrees(math.atan(0.38)), yaw, fov)
        centre = (place[0], place[1] + mid, place[2])
        at, d = framing.frame([[p for *_, world in found for p in world] for _, found in pieces],
                              view, centre, dist, paint_keep_out)
        eye = tuple(at[k] - view.forward[k] * d for k in range(3))
        if WIRE:
            for piece, c, size in framing.touch_areas([p for _, found in pieces for p in found],
                                                      view, at, d):
                piece.setdefault("children", []).append(node("Touch Area", components=[
                    {"type": "BoxCollider", "fields": {"center": r3(c), "size": r3(size)}}]))
        a = math.radians(yaw)
        rel = [at[0] - place[0], at[1] - place[1], at[2] - place[2]]
        local = (rel[0] * math.cos(a) - rel[2] * math.sin(a), rel[1],
                 rel[0] * math.sin(a) + rel[2] * math.cos(a))
        pos, rot = look_pose(eye, at)
        return pos, rot, local

    # ------------------------------------------------------------ the whole level
    def scene(self, objects, start, final, camera, sun, dressing, ambience, extras=(),
              spawns=None, passes=None, free_play_target=(0, 1.0, 0.8), feedback=None,
              delimitor=(50, 10, 70, 70), ground=0.0, music=None):
        """Writes every object's template and returns the level's scene.

        objects: [(name, build, pos, yaw, mid, dist)] in the order of colouring:
        build() returns the object's node, mid is the height the camera looks
        at and dist its distance. start, final: (eye, at) of the start and
        the free-play poses. camera: the main camera's Camera fields; sun: the
        light node; dressing: the scenery node; ambience: the looping ambience
        clip and its volume; music: the level's quiet music loop beneath it
        (clip, volume); extras: more nodes at the end. spawns: {object:
        [(pos, yaw, scale)]} copies coming alive when it is done; passes:
        {object: [(name, eye, at)]} waypoints on the way to it. ground: the
        height of the floor the objects stand on; object and copy positions are
        above it (so a hop keeps them standing on it), poses are in the world.
        A copy placed above the floor stands in a holder at its place.
        feedback() gives an object's touch answers.
        """
        spawns = spawns or {}
        passes = passes or {}
        clip_bank(FEEDBACK, SOUND_NAMES)
        up, down, left, right = delimitor
        colourables, copies, waypoints = [], [], []
        fov = camera.get("fieldOfView", 60)
        for i, (name, build, pos, yaw, mid, dist) in enumerate(objects):
            tree = build()
            tree["transform"] = {"position": r3(pos), "rotation": [0, yaw, 0], "scale": [1, 1, 1]}
            eye, rot, aim = self.frame_object(tree, (pos[0], ground + pos[1], pos[2]), yaw, mid,
                                              dist, fov)
            tree["children"].append(node("Target", aim, id="target", components=[
                {"type": "Corvale.Fablewick.Delimitor",
                 "fields": {"up": up, "down": down, "left": left, "right": right,
                            "globalRotation": [15, yaw, 0]}}] if WIRE else None))
            if WIRE:
                tree["components"] = [
                    {"type": OBJECT_COLOR, "fields": {
                        "idActivation": i, "target": {"ref": "target"},
                        "onTouchSounds": [0, 1], "onTouchEffect": [0], "onTouchParticle": [0],
                        "offsetParticle": [0, mid, 0]}},
                    feedback() if feedback else touch_feedback()]
            file = name.replace(" ", "")
            write(self.template(file), tree)
            self.trees[file] = tree
            key = "object_%s" % file.lower()
            colourables.append({"template": self.template(file), "name": name, "id": key,
                                "transform": tree["transform"]})
            for k, (spos, syaw, sscale) in enumerate(spawns.get(name, [])):
                copy = {"template": self.template(file), "name": "%s Copy %d" % (name, k + 1),
                        "transform": {"position": r3(spos), "rotation": [0, syaw, 0],
                                      "scale": [sscale] * 3}}
                if WIRE:
                    copy["components"] = [{"type": OBJECT_COLOR, "fields": {
                        "idActivation": -1, "isSpawn": True, "spawner": {"ref": key}}}]
                if spos[1]:
                    place = node(copy["name"] + " Place", spos, children=[copy])
                    copy["transform"]["position"] = [0, 0, 0]
                    copy = place
                copies.append(copy)
            for wname, weye, wat in passes.get(name, []):
                wpos, wrot = look_pose(weye, wat)
                waypoints.append(node(wname, wpos, wrot,
                                      components=flight((len(waypoints) + 1) * 10, 1.6,
                                                        waypoint=True)))
            waypoints.append(node("View %s" % name, eye, rot, id="view_%s" % file.lower(),
                                  components=flight((len(waypoints) + 1) * 10, 2.4)))

        start_pos, start_rot = look_pose(*start)
        # Free play comes as near as every object, copies too, stays in view.
        groups = [[p for _, found in framing.pieces_of(
            self.object_parts(self.trees[c["name"].replace(" ", "")]),
            framing.matrix_of({"position": [c["transform"]["position"][0],
                                            ground + c["transform"]["position"][1],
                                            c["transform"]["position"][2]],
                               "rotation": c["transform"]["rotation"]}), self.meshes)
                   for *_, world in found for p in world] for c in colourables]
        groups += [[(c["transform"]["position"][0] + k, ground + c["transform"]["position"][1],
                     c["transform"]["position"][2]) for k in (-0.3, 0.3)]
                   for c in copies if "transform" in c]
        final_eye = framing.fit_overview(groups, final[0], final[1], fov, free_play_keep_out)
        final_pos, final_rot = look_pose(final_eye, final[1])
        # The steered camera turns about a point on the view's line of sight, so
        # free play starts where the flight ends.
        line = [final[1][k] - final_eye[k] for k in range(3)]
        ln = math.sqrt(sum(v * v for v in line))
        line = [v / ln for v in line]
        along = sum((free_play_target[k] - final_eye[k]) * line[k] for k in range(3))
        free_play_target = [final_eye[k] + line[k] * along for k in range(3)]
        waypoints.insert(0, node("View Start", start_pos, start_rot, id="view_start",
                                 components=flight(0, 0)))
        waypoints.append(node("View Final", final_pos, final_rot, id="view_final",
                              components=flight(1000, 3.0)))
        clip, volume = ambience
        loops = [("Ambience", clip, volume)] + ([("Music",) + tuple(music)] if music else [])
        finale = [node("Finale", components=[{"type": "Corvale.Fablewick.Finale", "fields": {
            # The fanfare, then a sparkle over each object done, one by one along the flight.
            "sound": sound("fanfare", FANFARE), "sparkle": FINALE_SPARKLE, "interval": 0.35,
            "lift": 0.9}}])] if WIRE else []
        if WIRE:
            finale_sparkle()
        return {"objects": [
            node("Main Camera", start_pos, start_rot, tag="MainCamera", components=[
                {"type": "Camera", "fields": camera}] + (
                # Turns by the finger's travel alone, the same at every object: a
                # 300 px drag turns about 30 degrees.
                [{"type": "Corvale.Fablewick.CameraManned",
                  "fields": {"type": "Pointer", "sensibility": 5, "speedDistance": False}}]
                if WIRE else [])),
            sun,
            self.painter(),
            dressing,
            node("Colourables", (0, ground, 0), children=colourables),
            node("Spawned Copies", (0, ground, 0), children=copies),
            node("Camera Waypoints", children=waypoints),
            node("Free Play Target", free_play_target, id="target_end"),
            node("Coordinator", components=[
                {"type": "Corvale.Fablewick.Coordinator",
                 "fields": {"targetEnd": {"ref": "target_end"}}}]),
            node("Touch", components=[
                {"type": "Corvale.Tools.TouchEventManager",
                 # Per frame: a finger's 5 px wobble stays a tap, a slow 10 px a
                 # frame drag turns the view.
                 "fields": {"range": "D3", "bubbleTouch": True, "UIBlockRaycast": True,
                            "deadZone": 8}}]),
            node("Sound", components=[{"type": "Corvale.Tools.GlobalSoundEmmiter"}]),
            ] + self.canvas() + [
            ] + [node(name, components=[
                {"type": "AudioSource", "fields": {
                    "clip": c, "loop": True, "playOnAwake": True,
                    "volume": v, "spatialBlend": 0}}]) for name, c, v in loops
            ] + finale + list(extras) + [self.level_progress(), home_button()]}
