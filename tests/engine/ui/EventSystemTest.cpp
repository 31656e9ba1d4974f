// Which widget a pointer reaches, and the order of its events.
#include <stdexcept>

#include "UiFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventTrigger.hpp"
#include "engine/ui/PointerInput.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;
using namespace engine::ui;
using uitest::ClickTarget;
using uitest::PointerProbe;

namespace {

// Sends pointer presses, moves and releases to the event system and checks which object receives
// them and in what order. Most tests call the event system directly; the last three inject input
// instead and run frames, so the pointer travels through the input module. Buttons record their
// names in one shared list, and probe components record the events they get. Positions are in
// screen pixels from the bottom left.
class EventSystemTest : public uitest::UiTest {
  protected:
    // A button over x0..x1, y0..y1 that counts its clicks under its name.
    GameObject* MakeButton(const std::string& name, GameObject* parent, float x0, float y0,
                           float x1, float y1) {
        GameObject* go = MakeImage(name, parent, x0, y0, x1, y1);
        // The name is captured by value because the listener outlives this call. The list is
        // reached through the fixture, which outlives the clicks.
        go->AddComponent<Button>()->onClick.AddListener([this, name] { clicks_.push_back(name); });
        return go;
    }
    // Holds clicks in the order they arrive; tests clear it before a step that must be judged
    // alone.
    std::vector<std::string> clicks_;
};

TEST_F(EventSystemTest, TopmostWidgetTakesTheClick) {
    GameObject* hud = MakeCanvas("HUD", 0);
    MakeButton("Fire", hud, 0, 0, 200, 200);
    MakeButton("Pause", hud, 100, 100, 300, 300);  // later sibling: on top where they overlap
    GameObject* menu = MakeCanvas("Menu", 5);      // created later but drawn higher anyway
    GameObject* low = MakeCanvas("Low", -1);
    MakeButton("Under", low, 0, 0, 800, 600);
    MakeButton("Shop", menu, 250, 250, 400, 400);

    struct Case {
        Vector2 at;
        const char* want;
    };
    // (150, 150) lies on Fire and Pause, and the later sibling wins. (275, 275) lies on Pause and
    // Shop, and the higher canvas wins. (500, 500) is left to Under, whose canvas is the lowest.
    const Case cases[] = {
        {{50, 50}, "Fire"},   {{150, 150}, "Pause"}, {{275, 275}, "Shop"},
        {{350, 350}, "Shop"}, {{500, 500}, "Under"},
    };
    for (const Case& c : cases) {
        clicks_.clear();
        Click(c.at);
        EXPECT_EQ(clicks_, (std::vector<std::string>{c.want})) << c.at.x << "," << c.at.y;
    }
    // Sort order beats hierarchy even when set after creation.
    hud->GetComponent<Canvas>()->sortingOrder = 10;
    clicks_.clear();
    // The same point went to Shop above; with HUD now at 10 against Menu's 5 it goes to Pause.
    Click({275, 275});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Pause"}));
}

TEST_F(EventSystemTest, WhatCannotBeHitLetsTheTapThrough) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Back", canvas, 0, 0, 400, 400);
    GameObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    // The label still draws, but it no longer stops a pointer.
    label->AddComponent<Text>()->raycastTarget = false;
    GameObject* hidden = MakeButton("Hidden", canvas, 0, 0, 400, 400);
    hidden->SetActive(false);
    GameObject* off = MakeButton("Off", canvas, 0, 0, 400, 400);
    // The button itself stays enabled: without a working graphic there is nothing for the pointer
    // to hit.
    off->GetComponent<Image>()->SetEnabled(false);
    GameObject* glass = MakeButton("Glass", canvas, 0, 0, 400, 400);
    // The group lets pointers through for the object it sits on, not just for children.
    glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click({50, 50});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Back"}));
    // The full hit list has one entry, so the other widgets are not hit at all, rather than hit
    // and passed over.
    EXPECT_TRUE(events_->RaycastAll({50, 50}).size() == 1u);
    // A masked child is hit only inside its mask.
    GameObject* view = MakeRect("View", canvas, {0, 0}, {0, 0}, {500, 0}, {600, 100});
    view->AddComponent<RectMask2D>();
    MakeButton("Row", view, 0, 0, 300, 50);  // sticks out of the view to x 800
    clicks_.clear();
    // The row spans x 500 to 800 and the view x 500 to 600. The first tap is inside both; the
    // second is on the row but outside the mask, so it adds no click.
    Click({550, 25});
    Click({700, 25});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Row"}));
}

