/*
 * Starts another program with its output sent to files, then waits for it, signals it or kills it,
 * with one implementation for Windows and one for POSIX. Start records the child or fills in
 * error. Wait alone collects the exit status and sets ended; Running, Kill and the destructor all
 * go through it. Nothing resets ended, so one object serves one child. SplitWords and
 * SplitEnvironment turn plain text into the arguments and environment that Start takes.
 */
#include "support/ChildProcess.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <csignal>
#include <cwchar>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
extern char** environ;
#endif

namespace sky::test {

using namespace std::chrono_literals;

// Splits on blanks, tabs and newlines outside single quotes; there are no escapes. inWord is kept
// apart from word so that '' still yields an empty word: a 'b c'd '' gives "a", "b cd" and "". A
// quote left open runs to the end of the text.
std::vector<std::string> ChildProcess::SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : text) {
    if (quoted) {
      if (c == '\'')
        quoted = false;
      else
        word += c;
    } else if (c == '\'') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has unspecified contents, so it is cleared before the next word.
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

// Cuts at the first '=', so A=b=c sets A to "b=c". A word with no '=' or with nothing before it is
// dropped.
ChildProcess::Environment ChildProcess::SplitEnvironment(std::string_view text) {
  Environment env;
  for (const std::string& word : SplitWords(text)) {
    const std::size_t eq = word.find('=');
    if (eq != std::string::npos && eq > 0) env.emplace_back(word.substr(0, eq), word.substr(eq + 1));
  }
  return env;
}

// Returns -1 if the child cannot be started. One still running after the hour is killed by the
// destructor when this returns.
int ChildProcess::Run(const std::vector<std::string>& argv, const Environment& env, const std::string& outPath,
                      const std::string& errPath) {
  ChildProcess child;
  if (!child.Start(argv, env, outPath, errPath)) return -1;
  child.Wait(std::chrono::hours(1));
  return child.ExitStatus();
}

// The zero wait is a poll that also collects the status if the child has just ended. ended is
// tested because pid stays set afterwards.
bool ChildProcess::Running() { return (pid != 0 || handle != nullptr) && !ended && !Wait(0ms); }

#ifdef _WIN32
namespace {
std::wstring Wide(const std::string& text) {
  // MultiByteToWideChar treats a length of zero as an error, so empty text returns early.
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// The quoting CommandLineToArgvW and the C runtime undo: each argument arrives as it was.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!line.empty()) line += L' ';
  // An empty argument needs its quotes too, or it would vanish from the line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') ++i, ++backslashes;
    if (i == arg.size()) {
      line.append(backslashes * 2, L'\\');
      break;
    }
    // Before a literal quote they are doubled and one more escapes it, so one backslash becomes
    // three. Elsewhere they stay as they are.
    if (arg[i] == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    line += arg[i];
  }
  line += L'"';
}

HANDLE OpenOutput(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// This process's environment with `extra` set over it, as CreateProcessW takes it.
std::wstring EnvironmentBlock(const ChildProcess::Environment& extra) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* p = block; *p; p += std::wcslen(p) + 1) entries.emplace_back(p);
    FreeEnvironmentStringsW(block);
  }
  for (const auto& [name, value] : extra) {
    const std::wstring key = Wide(name) + L"=";
    // The key includes the '=', so setting PATH leaves PATHEXT alone. Case is ignored, as in
    // Windows variable names; an empty value removes the variable.
    std::erase_if(entries, [&](const std::wstring& e) { return _wcsnicmp(e.c_str(), key.c_str(), key.size()) == 0; });
    if (!value.empty()) entries.push_back(key + Wide(value));
  }
  std::wstring out;
  for (const std::wstring& e : entries) out += e + L'\0';
  // An empty string marks the end of the block.
  out += L'\0';
  return out;
}
}  // namespace

