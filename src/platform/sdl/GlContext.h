#pragma once

namespace sky {

// The GL context as SDL holds it, for the GL renderers: their objects may only be released
// while the context they were made in is still current.
class GlContext {
 public:
  static bool IsCurrent();

 private:
  GlContext() = delete;
};

}  // namespace sky