TEST_F(EventSystemTest, LabelOnAButtonPassesTheClickUpToIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* buy = MakeButton("Buy", canvas, 100, 100, 300, 160);
    GameObject* label = MakeRect("Text", buy, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label->AddComponent<Text>()->text = "BUY";
    // The raycast reports the label, the topmost graphic. The click then climbs to the nearest
    // parent that handles it, and ClickObject returns that parent.
    EXPECT_EQ(events_->RaycastTop({200, 130}), label);
    EXPECT_EQ(events_->ClickObject(*label), buy);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Buy"}));
    buy->SetActive(false);
    EXPECT_EQ(events_->ClickObject(*label), nullptr) << "an inactive object is not clicked";
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheNextTapStillWorks) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* buy = MakeButton("Buy", canvas, 0, 0, 100, 100);
    bool fail = true;
    // Added after the listener that records the name, so the button has two listeners and the
    // later one throws.
    buy->GetComponent<Button>()->onClick.AddListener([&] {
        if (fail) throw std::runtime_error("no coins table");
    });
    LogCapture log;
    // The click still counts as delivered to the button although a listener threw.
    EXPECT_EQ(Click({50, 50}), buy);
    EXPECT_TRUE(log.contains("OnPointerClick on 'Buy' failed: no coins table"));
    fail = false;
    clicks_.clear();
    Click({50, 50});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Buy"}));
    // The exception must not leave the pointer marked as held, or later taps would start from a
    // wrong state.
    EXPECT_FALSE(events_->anyPointerPressed());
}

TEST_F(EventSystemTest, HandlersMayDestroyTheirWidgetOnTheSpot) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* once = MakeButton("Once", canvas, 0, 0, 100, 100);
    int after = 0;
    auto* onceButton = once->GetComponent<Button>();
    // Destroys the button while its own listener list is being walked, so the walk may not depend
    // on the button staying alive.
    onceButton->onClick.AddListener([&] { engine_.DestroyImmediate(once); });
    onceButton->onClick.AddListener([&] { ++after; });
    GameObject* popup = MakeImage("Popup", canvas, 200, 0, 300, 100);
    auto* probe = popup->AddComponent<PointerProbe>();
    // Null rather than a pointer to the destroyed object, which the caller could not use.
    EXPECT_EQ(Click({50, 50}), nullptr) << "gone by the time the click is reported";
    EXPECT_EQ(GameObject::Find("Canvas/Once"), nullptr);
    EXPECT_EQ(after, 1) << "the listeners after the one that destroyed the button still ran";
    // Destroyed while pressed: the release finds nothing and nothing breaks.
    events_->PointerDown({250, 50});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down"}));
    // The event system still remembers this object as pressed, so the release has to notice that
    // it is gone.
    engine_.DestroyImmediate(popup);
    EXPECT_EQ(events_->PointerUp({250, 50}), nullptr);
    EXPECT_FALSE(events_->anyPointerPressed());
}

TEST_F(EventSystemTest, ReleasingAwayFromTheButtonIsNoClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Next", canvas, 0, 0, 100, 100);
    MakeButton("Back", canvas, 200, 0, 300, 100);
    events_->PointerDown({50, 50});
    // A click needs press and release on the same object. Here the press is on Next and the
    // release on Back, so neither gets one.
    events_->PointerUp({250, 50});
    EXPECT_TRUE(clicks_.empty()) << "neither the pressed button nor the one released on";
}

TEST_F(EventSystemTest, DragEventsReachTheDragHandler) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* dial = MakeImage("Dial", canvas, 600, 100, 700, 400);
    auto* probe = dial->AddComponent<PointerProbe>();
    events_->PointerDown({650, 200});
    events_->PointerMove({650, 205});  // within the 10-pixel threshold: no drag yet
    // Now 15 pixels from the press, past the threshold. This one move sends both the begin and the
    // first drag, so three moves past the threshold give three drags.
    events_->PointerMove({650, 215});
    events_->PointerMove({650, 260});
    events_->PointerMove({650, 900});  // off the widget: the drag goes on
    events_->PointerUp({650, 900});
    // The release is far off the widget, so there is no click, yet the up and end events still go
    // to the object that was pressed and dragged.
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "up", "end"}));
    EXPECT_EQ(probe->dragPositions.back(), Vector2(650, 900));
    // A plain tap on it is a click, not a drag.
    probe->events.clear();
    Click({650, 200});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, DragThatStartsOnAButtonGoesToTheDragHandlerBehindIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* dial = MakeImage("Dial", canvas, 0, 0, 400, 400);
    auto* probe = dial->AddComponent<PointerProbe>();
    MakeButton("Zoom", dial, 100, 100, 200, 200);
    events_->PointerDown({150, 150});
    // 40 pixels from the press, well past the threshold, though still on the button.
    events_->PointerMove({150, 190});
    events_->PointerUp({150, 190});
    EXPECT_TRUE(clicks_.empty()) << "dragging cancels the button's click";
    // The dial gets neither down nor up, because the press belonged to the button. The drag alone
    // climbs to the parent that handles it.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(EventSystemTest, EventTriggerCallsItsBindingsForChosenEvents) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* dial = MakeImage("Dial", canvas, 0, 0, 100, 100);
    GameObject* rig = engine_.CreateGameObject("Rig");
    auto* target = rig->AddComponent<ClickTarget>();
    auto* trigger = dial->AddComponent<EventTrigger>();
    EventTriggerEntry down, up;
    down.eventID = EventTriggerType::PointerDown;
    // A binding names the object, the component type, the method and its argument. The different
    // numbers tell the two events apart on one target.
    down.callback.bindings.push_back({rig, "ClickTarget", "Take", {1}});
    up.eventID = EventTriggerType::PointerUp;
    up.callback.bindings.push_back({rig, "ClickTarget", "Take", {2}});
    // The list takes copies, so both entries must be filled in before this line.
    trigger->triggers = {down, up};
    events_->PointerDown({50, 50});
    EXPECT_EQ(target->lastInt, 1);
    events_->PointerUp({50, 50});
    EXPECT_EQ(target->lastInt, 2);
    // One call for each event, so the press and release set off no other binding, and the click
    // that follows them calls nothing.
    EXPECT_EQ(target->calls, 2);
}

