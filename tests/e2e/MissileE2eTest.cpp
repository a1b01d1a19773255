// Plays the real game binary headless: a missile fired at the body in focus flies at its
// speed, hits, and wears the body's health down; the type selector shows each type's icon.
#include <gtest/gtest.h>

#include "support/GameBinaryFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class MissileE2e : public sky::test::GameBinaryFixture {
 protected:
  MissileE2e() : GameBinaryFixture("skyloom-missile-e2e") {}

  // Exit status of a headless run of `script`.
  int Play(const std::string& script) { return GameBinaryFixture::Play(script, "--headless --seed 5").status; }

  static const json* Fields(const json* object, const std::string& type) {
    if (!object) return nullptr;
    for (const json& c : (*object)["components"])
      if (c["type"] == type) return &c["fields"];
    return nullptr;
  }
  static double Distance(const json& a, const json& b) {
    double s = 0.0;
    for (int i = 0; i < 3; ++i)
      s += (a[i].get<double>() - b[i].get<double>()) * (a[i].get<double>() - b[i].get<double>());
    return std::sqrt(s);
  }
  // Effects are shared by size ("Impact 1400"), so a hit's effect is found by its kind.
  static int CountKind(const json& objects, const std::string& kind) {
    int n = 0;
    for (const json& o : objects) {
      n += o["name"].get<std::string>().rfind(kind + " ", 0) == 0;
      n += CountKind(o["children"], kind);
    }
    return n;
  }
};

TEST_F(MissileE2e, FireMissileFliesAtTheFocusHitsAndTakesItsDamageOffTheBodysHealth) {
  // Fired at frame 61; dumps one second of real time apart while it flies, then every half
  // second around the hit (the impact effect lasts longer than that).
  std::string script = "10 tap Sol Button\n60 tap Fire Missile Button\n70 dump " + File("a.json") + "\n130 dump " +
                       File("b.json") + "\n";
  for (int f = 160; f <= 340; f += 30)
    script += std::to_string(f) + " dump " + File("h" + std::to_string(f) + ".json") + "\n";
  script += "341 quit\n";
  ASSERT_EQ(Play(script), 0);

  const std::string sun = "Galaxy Anchor/Sol Galaxy/Sun";
  json a = Dump("a.json"), b = Dump("b.json");
  const json* missileA = Find(a["objects"], sun + "/Hornet");
  const json* missileB = Find(b["objects"], sun + "/Hornet");
  ASSERT_NE(missileA, nullptr) << "mounted under the body in focus";
  ASSERT_NE(missileB, nullptr);
  EXPECT_EQ(Count(a["objects"], "Hornet"), 1);
  const json* settings = &(*Fields(missileA, "Missile"))["settings"];
  const double speed = (*settings)["initialSpeed"].get<double>();
  EXPECT_GT(speed, 0.0);
  const double before = Distance((*missileA)["position"], (*Find(a["objects"], sun))["position"]);
  const double after = Distance((*missileB)["position"], (*Find(b["objects"], sun))["position"]);
  EXPECT_NEAR(before - after, speed, speed * 0.01) << "initialSpeed per second of real time";
  EXPECT_TRUE((*Fields(missileA, "Missile"))["warhead"].is_string()) << "armed with a warhead";

  const json* body = Fields(Find(a["objects"], sun + "/Components/Body"), "ItemHealth");
  ASSERT_NE(body, nullptr);
  const double full = (*body)["health"].get<double>();
  EXPECT_EQ(full, (*body)["maxHealth"].get<double>()) << "untouched before the hit";
  const double damage = (*Fields(missileA, "ItemContactDamager"))["damage"].get<double>();
  EXPECT_EQ(damage, 100.0) << "the pad's damage";

  // The first dump after the hit: health down by one missile's damage, the normal-damage
  // effect (the larger class: 100 is far above its threshold) showing where the body is.
  bool hit = false;
  for (int f = 160; f <= 340 && !hit; f += 30) {
    SCOPED_TRACE(f);
    json d = Dump("h" + std::to_string(f) + ".json");
    const json* health = Fields(Find(d["objects"], sun + "/Components/Body"), "ItemHealth");
    ASSERT_NE(health, nullptr);
    if ((*health)["health"].get<double>() == full) continue;
    hit = true;
    EXPECT_EQ((*health)["health"].get<double>(), full - damage);
    EXPECT_TRUE((*health)["isAlive"].get<bool>());
    EXPECT_EQ(CountKind(d["objects"], "Impact"), 1);
    EXPECT_EQ(CountKind(d["objects"], "Scratch"), 0);
  }
  EXPECT_TRUE(hit) << "the missile reached the body within four seconds";
}

TEST_F(MissileE2e, NextMissileShowsTheNextTypesIconAndFiresThatType) {
  ASSERT_EQ(Play("10 tap Sol Button\n30 dump " + File("a.json") +
                 "\n40 tap Next Missile Button\n50 tap Fire Missile Button\n55 dump " + File("b.json") +
                 "\n60 tap Next Missile Button\n65 dump " + File("c.json") + "\n66 quit\n"),
            0);
  const std::string icon = "Interface/Game Control Menu/Missile Panel/Next Missile Button/Missile Icon";
  std::string shown[3];
  const char* names[] = {"a.json", "b.json", "c.json"};
  for (int i = 0; i < 3; ++i) {
    json d = Dump(names[i]);
    const json* image = Fields(Find(d["objects"], icon), "Image");
    ASSERT_NE(image, nullptr) << icon;
    shown[i] = (*image)["sprite"].get<std::string>();
    if (i == 1) {
      EXPECT_NE(Find(d["objects"], "Galaxy Anchor/Sol Galaxy/Sun/Lancer"), nullptr)
          << "the type shown is the type fired";
    }
  }
  EXPECT_EQ(shown[0], "Hornet Icon");
  EXPECT_EQ(shown[1], "Lancer Icon");
  EXPECT_EQ(shown[2], "Hornet Icon") << "back to the first type";
}

}  // namespace
