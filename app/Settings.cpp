// The settings store over QSettings. Values are always written as strings, so that the
// registry holds REG_SZ values and the INI file plain text; reading converts them by the
// storage rules and never trusts a type the store may have made up.
#include "app/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "app/EditRules.h"

namespace {

const QString kRoot;
const QString kFilter = QStringLiteral("Filter");
const QString kOpenFiles = QStringLiteral("Open Files");
const QString kCount = QStringLiteral("Count");
const QString kActive = QStringLiteral("Active");
const QString kActivePage = QStringLiteral("Active Page");
const QString kOpenDir = QStringLiteral("Open Dir");
const QString kSaveDir = QStringLiteral("Save Dir");

// The check marks in their reading and writing order.
struct TCheckValue {
  const char* name;
  bool TSettingsValues::*field;
};
constexpr TCheckValue kChecks[] = {
    {"Restore Last Opened", &TSettingsValues::restoreLastOpened},
    {"Auto Indent", &TSettingsValues::autoIndent},
    {"Drag Drop Editing", &TSettingsValues::dragDropEditing},
    {"Keep Caret X", &TSettingsValues::keepCaretX},
    {"Scroll Past EOF", &TSettingsValues::scrollPastEof},
    {"Scroll Past EOL", &TSettingsValues::scrollPastEol},
    {"Show Scroll Hint", &TSettingsValues::showScrollHint},
    {"Show Special Chars", &TSettingsValues::showSpecialChars},
    {"Right Mouse Moves Cursor", &TSettingsValues::rightMouseMovesCursor},
    {"Word Wrap", &TSettingsValues::wordWrap},
};

constexpr const char* kColumnNames[] = {"Files Col 1 Width", "Files Col 2 Width",
                                        "Files Col 3 Width"};

QString Name(const char* name) {
  return QString::fromLatin1(name);
}

}  // namespace

namespace {

// Opening a named pipe or a device to read it could wait for ever; only a regular file (or
// nothing yet) is opened.
bool UnusableStoreFile(const QString& path) {
  const QFileInfo file(path);
  return file.exists() && !file.isFile();
}

// Where the program's own store lives on systems whose store is a file.
QString ProgramStorePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Halvaro/Quillmere.conf");
}

// A path no file can ever have (a file inside /dev/null): a store kept on it reads as empty
// and holds its values in memory, and writing to it is never tried.
const QString kNowhere = QStringLiteral("/dev/null/Quillmere.conf");

}  // namespace

TSettings::TSettings() {
#ifndef _WIN32
  if (UnusableStoreFile(ProgramStorePath())) {
    Refuse(ProgramStorePath());
    return;
  }
#endif
  m_store = std::make_unique<QSettings>(QStringLiteral("Halvaro"), QStringLiteral("Quillmere"));
  NoteStatus(false);
}

TSettings::TSettings(const QString& path) {
  if (UnusableStoreFile(path)) {
    Refuse(path);
    return;
  }
  m_store = std::make_unique<QSettings>(path, QSettings::IniFormat);
  NoteStatus(false);
}

void TSettings::Refuse(const QString& path) {
  m_store = std::make_unique<QSettings>(kNowhere, QSettings::IniFormat);
  m_refusedPath = path;
  m_problem = QStringLiteral(
                  "The settings could not be read from \"%1\": it is not a regular file. The "
                  "defaults are used, and the settings will not be saved.")
                  .arg(QDir::toNativeSeparators(path));
}

TSettings::~TSettings() = default;

QString TSettings::Location() const {
  return m_refusedPath.isEmpty() ? m_store->fileName() : m_refusedPath;
}

QString TSettings::Key(const QString& section, const QString& name) const {
  return section.isEmpty() ? name : section + QLatin1Char('/') + name;
}

int TSettings::ReadInteger(const QString& section, const QString& name, int defaultValue) const {
  const QVariant value = m_store->value(Key(section, name));
  if (!value.isValid()) return defaultValue;
  return ParseInteger(value.toString().toStdString()).value_or(defaultValue);
}

