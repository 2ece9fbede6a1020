/*
 * Hands jobs from Post to one thread through a mutex-guarded queue; the lock is open while a job
 * runs, so a job may itself Post.
 */
#include "audio-control/message_worker.h"

namespace TovoV5WAVELib {

MessageWorker::MessageWorker() : m_thread([this] { Run(); }) {}

MessageWorker::~MessageWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void MessageWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

void MessageWorker::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        // Only quitting wakes it with nothing queued, so remaining jobs run first.
        if (m_jobs.empty()) return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace TovoV5WAVELib
