/*
 * Creates, wakes, clones and destroys game objects, and drives the frame in which their callbacks
 * run. Activate and Deactivate move components in and out of the callback lists, and the frame
 * walks those lists between the hooks of the systems. A callback may destroy or switch off its own
 * component, so state flags are set before a callback and checked again after it. Destroy only
 * queues its target; the queue is worked off near the end of the frame.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {
// Keeps one failing callback from ending the frame for the other components: a std::exception is
// logged with the type, callback and object, and the caller goes on.
template <typename Fn>
void Guarded(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogError("{}.{} on '{}' failed: {}", c.type().name, what, c.gameObject().name, e.what());
    }
}
}  // namespace

Engine::Engine() {
    // Checked before current_ is set: when a constructor throws, its destructor does not run, so
    // the engine already running stays current.
    if (current_) throw std::logic_error("only one engine may run at a time");
    current_ = this;
    Time::Reset();
    // Scenes are held by unique_ptr, so the raw pointers returned here stay good when the vector
    // grows.
    auto make = [this](const char* name, Scene::Kind kind) {
        scenes_.push_back(std::make_unique<Scene>());
        scenes_.back()->name = name;
        scenes_.back()->kind = kind;
        return scenes_.back().get();
    };
    persistent_ = make("DontDestroyOnLoad", Scene::Kind::Persistent);
    prefabs_ = make("Prefabs", Scene::Kind::PrefabStore);
    active_ = make("Untitled", Scene::Kind::Normal);
}

Engine::~Engine() {
    scheduler_.Clear();
    // Running scenes first (their components may use prefabs), then the prefab store.
    std::vector<Scene*> order;
    for (auto& s : scenes_)
        if (s->runs()) order.push_back(s.get());
    order.push_back(prefabs_);
    // The roots are read afresh each time, so a root added by an OnDestroy callback is destroyed
    // too.
    for (Scene* s : order) {
        while (!s->roots_.empty()) DestroyNow(s->roots_.back());
    }
    while (!objects_.empty()) DestroyNow(objects_.back());  // detached leftovers
    // Cleared a second time because OnDisable and OnDestroy may have scheduled new work.
    scheduler_.Clear();
    systems_.clear();
    // Reset only after the objects and systems are gone, since component destructors still reach
    // the lists through Current().
    current_ = nullptr;
}

Engine& Engine::Get() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateDetached(std::string name) {
    auto* go = new GameObject(std::move(name));
    // The object remembers its place in objects_, so ReleaseObject can remove it without a search.
    go->engineIndex_ = objects_.size();
    objects_.push_back(go);
    return go;
}

void Engine::Attach(GameObject* root, Scene& scene) {
    root->scene_ = &scene;
    // Listed in the scene before it is activated, so an Awake that runs from here already finds
    // its object among the roots. A scene that does not run passes false and keeps the tree
    // inactive.
    scene.roots_.push_back(root);
    root->UpdateActiveInHierarchy(scene.runs());
}

void Engine::AttachRoots(const std::vector<GameObject*>& roots, Scene& scene) {
    std::vector<GameObject*> order;
    // First pass: sets the activity flags from parent to child without running any callback. An
    // object with activeSelf_ set under an inactive parent still ends up inactive.
    std::function<void(GameObject*, bool)> mark = [&](GameObject* g, bool parentActive) {
        g->activeInHierarchy_ = g->activeSelf_ && parentActive && !g->destroying_;
        order.push_back(g);
        for (Transform* ch : g->transform().children())
            mark(&ch->gameObject(), g->activeInHierarchy_);
    };
    for (GameObject* r : roots) {
        r->scene_ = &scene;
        scene.roots_.push_back(r);
        mark(r, scene.runs());
    }
    // Second pass: wakes the components. An Awake may destroy objects further down the list, so
    // they are held as Refs and skipped once gone.
    for (const Ref<GameObject>& ref : std::vector<Ref<GameObject>>(order.begin(), order.end())) {
        GameObject* g = ref.get();
        if (!g) continue;
        // The size and the activity are read again at each step, because Awake may add components
        // or deactivate the object.
        for (size_t i = 0; i < g->components_.size() && g->activeInHierarchy_; ++i)
            Activate(*g->components_[i]);
    }
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = CreateDetached(std::move(name));
    if (parent) {
        go->transform().parent_ = parent;
        parent->children_.push_back(&go->transform());
        go->transform().MarkHierarchyChanged();
        // The new object takes its parent's state, so under an inactive parent it starts inactive.
        go->UpdateActiveInHierarchy(parent->gameObject().activeInHierarchy());
    } else {
        Attach(go, *active_);
    }
    return go;
}

void Engine::OnComponentAdded(Component& c) {
    if (c.gameObject().activeInHierarchy()) Activate(c);
}

void Engine::Activate(Component& c) {
    if (c.destroying_) return;
    Ref<Component> self(&c);
    if (!c.awoken_) {
        // Set before the call, so that an Awake that leads back here does not run twice.
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (!self || !c.gameObject().activeInHierarchy()) return;
    }
    // A disabled behaviour on an active object has had its Awake by now, but gets no OnEnable
    // until it is switched on.
    if (c.live_ || !c.enabled()) return;
    // Set before OnEnable, so that a behaviour disabling itself there goes through Deactivate in
    // full; the check after the call then keeps it out of the lists.
    c.live_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!self || !c.live_) return;
    // Before its Start a component waits in the Start list alone, so no Update can come first;
    // RunStarts adds it to the other lists. One that has started, such as a behaviour enabled
    // again, joins them directly.
    if (!c.started_)
        lists_.Add(c, ComponentLists::kStart);
    else
        for (int i = 0; i < kCallbackCount; ++i)
            if (c.type().hasCallback[i]) lists_.Add(c, i);
}

void Engine::Deactivate(Component& c, bool objectDeactivated) {
    if (c.live_) {
        // Cleared first, so that a nested call from OnDisable does not send OnDisable again.
        c.live_ = false;
        lists_.RemoveEverywhere(c);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Routines stop with their object, not with their behaviour.
    if (objectDeactivated)
        if (auto* b = dynamic_cast<Behaviour*>(&c)) scheduler_.StopAll(b);
}

void Engine::SetBehaviourEnabled(Behaviour& b, bool on) {
    // The flag must change before Activate, which returns early for a component that is not
    // enabled.
    b.enabled_ = on;
    if (on) {
        if (b.gameObject().activeInHierarchy()) Activate(b);
    } else {
        Deactivate(b, false);
    }
}

void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    // The due time is in scaled time, and a negative delay counts as zero. At 10 s a delay of 2.5
    // gives 12.5, so the target goes at the end of the first frame whose time has reached 12.5.
    destroyQueue_.push_back({Ref<Object>(object), Time::timeAsDouble + std::max(0.f, delay)});
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

void Engine::DestroyComponentNow(Component* c) {
    // A transform cannot be removed by itself; it lives as long as its object. The flag also ends
    // the recursion when OnDestroy destroys its own component.
    if (c->destroying_ || dynamic_cast<Transform*>(c)) return;
    c->destroying_ = true;
    Deactivate(*c, true);
    if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_.CancelInvoke(b);
    // OnDestroy is paired with Awake: a component that was never woken gets neither.
    if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    lists_.RemoveEverywhere(*c);
    auto& comps = c->gameObject().components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    // Erasing the owning pointer frees the component, so c must not be used after this.
    if (it != comps.end()) comps.erase(it);
}

void Engine::DestroyNow(GameObject* go) {
    if (go->destroying_) return;
    Ref<GameObject> self(go);
    // Disable the whole tree first, then tell every component, then free it.
    go->destroying_ = true;
    go->UpdateActiveInHierarchy(false);
    // Collected after the disabling pass, because OnDisable may have changed the children. Parents
    // come before their children, which lets the last loop free the tree by walking it backwards.
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        g->destroying_ = true;
        tree.push_back(g);
        for (Transform* ch : g->transform().children()) collect(&ch->gameObject());
    };
    collect(go);
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            c.destroying_ = true;
            Deactivate(c, true);
            if (auto* b = dynamic_cast<Behaviour*>(&c)) scheduler_.CancelInvoke(b);
            if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
    // Detach from the parent or the scene.
    Transform& t = go->transform();
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else if (go->scene_) {
        // A scene unloads from its last root: no search then.
        auto& roots = go->scene_->roots_;
        if (!roots.empty() && roots.back() == go)
            roots.pop_back();
        else
            std::erase(roots, go);
        go->scene_ = nullptr;
    }
    // Free children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(*it);
}

void Engine::ReleaseObject(GameObject* go) {
    const size_t i = go->engineIndex_;
    // Fills the gap with the last object: with five objects, releasing index 1 moves the one at
    // index 4 there and corrects its index. The order of objects_ is therefore not the order of
    // creation.
    objects_[i] = objects_.back();
    objects_[i]->engineIndex_ = i;
    objects_.pop_back();
    // Components go before the transform so that their destructors can still read it.
    while (go->components_.size() > 1) go->components_.pop_back();
    // The one component left is the transform, which goes with its object.
    delete go;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scenes hold only roots, so asking for a child moves the whole tree it belongs to.
    GameObject* root = &object->transform().root()->gameObject();
    // Left alone are detached trees, trees already in the persistent scene and those in a scene
    // that does not run, such as the prefab store.
    if (!root->scene_ || root->scene_ == persistent_ || !root->scene_->runs()) return;
    std::erase(root->scene_->roots_, root);
    // Both scenes run, so the activity does not change and no callback is needed.
    root->scene_ = persistent_;
    persistent_->roots_.push_back(root);
}

// Builds the tree of copies without waking anything, and records in the map which copy stands for
// which object, transform and component. Registered fields are left to Clone, because a reference
// may point to a part of the tree that has no copy yet.
GameObject* Engine::CloneTree(const GameObject& original, CloneMap& map) {
    GameObject* copy = CreateDetached(original.name);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->activeSelf_ = original.activeSelf_;
    Transform& t = copy->transform();
    const Transform& ot = original.transform();
    t.localPosition_ = ot.localPosition_;
    t.localRotation_ = ot.localRotation_;
    t.localScale_ = ot.localScale_;
    map.map[&original] = copy;
    map.map[&ot] = &t;
    // Starts at 1 because component 0 is the transform, which the new object already has and whose
    // local pose was copied above.
    for (size_t i = 1; i < original.components_.size(); ++i) {
        const Component& oc = *original.components_[i];
        std::unique_ptr<Component> c = oc.type().create();
        c->owner_ = copy;
        c->type_ = &oc.type();
        // The copy was created from the original's type, so if it is a Behaviour, the original is
        // one too and the static_cast holds.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            b->enabled_ = static_cast<const Behaviour&>(oc).enabled_;
        map.map[&oc] = c.get();
        copy->components_.push_back(std::move(c));
    }
    for (Transform* ch : ot.children()) {
        GameObject* cc = CloneTree(ch->gameObject(), map);
        cc->transform().parent_ = &t;
        t.children_.push_back(&cc->transform());
    }
    return copy;
}

GameObject* Engine::Clone(const GameObject& original) {
    CloneMap map;
    GameObject* copy = CloneTree(original, map);
    // Fields second, so that references anywhere in the tree find their copies.
    for (const auto& entry : map.map) {
        // Named copies rather than a structured binding: clang 14 (the fuzz build) cannot
        // capture a binding in the lambda below.
        auto* to = entry.second;
        auto* oc = dynamic_cast<const Component*>(entry.first);
        // The map also holds game objects and transforms; CloneTree has already copied their
        // values.
        if (!oc || dynamic_cast<const Transform*>(oc)) continue;
        oc->type().ForEachField(
            [&](const FieldInfo& f) { f.copy(static_cast<Component*>(to), oc, map); });
    }
    // Only the root is renamed: "Crate" becomes "Crate(Clone)", while its children keep their
    // names.
    copy->name = original.name + "(Clone)";
    return copy;
}

void Engine::Place(GameObject* copy, Transform* parent, const Vector3* position,
                   const Quaternion* rotation) {
    Transform& t = copy->transform();
    if (parent) {
        t.parent_ = parent;
        parent->children_.push_back(&t);
    }
    t.MarkHierarchyChanged();
    // The pose is set after the parent is linked, because it is given in world space, and before
    // activation, so that Awake already sees the final place.
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    // Without a parent the copy becomes a root of the active scene, or of the persistent scene if
    // the active one does not run.
    if (parent)
        copy->UpdateActiveInHierarchy(parent->gameObject().activeInHierarchy());
    else
        Attach(copy, active_->runs() ? *active_ : *persistent_);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = Clone(original);
    // With no pose given, the copied local pose stands and now counts from the new parent. A local
    // position of (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) puts the copy at (6,
    // 0, 0) in the world.
    Place(copy, parent, nullptr, nullptr);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    GameObject* copy = Clone(original);
    Place(copy, parent, &position, &rotation);
    return copy;
}

// ---------------------------------------------------------------- scenes

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>());
    Scene& s = *scenes_.back();
    s.name = std::move(name);
    s.buildIndex = buildIndex;
    active_ = &s;
    return s;
}

void Engine::UnloadScene(Scene& scene) {
    // The persistent scene and the prefab store stay for the engine's whole life.
    if (!scene.runs() || &scene == persistent_) return;
    // The systems hear of it while the scene's objects still exist.
    for (auto& sys : systems_) sys->OnSceneUnloading(scene);
    while (!scene.roots_.empty()) DestroyNow(scene.roots_.back());
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    // Noted before the erase, which frees the scene; the reference must not be used after it.
    const bool wasActive = active_ == &scene;
    scenes_.erase(it);
    if (wasActive) {
        active_ = nullptr;
        // There is no break, so the normal scene created last becomes the active one. If none is
        // left an empty one is made, because activeScene() dereferences the pointer without a
        // check.
        for (auto& s : scenes_)
            if (s->kind == Scene::Kind::Normal) active_ = s.get();
        if (!active_) active_ = &CreateScene("Untitled");
    }
}

void Engine::SceneLoaded(Scene& scene) {
    for (auto& sys : systems_) sys->OnSceneLoaded(scene);
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->kind == Scene::Kind::Normal) out.push_back(s.get());
    return out;
}

void Engine::AtEndOfFrame(std::function<void()> fn) {
    endOfFrame_.push_back(std::move(fn));
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    // A stable sort keeps systems of equal order in the sequence they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
}

template <typename Fn>
void Engine::ForSystems(Fn fn) {
    for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
}

// ---------------------------------------------------------------- frame

void Engine::Frame() {
    auto now = std::chrono::steady_clock::now();
    // The first frame has no predecessor, so it measures a delta of zero instead of the time since
    // the clock's epoch.
    if (firstRealFrame_) {
        firstRealFrame_ = false;
        startTime_ = now;
        lastFrame_ = now;
    }
    double dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    Frame(dt);
}

void Engine::RunFrames(int count, double realDelta) {
    for (int i = 0; i < count; ++i) Frame(realDelta);
}

void Engine::RunStarts() {
    lists_.Run(ComponentLists::kStart, [this](Component& c) {
        // Taken off the list before Start runs, so a component gets Start once even if it throws.
        lists_.Remove(c, ComponentLists::kStart);
        if (c.started_ || !c.live_) return;
        c.started_ = true;
        Ref<Component> self(&c);
        Guarded(c, "Start", [&] { c.Start(); });
        // A component that Start destroyed or switched off joins no list here; when enabled again,
        // Activate adds it, as started_ is now set.
        if (!self || !c.live_) return;
        // These lists run later in the same frame, so the first FixedUpdate and Update can follow
        // Start at once. A component that joins the Start list during this pass waits for the next
        // frame.
        for (int i = 0; i < kCallbackCount; ++i)
            if (c.type().hasCallback[i]) lists_.Add(c, i);
    });
}

void Engine::RunFixedSteps() {
    // During a step, deltaTime and time show the fixed clock, so the frame's own values are kept
    // here and put back after the loop.
    const float saveDelta = Time::deltaTime;
    const float saveTime = Time::time;
    int steps = 0;
    constexpr int kMaxStepsPerFrame = 2000;  // a guard against a vanishing fixed step
    // Steps run until the fixed clock would pass the frame's time. With a step of 0.02 and a frame
    // time of 0.05, steps end at 0.02 and 0.04, and the remaining 0.01 carries over to the next
    // frame.
    while (steps < kMaxStepsPerFrame) {
        const double step = static_cast<double>(Time::fixedDeltaTime);
        if (step < 1e-6) break;
        // A relative tolerance keeps e.g. 50 steps of 0.0002 in 0.01 s from losing the last one
        // to rounding.
        if (Time::fixedTimeAsDouble + step > Time::timeAsDouble + step * 1e-6) break;
        Time::fixedTimeAsDouble += step;
        Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::time = Time::fixedTime;
        lists_.Run(kFixedUpdate,
                   [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        const float stepDt = Time::fixedDeltaTime;
        ForSystems([&](EngineSystem& s) { s.OnFixedStep(stepDt); });
        // A separate pass: every system has finished its step before the first of these hooks
        // runs.
        ForSystems([](EngineSystem& s) { s.OnAfterFixedStep(); });
        scheduler_.ResumeAfterFixedStep();
        Time::inFixedTimeStep = false;
        ++steps;
    }
    Time::deltaTime = saveDelta;
    Time::time = saveTime;
    // When the limit is reached the backlog is dropped, so the next frame does not start with the
    // same debt.
    if (steps == kMaxStepsPerFrame) Time::fixedTimeAsDouble = Time::timeAsDouble;
}

void Engine::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : destroyQueue_) (p.due <= Time::timeAsDouble ? due : later).push_back(p);
    // Put back before anything is destroyed, so that a Destroy called from OnDestroy joins the
    // queue and waits for the next pass.
    destroyQueue_ = std::move(later);
    // An earlier entry may have freed a later one, such as a child of a destroyed parent; its Ref
    // is then empty.
    for (auto& p : due)
        if (Object* o = p.target.get()) DestroyImmediate(o);
}

void Engine::Frame(double realDelta) {
    // 1. input
    ForSystems([](EngineSystem& s) { s.OnFrameStart(); });
    // 2. time
    double dt = std::clamp(realDelta, 0.0, static_cast<double>(Time::maximumDeltaTime));
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(dt);
    // A negative time scale counts as zero, so scaled time can stop but not run backwards.
    const double scale = std::max(0.0, static_cast<double>(Time::timeScale));
    // With a real delta of 0.5, a maximum of 0.1 and a scale of 0.5, the unscaled delta is 0.1 and
    // the scaled one 0.05.
    Time::deltaTime = static_cast<float>(dt * scale);
    Time::unscaledTimeAsDouble += dt;
    Time::timeAsDouble += dt * scale;
    // The float times are taken from the double sums each frame, so float rounding does not build
    // up in them.
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::time = static_cast<float>(Time::timeAsDouble);
    // Uses the raw delta, neither clamped nor scaled.
    Time::realtimeSinceStartup += static_cast<float>(realDelta);
    // 3. Start
    RunStarts();
    // 4. fixed steps
    RunFixedSteps();
    // 5. Update, delayed calls, routines, tweens and animation
    lists_.Run(kUpdate, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    scheduler_.RunDelayedCalls();
    scheduler_.ResumeAfterUpdate();
    ForSystems([](EngineSystem& s) { s.OnAfterUpdate(); });
    // 6. LateUpdate
    lists_.Run(kLateUpdate,
               [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    ForSystems([](EngineSystem& s) { s.OnAfterLateUpdate(); });
    // 7. render: world cameras, immediate-mode labels, then UI and presentation
    ForSystems([](EngineSystem& s) { s.OnRender(); });
    RunOnGUI();
    ForSystems([](EngineSystem& s) { s.OnPresent(); });
    // 8. end of frame
    scheduler_.ResumeAtEndOfFrame();
    // Comes after rendering, so an object passed to Destroy during Update still gets its
    // LateUpdate and is present for this frame's drawing.
    ProcessDestroyQueue();
    while (!endOfFrame_.empty()) {
        // The list is moved out before it is walked, because a function may add another; the outer
        // loop runs that one in this frame too.
        auto fns = std::move(endOfFrame_);
        endOfFrame_.clear();
        for (auto& fn : fns) fn();
    }
    ForSystems([](EngineSystem& s) { s.OnEndOfFrame(); });
}

void Engine::RunOnGUI() {
    lists_.Run(kOnGUI, [](Component& c) { Guarded(c, "OnGUI", [&] { c.OnGUI(); }); });
}

}  // namespace engine
