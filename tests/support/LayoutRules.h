#pragma once
// The rules a screen's layout keeps, checked on a scene dump's boxes: every shown widget on the
// screen, nothing cut off at an edge, no two unrelated widgets over each other, text and buttons
// large enough, and (in play) the middle of the view clear of panels and banners.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sky::test {

struct LayoutBox {
  float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
  float Height() const { return y1 - y0; }
  bool Overlaps(const LayoutBox& b) const {
    const float slack = 0.5f;  // pixels: touching edges are not an overlap
    return x0 < b.x1 - slack && b.x0 < x1 - slack && y0 < b.y1 - slack && b.y0 < y1 - slack;
  }
  bool Contains(const LayoutBox& b) const {
    return x0 <= b.x0 + 0.5f && y0 <= b.y0 + 0.5f && x1 >= b.x1 - 0.5f && y1 >= b.y1 - 0.5f;
  }
};

struct LayoutWidget {
  std::string path;   // "Interface/Pause Menu/Pause Panel/..."
  std::string group;  // the screen it belongs to: the canvas' child
  LayoutBox box;
  bool button = false;
  bool text = false;
  bool panel = false;  // an image, a button or a slider: something that covers the view
  float em = 0.f;    // the text's em in screen pixels
  int hiddenLines = 0;  // lines of the text its rect had no room for
};

class LayoutRules {
 public:
  // The widgets a player sees on one dump: those of the topmost dialog's screen when one is open
  // (the ads too while drawn over it), else of every screen shown; full-screen shades left out.
  static std::vector<LayoutWidget> Seen(const nlohmann::json& dump, bool* dialogOpen = nullptr) {
    const float w = dump["screen"][0].get<float>(), h = dump["screen"][1].get<float>();
    std::vector<LayoutWidget> widgets;
    const nlohmann::json* canvas = Find(dump["objects"], "Interface");
    if (!canvas) return {};
    Collect(*canvas, "", "", 0, widgets);
    // The house ads draw on a canvas of their own, over the interface or, under a dialog, below it.
    const nlohmann::json* ads = Find(dump["objects"], "Ads");
    const bool adsOnTop = ads && SortingOrder(*ads) > SortingOrder(*canvas);
    if (ads && (*ads)["active"] == true)
      for (const nlohmann::json& c : (*ads)["children"]) Collect(c, "Ads", "Ads", 2, widgets);
    auto fullScreen = [&](const LayoutBox& b) { return b.x0 <= 0.5f && b.y0 <= 0.5f && b.x1 >= w - 0.5f && b.y1 >= h - 0.5f; };
    std::vector<std::string> modal;
    for (const LayoutWidget& x : widgets)
      if (fullScreen(x.box)) modal.push_back(x.group);
    auto isModal = [&](const std::string& g) { return std::find(modal.begin(), modal.end(), g) != modal.end(); };
    std::vector<LayoutWidget> seen;
    for (const LayoutWidget& x : widgets) {
      if (fullScreen(x.box)) continue;
      // A dialog's shade hides the screens below it; the ads only while drawn below the dialog.
      if (!modal.empty() && !isModal(x.group) && !(x.group == "Ads" && adsOnTop)) continue;
      seen.push_back(x);
    }
    if (dialogOpen) *dialogOpen = !modal.empty();
    return seen;
  }

  // The box the focus marker's brackets surround, less their margin: the disc of the body in
  // focus as drawn (pixels); none while the marker shows no brackets.
  static bool FocusDisc(const nlohmann::json& dump, LayoutBox& disc) {
    const nlohmann::json* marker = Find(dump["objects"], "Interface/HUD/Focus Marker");
    if (!marker || (*marker)["active"] != true) return false;
    bool any = false;
    for (const nlohmann::json& c : (*marker)["children"]) {
      if (c["active"] != true || !c.contains("rect") || c["name"].get<std::string>().rfind("Focus Bracket", 0) != 0) continue;
      const LayoutBox b = ToBox(c["rect"]);
      disc = any ? LayoutBox{std::min(disc.x0, b.x0), std::min(disc.y0, b.y0), std::max(disc.x1, b.x1), std::max(disc.y1, b.y1)} : b;
      any = true;
    }
    if (!any) return false;
    const nlohmann::json* fm = Component(*marker, "FocusMarker");
    const float margin = fm ? fm->at("fields").value("marginPixels", 0.f) : 0.f;
    if (disc.x1 - disc.x0 > 2.f * margin && disc.Height() > 2.f * margin)
      disc = {disc.x0 + margin, disc.y0 + margin, disc.x1 - margin, disc.y1 - margin};
    return true;
  }

  // The texts that run over the play: the message log and the timed messages. They keep off the
  // middle and the framed body as panels do; a timed message is drawn over the panels on a plate
  // of its own for a few seconds, and is held off the banner only.
  static bool OverThePlay(const LayoutWidget& x) {
    return x.group == "Timed Messages" || x.path == "Interface/HUD/Message Log Text";
  }

