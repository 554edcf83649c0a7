/*
 * Implements the fault site and its reply helpers. The RawServer calls answer for each request,
 * and answer looks up the request's target under the mutex and runs the route outside it.
 * FaultLimits lowers the fetch bounds so that faults show up within a test. ReturnsInTime bounds a
 * call by stopping the site when the call runs too long.
 */
#include "fault_site.h"

#include <future>
#include <thread>

#include "tests/web/fetch_test_support.h"
#include "web/fetch_limits.h"

namespace quill::testing {

FetchLimits FaultLimits() {
    // Starts from the quick-retry limits and lowers the connect, stall, redirect and body-size
    // bounds.
    FetchLimits limits = QuickRetryLimits();
    limits.connectTimeoutMs = 2000;
    limits.stallTimeoutMs = kStallBoundMs;
    limits.maxRedirects = kMaxRedirects;
    limits.maxBodyBytes = kBodyCap;
    return limits;
}

// The server calls answer from its own threads, so the routes are guarded by m_mutex.
FaultSite::FaultSite() : m_server([this](const RawRequest& request) { return answer(request); }) {}

void FaultSite::serve(const std::string& path, Route route) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

void FaultSite::serve(const std::string& path, const RawReply& reply) {
    // The reply is captured by value, so every request to the path gets the same bytes.
    serve(path, [reply] { return reply; });
}

void FaultSite::servePage(const std::string& path, const Text& body) {
    serve(path, HttpReply(200, body));
}

int FaultSite::requestsFor(const std::string& path) const {
    int count = 0;
    // Counts recorded requests whose target equals the path exactly.
    for (const RawRequest& request : m_server.requests()) {
        count += request.target() == path ? 1 : 0;
    }
    return count;
}

RawReply FaultSite::answer(const RawRequest& request) {
    Route route;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_routes.find(request.target());
        // The counter rises before the lookup, so requests to unknown paths also use up the
        // budget. Request 501 and every later one get a 404.
        if (++m_answered > kRequestBudget || found == m_routes.end()) {
            return HttpReply(404, "");
        }
        route = found->second;
    }
    // Outside the lock: a route may wait on a gate while other paths are served.
    return route();
}

RawReply CutReply(const RawReply& reply, std::size_t kept, RawReply::Ending ending) {
    return {reply.bytes.substr(0, kept), ending};
}

RawReply UndeclaredLengthReply(const std::string& body) {
    // Connection: close and no Content-Length, so the client can only find the body's end when the
    // connection closes.
    return {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" + body,
            RawReply::Ending::Close};
}

RawReply RedirectReply(const std::string& location) {
    return HttpReply(302, "", {"Location: " + location});
}

bool ReturnsInTime(const std::function<void()>& call, FaultSite& site,
                   std::chrono::milliseconds bound) {
    // A packaged_task gives a future whose wait_for bounds how long the caller waits.
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool inTime = done.wait_for(bound) == std::future_status::ready;
    if (!inTime) {
        // Stopping the site makes every later fetch fail and ends stalled answers, which ends the
        // chains the call follows.
        site.stop();
    }
    // The join runs in both cases, so the call has returned before the result is reported.
    runner.join();
    return inTime;
}

} // namespace quill::testing
