"""The sample art of the app: small flat pictures drawn by code.

Each group module listed in GROUPS has a function `pictures()` that yields
(path under resources/, Canvas) pairs. `scripts/make-sample-art.py` runs every
group listed in GROUPS and writes the PNG files. To add pictures, add a module
with `pictures()` and list it here.
"""

GROUPS = [
    "common_ui",
    "indicator",
    "digits",
    "badge",
    "pages",
    "loading",
    "backgrounds",
    "character",
    "manual",
    "login_bonus",
    "effects",
    "tab_screens",
    "home_widgets",
    "picker",
    "converse",
    "converse_screen",
    "presents",
    "home",
    "title",
]
