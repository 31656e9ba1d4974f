#!/usr/bin/env python3
"""Writes content/prefabs/SandboxPlayer.json and SandboxRifleHud.json: the sandbox walker carries
the range's rifle rig (the six rifles switched with Q, the follow camera and time controller of the
bullet camera, the look-ahead readout on the main camera) and the range's rifle controls on a
canvas of their own (reticles, aim marker, zoom slider, scope buttons and dial, zone and distance
readouts). Both are taken from content/scenes/Range.json; the range's pause and board readout stay
behind. The JSON files are the designers' to edit; rerun this only to start them over.
"""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(ROOT, 'content/scenes/Range.json')
OUT = os.path.join(ROOT, 'content/prefabs') + '/'
rng = json.load(open(SRC))
R = {o['name']: o for o in rng['objects']}
RANGE_ONLY = ('PauseButton', 'ResumeButton', 'Readout', 'HitText', 'ScoreText')


def retarget(o):
    """The follow camera and the time controller ride in the player prefab."""
    if isinstance(o, dict): return {k: (v if k == 'name' else retarget(v)) for k, v in o.items()}
    if isinstance(o, list): return [retarget(v) for v in o]
    if o in ('FollowCamera', 'TimeController'): return 'Player/' + o
    return o


player = retarget(copy.deepcopy(R['Player']))
player['//'] = ("A first-person rig to walk the hills with, armed as on the range: capsule, "
                "character motor, look and input controllers (keys, mouse or the touch rig), the "
                "world camera with its look-ahead readout, the rifle camera, the six rifles (Q "
                "switches), the follow camera and time controller of the bullet camera. It stands "
                "on the scene's ground where it is put; its controls are SandboxRifleHud's canvas.")
player.pop('transform', None)
player['components'].insert(0, {"type": "PlaceOnTerrain", "offset": 1.0})
follow = retarget(copy.deepcopy(R['FollowCamera']))
for c in follow['components']:
    if 'HideWhileOn' in c:
        c['HideWhileOn'] = [p for p in c['HideWhileOn'] if p[len('Canvas/'):] not in RANGE_ONLY]
time = retarget(copy.deepcopy(R['TimeController']))
player['children'] += [follow, time]
json.dump(player, open(OUT + 'SandboxPlayer.json', 'w'), indent=1)

canvas = copy.deepcopy(R['Canvas'])
canvas['//'] = "The rifle's controls and readouts, as on the range."
canvas['children'] = [c for c in canvas['children'] if c['name'] not in RANGE_ONLY]
# One of the two scope buttons at a time: raise while the scope is down, lower while it is up.
for c in canvas['components']:
    if c['type'] == 'ScopeControlsView':
        c.update({"raise": "Canvas/ScopeButton", "lower": "Canvas/ScopeDownButton"})
# Walking the hills the thumbs hold the rig: left-handed players get it mirrored (the aim-offset
# arrows keep their own sides).
canvas['components'].append({"type": "HandedLayout", "rig": "TouchRig",
                             "keepSides": ["TouchRig/OffsetLeft", "TouchRig/OffsetRight"]})
json.dump(canvas, open(OUT + 'SandboxRifleHud.json', 'w'), indent=1)
