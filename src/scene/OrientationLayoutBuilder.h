#pragma once

namespace sky {

class Object;

// The floor under every text's size in portrait, for the texts the scene file made and the body
// labels made at run time alike: a rule over all of them rather than a setting of each, so it
// walks the interface once it is made.
class OrientationLayoutBuilder {
 public:
  // Call once the interface under `canvas` is made.
  static void Build(Object& canvas);

 private:
  OrientationLayoutBuilder() = delete;
};

}  // namespace sky
