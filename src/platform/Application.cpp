/*
 * Answers what the program asks about its surroundings: platform, folders, network, the wish to
 * quit and the opening of links. One process-wide State holds the overrides, and a value set there
 * wins over what the system reports; it carries no lock, so its users have to share a thread. A
 * link passes the form check and the desktop scheme rule, then goes to an installed opener or else
 * through the flood check to the system's own tool. On Linux and macOS that tool is a child
 * process, remembered until ReapChildren collects it.
 */
#include "platform/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/LinkFlood.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Path.h"
#include "platform/WebPage.h"

#if defined(__linux__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves it to the program to declare this. It is handed to posix_spawnp so that the link
// opener gets this process's environment.
extern char** environ;
#endif
#ifdef _WIN32
#include "platform/windows/WindowsShell.h"
#endif

namespace sky {

namespace fs = std::filesystem;

namespace {
struct State {
  std::optional<RuntimePlatform> platformOverride;
  std::optional<NetworkReachability> reachabilityOverride;
  bool quit = false;
  std::function<bool(std::string_view)> opener;
  std::string assets, persistent, cache, pictures;
  std::vector<std::pair<long, std::string>> openers;  // link openers started and not yet reaped, with their link
  LinkFlood flood;
  std::function<double()> linkClock;  // tests; empty: the steady clock
};
// Built on first use, so static initialisers in other files can already call in.
State& S() {
  static State s;
  return s;
}

// getenv gives null for an unset variable, from which no string may be built. Unset and empty look
// the same to callers.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string ExecutableFolder() {
#ifdef __linux__
  std::error_code ec;
  // The link names the running program, so /opt/app/bin/skyloom gives /opt/app/bin wherever it was
  // started from. If it cannot be read, the current folder stands in.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return Utf8Path::ToText(exe.parent_path());
#elif defined(_WIN32)
  std::string folder = WindowsShell::ExecutableFolder();
  if (!folder.empty()) return folder;
#endif
  return Utf8Path::ToText(fs::current_path());
}

#ifdef _WIN32
// %APPDATA%\Skyloom for what is kept, %LOCALAPPDATA%\Skyloom\cache for what may go.
std::string UserFolder(bool cache) {
  std::string base = cache ? WindowsShell::LocalAppData() : WindowsShell::RoamingAppData();
  if (base.empty()) base = Utf8Path::ToText(fs::temp_directory_path());
  fs::path folder = Utf8Path::ToPath(base) / "Skyloom";
  return Utf8Path::ToText(cache ? folder / "cache" : folder);
}
#else
// XDG: a relative path in one of its variables is invalid and ignored.
std::string AbsoluteEnv(const char* name) {
  std::string v = Env(name);
  return !v.empty() && fs::u8path(v).is_absolute() ? v : std::string();
}
#endif

}  // namespace

std::string Application::HomeFolder() {
#ifdef _WIN32
  return Env("USERPROFILE");
#else
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
#if defined(__linux__) || defined(__APPLE__)
  // The strings in `entry` point into this buffer, so the path is copied into the returned string
  // before the buffer goes.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
#endif
  return {};
#endif
}

