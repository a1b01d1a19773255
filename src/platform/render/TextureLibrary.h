#pragma once
#include <memory>
#include <string_view>

#include "platform/render/Texture.h"

namespace sky {

// The process-wide owner of textures, by name. The built-in names are made on first request:
// "White", "Circle", "Particle", "Star", "Rocky Planet", "Gas Planet", "Icy Moon".
class TextureLibrary {
 public:
  // The texture of that name, making a built-in one on demand; nullptr (and a log line) when
  // the name is unknown.
  static Texture* Get(std::string_view name);
  static Texture* Find(std::string_view name);  // never makes one
  // Takes ownership; a texture of the same name is replaced (its Refs go empty).
  static Texture* Add(std::unique_ptr<Texture> texture);
  static void Remove(std::string_view name);
  static Texture* White() { return Get("White"); }

 private:
  TextureLibrary() = delete;
};

}  // namespace sky
