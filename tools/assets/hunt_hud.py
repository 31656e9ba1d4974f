#!/usr/bin/env python3
"""Writes content/prefabs/HuntPlayer.json and HuntHud.json: the hunter's rig (the range rig with the
six rifles, their dummies, AnimalCamera, follow camera, time controller and touch rig) and the
gameplay HUD canvas. The rifle controls and reticles are taken from content/scenes/Range.json.
The JSON files are the designers' to edit; rerun this only to start them over.
"""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC=os.path.join(ROOT, 'content/scenes/Range.json')
OUT=os.path.join(ROOT, 'content/prefabs') + '/'
rng=json.load(open(SRC))
R={o['name']:o for o in rng['objects']}
canvasR={c['name']:c for c in R['Canvas']['children']}

RIFLES=[f"Player/Head/FPSCamera/Rifle{n}" for n in range(6)]

def retarget(o):
    """Range paths -> hunt paths."""
    if isinstance(o,dict): return {k:(v if k=='name' else retarget(v)) for k,v in o.items()}
    if isinstance(o,list): return [retarget(v) for v in o]
    if isinstance(o,str):
        for moved in ('ZoomSlider','ScopeButton','ScopeDownButton','ZoomDial'):
            if o=='Canvas/'+moved or o.startswith('Canvas/'+moved+'/'): return 'HUD/Canvas/ScopeControls/'+o[7:]
        if o.startswith('Canvas/'): return 'HUD/'+o
        if o=='Canvas': return 'HUD/Canvas'
        if o in ('FollowCamera','TimeController','TouchRig'): return 'Player/'+o
        return o
    return o

# ---------------- HuntPlayer ----------------
player=copy.deepcopy(R['Player'])
player['//']="The hunter: first-person rig with the six rifles of the shop in shop order (only the one chosen in the shop is shown, by the HUD), their dummies for the bullet camera's look back, the follow camera, the time controller and the touch controls. Cross-prefab references name the HUD by its scene path (HUD/Canvas/...)."
player['transform']={'position':[0,1.0,0]}
player=retarget(player)
for c in player['components']:
    if c['type']=='GunHanddle':
        # Empty: it takes the rifles that are active when it starts, i.e. the chosen one.
        del c['Guns']
head=player['children'][0]
kids=[]
for ch in head['children']:
    if ch['name']=='FPSCamera':
        cam=ch
        # The hunt's cameras draw the environment's sky, which meets the fogged hills.
        for comp in cam['components']:
            if comp['type']=='Camera': comp['clearFlags']='Skybox'
        cam['components'].append({"type":"ColorTintEffect","enabled":False,"color":[1,1,1,1],"saturation":1})
        # AnimalCamera right after GunCamera
        newk=[]
        for k in cam['children']:
            if k['name'].startswith('Rifle'):
                n=int(k['name'][5:])
                for comp in k['components']:
                    if comp['type']=='Gun':
                        comp['firstGun']=f"Player/Head/DummyGun{n}"
                        comp['gunHideParts']=["Player/TouchRig","HUD/Canvas/TopBar","HUD/Canvas/ScopeControls"]
            newk.append(k)
            if k['name']=='GunCamera':
                newk.append({"name":"AnimalCamera","//":"Draws the animals layer over everything (the infrared view switches it on).",
                  "components":[{"type":"Camera","enabled":False,"fieldOfView":60,"depth":0.5,"nearClipPlane":0.1,"farClipPlane":1500,
                                 "clearFlags":"Depth","cullingMask":["Animals"]}]})
        cam['children']=newk
        kids.append(cam)
    elif ch['name']=='FirstGun':
        for n in range(6):
            d=copy.deepcopy(ch); d['name']=f"DummyGun{n}"; d['active']=False
            for comp in d.get('components',[]):  # each dummy shows its own rifle's model
                if comp['type']=='ModelInstance': comp['model']=f"models/rifles/rifle{n}.glb"
            kids.append(d)
    else:
        kids.append(ch)
head['children']=kids
fc=copy.deepcopy(R['FollowCamera']); fc['transform']={'position':[0,0,0]}
for comp in fc['components']:
    if comp['type']=='Camera': comp['clearFlags']='Skybox'
