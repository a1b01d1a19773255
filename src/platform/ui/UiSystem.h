#pragma once
#include <memory>

#include "platform/EngineSystem.h"

namespace sky {

class UiRenderer;

// The user interface's frame: after input polling it runs the pointer over the widgets (hover,
// press, drag, click); when drawing it lays out every overlay canvas and, with drawing on and a
// GL context current, draws their widgets in scene-tree order over the 3-D picture. Register
// it after the 3-D renderer. Headless (drawing off) layout and pointer handling still run.
class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(bool draw = false);
  ~UiSystem() override;

  void OnBeginFrame(Scene& scene) override;
  void OnRender(Scene& scene) override;
  void OnSceneChange(Scene& scene) override;

  void SetDrawing(bool draw) { drawing = draw; }
  bool Drawing() const { return drawing; }
  UiRenderer* Renderer() const { return renderer.get(); }

 private:
  bool drawing;
  std::unique_ptr<UiRenderer> renderer;
};

}  // namespace sky
