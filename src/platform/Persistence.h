#pragma once

namespace sky {

// Files written into the persistent data folder must outlast the program. A desktop's file
// system keeps them as written; in a browser page the folder lives in memory and is copied to
// the page's lasting storage (IndexedDB) after the frame that wrote it.
class Persistence {
 public:
  // Something was written or copied (any thread).
  static void Changed();
  static bool Pending();
  // Main thread, after a frame: starts the copy when something changed since the last one.
  static void Flush();

 private:
  Persistence() = delete;
};

}  // namespace sky
