#include "scene/SceneGenerators.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/JsonFieldReader.h"
#include "platform/SceneDump.h"
#include "platform/SceneLoader.h"
#include "platform/render/QrCode.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/AdArtwork.h"
#include "scene/GalaxyTemplates.h"
#include "scene/HouseAdPictures.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using nlohmann::json;
using Place = UiBuilder::Place;

// A generator's fault: the setting's name, then what is wrong with it.
struct Refused {
  std::string message;
};
[[noreturn]] void Refuse(const std::string& key, const std::string& what) { throw Refused{key + ": " + what}; }

// Reads the settings a generator takes; any other name is a fault.
class Settings {
 public:
  Settings(const json& node, const std::vector<const char*>& allowed) : node(node) {
    for (const auto& [key, value] : node.items()) {
      bool known = key == "generate";
      for (const char* a : allowed) known = known || key == a;
      if (!known) {
        const std::string of = node.value("generate", std::string());
        Refuse(key, of.empty() ? "unknown setting" : "unknown setting of " + of);
      }
    }
  }
  const json* Find(const char* key) const {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
  }
  float Number(const json& j, const std::string& key) const {
    if (!j.is_number()) Refuse(key, "must be a number, got " + JsonFieldReader::Shown(j));
    return j.get<float>();
  }
  template <int N>
  glm::vec<N, float> Floats(const char* key, glm::vec<N, float> fallback) const {
    const json* j = Find(key);
    if (!j) return fallback;
    if (!j->is_array() || j->size() != N) Refuse(key, "must be a list of " + std::to_string(N) + " numbers, got " + JsonFieldReader::Shown(*j));
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) v[i] = Number((*j)[i], std::string(key) + "[" + std::to_string(i) + "]");
    return v;
  }
  std::string String(const char* key, const std::string& fallback) const {
    const json* j = Find(key);
    if (!j) return fallback;
    if (!j->is_string()) Refuse(key, "must be a string, got " + JsonFieldReader::Shown(*j));
    return j->get<std::string>();
  }
  std::string Need(const char* key) const {
    if (!Find(key)) Refuse(key, "missing");
    return String(key, "");
  }
  int Whole(const char* key, int fallback) const {
    const json* j = Find(key);
    if (!j) return fallback;
    if (!j->is_number_integer()) Refuse(key, "must be a whole number, got " + JsonFieldReader::Shown(*j));
    return j->get<int>();
  }
  // {"anchor": [x, y], "position": [x, y], "size": [w, h], "pivot": [x, y]} (the pivot defaults to
  // the anchor), or {"stretch": [left, bottom, right, top]} insets over the parent.
  Place PlaceOf(const char* key = "place") const {
    const json* p = Find(key);
    if (!p) Refuse(key, "missing");
    if (!p->is_object()) Refuse(key, "must be an object, got " + JsonFieldReader::Shown(*p));
    if (p->contains("anchor") && (p->contains("anchorMin") || p->contains("anchorMax")))
      Refuse(key, "give anchor, or anchorMin and anchorMax, not both");
    // A fault inside the place names it: "portrait.sise: unknown setting".
    try {
      std::vector<const char*> keys{"anchor", "anchorMin", "anchorMax", "position", "size", "pivot", "stretch"};
      if (std::string_view(key) == "portrait" || std::string_view(key) == "compact") keys.push_back("keepSize");
      Settings place(*p, keys);
      if (place.Find("stretch")) {
        const Vec4 insets = place.Floats<4>("stretch", Vec4(0.f));
        return UiBuilder::Stretch({insets.x, insets.y}, {insets.z, insets.w});
      }
      Place at = UiBuilder::At(place.Floats<2>("anchor", {0.5f, 0.5f}), place.Floats<2>("position", {0.f, 0.f}),
                               place.Floats<2>("size", {100.f, 100.f}), place.Floats<2>("pivot", {-1.f, -1.f}));
      // A box that spans part of its parent: anchors of its own, the size beyond them.
      if (place.Find("anchorMin") || place.Find("anchorMax")) {
        at.anchorMin = place.Floats<2>("anchorMin", {0.5f, 0.5f});
        at.anchorMax = place.Floats<2>("anchorMax", at.anchorMin);
        at.pivot = place.Floats<2>("pivot", {0.5f, 0.5f});
      }
      return at;
    } catch (const Refused& r) {
      throw Refused{std::string(key) + "." + r.message};
    }
  }

 private:
  const json& node;
};

