// The session's watching, journaling, recovery and settings rounds.
#include "app/session/Session.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>

#include "app/FormMain.h"
#include "app/LocaleFormats.h"
#include "app/NumberGrouping.h"
#include "app/Settings.h"
#include "app/TabSheet.h"
#include "app/session/ChangeBar.h"
#include "app/session/Journal.h"
#include "app/session/JournalWriter.h"
#include "app/session/RecentFiles.h"
#include "app/session/RecoveryFolder.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"

namespace {

// Section and key names shared by the constructor, which reads them, and WriteSettings, which
// writes them. Changing one loses what earlier runs stored.
const QString kRecentSection = QStringLiteral("Recent Files");
const QString kPositionsSection = QStringLiteral("File Positions");
const QString kCount = QStringLiteral("Count");

// Draws a dot 7 wide on a transparent square of 12, centred because 2.5 + 7 + 2.5 = 12. It needs a
// running QApplication, since QPixmap does.
QIcon ModifiedIcon() {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(200, 60, 40));
  painter.drawEllipse(QRectF(2.5, 2.5, 7, 7));
  return QIcon(pixmap);
}

}  // namespace

// The order matters: the stored lists are read and the recent menu is built before the documents
// already open are registered, because DocumentOpened uses both. Without `primary` there is no
// recovery folder, no writer and no running timer, but watching, markers and the recent menu still
// work.
TSession::TSession(TFormMain& form, TOptions options)
    : QObject(&form), m_form(form), m_options(std::move(options)), m_modifiedIcon(ModifiedIcon()) {
  if (m_options.primary) {
    m_recovery = std::make_unique<TRecoveryFolder>(m_options.recoveryFolder);
    m_journaling = m_recovery->Open();
    if (m_journaling) {
      // Told once: a journal that cannot be written must not go unnoticed, nor nag.
      m_writer = std::make_unique<TJournalWriter>([this](const QString& message) {
        // Queued, so the message box opens from this object's event loop and not inside the
        // writer's callback.
        QMetaObject::invokeMethod(
            this, [this, message] { ReportJournalProblem(message); }, Qt::QueuedConnection);
      });
    } else {
      // Put off until the event loop runs, so that no message box opens while the session is still
      // being constructed.
      QTimer::singleShot(0, this, [this] {
        ReportJournalProblem(QStringLiteral("The recovery folder \"") +
                             QDir::toNativeSeparators(m_recovery->Folder()) +
                             QStringLiteral("\" cannot be used."));
      });
    }
  }
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this,
          [this](const QString& path) { m_form.RunCommand([&] { FileChanged(path); }); });
  m_journalTimer.setInterval(m_options.journalRoundMs);
  connect(&m_journalTimer, &QTimer::timeout, this, &TSession::JournalRound);
  if (m_journaling) m_journalTimer.start();
  m_settingsTimer.setInterval(m_options.settingsRoundMs);
  // Only changes noted by NoteSettingsChanged normally wait for this round; ScheduleSettings
  // writes on the next turn of the event loop. A round with nothing dirty writes nothing.
  connect(&m_settingsTimer, &QTimer::timeout, this, [this] {
    if (m_settingsDirty) WriteAllSettings();
  });
  if (m_options.primary) m_settingsTimer.start();

  // Settings of our own, in sections of their own.
  TSettings& store = m_form.SettingsStore();
  const int recent = store.ReadInteger(kRecentSection, kCount, 0);
  // The stored count is not relied on: reading stops at kMax, and empty or repeated paths are
  // dropped.
  for (int i = 0; i < recent && i < TRecentFiles::kMax; ++i) {
    const QString path = store.ReadString(kRecentSection, QString::number(i), QString());
    if (!path.isEmpty() && !m_recent.contains(path)) m_recent << path;
  }
  const int positions = store.ReadInteger(kPositionsSection, kCount, 0);
  for (int i = 0; i < positions; ++i) {
    const QString path = store.ReadString(kPositionsSection, QStringLiteral("Path %1").arg(i), {});
    const QStringList values =
        store.ReadString(kPositionsSection, QStringLiteral("Caret %1").arg(i), {})
            .split(QLatin1Char(','));
    if (path.isEmpty() || values.size() != 3) continue;
    m_positions.insert(path, {values[0].toInt(), values[1].toInt(), values[2].toInt()});
  }

  m_recentMenu = new QMenu(QStringLiteral("Recent &Files"), &m_form);
  m_recentMenu->setObjectName(QStringLiteral("MenuFileRecent"));
  m_recentMenu->menuAction()->setStatusTip(QStringLiteral("Open a file opened lately"));
  // Both insertions go before Exit, which gives the order recent files, separator, Exit.
  m_form.MenuFile->insertMenu(m_form.MenuFileExit, m_recentMenu);
  m_form.MenuFile->insertSeparator(m_form.MenuFileExit);
  RebuildRecentMenu();

  for (int i = 0; i < m_form.DocumentCount(); ++i) DocumentOpened(*m_form.Document(i));
}

