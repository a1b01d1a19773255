#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ads/HouseAdRules.h"
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Ref.h"

namespace sky {

class Button;
class Image;
class Texture;

// The house interstitial: a picture over the game with a close button. It picks an entry when
// shown and again whenever the screen turns, using the entry's picture for that orientation.
class SelfAdInterstitial : public Component {
  SKY_COMPONENT(SelfAdInterstitial)
 public:
  using Orientation = AdOrientation;

  struct ImageURLPair {
    Ref<Texture> spritePortrait;
    Ref<Texture> spriteLandscape;  // none: the portrait one in landscape too
    std::string URL;               // opened on a press of the picture
    void Fields(FieldVisitor& v) {
      v("spritePortrait", spritePortrait);
      v("spriteLandscape", spriteLandscape);
      v("URL", URL);
    }
  };

  std::vector<ImageURLPair> interstitialImageList;
  bool randomized = true;
  Ref<Image> imageHolder;  // its object is what shows and hides
  Ref<Button> btnInterstitial;
  Ref<Button> btnClose;
  Hook<> SelfInterstitial_Closed;  // after a press of the close button, before hiding
  bool isShowing = false;
  Orientation currentOrientation = Orientation::Undefined;
  std::int32_t currentIndex = -1;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void Show();
  void Destroy();
  bool IsShowing() const { return isShowing; }

  // Picks a new entry when shown and the orientation changed (or always, when forced).
  void UpdateInterstitialContent(bool forcedUpdate);
  static bool IsPortrait() { return HouseAdRules::IsPortrait(); }
};

}  // namespace sky