bool ChildProcess::Start(const std::vector<std::string>& argv, const Environment& env, const std::string& outPath,
                         const std::string& errPath) {
  // A console of our own for the child to attach to: control events travel only within one.
  static const bool console = GetConsoleWindow() != nullptr || AllocConsole();
  (void)console;
  std::wstring line;
  for (const std::string& a : argv) AppendQuoted(line, Wide(a));
  HANDLE out = OpenOutput(outPath), err = OpenOutput(errPath);
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  std::wstring block = EnvironmentBlock(env);
  const bool ok = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                  CreateProcessW(Wide(argv.at(0)).c_str(), line.data(), nullptr, nullptr, TRUE,
                                 CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP, block.data(), nullptr, &si, &pi);
  // The error code is read before the handles are closed, as CloseHandle may replace it.
  if (!ok) error = "cannot start '" + argv.at(0) + "': Windows error " + std::to_string(GetLastError());
  for (HANDLE h : {in, out, err})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!ok) return false;
  CloseHandle(pi.hThread);
  handle = pi.hProcess;
  pid = pi.dwProcessId;
  return true;
}

bool ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (ended) return true;
  if (!handle) return false;
  if (WaitForSingleObject(handle, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(handle, &code);
  status = static_cast<int>(code);
  CloseHandle(handle);
  handle = nullptr;
  ended = true;
  return true;
}

bool ChildProcess::Signal(int sig) {
  if (!handle || ended) return false;
  // Start made the child the root of a new process group, so its pid also names the group the
  // event goes to.
  if (GenerateConsoleCtrlEvent(sig == SIGINT ? CTRL_C_EVENT : CTRL_BREAK_EVENT, static_cast<DWORD>(pid))) return true;
  error = "GenerateConsoleCtrlEvent failed with Windows error " + std::to_string(GetLastError());
  return false;
}

void ChildProcess::Kill() {
  if (!handle || ended) return;
  TerminateProcess(handle, 1);
  Wait(std::chrono::seconds(10));
  // Replaces the exit code 1 that Wait has just recorded from TerminateProcess.
  status = -1;
}

ChildProcess::~ChildProcess() {
  Kill();
  // Wait closes the handle once the child ends, so one is left only if the wait in Kill timed out.
  if (handle) CloseHandle(handle);
}
#else
bool ChildProcess::Start(const std::vector<std::string>& argv, const Environment& env, const std::string& outPath,
                         const std::string& errPath) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Matching the name with its '=' keeps a longer name that begins the same way.
    for (const auto& [name, value] : env) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) envStrings.push_back(entry);
  }
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  // These arrays point into envStrings and argCopy, which must not change until posix_spawn
  // returns. Both end in a null pointer.
  std::vector<char*> envp, args;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (std::string& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&io, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&io, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int rc = posix_spawn(&child, argv.at(0).c_str(), &io, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&io);
  // posix_spawn returns its error number, so rc is used and not errno.
  if (rc != 0) {
    error = "cannot start '" + argv.at(0) + "': " + std::strerror(rc);
    return false;
  }
  pid = child;
  return true;
}

bool ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (ended) return true;
  if (pid == 0) return false;
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int raw = 0;
    const pid_t r = waitpid(static_cast<pid_t>(pid), &raw, WNOHANG);
    // An error other than an interruption counts as ended, since no later call could collect the
    // child. The status is then -1, as it is for a child ended by a signal.
    if (r == static_cast<pid_t>(pid) || (r < 0 && errno != EINTR)) {
      ended = true;
      status = r > 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      return true;
    }
    // The deadline is tested after the poll, so even a limit of zero looks once.
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(5ms);
  }
}

// Once the child is collected its pid may be reused, so ended keeps the signal from reaching
// another process.
bool ChildProcess::Signal(int sig) { return pid != 0 && !ended && kill(static_cast<pid_t>(pid), sig) == 0; }

void ChildProcess::Kill() {
  if (pid == 0 || ended) return;
  kill(static_cast<pid_t>(pid), SIGKILL);
  Wait(std::chrono::seconds(10));
  // A killed child reports -1 even if it had exited by itself just before.
  status = -1;
}

ChildProcess::~ChildProcess() { Kill(); }
#endif

}  // namespace sky::test
