#include "platform/capture/ShareSheet.h"

namespace sky {

namespace {
ShareSheet* current = nullptr;
}

ShareSheet* ShareSheet::Current() { return current; }
void ShareSheet::SetCurrent(ShareSheet* sheet) { current = sheet; }

}  // namespace sky
