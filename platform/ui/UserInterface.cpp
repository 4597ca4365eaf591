// The program-wide user-interface instance and the captions every implementation shares.
#include "platform/ui/UserInterface.h"

#include "platform/ui/QtUserInterface.h"

namespace {
// Holds the instance pointer and the title that the whole program shares. UserInterface() reads
// g_current at every call and falls back to a Qt instance built on first use, so a swap takes
// effect from the next call.
TUserInterface* g_current = nullptr;
QString g_title;
}  // namespace

TUserInterface& UserInterface() {
  static TQtUserInterface qt;
  return g_current ? *g_current : qt;
}

void SetUserInterface(TUserInterface* ui) {
  g_current = ui;
}

QString ApplicationTitle() {
  return g_title;
}
void SetApplicationTitle(const QString& title) {
  g_title = title;
}

QString CaptionOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::mtWarning:
      return QStringLiteral("Warning");
    case TMsgKind::mtError:
      return QStringLiteral("Error");
    case TMsgKind::mtInformation:
      return QStringLiteral("Information");
    case TMsgKind::mtConfirmation:
      return QStringLiteral("Confirm");
    case TMsgKind::mtCustom:
      // Leaves the switch for the application title, which is empty until SetApplicationTitle
      // runs.
      break;
  }
  return ApplicationTitle();
}