tc=copy.deepcopy(R['TimeController'])
tc=retarget(tc)
for c in tc['components']:
    for k,v in list(c.items()):
        if v=='TimeController': c[k]='Player/TimeController'
player['children'].append(fc)
player['children'].append(tc)
player['children'].append({"prefab":"TouchControls","name":"TouchRig"})
json.dump(player,open(OUT+'HuntPlayer.json','w'),indent=1)

# ---------------- HuntHud ----------------
def rect(amin,amax,pivot,pos,size):
    return {"type":"RectTransform","anchorMin":amin,"anchorMax":amax,"pivot":pivot,"anchoredPosition":pos,"sizeDelta":size}
def at(anchor,pos,size,pivot=(0.5,0.5)):
    return rect(list(anchor),list(anchor),list(pivot),list(pos),list(size))
FULL=rect([0,0],[1,1],[0.5,0.5],[0,0],[0,0])
WHITE=[0.95,0.96,0.92,1]
GOLD=[1,0.85,0.3,1]
def outline():
    return {"type":"Shadow","effectColor":[0,0,0,0.85],"effectDistance":[2,-2]}
def text(name,txt,rt,size=28,color=WHITE,align="MiddleCenter",active=True,extra=None,bold=True):
    o={"name":name,"components":[rt,{"type":"Text","text":txt,"fontSize":size,"alignment":align,"color":color,"raycastTarget":False},outline()]}
    if not active: o['active']=False
    if extra: o['components']+=extra
    return o
def image(name,rt,color,active=True,extra=None,children=None,raycast=False,**kw):
    img={"type":"Image","color":color,"raycastTarget":raycast}; img.update(kw)
    o={"name":name,"components":[rt,img]}
    if extra: o['components']+=extra
    if not active: o['active']=False
    if children: o['children']=children
    return o
def button(name,label,rt,method,target="HUD/GameController",component="GamePlay_UI_Handler_KT1",size=30,color=[0.1,0.13,0.11,0.85],calls=None):
    onclick=calls if calls is not None else [{"target":target,"component":component,"method":method}]
    return {"name":name,"components":[rt,{"type":"Image","color":color},{"type":"Button","onClick":onclick}],
            "children":[text("Label",label,FULL,size)]}
GC="HUD/GameController"

children=[]
children.append(image("BloodImage",FULL,[0.6,0,0,0.35],active=False))
for n in ("Reticle0","Reticle1","Reticle2","SimpleAim","ShotZone","ShotDistance"):
    children.append(retarget(copy.deepcopy(canvasR[n])))
# Scope controls: right side, where the right thumb rests
sc=[]
zs=retarget(copy.deepcopy(canvasR['ZoomSlider']))
zs['components'][0]=at((1,0.5),(-60,40),(36,340))
sc.append(zs)
scope=retarget(copy.deepcopy(canvasR['ScopeButton']))
scope['components'][0]=at((1,0),(-230,150),(140,70))
sc.append(scope)
down=retarget(copy.deepcopy(canvasR['ScopeDownButton']))
down['components'][0]=at((1,0),(-230,64),(140,70))
down['children'][0]['components'][1]['text']="LOWER"
sc.append(down)
dial=retarget(copy.deepcopy(canvasR['ZoomDial']))
dial['components'][0]=at((1,0),(-380,110),(84,84))
sc.append(dial)
for o in sc:
    for ch in o.get('children',[]):
        for comp in ch['components']:
            if comp['type']=='Text': ch['components'].append(outline()); break
children.append({"name":"ScopeControls","components":[FULL],"children":sc})

