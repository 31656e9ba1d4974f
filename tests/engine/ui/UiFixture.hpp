/*
 * Gives each UI test its own engine and drives it with scripted pointers instead of a real device.
 * A test builds its tree from the top down, a canvas first and then rectangles or images under it,
 * because each widget helper needs its parent. It then sends input through Click or events_ and
 * reads the outcome from the receivers' public fields or from screen rectangles. The screen size
 * is shared static state, so the fixture sets it before a test and resets it afterwards.
 */
#pragma once
// A world with the UI installed on a known screen, helpers that build canvases and widgets, and
// small receivers shared by the UI tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InstallUI.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace uitest {

// A component content can bind buttons to.
class ClickTarget : public engine::Behaviour {
  public:
    int calls = 0;
    // Starts at -1 so that a received 0 can be told from no call at all.
    int lastInt = -1;
    float lastFloat = -1.f;
    std::string lastWord;
    std::vector<float> values;
    void Count() { ++calls; }
    void Take(int i) {
        ++calls;
        lastInt = i;
    }
    // Leaves calls alone and keeps every value in order, so a test can check a whole sequence as
    // well as the last one.
    void Level(float f) {
        values.push_back(f);
        lastFloat = f;
    }
    void Say(std::string w) {
        ++calls;
        lastWord = std::move(w);
    }
    static void Reflect(engine::TypeBuilder<ClickTarget>& t);
};

// Records the pointer events it receives, in order.
class PointerProbe : public engine::Behaviour,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IPointerClickHandler,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
  public:
    std::vector<std::string> events;
    // Filled by OnDrag alone, so its entries match the "drag" entries in events one for one.
    std::vector<engine::Vector2> dragPositions;
    void OnPointerDown(engine::ui::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(engine::ui::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(engine::ui::PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(engine::ui::PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(engine::ui::PointerEventData& e) override {
        events.push_back("drag");
        dragPositions.push_back(e.position);
    }
    void OnEndDrag(engine::ui::PointerEventData&) override { events.push_back("end"); }
    static void Reflect(engine::TypeBuilder<PointerProbe>&) {}
};

// The tolerance of a hundredth of a pixel absorbs float rounding from scales such as the square
// root of 2. The checks do not stop at the first failure, so one run shows every side that is off.
inline void ExpectRect(const engine::Rect& got, const engine::Rect& want,
                       const std::string& what = {}) {
    constexpr float eps = 0.01f;
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.width, want.width, eps) << what;
    EXPECT_NEAR(got.height, want.height, eps) << what;
}

class UiTest : public ::testing::Test {
  protected:
    // The screen is set first so that the UI is installed at the known 800x600, and the event
    // system can be looked up only once InstallUI has run.
    UiTest() {
        engine::Screen::width = 800;
        engine::Screen::height = 600;
        engine::InstallUI(engine_);
        events_ = engine_.GetSystem<engine::ui::EventSystem>();
        events_->SetPointerSource({});  // scripted pointers only
    }
    // Static values outlive the fixture, so without this a later test in the same process would
    // start with 800x600.
    ~UiTest() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = engine_.CreateGameObject(name);
        go->AddComponent<engine::ui::RectTransform>();
        auto* c = go->AddComponent<engine::ui::Canvas>();
        c->sortingOrder = sortingOrder;
        return go;
    }
    // A widget with a rectangle given by its anchors' offsets (canvas units).
    engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent,
                                 engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                 engine::Vector2 offsetMin, engine::Vector2 offsetMax) {
        engine::GameObject* go = engine_.CreateGameObject(name, &parent->transform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        // Offsets are measured from the anchors. With both anchors at the top right, (-90, -50) to
        // (-10, -10) is an 80x40 box 10 units in from that corner; with the anchors apart they act
        // as margins.
        rt->SetOffsets(offsetMin, offsetMax);
        return go;
    }
    // An image covering x0..x1, y0..y1 of its parent in canvas units from the bottom left.
    engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent, float x0,
                                  float y0, float x1, float y1) {
        // Both anchors sit at the parent's bottom left, so the offsets are plain coordinates: x
        // from 100 to 500 is 400 wide, whatever the parent's size.
        engine::GameObject* go = MakeRect(name, parent, {0, 0}, {0, 0}, {x0, y0}, {x1, y1});
        go->AddComponent<engine::ui::Image>();
        return go;
    }
    // Press and release at one point with no move between them, so no drag can begin. No frame is
    // run either.
    engine::GameObject* Click(engine::Vector2 p) {
        events_->PointerDown(p);
        return events_->PointerUp(p);
    }

    engine::Engine engine_;
    // Borrowed from engine_, which owns the system; it is not deleted here.
    engine::ui::EventSystem* events_ = nullptr;
};

}  // namespace uitest