TSession::~TSession() {
  // The journals stay: a clean exit has removed them already; any other end keeps them
  // for the next start.
  if (m_writer) m_writer->Flush();
}

// The pointer leads into m_docs itself, so inserting or removing a document can invalidate it.
// Null means the sheet is not registered.
TSession::TDoc* TSession::Find(TTabSheet& sheet) {
  auto it = m_docs.find(&sheet);
  return it == m_docs.end() ? nullptr : &*it;
}

// ---- Documents ----

void TSession::DocumentOpened(TTabSheet& sheet) {
  if (TDoc* known = Find(sheet)) {
    // A document that came back with a new name (recovery).
    if (known->path != sheet.Hint()) DocumentSaved(sheet, sheet.Hint());
    return;
  }
  TDoc doc;
  // The serial names the document's journal file. It is not reused within a session, so a new tab
  // cannot take over the journal of a closed one.
  doc.serial = m_nextSerial++;
  doc.path = sheet.Hint();
  doc.state = ReadFileState(doc.path);
  m_docs.insert(&sheet, doc);
  Watch(doc.path);
  TEditorControl* editor = sheet.Editor();
  connect(editor, &TEditorControl::StatusChange, this, [this, &sheet] { UpdateMarker(sheet); });
  // The bar's kind is read at the click, not at connection, since the same two buttons serve both
  // kinds. First button: reload a changed file, or save a deleted one again. Second button: keep
  // the text, or close the document.
  connect(sheet.Bar(), &TChangeBar::FirstClicked, this, [this, &sheet] {
    m_form.RunCommand([&] {
      if (sheet.Bar()->Kind() == TChangeBar::TKind::ckChanged)
        ReloadDocument(sheet);
      else
        SaveAgain(sheet);
    });
  });
  connect(sheet.Bar(), &TChangeBar::SecondClicked, this, [this, &sheet] {
    m_form.RunCommand([&] {
      if (sheet.Bar()->Kind() == TChangeBar::TKind::ckChanged) {
        // Keeping the text accepts the file's present state as known, so the bar returns only when
        // the file changes once more.
        if (TDoc* d = Find(sheet)) d->state = ReadFileState(d->path);
        sheet.Bar()->ShowKind(TChangeBar::TKind::ckNone);
      } else {
        CloseDocument(sheet);
      }
    });
  });
  if (!doc.path.isEmpty()) {
    RestorePosition(sheet);
    NoteRecent(doc.path);
  }
  UpdateMarker(sheet);
  ScheduleSettings();
}

void TSession::DocumentSaved(TTabSheet& sheet, const QString& path) {
  TDoc* doc = Find(sheet);
  if (!doc) return;
  if (doc->path != path) {
    const QString old = doc->path;
    // The new path is set before Unwatch, which keeps the watch on any path a document still has.
    doc->path = path;
    Unwatch(old);
    NoteRecent(path);
    ScheduleSettings();
  }
  doc->state = ReadFileState(path);
  doc->deleted = false;
  // A save by rename leaves the watch on the old inode.
  m_watcher.removePath(path);
  // Watch skips a path the watcher already lists, so only the removal just before makes it add the
  // file anew.
  Watch(path);
  sheet.Bar()->ShowKind(TChangeBar::TKind::ckNone);
  UpdateMarker(sheet);
  // A document still modified after the save keeps its journal; the next round rewrites it if its
  // text or path has changed.
  if (doc->hasJournal && !sheet.Editor()->Modified()) {
    m_writer->Remove(JournalFileOf(sheet));
    doc->hasJournal = false;
  }
}

void TSession::DocumentClosing(TTabSheet& sheet) {
  TDoc* doc = Find(sheet);
  if (!doc) return;
  if (doc->hasJournal && m_writer) m_writer->Remove(m_recovery->JournalFile(doc->serial));
  // Copied because `doc` points into the entry removed next. The removal must come before Unwatch,
  // or the closing document itself would keep the watch alive.
  const QString path = doc->path;
  m_docs.remove(&sheet);
  Unwatch(path);
  ScheduleSettings();
}