top=[]
top.append(button("PauseButton","II",at((0,1),(56,-52),(76,76)),"OnTapPause",size=36))
top.append(button("InfraredButton","IR",at((0,1),(148,-52),(76,76)),None,size=30,calls=[]))
top.append(image("InfraredGauge",at((0,1),(148,-100),(76,10)),[1,0.35,0.2,0.9],imageType="Filled",fillMethod="Horizontal",fillAmount=1))
top.append(text("TimerText","0:00",at((0.5,1),(0,-44),(240,60)),44))
top.append(text("Timeup","TIME UP",at((0.5,1),(0,-100),(300,44)),34,color=[1,0.3,0.25,1],active=False))
top.append(text("Cash","$ 0",at((1,1),(-24,-40),(260,44),pivot=(1,0.5)),32,color=GOLD,align="MiddleRight"))
top.append(text("KillsLabel","KILLS",at((1,1),(-124,-82),(120,36),pivot=(1,0.5)),22,align="MiddleRight"))
top.append(text("HuntedAnimal","0/0",at((1,1),(-24,-82),(96,40),pivot=(1,0.5)),30,align="MiddleRight"))
# Ammunition: the magazine's cartridges, the chamber's, then the spare count.
ammo=[]
ammo.append(text("Spare","",at((1,1),(-24,-124),(70,30),pivot=(1,0.5)),22,align="MiddleRight"))
ammo.append(image("Chamber",at((1,1),(-102,-124),(12,30),pivot=(1,0.5)),[0.93,0.76,0.33,1],extra=[outline()]))
for n in range(12):
    ammo.append(image(f"Round{n}",at((1,1),(-122-n*14,-124),(9,24),pivot=(1,0.5)),[0.93,0.76,0.33,1],extra=[outline()]))
top.append({"name":"Ammo","components":[FULL,{"type":"AmmoCounter","chamber":"HUD/Canvas/TopBar/Ammo/Chamber",
  "rounds":[f"HUD/Canvas/TopBar/Ammo/Round{n}" for n in range(12)],"spare":"HUD/Canvas/TopBar/Ammo/Spare"}],"children":ammo})
children.append({"name":"TopBar","components":[FULL],"children":top})

hit=retarget(copy.deepcopy(canvasR['HitText']))
for ch in [hit]+hit['children']: ch['components'].append(outline())
children.append(hit)
st=retarget(copy.deepcopy(canvasR['ScoreText'])); st['components'].append(outline())
children.append(st)

# Tutorial: five overlays, each pointing at one real control.
def hint(name,txt,rt):
    typer=[{"type":"AutoType","letterPause":0.02,"StartTime":0.1,"guiText":f"HUD/Canvas/{name}/Text","message1":txt}]
    return image(name,rt,[0.02,0.04,0.03,0.78],active=False,children=[text("Text","",rect([0,0],[1,1],[0.5,0.5],[0,0],[-24,-12]),24,extra=typer)])
children.append(hint("Tutorial0","Drag the right half of the screen or move the mouse to look",at((0.5,0.5),(0,-140),(700,70))))
children.append(hint("Tutorial1","SCOPE raises the scope; the slider and the dial zoom it",at((0.5,0.5),(0,150),(640,70))))
children.append(hint("Tutorial2","Tap fire or click when the aim turns green on an animal",at((0.5,0.5),(0,-150),(640,70))))
children.append(hint("Tutorial3","II pauses the hunt; in the boss hunt IR sees through cover",at((0,1),(380,-150),(640,70))))
children.append(hint("Tutorial4","Coins and kills: reach the kill target to win the level",at((1,1),(-330,-180),(600,70))))

def panel(name,title,kids,active=False,extra=None,box=(760,460)):
    inner=image("Box",at((0.5,0.5),(0,0),box),[0.06,0.08,0.07,0.97],children=[text("Title",title,at((0.5,1),(0,-44),(box[0]-40,60)),44,color=GOLD)]+kids)
    o=image(name,FULL,[0,0,0,0.55],active=active,raycast=True,children=[inner],extra=extra)
    return o
B=(0.5,0)
brief=text("BriefingText","",rect([0,0],[1,1],[0.5,0.5],[0,20],[-60,-180]),28,extra=None)
children.append(panel("ObjectivePanel","MISSION",[brief,button("OK","OK",at(B,(0,60),(200,72)),"OnObjectiveOk",size=34)],active=True,
   extra=[{"type":"TypingText","DlgBar_Text":"HUD/Canvas/ObjectivePanel/Box/BriefingText"}]))
children.append(panel("PausePanel","PAUSED",[
    button("Resume","RESUME",at((0.5,0.5),(0,50),(300,72)),"OnTapResume",size=32),
    button("Restart","RESTART",at((0.5,0.5),(-160,-60),(280,72)),"OnTapRestart",size=30),
    button("Home","HOME",at((0.5,0.5),(160,-60),(280,72)),"OnTapHome",size=30)],box=(720,400)))
