#include "platform/Application.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/DevLog.h"

#if defined(__linux__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace sky {

namespace fs = std::filesystem;

namespace {
struct State {
  std::optional<RuntimePlatform> platformOverride;
  std::optional<NetworkReachability> reachabilityOverride;
  bool quit = false;
  std::function<bool(std::string_view)> opener;
  std::string assets, persistent, cache;
};
State& S() {
  static State s;
  return s;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string ExecutableFolder() {
#ifdef __linux__
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path().string();
#endif
  return fs::current_path().string();
}

std::string UserFolder(const char* xdgVar, const char* homeFallback) {
  std::string base = Env(xdgVar);
  if (base.empty()) {
#ifdef _WIN32
    base = Env("LOCALAPPDATA");
#else
    std::string home = Env("HOME");
    base = home.empty() ? fs::temp_directory_path().string() : home + "/" + homeFallback;
#endif
  }
  return (fs::path(base) / "skyloom").string();
}

bool LaunchOpener(const std::string& url) {
#ifdef _WIN32
  auto r = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return r > 32;
#elif defined(__linux__) || defined(__APPLE__)
#ifdef __APPLE__
  const char* tool = "open";
#else
  const char* tool = "xdg-open";
#endif
  std::vector<char*> argv{const_cast<char*>(tool), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, tool, nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return false;
  // The opener hands the link over and exits; reap it without blocking the frame.
  waitpid(pid, nullptr, WNOHANG);
  return true;
#else
  (void)url;
  return false;
#endif
}
}  // namespace

RuntimePlatform Application::Platform() {
  if (S().platformOverride) return *S().platformOverride;
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

void Application::SetPlatformForTests(std::optional<RuntimePlatform> platform) { S().platformOverride = platform; }

bool Application::IsDesktopPlayer() { return Platform() != RuntimePlatform::Android; }

std::string Application::Version() {
#ifdef SKYLOOM_VERSION
  return SKYLOOM_VERSION;
#else
  return "0.0.0";
#endif
}

void Application::Quit() { S().quit = true; }
bool Application::QuitRequested() { return S().quit; }
void Application::ClearQuit() { S().quit = false; }

bool Application::IsOpenableUrl(std::string_view url) {
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  if (!(starts("https://") || starts("http://") || starts("market://"))) return false;
  // Control characters have no place in a link and could confuse an opener.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    DevLog::Write("Refused to open link '" + std::string(url) + "': only http, https and market links open");
    return false;
  }
  if (S().opener) return S().opener(url);
  if (!LaunchOpener(std::string(url))) {
    DevLog::Write("Could not start the link opener for '" + std::string(url) + "'");
    return false;
  }
  return true;
}

void Application::SetUrlOpener(std::function<bool(std::string_view)> opener) { S().opener = std::move(opener); }

void Application::SetInternetReachabilityForTests(std::optional<NetworkReachability> reachability) {
  S().reachabilityOverride = reachability;
}

NetworkReachability Application::InternetReachability() {
  if (S().reachabilityOverride) return *S().reachabilityOverride;
#if defined(__linux__) || defined(__APPLE__)
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING)) up = true;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#else
  return NetworkReachability::ReachableViaLocalAreaNetwork;
#endif
}

std::string Application::AssetFolder() {
  State& s = S();
  if (!s.assets.empty()) return s.assets;
  std::string env = Env("SKYLOOM_ASSETS");
  if (!env.empty()) return env;
  std::error_code ec;
  fs::path beside = fs::path(ExecutableFolder()) / "data";
  if (fs::is_directory(beside, ec)) return beside.string();
  fs::path installed = fs::path(ExecutableFolder()) / ".." / "share" / "skyloom";
  if (fs::is_directory(installed, ec)) return fs::weakly_canonical(installed, ec).string();
  return beside.string();
}

std::string Application::PersistentDataPath() {
  return S().persistent.empty() ? UserFolder("XDG_DATA_HOME", ".local/share") : S().persistent;
}

std::string Application::TemporaryCachePath() {
  return S().cache.empty() ? UserFolder("XDG_CACHE_HOME", ".cache") : S().cache;
}

void Application::SetAssetFolder(std::string path) { S().assets = std::move(path); }
void Application::SetPersistentDataPath(std::string path) { S().persistent = std::move(path); }
void Application::SetTemporaryCachePath(std::string path) { S().cache = std::move(path); }

}  // namespace sky
