/*
 * Sets its object's local scale to the portrait or landscape value when the base class's Action
 * picks one; without an object nothing happens.
 */
#include "menus/AutoRotateSetScale.h"

#include "platform/Object.h"

namespace sky {

void AutoRotateSetScale::Fields(FieldVisitor& v) {
  v("portraitScale", portraitScale);
  v("landscapeScale", landscapeScale);
}

void AutoRotateSetScale::PortraitAction() {
  if (Object* o = GetObject()) o->SetLocalScale(portraitScale);
}

void AutoRotateSetScale::LandscapeAction() {
  if (Object* o = GetObject()) o->SetLocalScale(landscapeScale);
}

}  // namespace sky
