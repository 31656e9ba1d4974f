/*
 * Turns the UI draw list into Dear ImGui draw data once per presented frame and submits it to the
 * render system. The constructor bakes the fonts and wraps their atlas in an engine texture; Build
 * then replays the items in list order into the foreground draw list, so later items cover earlier
 * ones. UI coordinates have y up and ImGui has y down, so positions are flipped on the way. Draw
 * commands carry engine Texture pointers as their texture ids.
 */
#include "engine/gl/UiDrawer.hpp"

#include "engine/content/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiTextLayout.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

namespace engine::gl {
namespace {

ImU32 ToImColor(const Color& c) {
    // Clamps first, then rounds to nearest: 0.5 becomes 128, and 1.2 becomes 255 instead of
    // spilling into the next channel.
    auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Restores the previous ImGui context on leaving, so game tools with their own stay intact.
struct ContextScope {
    ImGuiContext* previous;
    explicit ContextScope(ImGuiContext* mine) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(mine);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
};

}  // namespace

// Creates the private context and bakes the fonts while it is current, then puts the caller's
// context back. The font pointers in fonts_ belong to this context's atlas and live only as long
// as it does.
UiDrawer::UiDrawer(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {
    if (contentRoot_.empty()) contentRoot_ = Content::Root();
    order = 900;  // before the render system (1000) presents the frame
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names stop ImGui from reading or writing its settings and log files in the working
    // directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::string error;
    fonts_ = LoadUiFonts(io.Fonts, {14, 20, 28, 40, 56, 72}, {16, 28, 48}, kDefaultFontDir, &error);
    if (!error.empty()) LogWarning("UI: {}", error);
    // The atlas becomes an engine texture the draw commands name directly, so the renderer
    // needs no ImGui context of its own to find the glyphs.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    Image atlas(w, h);
    if (pixels) std::memcpy(atlas.rgba.data(), pixels, atlas.rgba.size());
    fontTexture_ = Texture::FromImage(std::move(atlas), "UI font atlas");
    fontTexture_->mipmaps = false;
    fontTexture_->wrap = TextureWrap::Clamp;
    // Text and untextured shapes take this id, so their commands point at the engine texture too.
    io.Fonts->SetTexID(fontTexture_.get());
    ImGui::SetCurrentContext(previous);
}

UiDrawer::~UiDrawer() {
    if (context_) ImGui::DestroyContext(context_);
}

// Every call runs one whole ImGui frame, NewFrame to Render, with no ImGui windows. The result
// belongs to the context, which is why the next call overwrites it.
const ImDrawData* UiDrawer::Build(const ui::UiDrawList& list, float deltaTime) {
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    // At least one pixel each way, so an empty screen still gives ImGui a valid display size.
    const float height = float(std::max(list.screenHeight, 1));
    io.DisplaySize = ImVec2(float(std::max(list.screenWidth, 1)), height);
    // ImGui wants a positive time step, so a zero or negative one counts as a 60 Hz frame.
    io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    // Flips y: on a 720 high screen, y = 700 becomes 20. A rectangle's upper left corner is
    // therefore (xMin, yMax).
    auto top = [&](float x, float y) { return ImVec2(x, height - y); };

    const ui::MeasureText measure = [this](std::string_view text, float size, bool bold) {
        return fonts_.Measure(text.data(), text.data() + text.size(), size, bold);
    };

    for (const ui::UiDrawItem& item : list.items) {
        const Rect& c = item.clip;
        // Intersects with the clip already in force. Each path through the loop must pop it again,
        // including the early continue for text.
        dl->PushClipRect(top(c.xMin(), c.yMax()), top(c.xMax(), c.yMin()), true);
        if (item.kind == ui::UiDrawKind::Text) {
            ui::TextLayout layout = ui::LayoutText(item, measure);
            for (const ui::PlacedRun& run : layout.runs) {
                ImFont* font = fonts_.Pick(run.fontSize, run.bold, run.italic);
                const Rect& b = run.box;
                dl->AddText(font, run.fontSize, top(b.xMin(), b.yMax()), ToImColor(run.color),
                            run.text.data(), run.text.data() + run.text.size());
            }
            dl->PopClipRect();
            continue;
        }

        const Texture* texture = nullptr;
        if (!item.sprite.empty()) {
            std::string error;
            // A sprite that fails to load, or is a cube map, leaves texture null, and the item is
            // drawn as a plain coloured shape. The set insert succeeds only the first time, so
            // each name is logged once and not every frame.
            auto tex = RenderAssets::Texture(nlohmann::json(item.sprite), contentRoot_, &error);
            if (tex && !tex->cube) {
                // UI pictures stop at their edges: no wrapping of the opposite border in.
                if (tex->wrap != TextureWrap::Clamp) {
                    tex->wrap = TextureWrap::Clamp;
                    tex->MarkChanged();
                }
                texture = tex.get();
            } else if (missingSprites_.insert(item.sprite).second)
                LogWarning("UI: sprite {} not drawn: {}", item.sprite, error);
        }
        Rect r = item.rect;
        if (texture && item.preserveAspect && texture->height() > 0 && r.height > 0) {
            // Letterbox the picture inside its rectangle.
            float aspect = float(texture->width()) / float(texture->height());
            // A 200x100 picture in a 100x100 rectangle has aspect 2: w = min(100, 200) = 100, h =
            // 50, and it sits 25 above the bottom edge.
            float w = std::min(r.width, r.height * aspect), h = w / aspect;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h);
        }
        const ImU32 col = ToImColor(item.color);
        const ImTextureID id = const_cast<Texture*>(texture);
        bool radial = item.fill.filled && (item.fill.method == ui::FillMethod::Radial90 ||
                                           item.fill.method == ui::FillMethod::Radial180 ||
                                           item.fill.method == ui::FillMethod::Radial360);
        if (radial) {
            std::vector<Vector2> fan = ui::RadialFillFan(r, item.fill.method, item.fill.origin,
                                                         item.fill.amount, item.fill.clockwise);
            // Fewer than three points enclose no area, so nothing is drawn.
            if (fan.size() >= 3) {
                // Texture coordinates follow the position inside the rectangle (v down).
                dl->PushTextureID(texture ? id : io.Fonts->TexID);
                // Without a sprite the fan samples the atlas's white pixel, so only the vertex
                // colour shows.
                ImVec2 white = io.Fonts->TexUvWhitePixel;
                int tris = int(fan.size()) - 2;
                // The fan is written as separate triangles with no shared vertices; five points
                // give 3 triangles, 9 vertices and 9 indices. The loop below must write exactly
                // what is reserved here.
                dl->PrimReserve(tris * 3, tris * 3);
                auto vertex = [&](const Vector2& p) {
                    ImVec2 uv = white;
                    if (texture)
                        uv = ImVec2((p.x - r.x) / std::max(r.width, 1e-6f),
                                    1.0f - (p.y - r.y) / std::max(r.height, 1e-6f));
                    dl->PrimWriteVtx(top(p.x, p.y), uv, col);
                    // PrimWriteVtx has already advanced the current index, so the vertex just
                    // written is one behind it.
                    dl->PrimWriteIdx(ImDrawIdx(dl->_VtxCurrentIdx - 1));
                };
                for (int i = 1; i + 1 < int(fan.size()); ++i) {
                    vertex(fan[0]);
                    vertex(fan[std::size_t(i)]);
                    vertex(fan[std::size_t(i) + 1]);
                }
                dl->PopTextureID();
            }
        } else {
            ui::UiQuad q{r, {0, 0}, {1, 1}};
            if (item.fill.filled)
                q = ui::BarFill(r, item.fill.method, item.fill.origin, item.fill.amount);
            // a is the upper left and b the lower right corner on screen. The quad's v runs
            // upward, so the image calls below flip it: uvMin (0, 0) with uvMax (1, 0.5) samples v
            // from 0.5 to 1, the lower half of the picture.
            ImVec2 a = top(q.rect.xMin(), q.rect.yMax()), b = top(q.rect.xMax(), q.rect.yMin());
            if (q.rect.width <= 0.0f || q.rect.height <= 0.0f) {
                // Nothing of the bar shows.
            } else if (item.rounded) {
                ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
                // Half the shorter side: a square becomes a circle. In a 60x20 rectangle a sprite
                // gets round ends, while the plain shape is a circle of radius 10 in the middle.
                float radius = std::min(q.rect.width, q.rect.height) * 0.5f;
                if (texture)
                    dl->AddImageRounded(id, a, b, ImVec2(q.uvMin.x, 1.0f - q.uvMax.y),
                                        ImVec2(q.uvMax.x, 1.0f - q.uvMin.y), col, radius);
                else
                    dl->AddCircleFilled(centre, radius, col, 32);
            } else if (texture) {
                dl->AddImage(id, a, b, ImVec2(q.uvMin.x, 1.0f - q.uvMax.y),
                             ImVec2(q.uvMax.x, 1.0f - q.uvMin.y), col);
            } else {
                dl->AddRectFilled(a, b, col);
            }
        }
        dl->PopClipRect();
    }
    ImGui::Render();
    return ImGui::GetDrawData();
}

// Does nothing until both a UI system and a render system exist. Unscaled time keeps the UI's
// clock independent of the game's time scale.
void UiDrawer::OnPresent() {
    ui::UiSystem* ui = ui::UiSystem::current;
    RenderSystem* render = RenderSystem::Current();
    if (!ui || !render) return;
    render->SubmitUi(Build(ui->drawList(), Time::unscaledDeltaTime));
}

}  // namespace engine::gl
