// What the UI costs a frame: collecting a menu's draw list and hit-testing a tap on it. The
// menu is read from content JSON the way a scene is (a canvas of panels, each with buttons
// and labels bound to objects, and a zoom slider with its fill and handle).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InstallUI.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiSystem.hpp"

namespace {

using nlohmann::json;

// Both anchors and the pivot sit at (0, 0), so x and y place the rectangle's own corner relative
// to the parent's corner, and sizeDelta is its plain width and height.
json Rect(float x, float y, float w, float h) {
    return {{"type", "RectTransform"}, {"anchorMin", {0, 0}},        {"anchorMax", {0, 0}},
            {"pivot", {0, 0}},         {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

// `panels` panels of 4 x 5 buttons, each button an image with a label child.
json Menu(int panels) {
    json canvas = {{"name", "Canvas"},
                   {"components",
                    {{{"type", "RectTransform"}},
                     {{"type", "Canvas"},
                      {"uiScaleMode", "ScaleWithScreenSize"},
                      {"referenceResolution", {800, 600}},
                      {"matchWidthOrHeight", 0.5}}}},
                   {"children", json::array()}};
    for (int p = 0; p < panels; ++p) {
        json panel = {{"name", "Panel" + std::to_string(p)},
                      {"components", {Rect(0, 0, 800, 600), {{"type", "Image"}}}},
                      {"children", json::array()}};
        for (int i = 0; i < 20; ++i) {
            // Columns step by 190 and rows by 110, which leaves 20 units between buttons of 170 by
            // 90. Button 5 is column 1, row 1, at (210, 130); button 19 ends at (760, 550), inside
            // the 800 by 600 panel.
            const float x = 20.f + 190.f * static_cast<float>(i % 4);
            const float y = 20.f + 110.f * static_cast<float>(i / 4);
            // The label lies over the whole button, so it opts out of raycasts and a tap lands on
            // the button's image instead.
            json label = {{"name", "Text"},
                          {"components",
                           {Rect(0, 0, 170, 90),
                            {{"type", "Text"},
                             {"text", "<size=30>$15,000</size> BUY"},
                             {"alignment", "MiddleCenter"},
                             {"raycastTarget", false}}}}};
            // The binding activates the panel the button already sits in, so repeated clicks run
            // the whole call yet leave the menu as it was.
            json onClick = json::array({{{"target", "Canvas/Panel" + std::to_string(p)},
                                         {"component", "GameObject"},
                                         {"method", "SetActive"},
                                         {"argument", true}}});
            panel["children"].push_back({{"name", "Button" + std::to_string(i)},
                                         {"components",
                                          {Rect(x, y, 170, 90),
                                           {{"type", "Image"}, {"color", "#3080ffff"}},
                                           {{"type", "Button"}, {"onClick", onClick}}}},
                                         {"children", {label}}});
        }
        canvas["children"].push_back(panel);
    }
    // The slider spans y 560 to 580, just clear of the last button row, which ends at 550. Its
    // fill and handle are named by full path from the canvas, so renaming any of these objects
    // means changing the paths too.
    canvas["children"].push_back(
        {{"name", "Zoom"},
         {"components",
          {Rect(300, 560, 200, 20),
           {{"type", "Image"}},
           {{"type", "Slider"},
            {"maxValue", 5},
            {"wholeNumbers", true},
            {"fillRect", "Canvas/Zoom/Fill"},
            {"handleRect", "Canvas/Zoom/Handle"}}}},
         {"children",
          {{{"name", "Fill"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
           {{"name", "Handle"},
            {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}});
    // The builder is given a list of roots, here with the canvas as its one element.
    return json::array({canvas});
}

// An engine with the menu attached. Construct it before reading UiSystem::current or
// EventSystem::current, and keep it alive while those pointers are in use.
struct World {
    engine::Engine engine;
    explicit World(int panels) {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::InstallUI(engine);
        // The pointer source is left empty because the benchmarks call the event system directly.
        engine::ui::EventSystem::current->SetPointerSource({});
        try {
            engine::ObjectBuilder builder("bench/menu.json", engine::Content::Root());
            engine.AttachRoots(builder.Build(Menu(panels)), engine.activeScene());
        } catch (const std::exception& e) {
            // A menu that fails to build ends the whole run, so no benchmark times an empty
            // canvas.
            std::fprintf(stderr, "menu did not load: %s\n", e.what());
            std::abort();
        }
    }
};

// Building the World stays outside the timed loop; only the collection is measured. The item count
// is read afterwards, from the last collection.
void BM_UiCollectDrawList(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    auto* ui = engine::ui::UiSystem::current;
    for (auto _ : state) {
        ui->CollectCanvases();
        benchmark::DoNotOptimize(ui->drawList().items.data());
    }
    state.counters["items"] = static_cast<double>(ui->drawList().items.size());
}
// The argument is the panel count. A panel holds 41 graphics (its image, 20 button images, 20
// labels) and the slider adds 3, so the menus have 44 and 208.
BENCHMARK(BM_UiCollectDrawList)->Arg(1)->Arg(5);

void BM_UiRaycastTop(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    auto* es = engine::ui::EventSystem::current;
    // The point is the centre of the 1280 by 720 screen. All panels share one rectangle, so with
    // five of them the candidates there are stacked.
    for (auto _ : state) benchmark::DoNotOptimize(es->RaycastTop({640, 360}));
}
BENCHMARK(BM_UiRaycastTop)->Arg(1)->Arg(5);

// A tap on a button whose content binding runs (down, up, click).
void BM_UiClickBoundButton(benchmark::State& state) {
    World w(1);
    auto* es = engine::ui::EventSystem::current;
    engine::GameObject* button = engine::GameObject::Find("Canvas/Panel0/Button5");
    // One untimed click proves that the button exists and takes clicks, since the loop below
    // doesn't check its results.
    if (!button || !es->ClickObject(*button)) {
        std::fprintf(stderr, "the bound button did not take the click\n");
        std::abort();
    }
    for (auto _ : state) benchmark::DoNotOptimize(es->ClickObject(*button));
}
BENCHMARK(BM_UiClickBoundButton);

// A frame of the whole engine with the menu up (no drawing: the null backend's share).
void BM_UiFrameWithMenu(benchmark::State& state) {
    World w(1);
    auto* slider = engine::GameObject::Find("Canvas/Zoom")->GetComponent<engine::ui::Slider>();
    float v = 0;
    for (auto _ : state) {
        // The value runs 1, 2, 3, 4, 5, 0 and round again, so every frame follows a real change of
        // the slider.
        v = v >= 5 ? 0 : v + 1;
        slider->SetValue(v);
        w.engine.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_UiFrameWithMenu);

}  // namespace
BENCHMARK_MAIN();
