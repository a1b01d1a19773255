#pragma once
#include <string>

#include "platform/FieldVisitor.h"

namespace sky {

// A placement name and the ad network's ad-unit ID for it.
struct AdNameIDPair {
  std::string adName;
  std::string adUnitID;

  AdNameIDPair() = default;
  AdNameIDPair(std::string nm, std::string id) : adName(std::move(nm)), adUnitID(std::move(id)) {}

  void Fields(FieldVisitor& v) {
    v("adName", adName);
    v("adUnitID", adUnitID);
  }
};

}  // namespace sky
