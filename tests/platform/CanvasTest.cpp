#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/ui/Canvas.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// Reads the root canvases where the interface's own passes do: after the frame's updates.
class RootCanvasReader : public EngineSystem {
 public:
  std::vector<std::string> names;
  void OnRender(Scene& scene) override {
    std::vector<Canvas*> roots;
    Canvas::CollectRootCanvases(scene, roots);
    names.clear();
    for (Canvas* c : roots) names.push_back(c->GetObject()->name);
  }
};

// Shows (or hides) another object from its every-frame step, as a menu button's handler does.
class Toggler : public Component {
  SKY_COMPONENT(Toggler)
 public:
  Object* target = nullptr;
  bool show = true;
  void Update() override {
    if (target) target->SetActive(show);
    target = nullptr;
  }
};

class RootCanvases : public test::SceneFixture {
 protected:
  RootCanvases() { scene->AddSystem(&reader); }
  ~RootCanvases() override { scene->RemoveSystem(&reader); }
  Canvas* NewCanvas(const std::string& name, int order, Object* parent = nullptr) {
    auto* c = scene->CreateObject(name, parent)->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  std::vector<std::string> After(int frames = 1) {
    Frames(frames);
    return reader.names;
  }
  RootCanvasReader reader;
};

using Names = std::vector<std::string>;

TEST_F(RootCanvases, FollowActivationEnablingNestingAndDestruction) {
  Canvas* hud = NewCanvas("hud", 0);
  Canvas* menu = NewCanvas("menu", 5);
  Canvas* inner = NewCanvas("inner", 9, menu->GetObject());
  EXPECT_EQ(After(), (Names{"hud", "menu"}));  // a nested canvas draws with its root

  menu->SetEnabled(false);  // the nested one now stands on its own
  EXPECT_EQ(After(), (Names{"hud", "inner"}));
  menu->SetEnabled(true);
  menu->GetObject()->SetActive(false);
  EXPECT_EQ(After(), (Names{"hud"}));
  menu->GetObject()->SetActive(true);
  EXPECT_EQ(After(), (Names{"hud", "menu"}));

  (void)inner;
  Scene::Destroy(hud->GetObject());
  EXPECT_EQ(After(), (Names{"menu"}));
}

TEST_F(RootCanvases, ACanvasShownDuringTheFrameDrawsThatFrame) {
  // Made while hidden, so it has never come into being before the frame that shows it.
  Object* hidden = scene->CreateObject("popup");
  hidden->SetActive(false);
  hidden->AddComponent<Canvas>()->sortingOrder = 1;
  NewCanvas("hud", 0);
  auto* toggler = scene->CreateObject("button")->AddComponent<Toggler>();
  EXPECT_EQ(After(2), (Names{"hud"}));
  toggler->target = hidden;
  EXPECT_EQ(After(), (Names{"hud", "popup"}));
  toggler->target = hidden;
  toggler->show = false;
  EXPECT_EQ(After(), (Names{"hud"}));
}

TEST_F(RootCanvases, EqualOrdersDrawInSceneTreeOrder) {
  Object* panels = scene->CreateObject("panels");
  NewCanvas("b", 0, scene->CreateObject("deep", panels));
  NewCanvas("a", 0, panels);  // a sibling after "deep": later in the tree
  NewCanvas("top", -3);
  NewCanvas("last", 0);
  EXPECT_EQ(After(), (Names{"top", "b", "a", "last"}));
  panels->Child(1)->SetSiblingIndex(0);
  EXPECT_EQ(After(), (Names{"top", "a", "b", "last"}));
}

}  // namespace
}  // namespace sky
