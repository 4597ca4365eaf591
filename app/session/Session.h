// What keeps a user's work safe beyond the documents' own saving: the watch on every open
// file (reload, or the change bar), the journals of modified documents and their recovery
// after a crash, the settings written while the program runs, the ends without questions
// (SIGTERM, SIGHUP, the desktop's logout), the modified marks, the remembered caret
// positions and File > Recent Files.
//
// The main window calls its few hooks (a document opened, saved, closing; the window
// activated; Refresh); everything else runs off its own timers.
#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <memory>

#include "app/session/FileState.h"

class QAction;
class QMenu;
class TFormMain;
class TJournalWriter;
class TRecoveryFolder;
class TTabSheet;

class TSession : public QObject {
  Q_OBJECT

 public:
  struct TOptions {
    // Only the first program journals and writes the settings.
    bool primary = true;
    // Empty: the user's own recovery folder.
    QString recoveryFolder;
    // A changed document is journaled within this and one round more.
    int journalRoundMs = 1000;
    int settingsRoundMs = 30000;
  };

  TSession(TFormMain& form, TOptions options);
  ~TSession() override;

  // ---- Hooks of the main window ----
  void DocumentOpened(TTabSheet& sheet);
  // After the document was written to `path` (its new name, for Save As).
  void DocumentSaved(TTabSheet& sheet, const QString& path);
  void DocumentClosing(TTabSheet& sheet);
  void WindowActivated();
  // Refresh (F5) on an editor.
  void CheckDocument(TTabSheet& sheet);
  void CheckAll();
  // The program closes after its questions: every journal goes.
  void CleanExit();
  // Writes this session's own settings keys beside the main window's.
  void WriteSettings();
  // Something the settings hold may have changed: the next settings round writes them.
  void NoteSettingsChanged() { m_settingsDirty = true; }

  // ---- Recovery ----
  // Offers the journals of programs that are no longer running.
  void OfferRecovery();
  // Snapshot of every changed document, written before this returns.
  void FlushJournals();
  // SIGTERM, SIGHUP, logout: journals and settings written, nothing discarded, and the
  // program ends.
  void EndWithoutQuestions();
  bool Ending() const { return m_ending; }

  // ---- Recent files ----
  QStringList RecentFiles() const { return m_recent; }
  // A file opened, or asked to be opened while its tab was open already.
  void NoteRecent(const QString& path);
  QMenu* RecentMenu() const { return m_recentMenu; }

  // For tests: one round of the journal timer, now.
  void JournalRound();
  QString JournalFileOf(TTabSheet& sheet) const;

 private:
  struct TDoc {
    quint64 serial = 0;
    QString path;
    TFileState state;
    bool deleted = false;
    // What the journal holds: the text revision and the path; 0 when there is none.
    std::uint64_t journaledRevision = 0;
    QString journaledPath;
    bool hasJournal = false;
  };

  TDoc* Find(TTabSheet& sheet);
  void Watch(const QString& path);
  void Unwatch(const QString& path);
  void FileChanged(const QString& path);
  void ReloadDocument(TTabSheet& sheet);
  void SaveAgain(TTabSheet& sheet);
  void CloseDocument(TTabSheet& sheet);
  void UpdateMarker(TTabSheet& sheet);
  void JournalDocument(TTabSheet& sheet, TDoc& doc);
  void RecoverJournals(const QStringList& journals);
  void RestorePosition(TTabSheet& sheet);
  void RebuildRecentMenu();
  void OpenRecent(const QString& path);
  void ScheduleSettings();
  void ReportJournalProblem(const QString& message);
  void WriteAllSettings();

  TFormMain& m_form;
  TOptions m_options;
  std::unique_ptr<TRecoveryFolder> m_recovery;
  std::unique_ptr<TJournalWriter> m_writer;
  bool m_journaling = false;
  QHash<TTabSheet*, TDoc> m_docs;
  quint64 m_nextSerial = 1;
  QFileSystemWatcher m_watcher;
  QTimer m_journalTimer;
  QTimer m_settingsTimer;
  bool m_settingsDirty = false;
  bool m_settingsScheduled = false;
  bool m_ending = false;
  bool m_checking = false;
  bool m_journalProblemTold = false;
  QIcon m_modifiedIcon;
  QStringList m_recent;
  QMenu* m_recentMenu = nullptr;
  // Caret line, column and top line of the files open at the last close, by path.
  QHash<QString, std::array<int, 3>> m_positions;
};