void TSession::Watch(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  if (!m_watcher.files().contains(path)) m_watcher.addPath(path);
}

void TSession::Unwatch(const QString& path) {
  if (path.isEmpty()) return;
  // Documents can share a path and then share one watch, which ends with the last of them.
  for (const TDoc& doc : std::as_const(m_docs))
    if (doc.path == path) return;
  m_watcher.removePath(path);
}

// ---- Changes on disk ----

void TSession::FileChanged(const QString& path) {
  // An editor that writes by rename ends the watch; the new file is watched again.
  Watch(path);
  for (auto it = m_docs.begin(); it != m_docs.end(); ++it)
    if (it->path == path) CheckDocument(*it.key());
}

void TSession::WindowActivated() {
  // After the activation has been handled: a reload then paints in a live window.
  QTimer::singleShot(0, this, [this] { m_form.RunCommand([this] { CheckAll(); }); });
}

void TSession::CheckAll() {
  // Works on a copy of the keys and looks each one up again, so a sheet that leaves m_docs during
  // an earlier check is skipped rather than dereferenced.
  const QList<TTabSheet*> sheets = m_docs.keys();
  for (TTabSheet* sheet : sheets)
    if (m_docs.contains(sheet)) CheckDocument(*sheet);
}

// Compares the file with the state last accepted. A missing file marks the document modified and
// shows the deleted bar; an unchanged one does nothing; a changed one is reloaded silently if
// there are no edits and no bar, and otherwise the user is asked through the bar.
void TSession::CheckDocument(TTabSheet& sheet) {
  TDoc* doc = Find(sheet);
  if (!doc || doc->path.isEmpty() || m_checking) return;
  // A reload's error box must not let another check start inside this one.
  m_checking = true;
  // The guard clears the flag on every way out, including the rethrow below. A flag left set would
  // end all further checks.
  const auto done = qScopeGuard([this] { m_checking = false; });
  TEditorControl& editor = *sheet.Editor();
  const TFileState now = ReadFileState(doc->path);
  if (!now.exists) {
    if (!doc->deleted) {
      doc->deleted = true;
      // Counts as modified: closing it asks first, and it is journaled.
      editor.SetModified(true);
      sheet.Bar()->ShowKind(TChangeBar::TKind::ckDeleted);
      UpdateMarker(sheet);
    }
    return;
  }
  Watch(doc->path);
  if (doc->deleted) {
    doc->deleted = false;
    // The file has come back: it is compared with a blank state, not with the one from before it
    // vanished. If the document is still marked modified from the deletion, the bar is shown and
    // its text is not replaced.
    doc->state = TFileState{};
  }
  if (now.Unchanged(doc->state)) return;
  if (!editor.Modified() && sheet.Bar()->Kind() == TChangeBar::TKind::ckNone) {
    try {
      ReloadDocument(sheet);
    } catch (...) {
      // Told once, not at every activation: the bar offers the reload again.
      doc->state = now;
      sheet.Bar()->ShowKind(TChangeBar::TKind::ckChanged);
      throw;
    }
    return;
  }
  // The accepted state is left alone, so later checks arrive here again until the user reloads,
  // keeps the text or saves.
  sheet.Bar()->ShowKind(TChangeBar::TKind::ckChanged);
}

void TSession::ReloadDocument(TTabSheet& sheet) {
  TDoc* doc = Find(sheet);
  if (!doc) return;
  // Taken before reading: a change during the read is seen by the next check.
  const TFileState before = ReadFileState(doc->path);
  sheet.Editor()->ReloadFromFile(doc->path);
  // Reached only when the reload did not throw. After a throw the state, the deleted flag and the
  // bar are still the old ones, and CheckDocument sets them for the automatic reload.
  doc->state = before;
  doc->deleted = false;
  sheet.Bar()->ShowKind(TChangeBar::TKind::ckNone);
  UpdateMarker(sheet);
  if (&sheet == m_form.CurrentDocument()) m_form.EditorStatusChange();
}

void TSession::SaveAgain(TTabSheet& sheet) {
  const int index = m_form.Page->indexOf(&sheet);
  if (index < 0) return;
  // The save command takes no sheet, so the tab is made current first. CloseDocument does the same
  // for closing.
  m_form.SelectTab(index);
  m_form.PageChange();
  m_form.MenuFileSaveClick();
}