bool TSettings::ReadBool(const QString& section, const QString& name, bool defaultValue) const {
  return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

QString TSettings::ReadString(const QString& section, const QString& name,
                              const QString& defaultValue) const {
  const QVariant value = m_store->value(Key(section, name));
  if (!value.isValid()) return defaultValue;
  // An INI line edited by hand with commas and no quotes comes back as a list.
  if (value.typeId() == QMetaType::QStringList)
    return value.toStringList().join(QStringLiteral(", "));
  return value.toString();
}

std::vector<int> TSettings::NumberedValues(const QString& section, int last) const {
  // Only the numbers the section holds: a count spoilt into a huge number would otherwise
  // have the start look up every number below it. A missing number reads as empty anyway.
  std::vector<int> numbers;
  if (last < 0) return numbers;
  m_store->beginGroup(section);
  const QStringList names = m_store->childKeys();
  m_store->endGroup();
  for (const QString& name : names) {
    bool ok = false;
    const int number = name.toInt(&ok, 10);
    if (ok && number >= 0 && number <= last && name == QString::number(number))
      numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

void TSettings::WriteInteger(const QString& section, const QString& name, int value) {
  if (m_readOnly) return;
  m_store->setValue(Key(section, name), QString::number(value));
}

void TSettings::WriteBool(const QString& section, const QString& name, bool value) {
  if (m_readOnly) return;
  m_store->setValue(Key(section, name), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettings::WriteString(const QString& section, const QString& name, const QString& value) {
  if (m_readOnly) return;
  m_store->setValue(Key(section, name), value);
}

void TSettings::EraseSection(const QString& section) {
  if (m_readOnly) return;
  m_store->remove(section);
}

TSettingsValues TSettings::Read(const TSettingsValues& defaults) const {
  TSettingsValues v = defaults;
  const auto integer = [this](const char* name, int def) {
    return ReadInteger(kRoot, Name(name), def);
  };
  const auto boolean = [this](const char* name, bool def) {
    return ReadBool(kRoot, Name(name), def);
  };
  const auto string = [this](const char* name, const QString& def) {
    return ReadString(kRoot, Name(name), def);
  };

  const QRect& bounds = defaults.windowBounds;
  v.windowBounds =
      QRect(integer("Window Left", bounds.left()), integer("Window Top", bounds.top()),
            integer("Window Width", bounds.width()), integer("Window Height", bounds.height()));
  v.windowMaximized = boolean("Window Maximized", defaults.windowMaximized);

  v.explorerWidth = integer("Explorer Width", defaults.explorerWidth);
  v.treeHeight = integer("Tree Height", defaults.treeHeight);
  v.treeFolder = string("Tree Folder", defaults.treeFolder);

  for (const TCheckValue& check : kChecks)
    v.*check.field = boolean(check.name, defaults.*check.field);

  for (size_t i = 0; i < v.filesColumnWidths.size(); ++i)
    v.filesColumnWidths[i] = integer(kColumnNames[i], defaults.filesColumnWidths[i]);

  v.timestamp = string("Timestamp", defaults.timestamp);

  v.fontName = string("Font Name", defaults.fontName);
  v.fontSize = integer("Font Size", defaults.fontSize);
  v.fontCharset = integer("Font Charset", defaults.fontCharset);

  v.showToolbar = boolean("Show Toolbar", defaults.showToolbar);
  v.showExplorer = boolean("Show Explorer", defaults.showExplorer);
  v.showStatusBar = boolean("Show Status Bar", defaults.showStatusBar);
  v.matchDialogs = boolean("Match Dialogs with Explorer", defaults.matchDialogs);

  // "Count" is the number of the last entry; entries past it are left-overs of longer lists.
  v.filterEntries.clear();
  for (const int i : NumberedValues(kFilter, ReadInteger(kFilter, kCount, 0))) {
    const QString entry = ReadString(kFilter, QString::number(i), QString());
    if (!entry.isEmpty()) v.filterEntries << entry;
  }
  v.filterActive = ReadString(kFilter, kActive, defaults.filterActive);

  v.highlighter = boolean("Highlighter", defaults.highlighter);
  v.modernSyntax = boolean("Modern Syntax", defaults.modernSyntax);
  v.sqlDialect = string("SQL Dialect", defaults.sqlDialect);
  v.colourScheme = string("Colour Scheme", defaults.colourScheme);

  v.openFiles.clear();
  const int count = ReadInteger(kOpenFiles, kCount, 0);
  for (const int i : NumberedValues(kOpenFiles, count - 1))
    v.openFiles << ReadString(kOpenFiles, QString::number(i), QString());
  v.activePage = ReadString(kOpenFiles, kActivePage, QString());
  return v;
}

void TSettings::Write(const TSettingsValues& v) {
  const auto integer = [this](const char* name, int value) {
    WriteInteger(kRoot, Name(name), value);
  };
  const auto boolean = [this](const char* name, bool value) {
    WriteBool(kRoot, Name(name), value);
  };
  const auto string = [this](const char* name, const QString& value) {
    WriteString(kRoot, Name(name), value);
  };

  // Maximized, the bounds keep the last normal ones, which the window returns to.
  if (!v.windowMaximized) {
    integer("Window Left", v.windowBounds.left());
    integer("Window Top", v.windowBounds.top());
    integer("Window Width", v.windowBounds.width());
    integer("Window Height", v.windowBounds.height());
  }
  boolean("Window Maximized", v.windowMaximized);

  EraseSection(kOpenFiles);
  if (v.restoreLastOpened && !v.openFiles.isEmpty()) {
    int stored = 0;
    for (const QString& path : v.openFiles)
      if (!path.isEmpty()) WriteString(kOpenFiles, QString::number(stored++), path);
    WriteString(kOpenFiles, kActivePage, v.activePage);
    WriteInteger(kOpenFiles, kCount, stored);
  }

  boolean("Highlighter", v.highlighter);
  boolean("Modern Syntax", v.modernSyntax);
  string("SQL Dialect", v.sqlDialect);
  string("Colour Scheme", v.colourScheme);

  integer("Explorer Width", v.explorerWidth);
  integer("Tree Height", v.treeHeight);
  string("Tree Folder", v.treeFolder);
  for (size_t i = 0; i < v.filesColumnWidths.size(); ++i)
    integer(kColumnNames[i], v.filesColumnWidths[i]);

  for (const TCheckValue& check : kChecks) boolean(check.name, v.*check.field);

  string("Font Name", v.fontName);
  integer("Font Size", v.fontSize);
  integer("Font Charset", v.fontCharset);

  boolean("Show Toolbar", v.showToolbar);
  boolean("Show Explorer", v.showExplorer);
  boolean("Show Status Bar", v.showStatusBar);
  string("Timestamp", v.timestamp);
  boolean("Match Dialogs with Explorer", v.matchDialogs);

  for (qsizetype i = 0; i < v.filterEntries.size(); ++i)
    WriteString(kFilter, QString::number(i), v.filterEntries[i]);
  WriteString(kFilter, kActive, v.filterActive);
  WriteInteger(kFilter, kCount, int(v.filterEntries.size()) - 1);

  Flush();
}

QString TSettings::OpenDir() const {
  return ReadString(kRoot, kOpenDir, QString());
}

void TSettings::SetOpenDir(const QString& folder) {
  WriteString(kRoot, kOpenDir, folder);
  Flush();
}

QString TSettings::SaveDir() const {
  return ReadString(kRoot, kSaveDir, QString());
}

void TSettings::SetSaveDir(const QString& folder) {
  WriteString(kRoot, kSaveDir, folder);
  Flush();
}

void TSettings::Flush() {
  if (m_readOnly) return;
  // A refused store was never going to be written, and the user has been told so.
  if (!m_refusedPath.isEmpty()) return;
  m_store->sync();
  NoteStatus(true);
}

bool TSettings::StoreWritable() const {
  if (m_store->format() != QSettings::IniFormat
#ifndef _WIN32
      && m_store->format() != QSettings::NativeFormat
#endif
  )
    return true;
  // QSettings makes the missing folders and replaces the file.
  QFileInfo at(Location());
  if (at.exists()) return at.isFile() && at.isWritable();
  do {
    at = QFileInfo(at.absolutePath());
  } while (!at.exists() && !at.isRoot());
  return at.isDir() && at.isWritable();
}

void TSettings::NoteStatus(bool writing) {
  QSettings::Status status = m_store->status();
  // The status keeps the first problem met: after lines that could not be read, a failed
  // write would not show in it.
  if (writing && status != QSettings::AccessError && !StoreWritable())
    status = QSettings::AccessError;
  if (status == QSettings::NoError || (writing && status == QSettings::FormatError)) return;
  const QString where = QDir::toNativeSeparators(Location());
  QString problem;
  if (writing)
    problem = QStringLiteral("The settings could not be saved to \"%1\".").arg(where);
  else if (status == QSettings::FormatError)
    // QSettings skips the lines it cannot read and keeps every value it could.
    problem = QStringLiteral(
                  "Some lines of the settings in \"%1\" could not be read and were skipped; "
                  "every other value was used.")
                  .arg(where);
  else
    problem = QStringLiteral(
                  "The settings could not be read from \"%1\"; the defaults are used "
                  "instead.")
                  .arg(where);
  // A store that could not be read is not told about again when it cannot be written
  // either; a store that was read well and then fails to be written is told.
  if (writing && m_readFailed) return;
  if (!writing) m_readFailed = status == QSettings::AccessError;
  if (m_problem.isEmpty() && !m_given.contains(problem)) m_problem = problem;
}

std::optional<QString> TSettings::TakeProblem() {
  if (m_problem.isEmpty() || m_given.contains(m_problem)) return std::nullopt;
  m_given << m_problem;
  return std::exchange(m_problem, QString());
}
