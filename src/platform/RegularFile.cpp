/*
 * Reads whole files under a size limit and writes them so that a reader finds the old content or
 * the new, not a half-written mix. The public methods at the end clear the error text, turn away
 * empty paths and hand the work to helpers, of which the preprocessor picks one set: POSIX,
 * Windows or the standard library. A write goes to a temporary file in the target's own folder,
 * then MoveOver replaces the target or MoveNew claims an unused name. Only once that has succeeded
 * are dead processes' temporary files cleared and Persistence::Changed called, so that Flush can
 * copy the folder in a browser.
 */
#include "platform/RegularFile.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

// Emscripten's in-memory file systems have neither hard links nor FIFOs: the standard-library
// way below serves there.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
// Picks the matching helper set further down, so the headers included here and the functions that
// need them stay under one condition.
#define SKY_POSIX_FILES 1
#elif defined(_WIN32)
#include "platform/windows/WindowsFiles.h"
#else
#include <fstream>
#include <system_error>
#endif

#include "platform/Persistence.h"

namespace sky {

namespace {

std::string TooLarge(std::size_t maxBytes) { return "larger than the limit of " + std::to_string(maxBytes) + " bytes"; }

// What holds a name: None is no entry at all, Other is anything that is neither that nor a regular
// file. Replace refuses Other, while CreateNew counts both Regular and Other as a taken name.
enum class Kind { None, Regular, Other };

// Declared ahead because the shared helpers below call them, while each platform's definitions
// come later.
long ProcessId();
bool ProcessAlive(long pid);

// The file name as UTF-8 in a plain string: in C++20 u8string() yields char8_t, which does not
// convert to std::string and has to be copied over.
std::string Leaf(const std::filesystem::path& p) {
  const auto u8 = p.filename().u8string();
  return std::string(u8.begin(), u8.end());
}

// A hidden name beside the target that no listing of "*.json" or "*.png" picks up half-written:
// ".<name>.<process>.<n>.tmp".
std::string TemporaryName(const std::string& target, unsigned attempt) {
  // Shared by all threads. Two callers can still reach one number, as 6 + attempt 1 and 7 +
  // attempt 0 both give 7; the POSIX set settles that by exclusive creation and another attempt.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path p = std::filesystem::u8path(target);
  std::string name = "." + Leaf(p) + "." + std::to_string(ProcessId()) + "." +
                     std::to_string(counter.fetch_add(1) + attempt) + ".tmp";
  // Staying in the target's folder keeps both names on one file system, which rename and hard
  // links need.
  const auto joined = (p.parent_path() / std::filesystem::u8path(name)).u8string();
  return std::string(joined.begin(), joined.end());
}

// Temporary files of this target that a killed game left behind; those of a game still running
// are its own business.
void RemoveLeftovers(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path p = fs::u8path(target);
  const std::string prefix = "." + Leaf(p) + ".";
  std::error_code ec;
  // With an error code instead of exceptions, a folder that cannot be listed just ends the loop;
  // the new file has already landed by then, so the cleanup may fail quietly.
  fs::directory_iterator it(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = Leaf(it->path());
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    const std::string rest = name.substr(prefix.size());
    // For the target "prefs.json", ".prefs.json.4242.7.tmp" leaves "4242.7.tmp", and strtol stops
    // at the dot with 4242. For a target named "prefs" the same file leaves "json.4242.7.tmp",
    // which gives 0 and is passed over as another target's.
    const long pid = std::strtol(rest.c_str(), nullptr, 10);
    // The test for zero or less must come first: kill() takes such numbers as process groups, not
    // as one process. Our own number is skipped because another thread may be writing that file
    // now.
    if (pid <= 0 || pid == ProcessId() || ProcessAlive(pid)) continue;
    std::error_code removeError;
    fs::remove(it->path(), removeError);
  }
}

// The operating system's side: small functions, one set per platform.
#ifdef SKY_POSIX_FILES

std::string Why(int err) { return std::strerror(err); }

long ProcessId() { return static_cast<long>(::getpid()); }
// Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
// belongs to another user, so its files must stay.
bool ProcessAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

bool ReadRegular(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
  // Non-blocking: a FIFO opens at once (and is refused below) instead of waiting for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Prefs::Load compares the error with exactly "not found" to tell a first run from a fault, so
    // this wording is part of the contract.
    error = errno == ENOENT || errno == ENOTDIR ? "not found" : "cannot be read: " + Why(errno);
    return false;
  }
  struct stat st {};
  // Asked of the open descriptor, not the path, so the file checked is the one read even if the
  // name is given to another meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "not a regular file";
    return false;
  }
  // Refused before the buffer is sized, so a huge file costs no memory. The negative test comes
  // before the cast, which would turn a negative size into a huge one.
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    error = TooLarge(maxBytes);
    return false;
  }
  // One byte more than allowed, so a file that grew since fstat is still refused.
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  int readError = 0;
  // A short read is normal, so it goes on until end of file or a full buffer. With a limit of 100
  // and a size of 40 the buffer starts at 41; a file still growing takes it to 82, then 101, and
  // filling that proves it too large.
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      if (done == bytes.size() && done <= maxBytes) bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      readError = errno;
      break;
    }
  }
  ::close(fd);
  bytes.resize(done);
  if (readError != 0) {
    bytes.clear();
    error = "cannot be read: " + Why(readError);
    return false;
  }
  if (bytes.size() > maxBytes) {
    bytes.clear();
    error = TooLarge(maxBytes);
    return false;
  }
  return true;
}

