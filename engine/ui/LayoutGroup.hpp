#pragma once
// Automatic placement of a panel's children (the level boards' rows of buttons): in a row, in a
// column or in a grid, in child order, inside the panel's padding. Each active child with a
// RectTransform keeps its size and is anchored to the panel's top-left corner at its place.
// With a ContentSizeFitter beside it the panel takes the size its children need (the content
// of a scroll view, see ContentSizeFitter.hpp). The UI system arranges every enabled group once a
// frame, parents first.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(RecordBuilder<RectOffset>& b);
};

class LayoutGroup : public Behaviour {
  public:
    ~LayoutGroup() override;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size (canvas units) the children need, padding included.
    virtual Vector2 PreferredSize() const = 0;
    // Places the children inside the group's current rectangle.
    virtual void Arrange() = 0;

    // Arranges every enabled group on an active object, parents before children.
    static void ArrangeAll();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<LayoutGroup>& t);

  protected:
    std::vector<RectTransform*> Children() const;
    Vector2 OwnSize() const;
    // Puts a child's top-left corner at (x, y) units from the group's top-left (y downwards).
    static void Place(RectTransform& child, float x, float y);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.f;
    Vector2 PreferredSize() const override;
    void Arrange() override;
    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

  protected:
    virtual bool vertical() const = 0;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>&) {}

  protected:
    bool vertical() const override { return false; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    static void Reflect(TypeBuilder<VerticalLayoutGroup>&) {}

  protected:
    bool vertical() const override { return true; }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Cells of one size, filled row by row from the top left.
class GridLayoutGroup final : public LayoutGroup {
  public:
    Vector2 cellSize{100.f, 100.f};
    Vector2 spacing{0.f, 0.f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    int columns() const;
    Vector2 PreferredSize() const override;
    void Arrange() override;
    static void Reflect(TypeBuilder<GridLayoutGroup>& t);
};

}  // namespace engine::ui
