/*
 * Builds each download test's world. It makes a scratch output directory, a shared state and a
 * batch context, and runs an httplib server on loopback whose routes take a chapter number from
 * the path. Every request is counted per path; requests through serve also raise a running count
 * and its peak, which the tests read to check how many workers fetch at once. The helpers list
 * chapters, reroute a row and run a batch by calling ShowProgress until the commands come back.
 * The destructor opens the gate before waiting for workers and only then stops the server.
 */
#include "download_fixture.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/codepage.h"

namespace quill::testing {
namespace {

int NumberIn(const httplib::Request& request) {
    // Reads the first regex capture; the routes capture only digits, so it is a chapter number.
    return std::atoi(request.matches[1].str().c_str());
}

} // namespace

// m_output is built from m_root, which works because m_root is declared before it in the class.
DownloadTest::DownloadTest() : m_output(m_root.path() / "output") {
    InitWebOnce();
    std::filesystem::create_directory(m_output);
    m_context.outputDirectory = m_output;
    // The state holds the title in GBK, while m_bookName stays UTF-8 for file paths.
    m_state.BookTitle = ConvertUtf8ToGbk(m_bookName);
    // More serving threads than workers, so a seventh request at once would be seen.
    m_server.server().new_task_queue = [] { return new httplib::ThreadPool(16); };
    // One request per connection: a kept-alive connection would hold stop() for its time-out.
    m_server.server().set_keep_alive_max_count(1);
    // Wraps a page builder: it counts the request under the mutex, raises m_running and its peak,
    // sleeps m_delayMs, then sets the page and lowers m_running.
    auto serve = [this](auto render) {
        return [this, render](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(m_requestsMutex);
                ++m_requests[request.path];
            }
            const int running = ++m_running;
            // A failed compare_exchange_weak reloads most, so the loop ends once the peak is at
            // least running. For example, from a peak of 5, the handler at 7 sets 7, and one at 6
            // then sees 7 and stops.
            for (int most = m_mostRunning; running > most;) {
                m_mostRunning.compare_exchange_weak(most, running);
            }
            // The delay is spent while counted as running, so that overlapping requests register
            // in the peak.
            std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs.load()));
            response.set_content(render(NumberIn(request)), "text/html");
            --m_running;
        };
    };
    m_server.server().Get(R"(/chapter/(\d+))",
                          serve([](int n) { return ChapterPage(ChapterBody(n)); }));
    m_server.server().Get(R"(/titled/(\d+))", serve([](int n) {
                              return ChapterPage(ChapterTitle(n) + Gbk("，") + ChapterBody(n));
                          }));
    // Bypasses serve, so a 404 adds to the request count but neither to the running count nor to
    // the delay.
    m_server.server().Get(R"(/missing/(\d+))",
                          [this](const httplib::Request& request, httplib::Response& response) {
                              std::lock_guard lock(m_requestsMutex);
                              ++m_requests[request.path];
                              response.status = 404;
                          });
    m_server.server().Get(R"(/blank/(\d+))", serve([](int) { return ChapterPage({}); }));
    // Here flaky gives an empty body, while /fickle/ below gives a whole page with empty chapter
    // text.
    m_server.server().Get(R"(/flaky/(\d+))", serve([this](int n) {
                              return m_flaky ? std::string() : ChapterPage(ChapterBody(n));
                          }));
    m_server.server().Get(R"(/fickle/(\d+))", serve([this](int n) {
                              return ChapterPage(m_flaky ? Text() : ChapterBody(n));
                          }));
    m_server.server().Get(R"(/gated/(\d+))", serve([this](int n) {
                              // The wait happens inside serve, so a held request counts as
                              // running; this is how m_mostRunning reaches 6.
                              m_gate.wait();
                              return ChapterPage(ChapterBody(n));
                          }));
    m_server.start();
}

DownloadTest::~DownloadTest() {
    m_gate.open();
    // The gate opens first, so held handlers can return before the worker count is awaited and the
    // server stops.
    waitForIdleWorkers(); // a failed test may leave a batch behind
    m_server.stop();
}

void DownloadTest::listChapters(int count, const std::string& route) {
    m_state.ChapterUrls.clear();
    m_state.ChapterTitles.clear();
    for (int n = 1; n <= count; ++n) {
        m_state.ChapterUrls.push_back(m_server.url(route + std::to_string(n)));
        m_state.ChapterTitles.push_back(ChapterTitle(n));
    }
    m_controls.fillRows(m_state.ChapterTitles);
}

void DownloadTest::setChapterRoute(int row, const std::string& route) {
    // The batch tests expect row 2 to become route plus 3.
    m_state.ChapterUrls[row] = m_server.url(route + std::to_string(ChapterOfRow(row)));
}

bool DownloadTest::runBatch() {
    StartDownload(m_context);
    return driveTimerUntil([&] { return m_controls.batchCommandsEnabled(); });
}

bool DownloadTest::driveTimerUntil(const std::function<bool()>& done) {
    // Calls ShowProgress on every poll, as the window's timer would.
    return WaitUntil(kBatchDeadline, done, [this] { ShowProgress(m_context); });
}

bool DownloadTest::waitForIdleWorkers() {
    return WaitUntil(kBatchDeadline, [this] { return m_state.WorkerCount.load() == 0; });
}

int DownloadTest::requestsFor(const std::string& path) {
    std::lock_guard lock(m_requestsMutex);
    // operator[] inserts 0 for a path never requested, so an unseen path reads as 0.
    return m_requests[path];
}

} // namespace quill::testing
