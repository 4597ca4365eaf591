// The explorer values without the panel.
#include "app/ExplorerStandIn.h"

#include <QAction>
#include <QDir>
#include <algorithm>

namespace {

constexpr int kSizeColumnWidth = 70;
constexpr int kModifiedColumnWidth = 90;

// The filter box's list as the panel starts with it.
const QStringList kFirstFilters = {"*.*",  "*.asp", "*.cgi", "*.ht*", "*.java",
                                   "*.js", "*.php", "*.pl",  "*.txt"};

// Folds A to Z only and leaves other letters alone, so the order and the duplicate test do not
// depend on the locale.
QString AsciiFolded(const QString& text) {
  QString folded = text;
  for (QChar& c : folded)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  return folded;
}

// The box's order: letters without regard to case, then as they are.
bool FilterLess(const QString& a, const QString& b) {
  // Entries that differ only in case fall through to the plain comparison, which keeps this a
  // strict order, as upper_bound needs.
  const int order = AsciiFolded(a).compare(AsciiFolded(b));
  return order != 0 ? order < 0 : a < b;
}

}  // namespace

// The actions are not owned and may be null. Their present state is copied into the fields.
TExplorerStandIn::TExplorerStandIn(QAction* fileSize, QAction* dateModified)
    : m_fileSize(fileSize),
      m_dateModified(dateModified),
      m_treeFolder(QDir::toNativeSeparators(QDir::rootPath())),
      m_filterEntries(kFirstFilters) {
  if (m_fileSize) m_fileSizeChecked = m_fileSize->isChecked();
  if (m_dateModified) m_dateModifiedChecked = m_dateModified->isChecked();
}

int TExplorerStandIn::ColumnWidth(int column) const {
  return column >= 0 && column < int(m_columnWidths.size()) ? m_columnWidths[size_t(column)] : 0;
}

void TExplorerStandIn::SetColumnWidth(int column, int width) {
  if (column >= 0 && column < int(m_columnWidths.size())) m_columnWidths[size_t(column)] = width;
}

// The action's own state wins where there is one, since the user can change it without passing
// through the setter; the field answers only without an action.
bool TExplorerStandIn::FileSizeChecked() const {
  return m_fileSize ? m_fileSize->isChecked() : m_fileSizeChecked;
}

void TExplorerStandIn::SetFileSizeChecked(bool checked) {
  m_fileSizeChecked = checked;
  if (m_fileSize) m_fileSize->setChecked(checked);
}

bool TExplorerStandIn::DateModifiedChecked() const {
  return m_dateModified ? m_dateModified->isChecked() : m_dateModifiedChecked;
}

void TExplorerStandIn::SetDateModifiedChecked(bool checked) {
  m_dateModifiedChecked = checked;
  if (m_dateModified) m_dateModified->setChecked(checked);
}

void TExplorerStandIn::ApplyColumnChecks() {
  m_columnWidths[1] = FileSizeChecked() ? kSizeColumnWidth : 0;
  m_columnWidths[2] = DateModifiedChecked() ? kModifiedColumnWidth : 0;
}

// The reverse of ApplyColumnChecks, but exact widths do not survive the pair: a Size column of 35
// turns the check on, and applying the checks then makes it 70.
void TExplorerStandIn::UpdateColumnChecks() {
  SetFileSizeChecked(m_columnWidths[1] > 0);
  SetDateModifiedChecked(m_columnWidths[2] > 0);
}

// The spelling already held wins: with *.txt in the list, *.TXT is dropped.
void TExplorerStandIn::AddFilterEntry(const QString& entry) {
  if (entry.isEmpty()) return;
  const QString folded = AsciiFolded(entry);
  const auto same = [&folded](const QString& held) { return AsciiFolded(held) == folded; };
  if (std::any_of(m_filterEntries.cbegin(), m_filterEntries.cend(), same)) return;
  // Relies on the list being sorted by FilterLess already, as kFirstFilters is. *.css lands
  // between *.cgi and *.ht*.
  m_filterEntries.insert(
      std::upper_bound(m_filterEntries.begin(), m_filterEntries.end(), entry, FilterLess), entry);
}
