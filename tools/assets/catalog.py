"""What the game takes from the packages: species, their clips and sizes, props, skies,
terrain pictures, sounds and fonts."""
import colorsys

SKIN_SIZE = 512  # longest side of an animal skin on a phone
A = "art/animation/quadraped/%s.dae.cached.psa"
M = "art/meshes/skeletal/%s.dae.cached.pmd"
T = "art/textures/skins/skeletal/%s.cached.dds"


def clips(idle, walk, run, death, attack=None):
    c = {"Idle": (A % idle, "Loop"), "Walk": (A % walk, "Loop"), "Run": (A % run, "Loop"),
         "Death": (A % death, "ClampForever")}
    if attack:
        c["Attack"] = (A % attack, "Once")
    return c


# length: metres from nose (or antlers) to tail along the body, true to life.
ANIMALS = [
    {"name": "Stag", "file": "stag", "mesh": M % "deer_mesh", "length": 1.9,
     "texture": T % "animal_deer_02.png",
     "parts": [("art/meshes/props/deer_antlers.dae.cached.pmd", "antler",
                T % "animal_deer_01.png", 0.5)],
     "clips": clips("deer_idle_01", "deer_walk_01", "deer_run_01", "deer_death_01",
                    "deer_attack_01")},
    {"name": "Deer", "file": "deer", "mesh": M % "deer_mesh", "length": 1.7,
     "texture": T % "animal_deer_03.png",
     "clips": clips("deer_idle_02", "deer_walk_01", "deer_run_01", "deer_death_02",
                    "deer_attack_01")},
    {"name": "Bear", "file": "bear", "mesh": M % "bear", "length": 2.2, "zombie": True,
     "eyes": ("Ursidae_Head", (0.24, 2.46, -2.62)),
     "texture": T % "animal_bear_brown.png",
     "clips": clips("bear_idle_01", "bear_walk", "bear_run", "bear_death_01",
                    "bear_attack_01")},
    {"name": "Wolf", "file": "wolf", "mesh": M % "wolf", "length": 1.6, "zombie": True,
     "eyes": ("Head", (0.13, 1.93, -1.5)),
     "texture": T % "animal_wolf_grey.png",
     "clips": clips("wolf_idle_02", "wolf_walk", "wolf_run", "wolf_death_01",
                    "wolf_attack_01")},
    {"name": "Boar", "file": "boar", "mesh": M % "animal_boar", "length": 1.5,
     "texture": T % "animal_boar_01.png",
     "clips": clips("animal_boar_idle_02", "animal_boar_walk_01", "animal_boar_run_01",
                    "animal_boar_death_01", "animal_boar_attack_01")},
    {"name": "Pig", "file": "pig", "mesh": M % "pig", "length": 1.4,
     "texture": T % "animal_pig_01.png",
     "clips": clips("animal_pig_idle_01", "animal_pig_walk_01", "animal_pig_run_01",
                    "animal_pig_death_01", "animal_pig_attack_01")},
    {"name": "Lion", "file": "lion", "mesh": M % "animal_lion", "length": 2.8, "zombie": True,
     "eyes": ("head", (0.2, 2.68, -2.38)),
     "texture": T % "animal_lion.png",
     # No attack in the source: the charge (one run cycle, played once) stands in.
     "clips": clips("lion_idle_01", "lion_walk", "lion_run", "lion_death", "lion_run")},
    {"name": "Zebra", "file": "zebra", "mesh": M % "zebra", "length": 2.4,
     "texture": T % "animal_zebra.dds",
     "clips": clips("zebra_idle", "zebra_walk", "zebra_run", "zebra_death", "zebra_attack")},
    {"name": "Elephant", "file": "elephant", "mesh": M % "elephant_african_bush",
     "length": 4.0, "texture": T % "animal-elephant-base.dds",
     "clips": clips("elephant_african_bush_idle_01", "elephant_african_bush_walk",
                    "elephant_asian_run", "elephant_african_bush_death",
                    "elephant_african_bush_attack_melee_01")},
    {"name": "Hippo", "file": "hippo", "mesh": M % "fauna_hippopotamus", "length": 3.4,
     "zombie": True, "eyes": ("Hippopotamidae_Head", (0.36, 3.45, -2.6)), "texture": T % "fauna_hippopotamus_01.png",
     "clips": clips("hippopotamus_idle_01", "hippopotamus_walk", "hippopotamus_trot",
                    "hippopotamus_death", "hippopotamus_attack")},
    {"name": "Rhinoceros", "file": "rhino", "mesh": M % "rhino", "length": 3.4,
     "texture": T % "animal_rhino.png",
     "clips": clips("rhino_idle", "rhino_walk", "rhino_run", "rhino_death", "rhino_attack")},
    {"name": "Fox", "file": "fox", "mesh": M % "fox", "length": 1.05,
     "texture": T % "animal_fox_red.png",
     "clips": clips("fox_idle", "fox_walk", "fox_run", "fox_death", "fox_run")},
]


