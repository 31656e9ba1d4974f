/*
 * Pins down when the engine calls components and when objects really disappear. Most tests build a
 * few objects, run frames of a chosen length and compare the journal with the exact list of calls
 * expected. The others check weak handles, lookups, messages and scene changes directly. Objects
 * given to Destroy stay alive until a frame ends, so those tests run a frame before they look.
 */
#include "Fixtures.hpp"
#include "engine/core/Application.hpp"

using namespace engine;
using namespace coretest;

namespace {
std::vector<std::string> Take() {
    // Copied before clearing, so each check sees only the calls made since the last one.
    auto j = Journal();
    Journal().clear();
    return j;
}
}  // namespace

TEST_F(EngineTest, CallbacksRunInFrameOrder) {
    GameObject* go = engine_.CreateGameObject("A");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent; Start waits for the first frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine_.Frame(0.02);  // exactly one fixed step of 0.02
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    go->SetActive(false);
    go->SetActive(true);
    // Switching an object off and on repeats neither Awake nor Start.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    engine_.Destroy(go);
    EXPECT_TRUE(Take().empty()) << "removal waits for the end of the frame";
    engine_.Frame(0.0);
    // A frame of zero length takes no fixed step, but the object still gets its last Update and
    // LateUpdate before it is removed.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(EngineTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* go = engine_.CreateGameObject("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    engine_.Frame(kFrame);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(EngineTest, DisabledBehaviourSkipsUpdateButKeepsAwake) {
    GameObject* go = engine_.CreateGameObject("A");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    engine_.Frame(0.0);
    // The component was enabled when added, hence the OnEnable. Disabled before its first frame,
    // it does not get Start either.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r->SetEnabled(true);
    engine_.Frame(0.0);
    // The postponed Start comes in the first frame after enabling, ahead of Update.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        void Update() override {
            // The flag limits this to one Recorder; without it each frame would add another.
            if (!done) gameObject().AddComponent<Recorder>();
            done = true;
        }
        bool done = false;
    };
    // Registered on the fly: a test-local type.
    detail::RegisterComponent<Spawner, Behaviour>("Spawner");
    engine_.CreateGameObject("A")->AddComponent<Spawner>();
    engine_.Frame(0.0);
    // The new component wakes at once, but Start and Update wait for the next frame even though it
    // was added in the middle of this one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine_.Frame(0.0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineTest, ExecutionOrderPutsOneTypeFirst) {
    // The Recorder is created first, so creation order alone would put it ahead; only the declared
    // order can reverse that.
    engine_.CreateGameObject("A")->AddComponent<Recorder>();
    engine_.CreateGameObject("B")->AddComponent<EarlyRecorder>();
    engine_.Frame(0.0);
    auto j = Take();
    auto early = std::find(j.begin(), j.end(), "early.Update");
    auto late = std::find(j.begin(), j.end(), "r.Update");
    // Both must be found before the iterators are compared, or a missing entry could pass as late.
    ASSERT_NE(early, j.end());
    ASSERT_NE(late, j.end());
    EXPECT_LT(early, late);
}

