/*
 * Copies the source image's sprite to this object's own Image in LateUpdate, so a changed picture
 * follows by itself.
 */
#include "scene/SpriteMirror.h"

#include "platform/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace sky {

void SpriteMirror::Fields(FieldVisitor& v) { v("source", source); }

void SpriteMirror::LateUpdate() {
  auto* image = GetObject()->GetComponent<Image>();
  if (image && source) image->sprite = source->sprite;
}

}  // namespace sky