def zombie_recolor(px):
    """Rotting fur: desaturated, shifted towards a sickly green-grey and darkened."""
    r, g, b, a = px
    h, l, s = colorsys.rgb_to_hls(r / 255.0, g / 255.0, b / 255.0)
    l = l * 0.62
    s = min(1.0, s * 0.25 + 0.12)
    h = 0.22
    rr, gg, bb = colorsys.hls_to_rgb(h, l, s)
    return (round(rr * 255), round(gg * 255), round(bb * 255), 255)


PROP_TEXTURE_SIZE = 256
SKY_SIZE = 512
G = "art/meshes/gaia/%s.dae.cached.pmd"
GT = "art/textures/skins/gaia/%s.cached.dds"

# Trees and rocks are drawn a metre to a unit (the source keeps its trees small for its
# map scale; ours stand at their real height); grass at the animals' scale.
PROPS = [
    {"name": "Fir", "file": "forest_fir", "scale": 1.0,
     "parts": [(G % "fir_tree_tall_1", GT % "tree_fir_tall_1.png")]},
    {"name": "Birch", "file": "forest_birch", "scale": 1.0,
     "parts": [(G % "euro_birch_01", GT % "birch_tree_02.png")]},
    {"name": "Mossy Rock", "file": "forest_rock", "scale": 1.0,
     "parts": [(G % "wrld_rock_highland1", GT % "wrld_rock_highlands_moss.dds")]},
    {"name": "Grass", "file": "forest_grass", "scale": 0.4,
     "parts": [(G % "wrld_grass_1", GT % "wrld_med_plant.png")]},
    {"name": "Snowy Fir", "file": "snow_fir", "scale": 1.0,
     "parts": [(G % "fir_tree_tall_2", GT % "tree_fir_tall_3.png")]},
    {"name": "Snowy Rock", "file": "snow_rock", "scale": 1.0,
     "parts": [(G % "wrld_rock_snow2", GT % "wrld_rock_snow1.dds")]},
    {"name": "Winter Bush", "file": "snow_bush", "scale": 0.6,
     "parts": [(G % "temp_bush_01", GT % "temperate_tree_08.png")]},
    {"name": "Date Palm", "file": "desert_palm", "scale": 1.0,
     "parts": [(G % "tree_palm_date_b", GT % "tree_palmdate_a.dds")]},
    {"name": "Acacia", "file": "desert_acacia", "scale": 1.0,
     "parts": [(G % "trees/trunks/acacia_06", GT % "acacia.png"),
               (G % "trees/leaves/acacia_06", GT % "acacia.png")]},
    {"name": "Desert Rock", "file": "desert_rock", "scale": 1.0,
     "parts": [(G % "stone_granite_me_a", GT % "stone_desert_small_a.dds")]},
    {"name": "Dry Bush", "file": "desert_bush", "scale": 0.6,
     "parts": [(G % "bush_dese_a_1", GT % "bush_desert_a.dds")]},
]

# Environment index order: Snow, Forest, Desert.
SKIES = [("Snow", "overcast"), ("Forest", "cumulus"), ("Desert", "desert")]

# Ground pictures (the base layer, the steep-slope layer and the hollows' layer per environment).
TERRAIN_SIZE = 512
TT = "art/textures/terrain/types/%s.cached.dds"
TERRAIN = [
    (TT % "alpine_grass_a.png", "forest_grass.png"),
    (TT % "alpine_cliff_a.dds", "forest_cliff.png"),
    (TT % "alpine_dirt.dds", "forest_mud.png"),
    (TT % "alpine_snow_a.dds", "snow_ground.png"),
    (TT % "alpine_cliff_snow.dds", "snow_cliff.png"),
    (TT % "desert_sand_dunes_100.dds", "desert_sand.png"),
    (TT % "desert_cliff_2.dds", "desert_cliff.png"),
]

