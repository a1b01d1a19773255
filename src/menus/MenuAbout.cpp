#include "menus/MenuAbout.h"

#include "platform/Object.h"
#include "platform/SceneOperations.h"
#include "platform/ui/Text.h"

namespace sky {

SKY_OPERATIONS(MenuAbout) { ops.Add("ShowMenu", &MenuAbout::ShowMenu); }

void MenuAbout::Fields(FieldVisitor& v) {
  v("title", title);
  v("buttonText", buttonText);
  v("multilineContent", multilineContent);
  v("txtTitle", txtTitle);
  v("txtContent", txtContent);
  v("txtButton", txtButton);
  v("originalTimeScale", originalTimeScale);
}

void MenuAbout::Start() {
  if (txtTitle) txtTitle->text = title;
  if (txtContent) txtContent->text = multilineContent;
  if (txtButton) txtButton->text = buttonText;
}

void MenuAbout::ShowMenu(bool tgt) { ShowModal(tgt, originalTimeScale); }

}  // namespace sky
