/*
 * Start subscribes Action to the registered manager, lets the subclass find its target, then
 * applies the orientation already in force. Action asks the manager for its orientation and calls
 * the matching virtual.
 */
#include "menus/AutoRotateAction.h"

#include "menus/GameOrientationManager.h"

namespace sky {

AutoRotateAction::~AutoRotateAction() { Unsubscribe(); }

void AutoRotateAction::Start() {
  if (GameOrientationManager* manager = GameOrientationManager::Instance()) {
    token = manager->OrientationChanged.Add([this] { Action(); });
    subscribedTo = manager;
  }
  FindTarget();
  Action();
}

void AutoRotateAction::OnDestroy() { Unsubscribe(); }

void AutoRotateAction::Unsubscribe() {
  if (GameOrientationManager* manager = subscribedTo.Get()) manager->OrientationChanged.Remove(token);
  // Makes a second call harmless: the destructor comes here again after OnDestroy and finds no
  // manager to ask.
  subscribedTo.Reset();
}

void AutoRotateAction::Action() {
  GameOrientationManager* manager = GameOrientationManager::Instance();
  if (!manager) return;
  switch (manager->GetOrientation()) {
    case ScreenOrientation::LandscapeLeft: LandscapeAction(); break;
    case ScreenOrientation::Portrait: PortraitAction(); break;
    default: break;
  }
}

}  // namespace sky
