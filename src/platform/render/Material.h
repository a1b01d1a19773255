#pragma once
#include <string>

#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/Texture.h"

namespace sky {

// Surface of a renderer; each renderer holds its own copy, so changing one never changes another.
struct Material {
  std::string name = "Default";
  Vec4 color{1.f};         // base colour, multiplies the texture
  Ref<Texture> texture;    // empty: plain colour
  Vec4 emission{0.f};      // light the surface gives off by itself (stars), rgb x a
  float specular = 0.2f;   // strength of the highlight, 0..1
  float shininess = 24.f;  // highlight exponent
  bool unlit = false;      // colour x texture + emission, no lighting

  void Fields(FieldVisitor& v) {
    v("name", name);
    v("color", color);
    v("texture", texture);
    v("emission", emission);
    v("specular", specular);
    v("shininess", shininess);
    v("unlit", unlit);
  }
};

}  // namespace sky