json Vec(Vec2 v) { return json::array({v.x, v.y}); }
json Vec(Vec4 v) { return json::array({v.x, v.y, v.z, v.w}); }

json RectComponent(const Place& p) {
  return {{"type", "RectTransform"},
          {"fields",
           {{"anchorMin", Vec(p.anchorMin)},
            {"anchorMax", Vec(p.anchorMax)},
            {"pivot", Vec(p.pivot)},
            {"anchoredPosition", Vec(p.position)},
            {"sizeDelta", Vec(p.size)}}}};
}

json ImageComponent(Vec4 color, bool raycastTarget = true) {
  json fields = {{"color", Vec(color)}};
  if (!raycastTarget) fields["raycastTarget"] = false;
  return {{"type", "Image"}, {"fields", fields}};
}

int Alignment(const Settings& s) {
  static const char* const names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  const std::string name = s.String("alignment", "MiddleCenter");
  for (int i = 0; i < 9; ++i)
    if (name == names[i]) return static_cast<int>(TextAnchor::UpperLeft) + i;
  Refuse("alignment", "must be UpperLeft, UpperCenter, ... or LowerRight, got \"" + name + "\"");
}

json TextComponent(const std::string& text, int fontSize, int alignment, Vec4 color, bool bold) {
  json fields = {{"text", text}, {"fontSize", fontSize}, {"alignment", alignment}, {"color", Vec(color)}};
  if (bold) fields["fontStyle"] = static_cast<int>(FontStyle::Bold);
  return {{"type", "Text"}, {"fields", fields}};
}

json RecordOf(Vec2 anchoredPosition, Vec2 offsetMin, Vec2 offsetMax, const Place& p) {
  return {{"anchoredPosition", Vec(anchoredPosition)},
          {"anchoredPosition3D", json::array({anchoredPosition.x, anchoredPosition.y, 0.f})},
          {"offsetMin", Vec(offsetMin)},
          {"offsetMax", Vec(offsetMax)},
          {"anchorMin", Vec(p.anchorMin)},
          {"anchorMax", Vec(p.anchorMax)}};
}

// The record that puts a rect where `p` says while it keeps `pivot`: offsets go in before the
// pivot, so the position is worked out for the pivot the rect keeps.
json RecordKeeping(const Place& p, Vec2 pivot) {
  const Vec2 offsetMin = p.position - p.size * p.pivot;
  json record = RecordOf(offsetMin + p.size * pivot, offsetMin, offsetMin + p.size, p);
  record["pivot"] = Vec(pivot);
  return record;
}

// The record of a rect standing where its own place says.
json OwnRecord(const Place& p) {
  json record = RecordOf(p.position, p.position - p.size * p.pivot, p.position + p.size * (Vec2(1.f) - p.pivot), p);
  record["pivot"] = Vec(p.pivot);
  return record;
}

// A place's "keepSize" flag, checked: the rect's size then stays the widget's own business.
bool KeepsSize(const Settings& s, const char* place) {
  const json& entry = *s.Find(place);
  if (!entry.contains("keepSize")) return false;
  if (!entry["keepSize"].is_boolean())
    Refuse(std::string(place) + ".keepSize", "must be true or false, got " + JsonFieldReader::Shown(entry["keepSize"]));
  return entry["keepSize"].get<bool>();
}

