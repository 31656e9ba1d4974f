#pragma once
// Drag to turn: while the pointer that went down on this object (or one of its children) is
// held, horizontal pointer motion turns the object about the world's vertical axis.
#include "engine/core/Component.hpp"

class Objects_Rotate : public engine::Behaviour {
  public:
    float rotationSpeed = 0.2f;

    bool dragging() const { return dragging_; }
    void Update() override;
    static void Reflect(engine::TypeBuilder<Objects_Rotate>& t);

  private:
    bool dragging_ = false;
};
