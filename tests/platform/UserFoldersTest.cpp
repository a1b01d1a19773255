/*
 * Checks which data and cache folders the application picks for given environment variables, and
 * that folders it creates are open to their owner only. The first test changes the environment of
 * the whole process and relies on ScopedEnv to restore it, and the second works in a fresh temp
 * folder. Outside Linux the same two test names exist but skip.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#if defined(__linux__)
#include <pwd.h>
#include <unistd.h>

namespace sky {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, removes) environment variables and puts them back after.
class ScopedEnv {
 public:
  void Set(const char* name, std::optional<std::string> value) {
    const char* old = std::getenv(name);
    // The old value is copied before setenv or unsetenv runs, because either may invalidate the
    // pointer from getenv.
    saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // Undone in reverse, so a name set twice ends at its first value. If A was replaced by B and
    // then C, the list holds A, B; walking backwards restores B, then A, while walking forwards
    // would leave B.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  // Name and former value in the order of the Set calls; nullopt marks a variable that did not
  // exist.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(UserFoldersTest, FoldersComeFromTheAccountNeverFromASharedFolder) {
  // The account database gives the home folder whatever HOME says. The text is copied at once
  // because getpwuid may reuse its result on a later call.
  const std::string account = getpwuid(getuid())->pw_dir;
  struct Case {
    const char* name;
    std::optional<std::string> home, data, cache;
    std::string expectData, expectCache;
  };
  // An absolute XDG path wins, then an absolute HOME, then the account's home. With HOME as
  // /home/p, the relative rel/data is passed over and the data folder becomes
  // /home/p/.local/share/skyloom.
  const Case cases[] = {
      {"XDG folders", "/home/p", "/x/data", "/x/cache", "/x/data/skyloom", "/x/cache/skyloom"},
      {"HOME only", "/home/p", std::nullopt, std::nullopt, "/home/p/.local/share/skyloom", "/home/p/.cache/skyloom"},
      {"relative XDG paths are ignored", "/home/p", "rel/data", "", "/home/p/.local/share/skyloom",
       "/home/p/.cache/skyloom"},
      {"no HOME, no XDG: the account's home", std::nullopt, std::nullopt, std::nullopt,
       account + "/.local/share/skyloom", account + "/.cache/skyloom"},
      {"a relative HOME counts as none", "home/p", std::nullopt, std::nullopt, account + "/.local/share/skyloom",
       account + "/.cache/skyloom"},
  };
  Application::SetPersistentDataPath("");
  Application::SetTemporaryCachePath("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives inside the loop, so each case's variables are restored before the next case sets its
    // own.
    ScopedEnv env;
    env.Set("HOME", c.home);
    env.Set("XDG_DATA_HOME", c.data);
    env.Set("XDG_CACHE_HOME", c.cache);
    EXPECT_EQ(Application::PersistentDataPath(), c.expectData);
    EXPECT_EQ(Application::TemporaryCachePath(), c.expectCache);
  }
}

TEST(UserFoldersTest, FoldersTheGameCreatesAreTheOwnersAlone) {
  const fs::path dir = test::UniqueTempDir("skyloom-folders");
  const fs::path deep = dir / "data" / "skyloom" / "galaxies";
  const auto shared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
  // Sets exactly mode 755 whatever the umask was, which gives the last check a known value to
  // compare with.
  fs::permissions(dir, shared, fs::perm_options::replace);
  ASSERT_TRUE(Files::CreateDirectories(deep.string()));
  // Every new level is checked, because restricting only the deepest folder would leave its
  // parents open. The mask drops the set-id and sticky bits, so 700 is expected.
  for (const fs::path& p : {dir / "data", dir / "data" / "skyloom", deep}) {
    SCOPED_TRACE(p.string());
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, shared) << "a folder that was there is left as it was";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sky
#else
#include <gtest/gtest.h>

// The account database and XDG variables are Linux's; Windows' folders (AppData, the Pictures
// Known Folder) are checked in PlatformServicesTest.
TEST(UserFoldersTest, FoldersComeFromTheAccountNeverFromASharedFolder) {
  GTEST_SKIP() << "XDG and account-database folders exist on Linux only";
}
TEST(UserFoldersTest, FoldersTheGameCreatesAreTheOwnersAlone) {
  GTEST_SKIP() << "POSIX permission bits exist on Linux only; Windows folders inherit the profile's ACL";
}
#endif
