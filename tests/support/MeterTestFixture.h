#pragma once
#include <string>

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace sky::test {

// Meters on free widgets: a rect of a given size with no canvas, so world units are its own.
class MeterFixture : public SceneFixture {
 protected:
  template <class M>
  M* MakeMeter(Vec2 size, const std::string& name = "Meter") {
    Object* o = scene->CreateObject(name);
    o->AddComponent<RectTransform>()->sizeDelta = size;
    return o->AddComponent<M>();
  }
  Object* Child(Object* parent, const std::string& name, Vec2 anchorMin = Vec2(0.5f), Vec2 anchorMax = Vec2(0.5f)) {
    Object* o = scene->CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = Vec2(0.f);
    return o;
  }
  Image* Fill(Object* parent, const std::string& name) {
    auto* image = Child(parent, name)->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.5f);  // neither empty nor full, so the first drawing shows
    return image;
  }
  RawImage* Box(Object* parent, const std::string& name) {
    return Child(parent, name, {0.1f, 0.2f}, {0.7f, 0.9f})->AddComponent<RawImage>();
  }
  static RectTransform* Rt(Component* c) { return c->GetObject()->GetComponent<RectTransform>(); }
  static RectTransform* Rt(Object* o) { return o->GetComponent<RectTransform>(); }
};

}  // namespace sky::test
