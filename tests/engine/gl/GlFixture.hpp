#pragma once
// A small offscreen renderer for pixel tests. Tests skip (not fail) where no display or GL
// 3.3 context exists; run them under xvfb-run to see them pass.
#include "engine/gl/GlBackend.hpp"
#include "engine/render/MeshFactory.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <functional>
#include <memory>

namespace engine::gl::testing {

inline constexpr int kWidth = 160;
inline constexpr int kHeight = 120;

class GlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        // LONGSHOT_GLES=1 runs the same tests on an OpenGL ES 3.0 context.
        const char* gles = std::getenv("LONGSHOT_GLES");
        options.gles = gles && std::string(gles) == "1";
        backend_ = CreateWindowBackend(options, &error_).release();
    }
    static void TearDownTestSuite() {
        delete backend_;
        backend_ = nullptr;
    }
    void SetUp() override {
        if (!backend_) GTEST_SKIP() << "no OpenGL 3.3 context (" << error_ << ")";
    }

    // A camera at eye looking at target, 60 degrees tall, solid dark blue background.
    static CameraPass Pass(glm::vec3 eye = {0, 0, 5}, glm::vec3 target = {0, 0, 0}) {
        CameraPass pass;
        pass.view.view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
        pass.view.projection =
            glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.1f, 1000.0f);
        pass.view.clear = CameraClear::SolidColor;
        pass.view.clearColor = {0.0f, 0.0f, 0.5f, 1.0f};
        return pass;
    }

    static Image Render(const std::vector<CameraPass>& passes, const ImDrawData* ui = nullptr) {
        backend_->BeginFrame({kWidth, kHeight});
        for (const CameraPass& p : passes) backend_->DrawCamera(p);
        backend_->DrawUi(ui);
        backend_->EndFrame();
        return backend_->ReadPixels();
    }
    static Image Render(const CameraPass& pass) { return Render(std::vector<CameraPass>{pass}); }

    static glm::vec4 Center(const Image& img) { return FromBytes(img.at(kWidth / 2, kHeight / 2)); }

    static inline GlBackend* backend_ = nullptr;
    static inline std::string error_;
};

// Colours match within a few 8-bit steps.
inline ::testing::AssertionResult Near(glm::vec4 got, glm::vec4 want, float tolerance = 0.02f) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                   << ", " << want.g << ", " << want.b << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::gl::testing
