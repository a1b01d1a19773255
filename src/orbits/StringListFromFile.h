#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sky {

// Reads one name-list file of the asset folder into a list of strings when it is created.
// Only a folder on disk is read; with a URL asset folder the list stays none.
class StringListFromFile : public Component {
  SKY_COMPONENT(StringListFromFile)
 public:
  std::string fileName = "Greek Gods.txt";
  std::optional<std::vector<std::string>> stringList;  // none until a file has been read

  void Fields(FieldVisitor& v) override;
  void Awake() override { Reload(); }

  // Replaces the list by the file's lines, blank ones included; keeps it when the file is absent.
  void Reload();
  void SetFileName(std::string fn) { fileName = std::move(fn); }
  const std::string& GetFileName() const { return fileName; }
  // Null while no file has been read.
  const std::vector<std::string>* GetStringList() const { return stringList ? &*stringList : nullptr; }

  // Where the name-list files live: the "names" folder of the read-only asset folder (a path or a URL).
  static std::string NamesFolder();
  static std::string PathOf(const std::string& fileName);
};

}  // namespace sky