// With a "portrait" place beside the "place": the reaction that swaps the rect between the two
// when the screen turns. The rect keeps its pivot in both, so the portrait place's offsets are
// worked out for the pivot it asks for and its position for the rect's own.
// With "keepSize" the rect's size stays the widget's own business (a list that sizes itself).
void AddPortrait(const Settings& s, const Place& landscape, json& components) {
  if (!s.Find("portrait")) return;
  const Place portrait = s.PlaceOf("portrait");
  const bool keepSize = KeepsSize(s, "portrait");
  json fields = {{"landscapeRectXform", OwnRecord(landscape)},
                 {"portraitRectXform", RecordKeeping(portrait, landscape.pivot)}};
  if (keepSize) fields["setOffset"] = false;
  components.push_back({{"type", "AutoRotateSetRectTransform"}, {"fields", fields}});
}

// With a "compact" place or a "compactFontSize": where the widget stands and how large its text is
// in the compact layout of a short landscape canvas (the rect keeps its pivot, as in portrait).
// The place goes on the widget (`landscape` its place), the size on its text.
void AddCompact(const Settings& s, const Place* landscapePlace, const json* text, json& components) {
  const bool placed = s.Find("compact") && landscapePlace, sized = s.Find("compactFontSize") && text;
  if (!placed && !sized) return;
  json fields = json::object();
  if (placed) {
    const Place& landscape = *landscapePlace;
    const Place small = s.PlaceOf("compact");
    const bool keepSize = KeepsSize(s, "compact");
    fields["placed"] = true;
    fields["compact"] = RecordKeeping(small, landscape.pivot);
    fields["landscape"] = OwnRecord(landscape);
    if (keepSize) fields["sized"] = false;
  }
  if (sized) {
    fields["fontSize"] = s.Whole("compactFontSize", 0);
    fields["landscapeFontSize"] = (*text)["fields"]["fontSize"];
  }
  components.push_back({{"type", "CompactPlace"}, {"fields", fields}});
}

// With a "portraitFontSize": the reaction that swaps the text's size when the screen turns.
void AddPortraitFont(const Settings& s, const json& text, json& components) {
  if (!s.Find("portraitFontSize")) return;
  const json& f = text["fields"];
  json landscape = {{"fontSize", f["fontSize"]}, {"fontStyle", f.value("fontStyle", 0)}, {"fontColor", f["color"]}};
  json portrait = landscape;
  portrait["fontSize"] = s.Whole("portraitFontSize", 0);
  components.push_back({{"type", "AutoRotateSetTextFont"},
                        {"fields", {{"landscapeFontSettings", landscape}, {"portraitFontSettings", portrait}}}});
}