void TSession::CloseDocument(TTabSheet& sheet) {
  const int index = m_form.Page->indexOf(&sheet);
  if (index < 0) return;
  m_form.SelectTab(index);
  m_form.PageChange();
  m_form.MenuFileCloseClick();
}

void TSession::UpdateMarker(TTabSheet& sheet) {
  const int index = m_form.Page->indexOf(&sheet);
  if (index < 0) return;
  const bool modified = sheet.Editor()->Modified();
  const QIcon icon = modified ? m_modifiedIcon : QIcon();
  // Sets the icon only when it differs from what is wanted: modified without an icon, or
  // unmodified with one. In the other two cases the comparison is false and the tab is left
  // untouched.
  if (m_form.Page->tabIcon(index).isNull() == modified) m_form.Page->setTabIcon(index, icon);
  if (index < int(m_form.m_windowItems.size())) m_form.m_windowItems[size_t(index)]->setIcon(icon);
}

// ---- Journals ----

QString TSession::JournalFileOf(TTabSheet& sheet) const {
  const auto it = m_docs.find(&sheet);
  if (it == m_docs.end() || !m_recovery) return {};
  return m_recovery->JournalFile(it->serial);
}

void TSession::JournalRound() {
  if (!m_journaling) return;
  for (auto it = m_docs.begin(); it != m_docs.end(); ++it) JournalDocument(*it.key(), *it);
}

// Brings one journal in line with its document: removed when nothing is unsaved, left when it is
// current, otherwise written from a snapshot. Callers must make sure that journaling is on, as the
// recovery folder and writer are used unchecked.
void TSession::JournalDocument(TTabSheet& sheet, TDoc& doc) {
  TEditorControl& editor = *sheet.Editor();
  const QString file = m_recovery->JournalFile(doc.serial);
  if (!editor.Modified()) {
    if (doc.hasJournal) m_writer->Remove(file);
    doc.hasJournal = false;
    return;
  }
  // One is added so that a real revision is not confused with 0, which stands for no journal:
  // revision 0 is recorded as 1.
  const std::uint64_t revision = editor.Model().Revision() + 1;
  // The path counts too, because the header stores it: a new name alone causes a rewrite. A moved
  // caret does not, so the journal holds the caret as it was at its last write.
  if (doc.hasJournal && doc.journaledRevision == revision && doc.journaledPath == doc.path) return;
  TJournalHeader header;
  header.path = doc.path;
  header.lineBreak = LineBreakName(int(editor.LineBreak()));
  header.caretLine = editor.CaretY();
  header.caretColumn = editor.CaretX();
  header.changed = QDateTime::currentDateTime();
  m_writer->Write(file, header, editor.Model().Snapshot());
  doc.hasJournal = true;
  doc.journaledRevision = revision;
  doc.journaledPath = doc.path;
}

void TSession::FlushJournals() {
  if (!m_journaling) return;
  // The round hands over what has changed; the flush then waits for the writer, so the order
  // cannot be swapped.
  JournalRound();
  m_writer->Flush();
}

void TSession::CleanExit() {
  if (!m_journaling) return;
  m_journalTimer.stop();
  // Pending writes are finished before the session's journals are removed, so none can create a
  // file afterwards. Clearing m_journaling and the hasJournal flags then keeps later rounds and
  // closings away from the removed files.
  m_writer->Flush();
  m_recovery->RemoveSession();
  m_journaling = false;
  for (TDoc& doc : m_docs) doc.hasJournal = false;
}

void TSession::EndWithoutQuestions() {
  if (m_ending) return;
  // Set first: a second request returns at once, and a settings write already scheduled sees it
  // and does nothing. CleanExit is not called here, so the journals remain for the next start.
  m_ending = true;
  FlushJournals();
  m_journalTimer.stop();
  if (m_options.primary) WriteAllSettings();
  QCoreApplication::quit();
}