namespace {

#ifndef _WIN32
// With XDG_DATA_HOME unset and a home of /home/me, the data folder becomes
// /home/me/.local/share/skyloom. An empty result means no home was found, which is logged once per
// process.
[[maybe_unused]] std::string UserFolder(const char* xdgVar, const char* homeFallback) {
  std::string base = AbsoluteEnv(xdgVar);
  if (base.empty()) {
    std::string home = Application::HomeFolder();
    if (home.empty()) {
      static bool told = false;
      if (!told) DevLog::Write("No home folder for this account: nothing is kept (set HOME, or --data and --cache)");
      told = true;
      return {};
    }
    base = home + "/" + homeFallback;
  }
  return (fs::u8path(base) / "skyloom").string();
}
#endif

bool LaunchOpener(const std::string& url) {
#if defined(__EMSCRIPTEN__)
  return WebPage::OpenLink(url);
#elif defined(_WIN32)
  return WindowsShell::OpenLink(url);
#elif defined(__linux__) || defined(__APPLE__)
#ifdef __APPLE__
  const char* tool = "open";
#else
  const char* tool = "xdg-open";
#endif
  // The link travels as one argument with no shell between, so characters such as & or ; have no
  // special meaning on the way. The null marks the end of the list.
  std::vector<char*> argv{const_cast<char*>(tool), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Returns the error number itself rather than setting errno. Success means the tool was started,
  // not that the link opened.
  int rc = posix_spawnp(&pid, tool, nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return false;
  // The opener hands the link over and exits later; the frame loop reaps it (ReapChildren).
  S().openers.emplace_back(static_cast<long>(pid), url);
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
#elif defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

void Application::SetPlatformForTests(std::optional<RuntimePlatform> platform) { S().platformOverride = platform; }

// The web player counts as desktop here too, so OpenURL refuses store links there as well.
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
  std::size_t rest = 0;
  for (std::string_view scheme : {"https://", "http://", "market://"})
    if (url.substr(0, scheme.size()) == scheme) rest = scheme.size();
  // A scheme alone names nothing to open.
  if (rest == 0 || rest == url.size()) return false;
  // Control characters have no place in a link and could confuse an opener or a log: ASCII ones,
  // C1 ones (U+0080..U+009F, NEL among them) and the Unicode line and paragraph separators.
  for (std::size_t i = 0; i < url.size(); ++i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and be
    // taken for control characters by the test below.
    auto c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c == 0x7f) return false;
    // Past the end it yields 0, which matches none of the ranges below, so a link cut off inside a
    // character is not read beyond its end.
    auto next = [&](std::size_t k) { return i + k < url.size() ? static_cast<unsigned char>(url[i + k]) : 0; };
    // In UTF-8 U+0085 is the bytes C2 85, and the separators tested next, U+2028 and U+2029, are
    // E2 80 A8 and E2 80 A9.
    if (c == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f) return false;
    if (c == 0xe2 && next(1) == 0x80 && (next(2) == 0xa8 || next(2) == 0xa9)) return false;
  }
  return true;
}

int Application::ReapChildren() {
  int reaped = 0;
#if defined(__linux__) || defined(__APPLE__)
  // Only the openers this class started: other children of the process are not ours to reap.
  std::erase_if(S().openers, [&](const std::pair<long, std::string>& opener) {
    int status = 0;
    // WNOHANG keeps the call from blocking: 0 means the opener is still running, and its entry
    // stays.
    pid_t r = waitpid(static_cast<pid_t>(opener.first), &status, WNOHANG);
    if (r == 0) return false;
    ++reaped;
    return true;  // reaped, or gone already (ECHILD)
  });
#endif
  return reaped;
}

std::size_t Application::UnreapedChildren() { return S().openers.size(); }

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    DevLog::Write("Refused to open link " + DevLog::Quoted(url) + ": only http, https and market links open");
    return false;
  }
  // A store link means something on the phone only; the desktop's opener would hand it to
  // whatever claims the scheme.
  if (IsDesktopPlayer() && !url.starts_with("https://") && !url.starts_with("http://")) {
    DevLog::Write("Refused to open link " + DevLog::Quoted(url) + ": on the desktop only http and https links open");
    return false;
  }
  // An installed opener replaces the flood check and the launch, but still gets only links that
  // passed both tests above.
  if (S().opener) return S().opener(url);
  // Has to come before the search below, or an opener that has exited would still count as running
  // for its link.
  ReapChildren();
  const double now = S().linkClock ? S().linkClock()
                                   : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const bool alive = std::any_of(S().openers.begin(), S().openers.end(),
                                 [&](const std::pair<long, std::string>& o) { return o.second == url; });
  if (!S().flood.Admit(url, now, alive)) return false;
  if (!LaunchOpener(std::string(url))) {
    DevLog::Write("Could not start the link opener for " + DevLog::Quoted(url));
    return false;
  }
  return true;
}