Kind KindOf(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link is Other and Replace refuses it, though Read
  // would follow it to a regular file. Failures besides ENOENT also give Other, so an entry that
  // cannot be examined is not taken for a free name.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::None : Kind::Other;
  return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that returns 0 sets no errno and would loop forever if retried, so it is reported
      // as a full disk.
      err = n < 0 ? errno : ENOSPC;
      return false;
    }
  }
  return true;
}

bool WriteTemporary(const std::string& target, std::string_view bytes, std::string& temp, std::string& error) {
  int fd = -1;
  for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = TemporaryName(target, attempt);
    // O_EXCL makes creation fail if the name exists, even as a link, so no other writer's file is
    // opened. Only that clash is worth another name; a missing folder or a denied permission ends
    // the loop at once.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot create a file in its folder: " + Why(errno);
    return false;
  }
  int err = 0;
  bool ok = WriteAll(fd, bytes, err);
  // The data must reach the disk before the rename does, or a power cut could leave the new name
  // on an empty file.
  if (ok && ::fsync(fd) != 0) ok = false, err = errno;
  // Some file systems report a failed write only at close. An earlier error is kept, since it is
  // the cause.
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    error = "cannot write: " + Why(err);
  }
  return ok;
}

void SyncFolderOf(const std::string& path) {
  const auto folder = std::filesystem::u8path(path).parent_path().u8string();
  // A bare file name has no parent path, so the current folder is meant. The temporary string
  // lives until open() returns, which keeps its c_str() valid for the call.
  int fd = ::open(folder.empty() ? "." : std::string(folder.begin(), folder.end()).c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);  // the rename survives a power cut; a failure here loses nothing yet
  ::close(fd);
}

bool MoveOver(const std::string& temp, const std::string& target, std::string& error) {
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot replace the file: " + Why(errno);
    return false;
  }
  SyncFolderOf(target);
  return true;
}

// Claims the name without replacing anything. Between link and unlink the file has two names; a
// process killed there leaves only the temporary one over, for a later RemoveLeftovers.
RegularFile::Created MoveNew(const std::string& temp, const std::string& target, std::string& error) {
  // A hard link fails when anything holds the name, however it got there: two games keeping at
  // once both try, and only one wins.
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    SyncFolderOf(target);
    return RegularFile::Created::Written;
  }
  if (errno == EEXIST) return RegularFile::Created::NameTaken;
  error = "cannot create the file: " + Why(errno);
  return RegularFile::Created::Failed;
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

#elif defined(_WIN32)  // wide paths, opened and then checked: windows/WindowsFiles.cpp

bool ReadRegular(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
  bool tooLarge = false;
  if (WindowsFiles::Read(path, maxBytes, bytes, error, tooLarge)) return true;
  if (tooLarge) error = TooLarge(maxBytes);
  return false;
}

Kind KindOf(const std::string& path) {
  switch (WindowsFiles::KindOf(path)) {
    case WindowsFiles::Kind::None: return Kind::None;
    case WindowsFiles::Kind::Regular: return Kind::Regular;
    case WindowsFiles::Kind::Other: break;
  }
  return Kind::Other;
}

bool WriteTemporary(const std::string& target, std::string_view bytes, std::string& temp, std::string& error) {
  bool exists = true;
  // Starts as if a name had clashed, to enter the loop; it tries another name only while WriteNew
  // reports that the last one exists.
  for (unsigned attempt = 0; exists && attempt < 100; ++attempt) {
    temp = TemporaryName(target, attempt);
    if (WindowsFiles::WriteNew(temp, bytes, exists, error)) return true;
  }
  return false;
}

bool MoveOver(const std::string& temp, const std::string& target, std::string& error) {
  return WindowsFiles::Rename(temp, target, true, error) == WindowsFiles::Move::Done;
}

RegularFile::Created MoveNew(const std::string& temp, const std::string& target, std::string& error) {
  switch (WindowsFiles::Rename(temp, target, false, error)) {
    case WindowsFiles::Move::Done: return RegularFile::Created::Written;
    case WindowsFiles::Move::NameTaken: return RegularFile::Created::NameTaken;
    case WindowsFiles::Move::Failed: break;
  }
  return RegularFile::Created::Failed;
}

void RemoveFile(const std::string& path) { WindowsFiles::Remove(path); }

long ProcessId() { return WindowsFiles::ProcessId(); }
bool ProcessAlive(long pid) { return WindowsFiles::ProcessAlive(pid); }

#else  // Standard-library fallback: checks by name first, so it cannot rule out every race.

