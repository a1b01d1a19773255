#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ads/HouseAdRules.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/Texture.h"

namespace sky {

class Button;
class Image;
class RectTransform;
class Texture;

// The house banner: a strip that rotates its pictures on real time while shown, sizes its holder
// to a share of the screen that depends on the orientation, and opens the store page of the
// product shown when pressed.
class SelfAdBanner : public Component {
  SKY_COMPONENT(SelfAdBanner)
 public:
  using Orientation = AdOrientation;

  struct ImageURLPair {
    Ref<Texture> sprite;
    std::string prodName;  // store package name, appended to the store prefix
    void Fields(FieldVisitor& v) {
      v("sprite", sprite);
      v("prodName", prodName);
    }
  };

  std::string GooglePlayURLPrefix = "https://play.google.com/store/apps/details?id=";
  std::vector<ImageURLPair> bannerImageList;
  float updatePeriod = 20.f;  // real seconds between two pictures
  bool randomized = true;
  Ref<Image> imageHolder;  // its object is what shows and hides
  Ref<Button> btnBanner;
  std::int32_t horizontalMargin = 5;      // pixels off the width, once on each side
  std::int32_t verticalMargin = 5;        // pixels off the height, once
  float portraitHeightBoundRatio = 0.2f;  // share of the screen; 0: all of it
  float portraitWidthBoundRatio = 0.99f;
  float landscapeHeightBoundRatio = 0.15f;
  float landscapeWidthBoundRatio = 0.45f;
  Ref<RectTransform> rectXformImageHolder;  // found at the first frame
  float original_imageholder_width = 0.f;   // pixels, as laid out in the scene
  float original_imageholder_height = 0.f;
  Orientation currentOrientation = Orientation::Undefined;
  bool isShowing = false;
  float contentTimer = 0.f;  // real seconds to the next picture
  std::int32_t currentIndex = -1;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void Show();
  // Hides the banner; the next Show() picks a picture at once.
  void Destroy();
  bool IsShowing() const { return isShowing; }

  void UpdateContentTimer();
  void UpdateBannerContent();
  // Resizes the holder, only when the orientation changed since the last fit.
  void FitHolderToScreen();
  // The holder's proportions fitted into the box, less the margins (a margin longer than the
  // length is not taken off). A box or holder without area keeps the holder's size.
  static Vec2 FitBoundingBox(Vec2 bndbox, float imgwidth, float imgheight, float widthmargin, float heightmargin);
  Vec2 GetCurrentBoundingBox(Orientation orientation, float width, float height) const;
  static bool IsPortrait() { return HouseAdRules::IsPortrait(); }
};

}  // namespace sky
