// One document: a tab of the page control with its caption (the file name, or "Untitled"),
// its hint (the full path, the document's identity; empty for a new document) and its one
// child, the editor, which fills it.
#pragma once

#include <QString>
#include <QWidget>

class TChangeBar;
class TEditorControl;

class TTabSheet : public QWidget {
  Q_OBJECT

 public:
  explicit TTabSheet(QWidget* parent = nullptr);

  TEditorControl* Editor() const { return m_editor; }
  // Above the editor; hidden until the file changes on disk.
  TChangeBar* Bar() const { return m_bar; }
  QString Caption() const { return m_caption; }
  QString Hint() const { return m_hint; }
  // The page control shows the caption; see TFormMain::SetDocumentName.
  void SetCaption(const QString& caption) { m_caption = caption; }
  // The hint is also what the hint panel shows while the mouse is over the document.
  void SetHint(const QString& hint);

 private:
  TChangeBar* m_bar;
  TEditorControl* m_editor;
  QString m_caption;
  QString m_hint;
};
