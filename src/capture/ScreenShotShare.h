#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Ref.h"

namespace sky {

class CaptureScreen;
class Object;
class ShowBannerAds;

// Asks the CaptureScreen on its own object for a temporary capture and, once the picture is
// taken, shares it with the date and the links. The "ScreenShot" button starts it on its own.
class ScreenShotShare : public Component {
  SKY_COMPONENT(ScreenShotShare)
 public:
  std::vector<Ref<Object>> sceneObjectList;      // switched off and on around the request
  std::vector<Ref<ShowBannerAds>> bannerAdList;  // paused around the request
  std::string title;                             // the share's subject
  std::string txtGooglePlay;                     // label before the store link
  std::string URLGooglePlay = "https://example.org/skyloom/more-games";
  std::string txtYoutubeChannel;                                          // label before the channel link
  std::string URLYoutubeChannel = "https://example.org/skyloom/channel";  // empty: no channel line
  Ref<CaptureScreen> capscn;                                              // found on creation
  // Whether each listed banner was up at the latest request.
  std::vector<std::pair<Ref<ShowBannerAds>, bool>> bannerAdOriginalStatus;
  bool sharingInProgress = false;  // blocks the "ScreenShot" button meanwhile

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void SetupAndShareScreen();
  void ShareCurrentScreen();

  // "\n\n" label " " store link, then "\n" label " " channel link when there is a channel.
  std::string LinkText() const;
  static constexpr const char* datePattern = "yyyy/MM/dd-HH:mm";

 private:
  void ClearBannerAdStatusList();
  void ShowBannerAdsInList(bool tgt);
  void ShowSceneObjectInList(bool tgt);
  void SharePhoto();
  void CaptureFailed();

  Hook<>::Token photoToken = 0;
  Hook<>::Token failToken = 0;
};

}  // namespace sky
