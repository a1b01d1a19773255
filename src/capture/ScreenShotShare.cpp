#include "capture/ScreenShotShare.h"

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
  sharingInProgress = true;
  if (CaptureScreen* c = capscn.Get()) c->SaveToTemporaryFile();
}

// Slot: the banner placements are paused, removed and brought back here once they exist.
void ScreenShotShare::ClearBannerAdStatusList() {}
void ScreenShotShare::ShowBannerAdsInList(bool) {}

void ScreenShotShare::ShowSceneObjectInList(bool tgt) {
  for (const Ref<Object>& o : sceneObjectList)
    if (Object* obj = o.Get()) obj->SetActive(tgt);
}

std::string ScreenShotShare::LinkText() const {
  std::string link = "\n\n" + txtGooglePlay + " " + URLGooglePlay;
  if (!URLYoutubeChannel.empty()) link += "\n" + txtYoutubeChannel + " " + URLYoutubeChannel;
  return link;
}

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
