// The settings store: the window layout, the options, the editor font, the time-stamp
// format, the file filters, the dialog folders and the open files, kept for the next start.
// On Windows it is the registry key HKEY_CURRENT_USER\Software\Halvaro\Quillmere (values
// REG_SZ, the subkeys "Filter" and "Open Files"); elsewhere the INI file of that name in the
// user's configuration folder (the groups "Filter" and "Open Files").
//
// Storage rules: every value is a string. An integer is its decimal text and reads back as
// its default when missing or not a valid integer; a boolean is "1" or "0" and reads as the
// integer reading (default 1 or 0) being other than 0; a string reads as its default only
// when missing.
//
// The store knows nothing of the main window: it reads all values into a TSettingsValues in
// their fixed order and writes one back in its fixed order, so that tests point it at a
// file of their own. A store that cannot be read or written never stops the program: the
// defaults apply and the problem is handed out once for the user to see. A store whose
// file is not a regular file (a folder, a named pipe) is never opened.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QSettings;

// Every value of the store, with the defaults a first start has. Fields whose default is
// the state of the window at the time (its bounds, the tree's folder, the font's size) are
// set by whoever reads.
struct TSettingsValues {
  QRect windowBounds{0, 0, 632, 488};
  bool windowMaximized = false;

  int explorerWidth = 165;
  int treeHeight = 180;
  QString treeFolder;

  bool restoreLastOpened = true;
  bool autoIndent = true;
  bool dragDropEditing = true;
  bool keepCaretX = true;
  bool scrollPastEof = false;
  bool scrollPastEol = false;
  bool showScrollHint = false;
  bool showSpecialChars = false;
  bool rightMouseMovesCursor = false;
  bool wordWrap = false;

  // Filename, Size, Modified.
  std::array<int, 3> filesColumnWidths{130, 0, 0};

  QString timestamp = QStringLiteral("h:nn:ss d/mm/yyyy");

  QString fontName = QStringLiteral("Courier New");
  int fontSize = 9;  // points
  int fontCharset = 0;

  bool showToolbar = true;
  bool showExplorer = true;
  bool showStatusBar = true;
  bool matchDialogs = false;

  // False when "Disable" was the highlighting choice.
  bool highlighter = true;
  // The Highlighting menu's "Modern Syntax" and "SQL Dialect" choices.
  bool modernSyntax = false;
  QString sqlDialect = QStringLiteral("sqlSybase");
  // View > Colour Scheme: "Classic", "Light", "Dark" or "Follow System".
  QString colourScheme = QStringLiteral("Classic");

  // The filter box's list in list order, and its text. Reading skips empty entries.
  QStringList filterEntries;
  QString filterActive = QStringLiteral("*.*");

  // Writing: the path of every tab in tab order, empty for an untitled one (skipped).
  // Reading: the remembered paths.
  QStringList openFiles;
  QString activePage;

  bool operator==(const TSettingsValues&) const = default;
};

class TSettings {
 public:
  // The program's own store.
  TSettings();
  // An INI file at `path`, for tests.
  explicit TSettings(const QString& path);
  ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // Where the store lives, as the user would look for it.
  QString Location() const;
  QSettings& Store() const { return *m_store; }

  // ---- The storage rules; an empty section is the key itself.
  int ReadInteger(const QString& section, const QString& name, int defaultValue) const;
  bool ReadBool(const QString& section, const QString& name, bool defaultValue) const;
  QString ReadString(const QString& section, const QString& name,
                     const QString& defaultValue) const;
  void WriteInteger(const QString& section, const QString& name, int value);
  void WriteBool(const QString& section, const QString& name, bool value);
  void WriteString(const QString& section, const QString& name, const QString& value);
  // Deletes a section with all its values.
  void EraseSection(const QString& section);

  // ---- The whole store.
  // Every value in the fixed reading order; missing or unreadable ones take `defaults`'.
  TSettingsValues Read(const TSettingsValues& defaults) const;
  // Every value in the fixed writing order: the bounds only when not maximized, the open
  // files (after erasing their section) only when restoring is on and there is a tab, the
  // filter entries over whatever numbers earlier runs left. Then the store is flushed.
  void Write(const TSettingsValues& values);

  // The folders the Open and Save dialogs last confirmed, with their trailing separator;
  // written at once.
  QString OpenDir() const;
  void SetOpenDir(const QString& folder);
  QString SaveDir() const;
  void SetSaveDir(const QString& folder);

  // Writes what is pending to the store.
  void Flush();
  // A program that must leave the store to another one reads it and writes nothing.
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  bool IsReadOnly() const { return m_readOnly; }
  // A problem met reading or writing the store, as a message for the user; each is given
  // out once. A store that could not be read (or was not opened) is not told about again
  // when it cannot be written either.
  std::optional<QString> TakeProblem();

 private:
  QString Key(const QString& section, const QString& name) const;
  // The numbered values 0 to `last` that `section` holds, in order.
  std::vector<int> NumberedValues(const QString& section, int last) const;
  void NoteStatus(bool writing);
  // Whether writing the store's file can succeed (always, for the registry).
  bool StoreWritable() const;

  // Keeps the values in memory only: the file at `path` is not one to open.
  void Refuse(const QString& path);

  std::unique_ptr<QSettings> m_store;
  QString m_refusedPath;  // the store's file when it was not opened
  QString m_problem;      // the problem not yet given out
  QStringList m_given;    // the problems given out, each told once
  bool m_readFailed = false;
  bool m_readOnly = false;
};
