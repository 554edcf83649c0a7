/*
 * Implements Gate with a flag guarded by a mutex and a condition variable. The wait predicate lets
 * an already open gate return at once and keeps spurious wakeups waiting.
 */
#include "gate.h"

namespace quill::testing {

bool Gate::wait() {
    std::unique_lock lock(m_mutex);
    return m_opened.wait_for(lock, m_bound, [this] { return m_open; });
}

void Gate::open() {
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    // Notifying after the lock is released lets woken waiters take the mutex straight away.
    m_opened.notify_all();
}

void Gate::close() {
    std::lock_guard lock(m_mutex);
    m_open = false;
}

} // namespace quill::testing
