#include "platform/ui/RawImage.h"
#include "platform/render/Texture.h"

namespace sky {

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("texture", texture);
  Vec4 uv{uvRect.x, uvRect.y, uvRect.width, uvRect.height};
  v("uvRect", uv);
  uvRect = {uv.x, uv.y, uv.z, uv.w};
}

}  // namespace sky