json ObjectEntry(const std::string& name, json components, json children = json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// The widgets of UiBuilder, as objects of a scene file.
json RectWidget(const Settings& s) {
  const Place place = s.PlaceOf();
  json components = json::array({RectComponent(place)});
  AddPortrait(s, place, components);
  AddCompact(s, &place, nullptr, components);
  return ObjectEntry(s.Need("name"), components);
}

bool Flag(const Settings& s, const char* key, bool fallback) {
  const json* j = s.Find(key);
  if (!j) return fallback;
  if (!j->is_boolean()) Refuse(key, "must be true or false, got " + JsonFieldReader::Shown(*j));
  return j->get<bool>();
}

// {"method": "Horizontal" | "Vertical", "origin": "Left" | "Right" | "Bottom" | "Top"}: a bar that
// fills from that side.
void Fill(const json& fill, json& fields) {
  if (!fill.is_object()) Refuse("fill", "must be an object, got " + JsonFieldReader::Shown(fill));
  const Settings f(fill, {"method", "origin"});
  const std::string method = f.String("method", ""), origin = f.String("origin", "");
  const bool horizontal = method == "Horizontal";
  if (!horizontal && method != "Vertical") Refuse("fill.method", "must be \"Horizontal\" or \"Vertical\", got \"" + method + "\"");
  const char* first = horizontal ? "Left" : "Bottom";
  const char* second = horizontal ? "Right" : "Top";
  if (origin != first && origin != second)
    Refuse("fill.origin", std::string("must be \"") + first + "\" or \"" + second + "\", got \"" + origin + "\"");
  fields["type"] = static_cast<int>(Image::Type::Filled);
  fields["fillMethod"] = static_cast<int>(horizontal ? Image::FillMethod::Horizontal : Image::FillMethod::Vertical);
  fields["fillOrigin"] = origin == first ? 0 : 1;
}

json PanelWidget(const Settings& s) {
  json image = ImageComponent(s.Floats<4>("color", UiBuilder::PanelColor), Flag(s, "raycastTarget", true));
  if (const json* sprite = s.Find("sprite")) image["fields"]["sprite"] = *sprite;
  if (const json* fill = s.Find("fill")) Fill(*fill, image["fields"]);
  const Place place = s.PlaceOf();
  json components = json::array({RectComponent(place), image});
  AddPortrait(s, place, components);
  AddCompact(s, &place, nullptr, components);
  return ObjectEntry(s.Need("name"), components);
}

json TextWidget(const Settings& s) {
  const json text = TextComponent(s.String("text", ""), s.Whole("fontSize", 30), Alignment(s),
                                  s.Floats<4>("color", UiBuilder::TextColor), s.String("fontStyle", "Normal") == "Bold");
  const Place place = s.PlaceOf();
  json components = json::array({RectComponent(place), text});
  AddPortrait(s, place, components);
  AddPortraitFont(s, text, components);
  AddCompact(s, &place, &text, components);
  return ObjectEntry(s.Need("name"), components);
}

json ButtonWidget(const Settings& s) {
  const std::string name = s.Need("name");
  json button = {{"type", "Button"},
                 {"fields", {{"targetGraphic", "."},
                             {"highlightedColor", Vec(Vec4{1.15f, 1.15f, 1.2f, 1.f})},
                             {"pressedColor", Vec(Vec4{0.7f, 0.7f, 0.75f, 1.f})}}}};
  // Insets of the caption from the button's edges: a button with an icon keeps the caption off it.
  const Vec4 insets = s.Floats<4>("captionInsets", {8.f, 4.f, 8.f, 4.f});
  const json text = TextComponent(s.String("caption", ""), s.Whole("fontSize", 30),
                                  static_cast<int>(TextAnchor::MiddleCenter), UiBuilder::TextColor, false);
  json captionComponents = json::array({RectComponent(UiBuilder::Stretch({insets.x, insets.y}, {insets.z, insets.w})), text});
  AddPortraitFont(s, text, captionComponents);
  AddCompact(s, nullptr, &text, captionComponents);
  json caption = ObjectEntry(name + " Text", captionComponents);
  // Held like a key of that virtual button ("Fire1"), for whoever polls it.
  if (s.Find("heldVirtualButton")) button["fields"]["heldVirtualButton"] = s.String("heldVirtualButton", "");
  json image = ImageComponent(s.Floats<4>("color", UiBuilder::ButtonColor));
  if (const json* sprite = s.Find("sprite")) image["fields"]["sprite"] = *sprite;
  if (const json* b = s.Find("bindings")) button["bindings"] = *b;
  const Place place = s.PlaceOf();
  json components = json::array({RectComponent(place), image, button});
  AddPortrait(s, place, components);
  AddCompact(s, &place, nullptr, components);
  return ObjectEntry(name, components, json::array({caption}));
}

// A horizontal slider from left to right, laid out as UiBuilder::CreateSlider lays it out; its
// creation step places the fill and the handle for its value.
json SliderWidget(const Settings& s) {
  const std::string name = s.Need("name");
  const Place place = s.PlaceOf();
  Place track = UiBuilder::Stretch();
  track.size = {0.f, -place.size.y * 0.6f};
  Place knob = UiBuilder::Stretch();
  knob.size = {place.size.y, 0.f};
  json fill = ObjectEntry(name + " Fill",
                     json::array({RectComponent(UiBuilder::Stretch()), ImageComponent({0.35f, 0.62f, 0.95f, 1.f}, false)}));
  json handle = ObjectEntry(name + " Handle", json::array({RectComponent(knob), ImageComponent({0.95f, 0.97f, 1.f, 1.f})}));
  json children = json::array(
      {ObjectEntry(name + " Background", json::array({RectComponent(track), ImageComponent({0.2f, 0.24f, 0.32f, 0.9f})})),
       ObjectEntry(name + " Fill Area", json::array({RectComponent(track)}), json::array({fill})),
       ObjectEntry(name + " Handle Area", json::array({RectComponent(UiBuilder::Stretch())}), json::array({handle}))});
  json slider = {{"type", "Slider"},
                 {"fields",
                  {{"targetGraphic", "./" + name + " Handle Area/" + name + " Handle"},
                   {"fillRect", "./" + name + " Fill Area/" + name + " Fill"},
                   {"handleRect", "./" + name + " Handle Area/" + name + " Handle"}}}};
  for (const char* range : {"minValue", "maxValue", "value"})
    if (const json* v = s.Find(range)) slider["fields"][range] = s.Number(*v, range);
  if (const json* b = s.Find("bindings")) slider["bindings"] = *b;
  json components = json::array({RectComponent(place), slider});
  if (s.Find("upright")) {
    if (s.Find("portrait")) Refuse("upright", "give portrait or upright, not both");
    // Upright in portrait: the slider turns to run bottom up first (its pivot's axes swap with
    // it), then takes the place given, keeping the turned pivot as a portrait place keeps its own.
    const Place up = s.PlaceOf("upright");
    auto turn = [](const char* operation) {
      return json::array({{{"target", "."}, {"type", "SetSliderOrientation"}, {"operation", operation}}});
    };
    components.push_back({{"type", "SetSliderOrientation"}, {"fields", {{"sld", "."}}}});
    components.push_back({{"type", "AutoRotateExternalActions"},
                          {"bindings", {{"LandscapeOrientation", turn("SetSliderToLeftRight")},
                                        {"PortraitOrientation", turn("SetSliderToBottomUp")}}}});
    const Vec2 turned(place.pivot.y, place.pivot.x);
    components.push_back({{"type", "AutoRotateSetRectTransform"},
                          {"fields", {{"landscapeRectXform", OwnRecord(place)},
                                      {"portraitRectXform", RecordKeeping(up, turned)}}}});
  }
  AddPortrait(s, place, components);
  AddCompact(s, &place, nullptr, components);
  return ObjectEntry(name, components, children);
}

// A code image of `text`, by the texture name the scene refers to it by; null when the text
// does not fit a code.
Tracked* QrCodeTexture(const Settings& s) {
  const std::string name = s.Need("name");
  auto texture = QrCode::MakeTexture(s.Need("text"), name, s.Whole("scale", 8));
  if (!texture) return nullptr;
  return TextureLibrary::Add(std::move(texture));
}

json BodyMaterial(const Settings& s) {
  static const std::pair<const char*, GalaxyTemplates::Look> looks[] = {{"Star", GalaxyTemplates::Look::Star},
                                                                        {"Rocky", GalaxyTemplates::Look::Rocky},
                                                                        {"Gas", GalaxyTemplates::Look::Gas},
                                                                        {"Icy", GalaxyTemplates::Look::Icy}};
  const std::string name = s.Need("look");
  for (const auto& [lookName, look] : looks) {
    if (name != lookName) continue;
    if (!s.Find("color")) Refuse("color", "missing");
    Material m = GalaxyTemplates::MaterialFor(look, s.Floats<4>("color", Vec4(1.f)));
    return SceneDump::FieldsToJson([&m](FieldVisitor& v) { m.Fields(v); });
  }
  Refuse("look", "must be \"Star\", \"Rocky\", \"Gas\" or \"Icy\", got \"" + name + "\"");
}

// Pictures are entered in the texture library under their name, which is what the field holds.
Tracked* Picture(const std::string& name, int size, const std::function<Vec4(float dx, float dy)>& pixel) {
  auto t = std::make_unique<Texture>(name, size, size);
  const float centre = static_cast<float>(size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, pixel(static_cast<float>(x) - centre, static_cast<float>(y) - centre));
  return TextureLibrary::Add(std::move(t));
}

// A satellite seen from above: its round body in its colour, solar panels either side.
Tracked* SatelliteIcon(const Settings& s) {
  if (!s.Find("color")) Refuse("color", "missing");
  const Vec4 color = s.Floats<4>("color", Vec4(1.f));
  return Picture(s.Need("name"), 64, [color](float dx, float dy) {
    const float r = std::sqrt(dx * dx + dy * dy);
    const bool panel = std::abs(dy) < 6.f && std::abs(dx) < 30.f;
    return r < 14.f ? color : panel ? Vec4(0.35f, 0.55f, 0.95f, 1.f) : Vec4(0.f);
  });
}

// A missile pointing up and to the right: body, fins (or, with `rings`, rings round it), warhead
// and flame, in its colours.
Tracked* MissileIcon(const Settings& s) {
  for (const char* key : {"body", "fins", "tip"})
    if (!s.Find(key)) Refuse(key, "missing");
  const Vec4 body = s.Floats<4>("body", Vec4(1.f)), fins = s.Floats<4>("fins", Vec4(1.f)), tip = s.Floats<4>("tip", Vec4(1.f));
  const bool rings = Flag(s, "rings", false);
  return Picture(s.Need("name"), 64, [=](float dx, float dy) {
    // Along the diagonal (a) and across it (c).
    const float a = (dx + dy) * 0.7071f, c = (dy - dx) * 0.7071f;
    Vec4 px(0.f);
    if (std::abs(c) < 5.f && a > -22.f && a < 18.f) px = body;
    if (a >= 16.f && a < 27.f && std::abs(c) < 5.f * (27.f - a) / 11.f) px = tip;
    if (!rings && a > -24.f && a < -12.f && std::abs(c) < 5.f + (-12.f - a) * 0.9f && std::abs(c) >= 4.f) px = fins;
    if (rings && (std::abs(a + 12.f) < 2.f || std::abs(a - 4.f) < 2.f) && std::abs(c) < 11.f) px = fins;
    if (a <= -22.f && a > -28.f && std::abs(c) < 3.f) px = {1.f, 0.7f, 0.25f, 1.f};
    return px;
  });
}

// White on clear, for a widget to tint: a disc, or with `ring` its rim only.
Tracked* Disc(const Settings& s) {
  const bool ring = Flag(s, "ring", false);
  return Picture(s.Need("name"), 64, [ring](float dx, float dy) {
    const float r = std::sqrt(dx * dx + dy * dy);
    const float outer = std::clamp(31.5f - r, 0.f, 1.f);
    const float inner = ring ? std::clamp(r - 29.f, 0.f, 1.f) : 1.f;
    return Vec4(1.f, 1.f, 1.f, outer * inner);
  });
}

// A house ad's picture as AdArtwork paints it from a catalogue entry, at `size` pixels.
Tracked* AdPicture(const Settings& s) {
  AdCatalogue::Entry e;
  e.title = s.String("title", "");
  e.line = s.String("line", "");
  e.action = s.String("action", "");
  e.top = s.Floats<4>("top", e.top);
  e.bottom = s.Floats<4>("bottom", e.bottom);
  e.accent = s.Floats<4>("accent", e.accent);
  e.planet = s.Floats<4>("planet", e.planet);
  if (!s.Find("size")) Refuse("size", "missing");
  const Vec2 size = s.Floats<2>("size", Vec2(0.f));
  // Past a screen's worth the picture costs more to paint than it can show.
  if (!(size.x >= 1.f && size.y >= 1.f && size.x <= 4096.f && size.y <= 4096.f))
    Refuse("size", "must be 1 to 4096 pixels each way, got " + JsonFieldReader::Shown(*s.Find("size")));
  return TextureLibrary::Add(
      AdArtwork::Paint(e, static_cast<int>(size.x), static_cast<int>(size.y), s.Need("name")));
}

}  // namespace

