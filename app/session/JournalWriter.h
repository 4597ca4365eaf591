// Writes and removes journals on a thread of its own, so that a keystroke never waits for
// the disk. Jobs are kept per journal file, and a newer job for a file replaces one not yet
// begun: a document typed into faster than the disk writes costs one write per round.
#pragma once

#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "app/session/Journal.h"

class TJournalWriter {
 public:
  // `onError` is called on the writer's thread with the message of a write that failed.
  explicit TJournalWriter(std::function<void(const QString&)> onError = {});
  ~TJournalWriter();
  TJournalWriter(const TJournalWriter&) = delete;
  TJournalWriter& operator=(const TJournalWriter&) = delete;

  void Write(const QString& file, const TJournalHeader& header, TTextSnapshot text);
  void Remove(const QString& file);
  // Returns once every job handed over so far is done.
  void Flush();

 private:
  struct TJob {
    std::optional<std::pair<TJournalHeader, TTextSnapshot>> write;  // none: remove
  };
  void Run();

  std::function<void(const QString&)> m_onError;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::map<QString, TJob> m_jobs;
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
};
