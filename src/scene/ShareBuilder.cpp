/*
 * Builds the screenshot and clock parts of the interface and wires them together. The clock and
 * the message line come first, under the HUD, because the capture component is given the message
 * line. The share component follows on the capture's object and is handed to the UniverseManager,
 * which both Share buttons call. Build returns pointers to the share, message and clock components
 * for the caller's use.
 */
#include "scene/ShareBuilder.h"

#include "capture/CaptureScreen.h"
#include "capture/ScreenShotShare.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/PulsingClock.h"
#include "hud/TimedMessageController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "scene/ButtonShortcut.h"
#include "scene/SceneSettings.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {
using UI = UiBuilder;

Button* AddButton(Scene& scene, const char* name, Object* parent, const UiBuilder::Place& place, const char* caption,
                  KeyCode key) {
  return UI::CreateKeyButton(scene, name, parent, place, caption, key);
}
}  // namespace

ShareBuilder::Built ShareBuilder::Build(Scene& scene, const SceneSettings& settings, Object& hud, Object& controlMenu,
                                        Object& pausePanel, UniverseManager& um) {
  Built built;
  // The HUD keeps the clock and the message line while menus come and go, and in pictures.
  Object* clockHolder = UI::CreateRect(scene, "Pulsing Clock", &hud, UI::Stretch());
  built.clock = clockHolder->AddComponent<PulsingClock>();
  // The text starts empty and hangs from the top centre: anchor and pivot are both {0.5, 1}, so
  // the offset of -16 is the gap between the holder's top edge and the text's.
  built.clock->txtClock = UI::CreateText(scene, "Pulsing Clock Text", clockHolder,
                                         UI::At({0.5f, 1.f}, {0.f, -16.f}, {360.f, 56.f}, {0.5f, 1.f}), "", 44,
                                         TextAnchor::UpperCenter, UiBuilder::TextColor);
  Object* messageHolder = UI::CreateRect(scene, "Timed Messages", &hud, UI::Stretch());
  built.messages = messageHolder->AddComponent<TimedMessageController>();
  built.messages->messageText = UI::CreateText(scene, "Timed Message Text", messageHolder,
                                               UI::At({0.5f, 1.f}, {0.f, -60.f}, {1300.f, 64.f}, {0.5f, 1.f}), "", 26,
                                               TextAnchor::UpperCenter, UiBuilder::AccentColor);

  Object* shareObject = scene.CreateObject("Screen Share");
  shareObject->AddComponent<AudioSource>();
  auto* capture = shareObject->AddComponent<CaptureScreen>();
  capture->dialogueTitleForAndroid = settings.shareChooserTitle;
  capture->focusingSound = AudioClips::Get(AudioClips::FocusBeep);
  capture->shutterReleaseSound = AudioClips::Get(AudioClips::Shutter);
  capture->timedMessage = built.messages;
  // Added after the capture, so it finds it on creation.
  auto* share = shareObject->AddComponent<ScreenShotShare>();
  share->title = settings.shareSubject;
  share->txtGooglePlay = settings.shareStoreLabel;
  share->URLGooglePlay = settings.shareStoreLink;
  share->txtYoutubeChannel = settings.shareChannelLabel;
  share->URLYoutubeChannel = settings.shareChannelLink;
  // The Share buttons below call the manager, not this component, so the manager gets its pointer
  // here.
  um.screenShotShare = share;
  built.share = share;

  // Below the action column, one row of two.
  UniverseManager* controller = &um;
  // The click handlers run after Build has returned, so they capture copies of these pointers and
  // not the local `built`. The manager and the clock must live as long as the buttons can be
  // pressed.
  PulsingClock* clock = built.clock;
  Button* shareButton = AddButton(scene, "Share Button", &controlMenu,
                                  UI::At({1.f, 0.f}, {-255.f, 22.f}, {225.f, 66.f}, {1.f, 0.f}), "[P]  Share",
                                  KeyCode::P);
  shareButton->onClick.Add([controller] { controller->ShareScreen(); });
  // Both buttons hang by their lower right corner. This one reaches from -20 back 225 units to
  // -245, and Share's right edge is at -255, which leaves a gap of 10; widening this one means
  // moving Share too.
  Button* clockButton = AddButton(scene, "Clock Button", &controlMenu,
                                  UI::At({1.f, 0.f}, {-20.f, 22.f}, {225.f, 66.f}, {1.f, 0.f}), "[K]  Clock",
                                  KeyCode::K);
  clockButton->onClick.Add([clock] { clock->ToggleClock(); });
  // Under the two code images; the share puts the pause menu back afterwards.
  Button* pauseShare = AddButton(scene, "Pause Share Button", &pausePanel,
                                 UI::At({0.5f, 1.f}, {225.f, -386.f}, {390.f, 66.f}, {0.5f, 1.f}), "[P]  Share",
                                 KeyCode::P);
  // The same key and the same call as the control menu's Share button, so the two must change
  // together.
  pauseShare->onClick.Add([controller] { controller->ShareScreen(); });
  return built;
}

}  // namespace sky