// Names made here carry process 0, which RemoveLeftovers passes over, so this set deletes no
// leftovers.
long ProcessId() { return 0; }
bool ProcessAlive(long) { return true; }  // without a way to ask, nothing is taken for left over

bool ReadRegular(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p = fs::u8path(path);
  auto status = fs::status(p, ec);
  if (ec || !fs::exists(status)) {
    error = "not found";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = "not a regular file";
    return false;
  }
  const auto size = fs::file_size(p, ec);
  if (ec || size > maxBytes) {
    error = ec ? "cannot be read: " + ec.message() : TooLarge(maxBytes);
    return false;
  }
  std::ifstream in(p, std::ios::binary);
  bytes.resize(static_cast<std::size_t>(size) + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad() || bytes.size() > maxBytes) {
    error = in.bad() ? "cannot be read" : TooLarge(maxBytes);
    bytes.clear();
    return false;
  }
  return true;
}

Kind KindOf(const std::string& path) {
  std::error_code ec;
  auto status = std::filesystem::symlink_status(std::filesystem::u8path(path), ec);
  if (ec || !std::filesystem::exists(status)) return Kind::None;
  return std::filesystem::is_regular_file(status) ? Kind::Regular : Kind::Other;
}

bool WriteTemporary(const std::string& target, std::string_view bytes, std::string& temp, std::string& error) {
  temp = TemporaryName(target, 0);
  std::ofstream out(std::filesystem::u8path(temp), std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.flush();
  bool ok = static_cast<bool>(out);
  // Closing can fail as well and sets the stream's fail bit, hence the second test after it.
  out.close();
  if (!ok || out.fail()) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::u8path(temp), ec);
    error = "cannot write";
    return false;
  }
  return true;
}

bool MoveOver(const std::string& temp, const std::string& target, std::string& error) {
  std::error_code ec;
  std::filesystem::rename(std::filesystem::u8path(temp), std::filesystem::u8path(target), ec);
  if (ec) error = "cannot replace the file: " + ec.message();
  return !ec;
}

RegularFile::Created MoveNew(const std::string& temp, const std::string& target, std::string& error) {
  // A rename here would replace an existing file, so the name is checked again right before the
  // move.
  if (KindOf(target) != Kind::None) return RegularFile::Created::NameTaken;
  return MoveOver(temp, target, error) ? RegularFile::Created::Written : RegularFile::Created::Failed;
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(std::filesystem::u8path(path), ec);
}

#endif

}  // namespace

bool RegularFile::Read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
  bytes.clear();
  error.clear();
  if (path.empty()) {
    error = "not found";
    return false;
  }
  return ReadRegular(path, maxBytes, bytes, error);
}

bool RegularFile::Replace(const std::string& path, std::string_view bytes, std::string& error) {
  error.clear();
  if (path.empty()) {
    error = "no file name";
    return false;
  }
  if (KindOf(path) == Kind::Other) {
    error = "not a regular file";
    return false;
  }
  std::string temp;
  if (!WriteTemporary(path, bytes, temp, error)) return false;
  if (MoveOver(temp, path, error)) {
    RemoveLeftovers(path);
    Persistence::Changed();
    return true;
  }
  // The target is untouched when the move fails; only the temporary file has to go.
  RemoveFile(temp);
  return false;
}

RegularFile::Created RegularFile::CreateNew(const std::string& path, std::string_view bytes, std::string& error) {
  error.clear();
  if (path.empty()) {
    error = "no file name";
    return Created::Failed;
  }
  if (KindOf(path) != Kind::None) return Created::NameTaken;  // saves writing a file that cannot land
  std::string temp;
  if (!WriteTemporary(path, bytes, temp, error)) return Created::Failed;
  // This decides who gets the name, as another process may have taken it since the check above.
  Created c = MoveNew(temp, path, error);
  if (c == Created::Written) Persistence::Changed();
  if (c != Created::Written) RemoveFile(temp);
  if (c == Created::Written) RemoveLeftovers(path);
  return c;
}

// Returns the path written, or an empty string with the error set. Only a taken name leads to the
// next number; another failure stops the search. Both callbacks run for each number tried, before
// the name is checked, and the view from bytesFor must stay valid until CreateNew returns.
std::string RegularFile::CreateFirstFree(const std::function<std::string(int)>& name,
                                         const std::function<std::string_view(int)>& bytesFor, std::string& error,
                                         int maxTries) {
  for (int n = 1; n <= maxTries; ++n) {
    const std::string path = name(n);
    switch (CreateNew(path, bytesFor(n), error)) {
      case Created::Written: return path;
      case Created::Failed: return {};
      case Created::NameTaken: break;
    }
  }
  error = "no free name after " + std::to_string(maxTries) + " tries";
  return {};
}

std::string RegularFile::Numbered(std::string_view stem, std::string_view separator, int n, std::string_view ext) {
  std::string out(stem);
  // The first name goes without a number: "shot", "-" and ".png" give "shot.png" for 1 and
  // "shot-3.png" for 3.
  if (n > 1) out += std::string(separator) + std::to_string(n);
  return out + std::string(ext);
}

}  // namespace sky
