#pragma once
// A camera draws the layers of its culling mask into its viewport rectangle; cameras draw in
// ascending depth. Screen points are pixels from the bottom left with z the distance in front
// of the camera; viewport points are the same in 0..1.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Ray.hpp"
#include "engine/render/RenderBackend.hpp"

#include <vector>

namespace engine {

using CameraClearFlags = CameraClear;

class Camera : public Behaviour {
  public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Vector4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the screen, 0..1
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units

    // The enabled, active camera tagged "MainCamera" (the first one found); null if none.
    static Camera* main();
    // Every enabled camera on an active object, by depth (ties keep enabling order).
    static std::vector<Camera*> allCameras();

    // Pixel size of the screen the camera draws to (Screen::width/height).
    float aspect() const;
    Vector4 pixelRect() const;
    int pixelWidth() const { return int(pixelRect().z); }
    int pixelHeight() const { return int(pixelRect().w); }

    // OpenGL matrices: eye looks along -Z (the world is left-handed; the view flips Z).
    Matrix4x4 viewMatrix() const;
    Matrix4x4 projectionMatrix() const;
    CameraView View() const;
    // The view the renderer draws with: as View(), with the far plane brought in to the
    // quality level's draw distance (ray casts and screen points keep the camera's own).
    CameraView DrawnView() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& t);

  private:
    static std::vector<Camera*>& Enabled();
};

}  // namespace engine
