/*
 * Takes a screenshot at the press of a button and shares it, with banner ads and listed objects
 * switched off and on around the request. The CaptureScreen on the same object does the capture
 * and reports through its two hooks, PhotoTaken or CaptureFailed. sharingInProgress bars further
 * button presses until one of them runs; both also set the time scale back to 1, because a capture
 * leaves game time at 0.
 */
#include "capture/ScreenShotShare.h"

#include <algorithm>

#include "ads/ShowBannerAds.h"
#include "capture/CaptureScreen.h"
#include "common/TextFormat.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Time.h"

namespace sky {

void ScreenShotShare::Fields(FieldVisitor& v) {
  v("sceneObjectList", sceneObjectList);
  v("bannerAdList", bannerAdList);
  v("title", title);
  v("txtGooglePlay", txtGooglePlay);
  v("URLGooglePlay", URLGooglePlay);
  v("txtYoutubeChannel", txtYoutubeChannel);
  v("URLYoutubeChannel", URLYoutubeChannel);
  v("capscn", capscn);
  v("sharingInProgress", sharingInProgress);
}

void ScreenShotShare::Awake() {
  capscn = GetObject()->GetComponent<CaptureScreen>();
  CaptureScreen* c = capscn.Get();
  if (!c) return;
  // Added now, so it runs before any restore step a share button registers later.
  photoToken = c->PhotoTaken.Add([this] { SharePhoto(); });
  failToken = c->CaptureFailed.Add([this] { CaptureFailed(); });
}

// The hooked lambdas hold this, so they must not outlive it.
void ScreenShotShare::OnDestroy() {
  if (CaptureScreen* c = capscn.Get()) {
    c->PhotoTaken.Remove(photoToken);
    c->CaptureFailed.Remove(failToken);
  }
}

void ScreenShotShare::Update() {
  if (Input::GetButtonDown("ScreenShot") && !sharingInProgress) SetupAndShareScreen();
}

void ScreenShotShare::SetupAndShareScreen() {
  ClearBannerAdStatusList();
  ShowBannerAdsInList(false);
  ShowSceneObjectInList(false);
  ShareCurrentScreen();
  // The picture is taken at the end of the frame, so these show in it again.
  ShowSceneObjectInList(true);
  ShowBannerAdsInList(true);
}

void ScreenShotShare::ShareCurrentScreen() {
  // Raised before the call because SaveToTemporaryFile can report failure before it returns, when
  // there is no cache folder; raised afterwards, the flag would stay up.
  sharingInProgress = true;
  if (CaptureScreen* c = capscn.Get()) c->SaveToTemporaryFile();
}

void ScreenShotShare::ClearBannerAdStatusList() { bannerAdOriginalStatus.clear(); }

// False notes whether each live banner is showing, then pauses and removes it; true brings back
// just those noted as showing. Without a false pass first, the list is empty and true changes
// nothing.
void ScreenShotShare::ShowBannerAdsInList(bool tgt) {
  for (const Ref<ShowBannerAds>& ref : bannerAdList) {
    ShowBannerAds* banner = ref.Get();
    if (!banner) continue;
    auto entry = std::find_if(bannerAdOriginalStatus.begin(), bannerAdOriginalStatus.end(),
                              [banner](const auto& e) { return e.first == banner; });
    if (!tgt) {
      const bool showing = banner->IsBannerShowing();
      if (entry != bannerAdOriginalStatus.end())
        entry->second = showing;
      else
        bannerAdOriginalStatus.emplace_back(ref, showing);
      banner->paused = true;
      banner->RemoveBanner();
    } else if (entry != bannerAdOriginalStatus.end() && entry->second) {
      // One that was down stays paused.
      banner->paused = false;
      banner->CheckShowBanner();
    }
  }
}

void ScreenShotShare::ShowSceneObjectInList(bool tgt) {
  for (const Ref<Object>& o : sceneObjectList)
    if (Object* obj = o.Get()) obj->SetActive(tgt);
}

// ShareImage joins this straight onto the date, so the leading newlines set the links apart. An
// empty YouTube URL drops that whole line, label included.
std::string ScreenShotShare::LinkText() const {
  std::string link = "\n\n" + txtGooglePlay + " " + URLGooglePlay;
  if (!URLYoutubeChannel.empty()) link += "\n" + txtYoutubeChannel + " " + URLYoutubeChannel;
  return link;
}

// The empty path stands for fullPath, which CaptureScreen sets to the finished file just before it
// invokes PhotoTaken.
void ScreenShotShare::SharePhoto() {
  if (CaptureScreen* c = capscn.Get())
    c->ShareImage("", true, title, TextFormat::Date(Clock::LocalNow(), datePattern), LinkText());
  Time::SetTimeScale(1.f);
  sharingInProgress = false;
}

// The game goes on as after a picture, so the button works again.
void ScreenShotShare::CaptureFailed() {
  Time::SetTimeScale(1.f);
  sharingInProgress = false;
}

}  // namespace sky
