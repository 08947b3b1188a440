"""The home characters: a simple drawn body per character, costume and pose, and the
eye and mouth frames laid over it per pose and face (the names the character display reads), with
the character's layout and face files; and the display's speech balloon and event-skip button.

Bodies and frames are 240 x 480 pictures of the same size, so that a frame placed
with its top-left corner on the body's lines up; frames are transparent
but for the eyes or the mouth. The layout file shows the body at 480 x 960.
"""
import json

from .canvas import Canvas
from .palette import PAPER, PINK, PINK_DARK, WHITE

CHARA = "image/in_character/"
W, H = 240, 480
SKIN = (255, 226, 206)
SKIN_SHADE = (240, 200, 180)
LINE = (92, 60, 52)

# Per character: hair colour, eye colour and the outfits by costume number.
CHARAS = {
    "akari": {"hair": (196, 110, 86), "eye": (150, 70, 60),
              "costumes": {0: ((52, 64, 110), (220, 60, 70)), 1: ((236, 140, 170), (250, 230, 120))}},
    "tsubame": {"hair": (48, 44, 60), "eye": (70, 90, 150),
                "costumes": {0: ((52, 64, 110), (90, 160, 220)), 1: ((170, 210, 240), (255, 255, 255))}},
    "shion": {"hair": (176, 160, 210), "eye": (120, 80, 170),
              "costumes": {0: ((250, 244, 230), (140, 110, 190))}},
}
POSES = ["pose01", "pose02", "pose03"]
FACES = ["1", "2", "3"]
# Eye frames: open, half shut, shut. Mouth frames: closed, then opening wider.
FRAMES = {"eye": 3, "mouth": 4}
EYES_Y = 122
EYE_L, EYE_R = 98, 142
MOUTH_Y = 156


def prefix(name, costume):
    return name if costume == 0 else "%s_c%02d" % (name, costume)


def body(name, costume, pose):
    info = CHARAS[name]
    dress, accent = info["costumes"][costume]
    hair = info["hair"]
    c = Canvas(W, H)
    # Hair behind the head.
    c.round_rect(54, 60, 132, 190 if name != "tsubame" else 130, 50, hair)
    # Legs and shoes.
    for x in (98, 130):
        c.round_rect(x, 360, 14, 96, 6, SKIN)
        c.round_rect(x - 4, 448, 22, 14, 6, LINE)
    # Arms (behind or in front of the dress by pose).
    if pose == "pose01":
        arms = [((78, 220), (58, 330)), ((162, 220), (182, 330))]
    elif pose == "pose02":
        arms = [((78, 220), (58, 330)), ((162, 220), (200, 150))]
    else:
        arms = [((80, 222), (112, 282)), ((160, 222), (128, 282))]
    # Dress: a bodice and a flared skirt.
    c.round_rect(80, 200, 80, 90, 18, dress)
    c.polygon([(84, 270), (156, 270), (186, 372), (54, 372)], dress)
    c.rect(54, 364, 132, 8, tuple(max(0, v - 30) for v in dress))
    # Collar ribbon or sash.
    c.polygon([(120, 212), (100, 200), (100, 226)], accent)
    c.polygon([(120, 212), (140, 200), (140, 226)], accent)
    c.circle(120, 212, 6, accent)
    for (x0, y0), (x1, y1) in arms:
        c.line(x0, y0, x1, y1, 18, dress)
        c.circle(x1, y1, 10, SKIN)
    # Neck and head.
    c.round_rect(110, 170, 20, 34, 8, SKIN_SHADE)
    c.ellipse(120, 120, 60, 64, SKIN)
    # Cheeks.
    c.ellipse(86, 146, 10, 6, (250, 170, 170, 120))
    c.ellipse(154, 146, 10, 6, (250, 170, 170, 120))
    # Fringe over the forehead, and side locks.
    c.polygon([(58, 110), (70, 62), (120, 48), (170, 62), (182, 110), (160, 84), (132, 96), (120, 80), (100, 96),
               (78, 84)], hair)
    c.round_rect(52, 90, 18, 110, 9, hair)
    c.round_rect(170, 90, 18, 110, 9, hair)
    if name == "akari":
        c.sakura(170, 70, 12, (250, 160, 190))
    elif name == "shion":
        c.round_rect(104, 44, 32, 10, 5, (140, 110, 190))
    return c


