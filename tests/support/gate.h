#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quill::testing {

// Holds the threads that wait on it (server handlers, workers) until the test opens it. A wait
// never outlasts the bound, so a test that fails before opening it ends instead of hanging.
// It starts closed and stays open once opened, until closed again.
class Gate final {
  public:
    explicit Gate(std::chrono::milliseconds bound) : m_bound(bound) {}
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // Returns once the gate is open, or false when the bound ran out first.
    bool wait();
    void open();
    void close();

  private:
    const std::chrono::milliseconds m_bound;
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

} // namespace quill::testing