json SceneGenerators::AdPictureCall(const AdCatalogue::Entry& e, int width, int height, const std::string& name) {
  return {{"generate", "AdPicture"}, {"name", name},          {"size", Vec(Vec2(width, height))},
          {"title", e.title},        {"line", e.line},          {"action", e.action},
          {"top", Vec(e.top)},       {"bottom", Vec(e.bottom)}, {"accent", Vec(e.accent)},
          {"planet", Vec(e.planet)}};
}

void SceneGenerators::RegisterAll(const SceneSettings& settings) {
  auto add = [](const char* name, json (*make)(const Settings&), std::vector<const char*> allowed) {
    SceneLoader::RegisterGenerator(name, [make, allowed](const json& in, json& out, std::string& error) {
      try {
        out = make(Settings(in, allowed));
        return true;
      } catch (const Refused& r) {
        error = r.message;
        return false;
      }
    });
  };
  HouseAdPictures::Register(settings);
  // Pictures: the loader records each call, so a dump lists what painted the names it holds.
  auto addAsset = [](const char* name, Tracked* (*make)(const Settings&), std::vector<const char*> allowed) {
    SceneLoader::RegisterAssetGenerator(name, [make, allowed](const json& in, std::string& error) -> Tracked* {
      try {
        return make(Settings(in, allowed));
      } catch (const Refused& r) {
        error = r.message;
        return nullptr;
      }
    });
  };
  add("BodyMaterial", BodyMaterial, {"look", "color"});
  addAsset("SatelliteIcon", SatelliteIcon, {"name", "color"});
  addAsset("Disc", Disc, {"name", "ring"});
  addAsset("MissileIcon", MissileIcon, {"name", "body", "fins", "tip", "rings"});
  add("Rect", RectWidget, {"name", "place", "compact", "portrait"});
  add("Panel", PanelWidget, {"name", "place", "compact", "portrait", "color", "raycastTarget", "sprite", "fill"});
  add("Text", TextWidget,
      {"name", "place", "compact", "portrait", "text", "fontSize", "portraitFontSize", "compactFontSize", "alignment", "color", "fontStyle"});
  add("Button", ButtonWidget,
      {"name", "place", "compact", "portrait", "caption", "captionInsets", "fontSize", "portraitFontSize", "compactFontSize", "color", "sprite",
       "heldVirtualButton", "bindings"});
  addAsset("QrCode", QrCodeTexture, {"name", "text", "scale"});
  addAsset("AdPicture", AdPicture, {"name", "size", "title", "line", "action", "top", "bottom", "accent", "planet"});
  add("Slider", SliderWidget, {"name", "place", "compact", "portrait", "upright", "minValue", "maxValue", "value", "bindings"});
  // The packager's texts of scene.json, by name; with a key, as its button's caption "[Enter]  OK".
  SceneLoader::RegisterGenerator("Setting", [settings](const json& in, json& out, std::string& error) {
    for (const auto& [key, value] : in.items()) {
      if (key != "generate" && key != "name" && key != "key") {
        error = key + ": unknown setting of Setting";
        return false;
      }
    }
    const std::string name = in.value("name", std::string());
    const std::pair<const char*, const std::string*> texts[] = {
        {"title", &settings.title},           {"aboutTitle", &settings.aboutTitle},
        {"aboutButton", &settings.aboutButton}, {"aboutText", &settings.aboutText},
        {"chaosTitle", &settings.chaosTitle},   {"chaosButton", &settings.chaosButton},
        {"shareChooserTitle", &settings.shareChooserTitle}, {"shareSubject", &settings.shareSubject},
        {"shareStoreLabel", &settings.shareStoreLabel}, {"shareStoreLink", &settings.shareStoreLink},
        {"shareChannelLabel", &settings.shareChannelLabel}, {"shareChannelLink", &settings.shareChannelLink},
        {"websiteLink", &settings.websiteLink}, {"storeLink", &settings.storeLink}};
    for (const auto& [n, text] : texts) {
      if (name != n) continue;
      const std::string key = in.value("key", std::string());
      out = key.empty() ? *text : "[" + SceneLoader::KeyCaption(key) + "]  " + *text;
      return true;
    }
    error = "name: no scene setting \"" + name + "\"";
    return false;
  });
}

}  // namespace sky