summary=lambda p:[text("KillText","",at((0.5,0.5),(-150,-150 if p else 20),(280,48)),30),
                  text("CoinText","",at((0.5,0.5),(150,-150 if p else 20),(280,48)),30,color=GOLD)]
children.append(panel("GoodJobPanel","GOOD JOB",[
    text("StoryText","",rect([0,0],[1,1],[0.5,0.5],[0,10],[-60,-220]),28,active=False)]+summary(True),
    extra=[{"type":"HuntSummary","killText":"HUD/Canvas/GoodJobPanel/Box/KillText","coinText":"HUD/Canvas/GoodJobPanel/Box/CoinText"}]))
children.append(panel("SuccessPanel","LEVEL COMPLETE",summary(False)+[
    button("Next","NEXT",at(B,(0,150),(300,72)),"OnTapNext",size=32),
    button("Restart","RESTART",at(B,(-160,60),(280,72)),"OnTapRestart_Success",size=30),
    button("Home","HOME",at(B,(160,60),(280,72)),"OnTapHome",size=30)],
    extra=[{"type":"HuntSummary","killText":"HUD/Canvas/SuccessPanel/Box/KillText","coinText":"HUD/Canvas/SuccessPanel/Box/CoinText"}]))
children.append(panel("FailedPanel","LEVEL FAILED",[
    text("Message","The animals got away this time.",at((0.5,0.5),(0,30),(680,60)),30),
    button("Restart","RESTART",at(B,(-160,70),(280,72)),"OnTapRestart",size=30),
    button("Home","HOME",at(B,(160,70),(280,72)),"OnTapHome",size=30)]))
children.append(panel("LoadingPanel","LOADING",[
    image("BarBack",at((0.5,0.5),(0,-20),(560,28)),[1,1,1,0.15]),
    image("Bar",at((0.5,0.5),(0,-20),(560,28)),[1,0.85,0.3,1],imageType="Filled",fillMethod="Horizontal",fillAmount=0)],box=(700,260)))

canvas={"name":"Canvas","components":[{"type":"Canvas","uiScaleMode":"ScaleWithScreenSize","referenceResolution":[1280,720],"matchWidthOrHeight":1},{"type":"RectTransform"}],
        "children":children}
P="HUD/Canvas/"
hudc={"type":"GamePlay_UI_Handler_KT1",
 "hitText":P+"HitText","ScoreText":P+"ScoreText",
 "successPanel":P+"SuccessPanel","failedPanel":P+"FailedPanel","pausedPanel":P+"PausePanel","loadingPanel":P+"LoadingPanel",
 "UICanvas":"HUD/Canvas","ObjectivePanel":P+"ObjectivePanel",
 "GunsModel":RIFLES,
 "GunsBolt":[r+"/Body/BoltMount/Bolt" for r in RIFLES],
 "DummyGuns":[f"Player/Head/DummyGun{n}" for n in range(6)],
 "HuntedAnimal":P+"TopBar/HuntedAnimal","Cash":P+"TopBar/Cash",
 "kills":[],
 "loadingimage":P+"LoadingPanel/Box/Bar",
 "BloodImage":P+"BloodImage",
 "GoodJobPanel":P+"GoodJobPanel","GoodJobText":P+"GoodJobPanel/Box/StoryText",
 "story":"Clean work, hunter. The trail ahead is open."}
hud={"name":"HUD","//":"The gameplay HUD: the canvas with every panel, the GameController with the HUD controller and the tutorial, the button click. Its rifle fields name the player rig by its scene path (Player/...).",
 "children":[canvas,
  {"name":"GameController","tag":"GameController","components":[hudc,{"type":"TutorialHandler","TutorialObjects":[P+f"Tutorial{n}" for n in range(5)]}]},
  {"name":"Button Click","components":[{"type":"AudioSource","clip":"gen:click","playOnAwake":False,"spatialBlend":0}]}]}
json.dump(hud,open(OUT+'HuntHud.json','w'),indent=1)
print("ok")
