#include "platform/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace sky {

namespace {
struct Named {
  std::string_view name;
  KeyCode key;
};
// Several spellings per key; the first one of a key is its name.
constexpr Named kKeyNames[] = {
    {"space", KeyCode::Space},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"esc", KeyCode::Escape},
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"delete", KeyCode::Delete},
    {"insert", KeyCode::Insert},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"page up", KeyCode::PageUp},
    {"page down", KeyCode::PageDown},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"left ctrl", KeyCode::LeftControl},
    {"leftcontrol", KeyCode::LeftControl},
    {"lctrl", KeyCode::LeftControl},
    {"right ctrl", KeyCode::RightControl},
    {"rightcontrol", KeyCode::RightControl},
    {"rctrl", KeyCode::RightControl},
    {"left shift", KeyCode::LeftShift},
    {"leftshift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift},
    {"rightshift", KeyCode::RightShift},
    {"left alt", KeyCode::LeftAlt},
    {"leftalt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},
    {"rightalt", KeyCode::RightAlt},
    {"-", KeyCode::Minus},
    {"minus", KeyCode::Minus},
    {"=", KeyCode::Equals},
    {"equals", KeyCode::Equals},
    {"+", KeyCode::Equals},
    {"plus", KeyCode::Equals},  // + shares its key with =
    {",", KeyCode::Comma},
    {"comma", KeyCode::Comma},
    {".", KeyCode::Period},
    {"period", KeyCode::Period},
    {"/", KeyCode::Slash},
    {"slash", KeyCode::Slash},
    {"back", KeyCode::Back},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

constexpr std::string_view kPadNames[] = {"a",
                                          "b",
                                          "x",
                                          "y",
                                          "back",
                                          "start",
                                          "guide",
                                          "left stick",
                                          "right stick",
                                          "left shoulder",
                                          "right shoulder",
                                          "dpad up",
                                          "dpad down",
                                          "dpad left",
                                          "dpad right"};
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  std::string n = Lower(name);
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if ((n.size() == 2 || n.size() == 3) && n[0] == 'f' && digit(n[1]) && (n.size() == 2 || digit(n[2]))) {
    int f = n[1] - '0';
    if (n.size() == 3) f = f * 10 + (n[2] - '0');
    if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
  }
  for (const Named& k : kKeyNames)
    if (k.name == n) return k.key;
  return KeyCode::None;
}

std::string_view KeyName(KeyCode key) {
  static const auto names = [] {
    std::array<std::string, static_cast<std::size_t>(KeyCode::Count)> out{};
    for (int i = 0; i < 26; ++i)
      out[static_cast<std::size_t>(KeyCode::A) + i] = std::string(1, static_cast<char>('a' + i));
    for (int i = 0; i < 10; ++i)
      out[static_cast<std::size_t>(KeyCode::Alpha0) + i] = std::string(1, static_cast<char>('0' + i));
    for (int i = 0; i < 12; ++i) out[static_cast<std::size_t>(KeyCode::F1) + i] = "f" + std::to_string(i + 1);
    for (const Named& k : kKeyNames)
      if (out[static_cast<std::size_t>(k.key)].empty()) out[static_cast<std::size_t>(k.key)] = std::string(k.name);
    return out;
  }();
  auto i = static_cast<std::size_t>(key);
  return i < names.size() ? std::string_view(names[i]) : std::string_view();
}

GamepadButton GamepadButtonFromName(std::string_view name) {
  std::string n = Lower(name);
  for (std::size_t i = 0; i < std::size(kPadNames); ++i)
    if (kPadNames[i] == n) return static_cast<GamepadButton>(i);
  return GamepadButton::Count;
}

}  // namespace sky