void TSession::OfferRecovery() {
  if (!m_journaling) return;
  const QStringList journals = m_recovery->OrphanJournals();
  QStringList valid;
  QList<TRecoverItem> items;
  for (const QString& journal : journals) {
    const std::optional<TJournalHeader> header = ReadJournalHeader(journal);
    // A journal whose header cannot be read is neither offered nor deleted. `valid` and `items`
    // grow together, so they describe the same journals in the same order.
    if (!header) continue;
    valid << journal;
    TRecoverItem item;
    item.name =
        header->path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(header->path).fileName();
    item.folder = header->path.isEmpty() ? QString() : FolderOf(header->path);
    item.changed = FormatDateTimeText(QStringLiteral("d/mm/yy h:nn:ss"), header->changed);
    item.size =
        QString::fromStdString(GroupDigits(std::uint64_t(header->size), UserThousandSeparator())) +
        QStringLiteral(" bytes");
    items << item;
  }
  if (items.isEmpty()) return;
  switch (UserInterface().AskRecover(&m_form, items)) {
    case TRecoverAnswer::raRecover:
      RecoverJournals(valid);
      break;
    case TRecoverAnswer::raDiscard:
      // Anything but Yes leaves every journal in place, just as Later does.
      if (UserInterface().MessageBox(
              &m_form, TMsgKind::mtConfirmation,
              QStringLiteral("Discard the unsaved documents? Their text cannot be brought back."),
              mbYes | mbNo) == mbYes)
        for (const QString& journal : valid) m_recovery->RemoveOrphan(journal);
      break;
    case TRecoverAnswer::raLater:
      break;
  }
}

void TSession::RecoverJournals(const QStringList& journals) {
  for (const QString& name : journals) {
    const std::optional<TJournal> journal = ReadJournal(name);
    if (!journal) continue;
    const TJournalHeader& h = journal->header;
    TTabSheet* sheet = nullptr;
    m_form.RunCommand([&] {
      // A lone blank untitled tab gives way to the recovered document. With other tabs open it
      // stays.
      if (TTabSheet* current = m_form.CurrentDocument();
          current && m_form.IsBlankUntitled(*current) && m_form.DocumentCount() == 1)
        m_form.DestroyTab(0);
      // The file as it is now stays the document's identity on disk, so that the save
      // compares with it; the text is the journal's.
      const bool onDisk = !h.path.isEmpty() && QFileInfo(h.path).isFile();
      // A tab already holding other unsaved text of that file (a second journal of it, from
      // another crashed run) is not written over: this text gets an untitled tab.
      bool clash = false;
      if (!h.path.isEmpty() && m_form.ActivateDocument(h.path)) {
        sheet = m_form.CurrentDocument();
        clash = sheet->Editor()->Modified();
        if (clash) sheet = nullptr;
      }
      if (!sheet) {
        // Three cases: a file still on disk is opened under its path; a vanished one gets an
        // untitled tab that is then given the old name; a clash gets an untitled tab without a
        // name.
        m_form.OpenDocument(onDisk && !clash ? h.path : QString(), false);
        sheet = m_form.CurrentDocument();
        if (!onDisk && !clash && !h.path.isEmpty()) m_form.SetDocumentName(*sheet, h.path);
        if (sheet) DocumentOpened(*sheet);
      }
    });
    // No tab was obtained, so the journal stays on disk and can be offered again.
    if (!sheet) continue;
    TEditorControl& editor = *sheet->Editor();
    editor.SetText(journal->text + '\n');
    editor.SetLineBreak(
        static_cast<TLineBreak>(LineBreakFromName(h.lineBreak, int(editor.LineBreak()))));
    // Must follow SetText and come before JournalDocument, which writes nothing for an unmodified
    // document. The caret is set before that call too, as the new header records it.
    editor.SetModified(true);
    editor.SetCaretXY({h.caretColumn, h.caretLine});
    editor.EnsureCursorPosVisible();
    if (TDoc* doc = Find(*sheet)) {
      // Written under this session before the old journal goes: there is always one.
      JournalDocument(*sheet, *doc);
      m_writer->Flush();
    }
    m_recovery->RemoveOrphan(name);
    UpdateMarker(*sheet);
  }
  // The blank tab may have been destroyed for a document that then failed to open; the window is
  // not left without a tab.
  if (m_form.DocumentCount() == 0) m_form.OpenDocument(QString(), false);
  m_form.PageChange();
}

void TSession::ReportJournalProblem(const QString& message) {
  if (m_journalProblemTold) return;
  // Set before the box opens, because the box runs an event loop in which another queued report
  // could arrive.
  m_journalProblemTold = true;
  UserInterface().MessageBox(
      &m_form, TMsgKind::mtWarning,
      message + QStringLiteral("\r\n\r\nUnsaved documents are not kept for recovery after a "
                               "crash. Save your work often."),
      mbOK);
}

// ---- Settings ----

void TSession::ScheduleSettings() {
  m_settingsDirty = true;
  // Calls are gathered: five in one turn of the event loop lead to one write. A program that is
  // not primary only sets the dirty flag, which no timer of its own acts on.
  if (!m_options.primary || m_settingsScheduled) return;
  m_settingsScheduled = true;
  QTimer::singleShot(0, this, [this] {
    m_settingsScheduled = false;
    if (!m_ending) WriteAllSettings();
  });
}

