#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, WebPlayer, Android };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The application's identity, folders and outside actions.
class Application {
 public:
  static RuntimePlatform Platform();
  static void SetPlatformForTests(std::optional<RuntimePlatform> platform);
  // Windows, Linux or a browser page: the desktop player branch of the game.
  static bool IsDesktopPlayer();
  static std::string Version();

  static void Quit();
  static bool QuitRequested();
  static void ClearQuit();

  // Opens http, https and (on the phone) store links with the platform's opener, passing the link
  // as one argument (never through a shell); in a browser, in a new tab without a way back into
  // the game's page. Anything else is refused and logged. At most one opener starts a second and
  // one a link at a time (LinkFlood); presses beyond are dropped.
  static bool OpenURL(std::string_view url);
  // The clock the link flood counts seconds on (also forgets the links opened so far); empty: the
  // steady clock.
  static void SetLinkClockForTests(std::function<double()> clock);
  static bool IsOpenableUrl(std::string_view url);
  // Collects the link openers that have exited (without waiting for the others); the frame loop
  // calls it so no opener is left a zombie. Returns how many were collected.
  static int ReapChildren();
  static std::size_t UnreapedChildren();
  // Tests and the headless runner route links here instead of the opener.
  static void SetUrlOpener(std::function<bool(std::string_view)> opener);

  static NetworkReachability InternetReachability();
  // Tests pick the answer instead of the machine's interfaces; nullopt asks them again.
  static void SetInternetReachabilityForTests(std::optional<NetworkReachability> reachability);

  // Read-only assets (a folder or a URL), persistent data and temporary cache. Each can be set
  // from the command line; otherwise: SKYLOOM_ASSETS, "data" beside the executable or the
  // installed share folder; $XDG_DATA_HOME/skyloom; $XDG_CACHE_HOME/skyloom. The XDG folders fall
  // back to the account's home folder ($HOME, else the account database); relative XDG paths are
  // ignored. With no home at all the data and cache folders are empty and nothing is written.
  // On Windows the exe's folder comes from the system, and the others are %APPDATA%\\Skyloom and
  // %LOCALAPPDATA%\\Skyloom\\cache.
  // The account's home folder: $HOME when absolute, else the one the account database names
  // (%USERPROFILE% on Windows); empty when there is none. Never a shared folder such as /tmp.
  // In a browser page: the preloaded /data, /skyloom/data (kept in the page's storage) and
  // /skyloom/cache (memory) are the three folders.
  static std::string HomeFolder();
  static std::string AssetFolder();
  static std::string PersistentDataPath();
  static std::string TemporaryCachePath();
  static void SetAssetFolder(std::string path);
  static void SetPersistentDataPath(std::string path);
  static void SetTemporaryCachePath(std::string path);
  // The user's pictures folder: the XDG pictures directory (user-dirs.dirs), else ~/Pictures;
  // the Pictures Known Folder on Windows; in a browser, Pictures in the persistent data folder.
  // Empty when there is no home to put it in.
  static std::string PicturesFolder();
  static void SetPicturesFolder(std::string path);  // empty: look it up again
  // The XDG_PICTURES_DIR entry of a user-dirs.dirs text with $HOME replaced; empty when the
  // entry is missing, malformed or names the home folder itself (the pictures folder is off).
  static std::string PicturesFromUserDirs(std::string_view text, std::string_view home);

 private:
  Application() = delete;
};

}  // namespace sky
