#include "platform/render/TextureLibrary.h"

#include <string>
#include <vector>

#include "platform/DevLog.h"
#include "platform/render/ProceduralTextures.h"

namespace sky {

namespace {
struct Library {
  // The handle table must outlive the textures, so it is made first.
  Library() { (void)Tracked::LiveCount(); }
  std::vector<std::unique_ptr<Texture>> textures;
};
Library& Lib() {
  static Library lib;
  return lib;
}

std::unique_ptr<Texture> MakeBuiltIn(std::string_view name) {
  if (name == "White") return ProceduralTextures::SolidWhite();
  if (name == "Circle") return ProceduralTextures::Circle();
  if (name == "Particle") return ProceduralTextures::SoftParticle();
  if (name == "Star") return ProceduralTextures::Star();
  if (name == "Rocky Planet") return ProceduralTextures::RockyPlanet();
  if (name == "Gas Planet") return ProceduralTextures::GasPlanet();
  if (name == "Icy Moon") return ProceduralTextures::IcyMoon();
  return nullptr;
}
}  // namespace

Texture* TextureLibrary::Find(std::string_view name) {
  for (auto& t : Lib().textures)
    if (t->Name() == name) return t.get();
  return nullptr;
}

Texture* TextureLibrary::Get(std::string_view name) {
  if (Texture* t = Find(name)) return t;
  std::unique_ptr<Texture> made = MakeBuiltIn(name);
  if (!made) {
    DevLog::Write("TextureLibrary: no texture named '" + std::string(name) + "'");
    return nullptr;
  }
  return Add(std::move(made));
}

Texture* TextureLibrary::Add(std::unique_ptr<Texture> texture) {
  if (!texture) return nullptr;
  Remove(texture->Name());
  Lib().textures.push_back(std::move(texture));
  return Lib().textures.back().get();
}

void TextureLibrary::Remove(std::string_view name) {
  std::erase_if(Lib().textures, [&](const auto& t) { return t->Name() == name; });
}

}  // namespace sky