void TSession::WriteAllSettings() {
  // Cleared before writing, so a change noted during the write stays marked for the next round.
  m_settingsDirty = false;
  m_form.WriteSettings();
}

void TSession::WriteSettings() {
  if (!m_options.primary) return;
  TSettings& store = m_form.SettingsStore();
  // Erased first, or a shorter list would leave old entries behind: after five files, a list of
  // three would still have keys 3 and 4.
  store.EraseSection(kRecentSection);
  for (int i = 0; i < m_recent.size(); ++i)
    store.WriteString(kRecentSection, QString::number(i), m_recent[i]);
  store.WriteInteger(kRecentSection, kCount, int(m_recent.size()));
  store.EraseSection(kPositionsSection);
  // Counts only documents with a path, so the keys have no gaps: named, untitled, named gives Path
  // 0, Path 1 and a count of 2.
  int stored = 0;
  for (int i = 0; i < m_form.DocumentCount(); ++i) {
    TTabSheet& sheet = *m_form.Document(i);
    if (sheet.Hint().isEmpty()) continue;
    const TEditorControl& editor = *sheet.Editor();
    store.WriteString(kPositionsSection, QStringLiteral("Path %1").arg(stored), sheet.Hint());
    store.WriteString(
        kPositionsSection, QStringLiteral("Caret %1").arg(stored),
        QStringLiteral("%1,%2,%3").arg(editor.CaretY()).arg(editor.CaretX()).arg(editor.TopLine()));
    ++stored;
  }
  store.WriteInteger(kPositionsSection, kCount, stored);
}

void TSession::RestorePosition(TTabSheet& sheet) {
  const auto it = m_positions.constFind(sheet.Hint());
  if (it == m_positions.constEnd()) return;
  TEditorControl& editor = *sheet.Editor();
  const auto [line, column, top] = *it;
  editor.SetCaretXY({std::max(1, column), std::clamp(line, 1, std::max(1, editor.LineCount()))});
  editor.SetTopLine(std::clamp(top, 1, std::max(1, editor.LineCount())));
  // Once only: a file opened again later starts where the user left it in this run.
  m_positions.erase(it);
}

// ---- Recent files ----

void TSession::NoteRecent(const QString& path) {
  // Does not schedule a settings write itself; DocumentOpened and DocumentSaved do so after
  // calling it.
  m_recent = TRecentFiles::Add(m_recent, path);
  RebuildRecentMenu();
}

void TSession::RebuildRecentMenu() {
  m_recentMenu->clear();
  for (int i = 0; i < m_recent.size(); ++i) {
    const QString path = m_recent[i];
    // A single & would mark a shortcut key, so "R&D.txt" becomes "R&&D.txt". This is done before
    // the number is added, whose own & must stay single: the first entry reads "&1 R&&D.txt". From
    // the tenth entry on there is no number.
    QString caption = QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (i < 9) caption = QStringLiteral("&%1 ").arg(i + 1) + caption;
    QAction* item = m_recentMenu->addAction(caption);
    item->setStatusTip(QStringLiteral("Open \"") + path + QLatin1Char('"'));
    // The path is captured by copy, since opening it can change m_recent and rebuild this menu,
    // deleting the action.
    connect(item, &QAction::triggered, this,
            [this, path] { m_form.RunCommand([this, path] { OpenRecent(path); }); });
  }
  m_recentMenu->addSeparator();
  QAction* clear = m_recentMenu->addAction(QStringLiteral("Clear List"));
  clear->setObjectName(QStringLiteral("MenuFileRecentClear"));
  clear->setEnabled(!m_recent.isEmpty());
  connect(clear, &QAction::triggered, this, [this] {
    m_recent.clear();
    RebuildRecentMenu();
    ScheduleSettings();
  });
}

void TSession::OpenRecent(const QString& path) {
  // A folder at that path counts as missing too. The entry is removed before the message is shown,
  // so the menu is already right while the box is open.
  if (!QFileInfo(path).isFile()) {
    m_recent.removeAll(path);
    RebuildRecentMenu();
    ScheduleSettings();
    UserInterface().MessageBox(&m_form, TMsgKind::mtInformation,
                               QStringLiteral("The file \"") + path +
                                   QStringLiteral("\" no longer exists. It has been removed "
                                                  "from the list of recent files."),
                               mbOK);
    return;
  }
  m_form.OpenDocuments({path}, true);
  m_form.PageChange();
}
