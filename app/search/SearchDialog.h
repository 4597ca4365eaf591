// What the Find and Replace dialogs have in common: the text box with its history, the
// option and direction boxes, the Close button, the upkeep (the button that needs a text is
// enabled only with one, Esc closes on release, the text is selected on showing) and the
// steps of their search routines around the editor's search operation. Each dialog is
// created once and reused, so its controls keep their state for the whole session.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/editor/EditorTypes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TEditorControl;
class TKeyUpWatcher;
class TSearchHost;

class TSearchDialog : public QDialog {
  Q_OBJECT

 public:
  // Search > Find or Search > Replace: centres the dialog on the main window and shows it
  // modally until it is closed.
  void ShowModal();

  void FormActivate();
  void FindChange();
  void FindKeyUp(int key);
  void BtnCloseClick();

  QLabel* FindLabel = nullptr;
  QComboBox* Find = nullptr;
  QGroupBox* BoxOptions = nullptr;
  QCheckBox* BoxOptionsWhole = nullptr;
  QCheckBox* BoxOptionsCase = nullptr;
  QGroupBox* BoxDirection = nullptr;
  QRadioButton* BoxDirectionBackwards = nullptr;
  QRadioButton* BoxDirectionForwards = nullptr;
  QPushButton* BtnClose = nullptr;
  // Beyond the classic options, below everything else: the text as a regular expression,
  // and a search that goes on from the other end. Both off at first.
  QCheckBox* BoxRegularExpression = nullptr;
  QCheckBox* BoxWrapAround = nullptr;

 protected:
  // Where the controls stand with the dialog's own font, as far as it lets them; wider
  // fonts push them apart and grow the dialog.
  struct TMetrics {
    int comboLeft;       // the text boxes' left edge
    int groupsTop;       // the option and direction boxes' top edge
    int optionsWidth;    // the option box's width
    int directionWidth;  // the direction box's width
    int buttonsTop;      // the buttons' top edge
    int clientWidth;
    int clientHeight;
  };

  TSearchDialog(TSearchHost& host, const QString& caption, const QString& findCaption);

  // A labelled text box below the ones made so far.
  QComboBox* AddTextBox(QLabel*& label, const QString& caption, const char* name);
  QCheckBox* AddOption(const QString& caption, const char* name);
  // The default button, left of Close; it is enabled only while the Find text is not empty.
  QPushButton* AddActionButton(const QString& caption, const char* name);
  // Places every control and fixes the dialog's size; run once all controls exist, and
  // again by itself whenever the font changes.
  void Arrange(const TMetrics& metrics);

  // Case, whole words, direction, expression and wrapping as checked.
  TSearchOptions CheckedOptions() const;
  std::string FindText() const;
  // Step 1 of a search routine: false, after telling the user, when the Find text is empty.
  bool CheckFindText();
  // The toolbar box takes the text into its history and shows it.
  void ShareWithSearchBox(const QString& text);
  // The last steps of a search routine: the not-found warning when nothing was found, then
  // the dialog closes and the editor takes the keyboard focus.
  void Finish(TEditorControl* editor, int found);
  // The window message boxes stand over: the dialog while it is shown, else the main window.
  QWidget* MessageParent();

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

  TSearchHost& m_host;

 private:
  void WatchKeys(QWidget* widget);

  std::vector<std::pair<QLabel*, QComboBox*>> m_rows;
  std::optional<TMetrics> m_metrics;
  QPushButton* m_actionButton = nullptr;
  TKeyUpWatcher* m_keys = nullptr;
};