void Application::SetLinkClockForTests(std::function<double()> clock) {
  S().linkClock = std::move(clock);
  // Times noted on the old clock cannot be compared with the new one, so the flood record starts
  // afresh.
  S().flood = LinkFlood{};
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
    // An interface may come without an address, and the loopback one is up even with no network,
    // so neither counts.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING)) up = true;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#elif defined(__EMSCRIPTEN__)
  return WebPage::Online() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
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
  const fs::path exe = Utf8Path::ToPath(ExecutableFolder());
  fs::path beside = exe / "data";
  if (fs::is_directory(beside, ec)) return Utf8Path::ToText(beside);
  // From /usr/bin this leads to /usr/share/skyloom once weakly_canonical has resolved the dots.
  fs::path installed = exe / ".." / "share" / "skyloom";
  if (fs::is_directory(installed, ec)) return Utf8Path::ToText(fs::weakly_canonical(installed, ec));
  return Utf8Path::ToText(beside);
}

std::string Application::PersistentDataPath() {
  if (!S().persistent.empty()) return S().persistent;
#ifdef __EMSCRIPTEN__
  return "/skyloom/data";  // the page mounts its lasting storage there (web/page.js)
#elif defined(_WIN32)
  return UserFolder(false);
#else
  return UserFolder("XDG_DATA_HOME", ".local/share");
#endif
}

std::string Application::TemporaryCachePath() {
  if (!S().cache.empty()) return S().cache;
#ifdef __EMSCRIPTEN__
  return "/skyloom/cache";
#elif defined(_WIN32)
  return UserFolder(true);
#else
  return UserFolder("XDG_CACHE_HOME", ".cache");
#endif
}

// Setting an empty path, here or in the setters below, returns to the default lookup, since the
// getters treat empty as unset.
void Application::SetAssetFolder(std::string path) { S().assets = std::move(path); }
void Application::SetPersistentDataPath(std::string path) { S().persistent = std::move(path); }
void Application::SetTemporaryCachePath(std::string path) { S().cache = std::move(path); }

void Application::SetPicturesFolder(std::string path) { S().pictures = std::move(path); }

// Finds the pictures entry of a user-dirs file: XDG_PICTURES_DIR="$HOME/Photos" with a home of
// /home/me gives /home/me/Photos. Empty means no usable entry; a malformed value ends the search
// at once, dropping an earlier match.
std::string Application::PicturesFromUserDirs(std::string_view text, std::string_view home) {
  constexpr std::string_view key = "XDG_PICTURES_DIR=";
  std::string found;
  for (const std::string& raw : Files::SplitLines(text)) {
    std::string_view line = raw;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    // The value is quoted and either absolute or relative to $HOME.
    if (line.size() < 2 || line.front() != '"') return {};
    std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return {};
    std::string_view value = line.substr(1, close - 1);
    std::string path;
    if (value.substr(0, 5) == "$HOME") {
      if (home.empty()) return {};
      path = std::string(home) + std::string(value.substr(5));
    } else if (!value.empty() && value.front() == '/') {
      path = std::string(value);
    } else {
      return {};
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::string h(home);
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    // A folder equal to the home itself is that file's way of switching the entry off. Trailing
    // slashes are cut from both first, so that $HOME/ matches as well.
    found = path == h ? std::string() : path;  // the last entry wins, as xdg-user-dir reads it
  }
  return found;
}

std::string Application::PicturesFolder() {
  if (!S().pictures.empty()) return S().pictures;
#if defined(__EMSCRIPTEN__)
  return Files::Join(PersistentDataPath(), "Pictures");
#elif defined(_WIN32)
  return WindowsShell::Pictures();
#else
  std::string home = HomeFolder();
  std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty()) {
    std::string text, error;
    const std::string dirs = config + "/user-dirs.dirs";
    // If the file cannot be read or has no usable entry, the fallback below applies.
    if (RegularFile::Read(dirs, 64u << 10, text, error)) {
      std::string path = PicturesFromUserDirs(text, home);
      if (!path.empty()) return path;
    }
  }
  return home.empty() ? std::string() : home + "/Pictures";
#endif
}

}  // namespace sky