TEST_F(EventSystemTest, PointerFromTheInputModuleClicksInTheFrame) {
    InstallInput(engine_);
    // From here the event system reads its pointer from the input module each frame, in place of
    // direct PointerDown and PointerUp calls.
    events_->SetPointerSource(InputPointerSource());
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Play", canvas, 300, 200, 500, 300);
    Input::InjectPointerDown({400, 250});
    engine_.Frame(1.0 / 60);
    EXPECT_TRUE(events_->IsPointerOverGameObject());
    // The press has been handled, but a click waits for the release in the next frame.
    EXPECT_TRUE(clicks_.empty());
    Input::InjectPointerUp({400, 250});
    engine_.Frame(1.0 / 60);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Play"}));
}

TEST_F(EventSystemTest, DragThroughTheInputModuleMovesTheDialAndTheMouseAxis) {
    InstallInput(engine_);
    events_->SetPointerSource(InputPointerSource());
    GameObject* canvas = MakeCanvas("Canvas");
    auto* probe = MakeImage("Dial", canvas, 700, 100, 800, 500)->AddComponent<PointerProbe>();
    Input::InjectPointerDown({750, 300});
    engine_.Frame(1.0 / 60);
    float mouseY = 0;
    for (int i = 1; i <= 4; ++i) {
        // Moves down 20 pixels a frame, from 280 to 220. The first step already passes the drag
        // threshold, so four moves give one begin and four drags.
        Input::InjectPointerMove({750, 300.f - 20.f * static_cast<float>(i)});
        engine_.Frame(1.0 / 60);
        // The axis reports the motion of the current frame, so it is read after each frame and
        // summed.
        mouseY += Input::GetAxis("Mouse Y");
    }
    Input::InjectPointerUp({750, 220});
    engine_.Frame(1.0 / 60);
    // Released on the object that took both the press and the drag: that is a click too.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag",
                                                       "drag", "up", "click", "end"}));
    // y grows upwards, so going from 300 to 220 is negative motion.
    EXPECT_LT(mouseY, 0.f) << "the same drag reads as downward mouse motion";
}

// Records hover events of several objects in one shared log, so their order across objects can be
// checked, which a log in each probe could not show.
class HoverProbe : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    static std::vector<std::string>& Log() {
        // Created on first use and kept until the process ends, so a test must clear it before it
        // starts recording.
        static std::vector<std::string> log;
        return log;
    }
    void OnPointerEnter(PointerEventData&) override { Log().push_back("enter " + name()); }
    void OnPointerExit(PointerEventData&) override { Log().push_back("exit " + name()); }
    static void Reflect(TypeBuilder<HoverProbe>&) {}
};
LONGSHOT_COMPONENT(HoverProbe, engine::Behaviour)

TEST_F(EventSystemTest, TheMouseHoversInAndOutAndHighlightsButtons) {
    InstallInput(engine_);
    events_->SetPointerSource(InputPointerSource());
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeImage("Panel", canvas, 0, 0, 400, 400);
    GameObject* play = MakeButton("Play", panel, 0, 0, 100, 100);
    GameObject* shop = MakeButton("Shop", panel, 200, 0, 300, 100);
    // The parent and both of its children are watched, because moving between the children must
    // not send the parent an exit and a new enter.
    for (GameObject* go : {panel, play, shop}) go->AddComponent<HoverProbe>();
    auto* button = play->GetComponent<Button>();
    button->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    HoverProbe::Log().clear();
    auto moveTo = [&](Vector2 p) {
        Input::InjectPointerMove(p);
        engine_.Frame(1.0 / 60);
    };
    moveTo({50, 50});
    EXPECT_EQ(button->currentState(), Selectable::State::Highlighted);
    // The tint is already the full highlight colour in the frame the pointer arrives.
    EXPECT_EQ(play->GetComponent<Image>()->tint(), Color(0.9f, 0.9f, 0.9f, 1));
    moveTo({250, 50});  // still over the panel: only the buttons change
    // Outside the panel, so the hovered child and its parent are both left in one move.
    moveTo({600, 500});
    // Enters run from the parent to the child and exits from the child to the parent. The panel
    // appears once at each end because it stayed hovered in between.
    EXPECT_EQ(HoverProbe::Log(),
              (std::vector<std::string>{"enter Panel", "enter Play", "exit Play", "enter Shop",
                                        "exit Shop", "exit Panel"}));
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);
}

}  // namespace