  // The rules for one dump; `inPlay`: the body in focus is drawn in the middle of the view;
  // `framed`: it was framed ([Z]), and no panel, banner or text over the play covers its disc.
  // Text and buttons are measured on the screen.
  static std::vector<std::string> Check(const nlohmann::json& dump, bool inPlay, bool framed = false) {
    std::vector<std::string> faults;
    if (!Find(dump["objects"], "Interface")) return {"no interface"};
    const float w = dump["screen"][0].get<float>(), h = dump["screen"][1].get<float>();
    const bool portrait = h > w;
    bool dialogOpen = false;
    const std::vector<LayoutWidget> shown = Seen(dump, &dialogOpen);
    std::vector<const LayoutWidget*> seen;
    for (const LayoutWidget& x : shown) seen.push_back(&x);
    // In screen pixels: 40 for any button, thumb size in portrait (96 at 1080 x 1920, as much of
    // a smaller or larger phone screen).
    const float scale = std::sqrt(w * h / (1920.f * 1080.f));
    const float minButton = portrait ? std::max(40.f, 96.f * scale) : 40.f;
    const float mx = 0.08f * std::min(w, h);
    const LayoutBox middle{w * 0.5f - mx, h * 0.5f - mx, w * 0.5f + mx, h * 0.5f + mx};
    LayoutBox disc;
    framed = framed && inPlay && !dialogOpen && FocusDisc(dump, disc);
    for (const LayoutWidget* x : seen) {
      const LayoutBox& b = x->box;
      if (b.x0 < -1.f || b.y0 < -1.f || b.x1 > w + 1.f || b.y1 > h + 1.f) faults.push_back(x->path + " is cut off");
      if (x->hiddenLines > 0) faults.push_back(x->path + " is cut off: lines do not fit its rect");
      if (x->button && b.Height() < minButton - 0.5f) faults.push_back(x->path + " is shorter than a button may be");
      if (x->text && x->em < 12.f - 0.05f) faults.push_back(x->path + " has text smaller than 12 px");
      const bool covers = x->panel || OverThePlay(*x);
      if (inPlay && !dialogOpen && covers && b.Overlaps(middle)) faults.push_back(x->path + " covers the middle of the view");
      if (framed && covers && b.Overlaps(disc)) faults.push_back(x->path + " covers the body in focus");
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j) {
        const LayoutWidget& a = *seen[i];
        const LayoutWidget& b = *seen[j];
        if (Under(a.path, b.path) || Under(b.path, a.path) || a.box.Contains(b.box) || b.box.Contains(a.box)) continue;
        if (a.group != b.group && (a.group == "Timed Messages" || b.group == "Timed Messages") && a.group != "Ads" &&
            b.group != "Ads")
          continue;
        if (a.box.Overlaps(b.box)) faults.push_back(a.path + " overlaps " + b.path);
      }
    return faults;
  }

  static const nlohmann::json* Find(const nlohmann::json& objects, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const nlohmann::json& o : objects) {
      if (o["name"] != head) continue;
      if (slash == std::string::npos) return &o;
      return Find(o["children"], path.substr(slash + 1));
    }
    return nullptr;
  }
  static nlohmann::json* FindMutable(nlohmann::json& objects, const std::string& path) {
    return const_cast<nlohmann::json*>(Find(objects, path));
  }

 private:
  static const nlohmann::json* Component(const nlohmann::json& o, const char* type) {
    for (const nlohmann::json& c : o["components"])
      if (c["type"] == type && c["enabled"] == true) return &c;
    return nullptr;
  }
  static int SortingOrder(const nlohmann::json& o) {
    const nlohmann::json* c = Component(o, "Canvas");
    return c ? c->at("fields").value("sortingOrder", 0) : 0;
  }
  static LayoutBox ToBox(const nlohmann::json& a) {
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
  }
  static bool Under(const std::string& child, const std::string& parent) { return child.rfind(parent + "/", 0) == 0; }

  // What a player sees: every shown button and slider, every text's lines, and the panels that
  // hold them (the widgets right below a screen's root).
  static void Collect(const nlohmann::json& o, const std::string& path, const std::string& group, int depth,
                      std::vector<LayoutWidget>& out, bool onButton = false) {
    if (o["active"] != true) return;
    const std::string here = path.empty() ? o["name"].get<std::string>() : path + "/" + o["name"].get<std::string>();
    const std::string myGroup = depth == 1 ? o["name"].get<std::string>() : group;
    // A widget shrunk to nothing (a banner stepping aside) shows nothing, and neither do its children.
    if (o.contains("rect") && (ToBox(o["rect"]).x1 - ToBox(o["rect"]).x0 < 0.5f || ToBox(o["rect"]).Height() < 0.5f))
      return;
    if (o.contains("rect") && depth >= 2) {
      LayoutWidget w{here, myGroup, ToBox(o["rect"])};
      w.button = Component(o, "Button") != nullptr;
      const bool selectable = w.button || Component(o, "Slider");
      if (Component(o, "Text")) {
        w.hiddenLines = o.value("hiddenLines", 0);
        if (o.contains("ink") && !o["ink"].is_null()) {
          w.box = ToBox(o["ink"]);
          w.text = true;
          w.em = o.value("em", 0.f);
          out.push_back(w);
        } else if (w.hiddenLines > 0) {
          out.push_back(w);  // no line of it fits its rect: seen only as cut off
        }
      } else if (selectable || (depth == 2 && (Component(o, "Image") || Component(o, "RawImage")))) {
        w.panel = true;
        out.push_back(w);
      } else if (onButton && Component(o, "Image")) {
        out.push_back(w);  // a button's icon, which must keep off its caption
      }
    }
    const bool button = Component(o, "Button") != nullptr;
    for (const nlohmann::json& c : o["children"]) Collect(c, here, myGroup, depth + 1, out, button);
  }
};

}  // namespace sky::test
