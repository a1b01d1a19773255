/*
 * Loads the chosen name file from disk when the component wakes and turns file names into paths,
 * for StarSystemCreator as well.
 */
#include "orbits/StringListFromFile.h"

#include "orbits/NameList.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Files.h"

namespace sky {

void StringListFromFile::Fields(FieldVisitor& v) {
  v("fileName", fileName);
  if (stringList) v("stringList", *stringList);
}

std::string StringListFromFile::NamesFolder() { return AssetReader::Locate("names"); }

std::string StringListFromFile::PathOf(const std::string& name) { return Files::Join(NamesFolder(), name); }

void StringListFromFile::Reload() {
  const std::string path = PathOf(fileName);
  if (!Files::Exists(path)) return;
  std::string text, error;
  if (!AssetReader::ReadNow(path, AssetReader::kNameListMaxBytes, text, error)) {
    DevLog::Write("Name list not loaded from " + path + ": " + error);
    return;
  }
  // Reached only after a successful read, so a failed one keeps the previous list.
  stringList = NameList::Parse(text, true, path);
}

}  // namespace sky
