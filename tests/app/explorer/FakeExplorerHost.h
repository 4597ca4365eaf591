// A main window for the explorer's tests: tabs as a list of paths ("" for a blank untitled
// one), a log of the calls the panel makes, and errors caught as the standard error box would.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "app/explorer/ExplorerHost.h"

class TFakeExplorerHost : public TExplorerHost {
 public:
  QStringList tabs{QString()};
  int current = 0;
  QStringList calls;
  QStringList errors;
  QString unreadable;  // OpenDocument throws for this path
  QString openFilter = QStringLiteral(
      "Supported Types|*.php;*.css;*.js;*.htm;*.html;|PHP (*.php)|*.php|Text (*.txt, *.ini)|"
      "*.txt;*.ini|All Files (*.*)|*.*");

  void OpenDocuments(const QStringList& paths, bool replaceBlankTab) override {
    if (replaceBlankTab) {
      calls << QStringLiteral("close blank");
      if (tabs.value(current, QStringLiteral("-")).isEmpty()) tabs.removeAt(current);
    }
    for (const QString& path : paths) Open(path);
  }
  void PageChange() override { calls << QStringLiteral("page change"); }
  void FocusCurrentEditor() override { calls << QStringLiteral("focus editor"); }
  QString OpenDialogFilter() const override { return openFilter; }
  void RunCommand(const std::function<void()>& command) override {
    try {
      command();
    } catch (const std::exception& error) {
      errors << QString::fromUtf8(error.what());
    }
  }

  QString CurrentTab() const { return tabs.value(current); }

 private:
  void Open(const QString& path) {
    calls << QStringLiteral("open %1").arg(QDir::fromNativeSeparators(path));
    if (path == unreadable) {
      if (tabs.isEmpty()) tabs << QString();
      current = static_cast<int>(tabs.size()) - 1;
      throw std::runtime_error("cannot read");
    }
    for (int i = 0; i < tabs.size(); ++i)
      if (!tabs[i].isEmpty() && tabs[i].compare(path, Qt::CaseInsensitive) == 0) {
        current = i;
        return;
      }
    tabs << path;
    current = static_cast<int>(tabs.size()) - 1;
  }
};
