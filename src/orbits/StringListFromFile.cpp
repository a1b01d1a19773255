#include "orbits/StringListFromFile.h"

#include "platform/Application.h"
#include "platform/Files.h"

namespace sky {

void StringListFromFile::Fields(FieldVisitor& v) {
  v("fileName", fileName);
  if (stringList) v("stringList", *stringList);
}

std::string StringListFromFile::NamesFolder() { return Files::Join(Application::AssetFolder(), "names"); }

std::string StringListFromFile::PathOf(const std::string& name) { return Files::Join(NamesFolder(), name); }

void StringListFromFile::Reload() {
  const std::string path = PathOf(fileName);
  if (!Files::Exists(path)) return;
  std::vector<std::string> lines;
  if (Files::ReadAllLines(path, lines)) stringList = std::move(lines);
}

}  // namespace sky
