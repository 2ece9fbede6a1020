#pragma once
// A thread that runs posted jobs one after another, in the order posted.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace TovoV5WAVELib {

class MessageWorker {
public:
    MessageWorker();
    // Runs the jobs already posted, then ends the thread.
    ~MessageWorker();
    MessageWorker(const MessageWorker&) = delete;
    MessageWorker& operator=(const MessageWorker&) = delete;

    void Post(std::function<void()> job);
    bool IsWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace TovoV5WAVELib
