// The journal writer's thread.
#include "app/session/JournalWriter.h"

#include <QFile>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Hands journal jobs from callers to one background thread through a map guarded by m_mutex. Write
// and Remove file a job under its journal's name and wake Run, which takes the jobs in the order
// of those names, not of arrival. The thread is the last member, so it starts when everything it
// uses exists; the destructor finishes the waiting jobs before joining it.
TJournalWriter::TJournalWriter(std::function<void(const QString&)> onError)
    : m_onError(std::move(onError)), m_thread([this] { Run(); }) {}

TJournalWriter::~TJournalWriter() {
  Flush();
  {
    const std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void TJournalWriter::Write(const QString& file, const TJournalHeader& header, TTextSnapshot text) {
  {
    const std::lock_guard lock(m_mutex);
    m_jobs[file] = TJob{std::make_pair(header, std::move(text))};
  }
  m_wake.notify_one();
}

void TJournalWriter::Remove(const QString& file) {
  {
    const std::lock_guard lock(m_mutex);
    m_jobs[file] = TJob{};
  }
  m_wake.notify_one();
}

void TJournalWriter::Flush() {
  std::unique_lock lock(m_mutex);
  // An empty map is not enough: the job being carried out has already left it, and m_busy stands
  // for that one.
  m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void TJournalWriter::Run() {
#ifdef __linux__
  // Below the user-interface thread: on a busy machine the journal waits, not the typing.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
    if (m_jobs.empty()) {
      if (m_stop) return;
      continue;
    }
    // Extracting the node keeps its key and job valid while other threads change the map unlocked.
    auto node = m_jobs.extract(m_jobs.begin());
    m_busy = true;
    lock.unlock();
    const QString& file = node.key();
    TJob& job = node.mapped();
    QString error;
    if (job.write) {
      try {
        WriteJournal(file, job.write->first, job.write->second);
      } catch (const EJournalError& e) {
        error = QString::fromStdString(e.what());
      }
    } else {
      QFile::remove(file);
    }
    // The snapshot's memory goes back before the next job is taken.
    job.write.reset();
    // No lock is held here, so the callback may queue jobs, but a Flush from it would wait for
    // itself.
    if (!error.isEmpty() && m_onError) m_onError(error);
    lock.lock();
    m_busy = false;
    if (m_jobs.empty()) m_idle.notify_all();
  }
}