ZA = "audio/"
RE = "/usr/share/games/redeclipse/data/sounds/"
C2 = "/usr/share/games/cube2/packages/sounds/"
LU = "/usr/share/games/lugaru/Sounds/"
SOUNDS = [
    ("cube2-data", C2 + "q009/rifle.ogg", "rifle/shot1.ogg"),
    ("cube2-data", C2 + "q009/rifle2.ogg", "rifle/shot2.ogg"),
    ("cube2-data", C2 + "q009/rifle3.ogg", "rifle/shot3.ogg"),
    ("redeclipse-data", RE + "weapons/rifle/primary.ogg", "rifle/shot_heavy1.ogg"),
    ("redeclipse-data", RE + "weapons/rifle/primary2.ogg", "rifle/shot_heavy2.ogg"),
    ("redeclipse-data", RE + "weapons/rifle/primary3.ogg", "rifle/shot_heavy3.ogg"),
    ("redeclipse-data", RE + "weapons/rifle/reload.ogg", "rifle/bolt.ogg"),
    ("redeclipse-data", RE + "weapons/reload.ogg", "rifle/reload.ogg"),
    ("cube2-data", C2 + "aard/outofammo.wav", "rifle/dry_fire.wav"),
    ("0ad-data", ZA + "attack/impact/fleshimp_10.ogg", "impacts/flesh1.ogg"),
    ("0ad-data", ZA + "attack/impact/fleshimp_11.ogg", "impacts/flesh2.ogg"),
    ("0ad-data", ZA + "attack/impact/arrow_dirt_01.ogg", "impacts/ground.ogg"),
    ("0ad-data", ZA + "attack/impact/arrow_wood_01.ogg", "impacts/wood.ogg"),
    ("0ad-data", ZA + "attack/impact/arrow_stone_01.ogg", "impacts/stone.ogg"),
    ("0ad-data", ZA + "actor/fauna/death/Animal_death_generic_10.ogg", "animals/death1.ogg"),
    ("0ad-data", ZA + "actor/fauna/death/Animal_death_generic_12.ogg", "animals/death2.ogg"),
    ("0ad-data", ZA + "actor/fauna/death/Animal_death_generic_13.ogg", "animals/death3.ogg"),
    ("0ad-data", ZA + "actor/fauna/animal/elephant_attack1.ogg", "animals/elephant_call.ogg"),
    ("0ad-data", ZA + "actor/fauna/animal/elephant_death1.ogg", "animals/elephant_death.ogg"),
    ("0ad-data", ZA + "actor/fauna/animal/lion_attack1.ogg", "animals/lion_roar.ogg"),
    ("0ad-data", ZA + "actor/fauna/animal/pig_10.ogg", "animals/pig_call.ogg"),
    ("0ad-data", ZA + "actor/fauna/animal/pig_death.ogg", "animals/pig_death.ogg"),
    ("0ad-data", ZA + "actor/fauna/animal/horse_idle1.ogg", "animals/zebra_call.ogg"),
    ("0ad-data", ZA + "actor/fauna/death/death_horse_12.ogg", "animals/zebra_death.ogg"),
    ("lugaru-data", LU + "Growl.ogg", "animals/growl1.ogg"),
    ("lugaru-data", LU + "Growl2.ogg", "animals/growl2.ogg"),
    ("lugaru-data", LU + "BarkGrowl.ogg", "animals/bark_growl.ogg"),
    ("redeclipse-data", RE + "ambience/forest1.ogg", "ambience/forest1.ogg"),
    ("redeclipse-data", RE + "ambience/forest2.ogg", "ambience/forest2.ogg"),
    ("0ad-data", ZA + "ambient/dayscape/day_temperate_11.ogg", "ambience/forest_day.ogg"),
    ("0ad-data", ZA + "ambient/weather/snowstorm_11.ogg", "ambience/snowstorm.ogg"),
    ("0ad-data", ZA + "ambient/weather/wind_11.ogg", "ambience/wind.ogg"),
    ("0ad-data", ZA + "ambient/weather/rain_12.ogg", "ambience/rain.ogg"),
    ("0ad-data", ZA + "music/Mountain_Idyll.ogg", "music/menu.ogg"),
    ("0ad-data", ZA + "music/Harvest_Moon.ogg", "music/hunt.ogg"),
    ("redeclipse-data", RE + "interface/press.ogg", "ui/click.ogg"),
    ("redeclipse-data", RE + "interface/back.ogg", "ui/back.ogg"),
    ("redeclipse-data", RE + "interface/change.ogg", "ui/change.ogg"),
]

# Pictures taken as they are: (package, path, file under content/textures/, author, licence).
PICTURES = [
    ("redeclipse-data", "/usr/share/games/redeclipse/data/textures/hud/zoom.png",
     "hud/scope_overlay.png", "Red Eclipse Team", "CC-BY-SA-3.0 or later"),
]

FONTS = [
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"),
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"),
    ("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
     "DejaVuSansCondensed-Bold.ttf"),
    ("/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf", "DSEG7Classic-Bold.ttf"),
    # CFF outlines: for FreeType, not Dear ImGui's own rasteriser.
    ("/usr/share/fonts/opentype/b612/B612-Regular.otf", "opentype/B612-Regular.otf"),
    ("/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf",
     "opentype/BebasNeue-Regular.otf"),
]