def eye_frame(name, face, i):
    colour = CHARAS[name]["eye"]
    c = Canvas(W, H)
    for x in (EYE_L, EYE_R):
        if i == 2 or (face == "2" and i == 1):
            # Closed: a lash line (a smile arc for the happy face).
            if face == "2":
                c.polyline([(x - 10, EYES_Y + 2), (x, EYES_Y - 6), (x + 10, EYES_Y + 2)], 3.5, LINE)
            else:
                c.polyline([(x - 10, EYES_Y), (x, EYES_Y + 4), (x + 10, EYES_Y)], 3.5, LINE)
            continue
        ry = {"1": 12, "2": 9, "3": 15}[face]
        rx = {"1": 9, "2": 9, "3": 11}[face]
        if i == 1:
            ry = ry * 0.5
        c.ellipse(x, EYES_Y + (ry * 0.3 if i == 1 else 0), rx + 2, ry + 2, LINE)
        c.ellipse(x, EYES_Y + (ry * 0.3 if i == 1 else 0), rx, ry, colour)
        c.circle(x - 3, EYES_Y - ry * 0.4, 3, WHITE)
        # Brows rise towards the middle of the face: a gentle look.
        outer, inner = (x - rx - 2, x + rx) if x == EYE_L else (x + rx + 2, x - rx)
        c.line(outer, EYES_Y - ry - 4, inner, EYES_Y - ry - 6, 3, LINE)
    return c


def mouth_frame(face, i):
    c = Canvas(W, H)
    x, y = 120, MOUTH_Y
    if i == 0:
        if face == "3":
            c.ellipse(x, y, 4, 4, (190, 80, 90))
        else:
            width = 9 if face == "1" else 12
            c.polyline([(x - width, y - 2), (x, y + 3), (x + width, y - 2)], 3, (190, 80, 90))
        return c
    open_h = {1: 4, 2: 8, 3: 11}[i] + (2 if face == "3" else 0)
    width = {"1": 8, "2": 11, "3": 6}[face]
    c.ellipse(x, y + 1, width, open_h, (170, 60, 70))
    c.ellipse(x, y + 1 + open_h * 0.45, width * 0.6, open_h * 0.4, (240, 130, 140))
    return c


def layout_file(name):
    return {
        "default": {"pose": "pose01", "face": "1"},
        "base": {"pose": {"image": "%s_pose01_base.png" % name, "disp_w": 480, "disp_h": 960}, "offset_y": 60},
        "eye": {"template": {"image": "%s_pose01_01_eye_00.png" % name}},
        "mouth": {"template": {"image": "%s_pose01_01_mouth_00.png" % name}},
    }


def face_file():
    return {pose: {face: {part: {"pattern": count} for part, count in FRAMES.items()} for face in FACES}
            for pose in POSES}


def balloon():
    # The balloon the spoken line stands on, shown at its own size (560 x 180).
    c = Canvas(560, 180)
    c.round_rect(4, 8, 552, 168, 36, (0, 0, 0, 40))
    c.round_rect(0, 0, 552, 164, 36, PINK)
    c.round_rect(5, 5, 542, 154, 31, PAPER)
    return c


def skip_button(pressed):
    # A pill with a fast-forward mark, 160 x 56.
    c = Canvas(160, 56)
    fill = PINK_DARK if pressed else PINK
    c.round_rect(0, 3, 160, 53, 26, (0, 0, 0, 48))
    c.round_rect(0, 0, 160, 50, 25, WHITE)
    c.round_rect(3, 3, 154, 44, 22, fill)
    for x in (62, 84):
        c.polygon([(x, 13), (x + 20, 25), (x, 37)], WHITE)
    return c


def as_json(data):
    return (json.dumps(data, ensure_ascii=False, indent=2, sort_keys=True) + "\n").encode("utf-8")


def pictures():
    yield "image/text_win.png", balloon()
    yield "image/btn_eventskip.png", skip_button(False)
    yield "image/btn_eventskip_tapped.png", skip_button(True)
    for name, info in CHARAS.items():
        yield "json/chara_%s_layout.json" % name, as_json(layout_file(name))
        yield "json/chara_%s_face.json" % name, as_json(face_file())
        for costume in sorted(info["costumes"]):
            p = prefix(name, costume)
            for pose in POSES:
                yield CHARA + "%s_%s_base.png" % (p, pose), body(name, costume, pose)
                for face in FACES:
                    for part, count in FRAMES.items():
                        for i in range(count):
                            frame = eye_frame(name, face, i) if part == "eye" else mouth_frame(face, i)
                            yield CHARA + "%s_%s_%02d_%s_%02d.png" % (p, pose, int(face), part, i), frame