TEST_F(EngineTest, HandlesReadNullAfterDestroy) {
    GameObject* go = engine_.CreateGameObject("A");
    auto* h = go->AddComponent<Health>();
    GameObject* child = engine_.CreateGameObject("Child", &go->transform());
    Ref<GameObject> refGo(go), refChild(child);
    Ref<Health> refH(h);
    // Destroying the parent takes the child and the components along. Two frames of 0.25 s add up
    // to the delay of 0.5 s, and the short third one carries time past it, so the result does not
    // hang on the exact boundary.
    engine_.Destroy(go, 0.5f);
    engine_.Frame(0.25);
    EXPECT_TRUE(refGo && refChild && refH) << "still there before its delay";
    engine_.Frame(0.25);
    engine_.Frame(0.01);
    EXPECT_FALSE(refGo);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refH);
    // A new object in the freed slot must not revive old handles.
    GameObject* fresh = engine_.CreateGameObject("Fresh");
    EXPECT_FALSE(refGo);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsObject) {
    GameObject* go = engine_.CreateGameObject("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // Like an object, a component goes only when a frame ends, hence the empty frame below.
    engine_.Destroy(r);
    engine_.Frame(0.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(EngineTest, FindingObjects) {
    GameObject* a = engine_.CreateGameObject("Canvas");
    GameObject* shop = engine_.CreateGameObject("Shop", &a->transform());
    GameObject* buy = engine_.CreateGameObject("Buy", &shop->transform());
    buy->tag = "Enemy";
    GameObject* other = engine_.CreateGameObject("Wolf");
    other->tag = "Enemy";
    other->AddComponent<Health>();
    EXPECT_EQ(GameObject::Find("Buy"), buy);
    EXPECT_EQ(GameObject::Find("Canvas/Shop/Buy"), buy);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
    EXPECT_EQ(FindObjectOfType<Health>(), other->GetComponent<Health>());
    // Buy's own active flag is untouched; it drops out of the searches because its parent is off.
    // That leaves the Wolf as the one tagged object.
    shop->SetActive(false);
    EXPECT_EQ(GameObject::Find("Buy"), nullptr) << "only active objects are found by name";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(a->transform().Find("Shop/Buy"), &buy->transform())
        << "a transform path finds inactive children";
}

TEST_F(EngineTest, ComponentsOnChildrenAndParents) {
    GameObject* root = engine_.CreateGameObject("Deer");
    auto* hp = root->AddComponent<Health>();
    GameObject* head = engine_.CreateGameObject("Head", &root->transform());
    GameObject* brain = engine_.CreateGameObject("Brain", &head->transform());
    auto* rec = brain->AddComponent<Recorder>();
    EXPECT_EQ(brain->GetComponentInParent<Health>(), hp);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    head->SetActive(false);
    // Brain is active itself but sits below an inactive Head, so the plain search passes it by;
    // the true argument includes such branches.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
}

TEST_F(EngineTest, MessagesReachRegisteredMethodsUpTheHierarchy) {
    GameObject* root = engine_.CreateGameObject("Deer");
    auto* hp = root->AddComponent<Health>();
    GameObject* zone = engine_.CreateGameObject("Zone", &root->transform());
    auto* zoneHp = zone->AddComponent<Health>();
    // The message goes to the zone itself and to its ancestors, so both Health components fall
    // from 100 to 90.
    zone->SendMessageUpwards("ApplyDamage", 10.f);
    EXPECT_FLOAT_EQ(hp->hp, 90.f);
    EXPECT_FLOAT_EQ(zoneHp->hp, 90.f);
    zone->SendMessageUpwards("ApplyDamage", 5);  // an int converts to the float parameter
    EXPECT_FLOAT_EQ(hp->hp, 85.f);
    root->SendMessage("NoSuchMethod");  // no receiver required
    root->SendMessage("Say", std::string("hello"));
    EXPECT_EQ(hp->lastWord, "hello");
}

TEST_F(EngineTest, DontDestroyOnLoadSurvivesSceneUnload) {
    Scene& first = engine_.activeScene();
    GameObject* keep = engine_.CreateGameObject("Keep");
    GameObject* drop = engine_.CreateGameObject("Drop");
    // Has to happen before the unload, since it takes the object out of the first scene's fate.
    engine_.DontDestroyOnLoad(keep);
    Ref<GameObject> k(keep), d(drop);
    // The new scene becomes the active one, so the old one can be unloaded. Drop is gone right
    // after that, without a frame in between.
    engine_.CreateScene("Next");
    engine_.UnloadScene(first);
    EXPECT_TRUE(k);
    EXPECT_FALSE(d);
    EXPECT_EQ(engine_.activeScene().name, "Next");
    EXPECT_EQ(GameObject::Find("Keep"), keep);
}

TEST_F(EngineTest, FocusAndBackgroundReachOnlyLiveEnabledComponentsOncePerChange) {
    // Focus state is static and would carry over between tests, so it is reset here and again at
    // the end.
    Application::ResetFocusState();
    auto* on = engine_.CreateGameObject("On")->AddComponent<Recorder>();
    on->label = "on";
    auto* off = engine_.CreateGameObject("Off")->AddComponent<Recorder>();
    off->label = "off";
    // Off is active but disabled, while Hidden is enabled on an inactive object. Neither may hear
    // a notification.
    off->SetEnabled(false);
    GameObject* hidden = engine_.CreateGameObject("Hidden");
    hidden->AddComponent<Recorder>()->label = "hidden";
    hidden->SetActive(false);
    engine_.Frame(kFrame);
    // Throws away the start-up calls, so the list below holds notifications only.
    Take();
    Application::NotifyFocus(false);
    Application::NotifyFocus(false);  // the same state again is no change
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::NotifyFocus(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"on.FocusLost", "on.Background", "on.Foreground",
                                                "on.Focus"}));
    Application::ResetFocusState();
}
