#include "damage/PayloadAttacher.h"

#include "platform/Object.h"
#include "platform/Scene.h"

namespace sky {

void PayloadAttacher::Fields(FieldVisitor& v) {
  v("payloadTemplate", payloadTemplate);
  v("attachingPoint", attachingPoint);
  v("scale", scale);
  v("positionalOffset", positionalOffset);
  v("rotationalOffset", rotationalOffset);
  v("payload", payload);
}

void PayloadAttacher::Start() {
  const Object* tpl = payloadTemplate.Get();
  Scene* scene = GetScene();
  // Read back from a dump, the payload is attached already.
  if (!tpl || !scene || Restoring()) return;
  Object* copy = scene->Instantiate(*tpl);
  if (!copy) return;
  payload = copy;
  // A payload with no point of its own rides on this object, so it never outlives it.
  copy->SetParent(attachingPoint ? attachingPoint.Get() : GetObject(), false);
  copy->SetLocalPosition(positionalOffset);
  copy->SetLocalEulerAngles(rotationalOffset);
  copy->SetLocalScale(Vec3(scale));
}

}  // namespace sky
