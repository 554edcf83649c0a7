#pragma once

#include <atomic>
#include <httplib.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "demo_book.h"

namespace quill::demo {

enum class Encoding { Gbk, Utf8 };

// The ways a busy site fails a request.
enum class Fault {
    BusyPage,         // 503 with a Chinese "server busy" page
    ClosedConnection, // the head of a 200 answer, then the connection closes
    EmptyServerError, // 500 without a body
    TooFast,          // 429 with a Chinese "too fast" page and "Retry-After: 1"
};

// How the site misbehaves, as busy real sites do.
struct FaultOptions {
    // Of every page, about this share fails its first request (chosen by its address, so the
    // same pages fail in every run); those failures take the kinds below in turn.
    int failFirstRequestPercent = 0;
    std::vector<Fault> faults;
    // More requests at once than this get a 429 with a "too fast" page; 0: no limit.
    int maxRequestsAtOnce = 0;
};

struct SiteOptions {
    BookOptions book;
    Encoding encoding = Encoding::Gbk;
    int delayMs = 0; // added before every response
    FaultOptions faults;
};

// What the site has served so far.
struct SiteCounts {
    int requests = 0;
    int failedOnPurpose = 0;     // first requests failed as FaultOptions asks
    int refusedAsTooMany = 0;    // 429 answers beyond maxRequestsAtOnce
    double answeringSeconds = 0; // spent in answers, the delays included, summed over requests
};

// The demo novel site: the generated book at /book/1/ on 127.0.0.1, plus any fixture page a
// test adds. Pages are built once, on their first request.
class DemoSite final {
  public:
    explicit DemoSite(const SiteOptions& options);
    ~DemoSite();
    DemoSite(const DemoSite&) = delete;
    DemoSite& operator=(const DemoSite&) = delete;

    // Binds 127.0.0.1:`port` (0 picks a free port) and serves on a thread of its own; false
    // when the port cannot be bound.
    bool start(int port = 0);
    // Blocks until stop() is called from another thread.
    void wait();
    void stop();

    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    std::string tocAddress() const { return url(TocPagePath(1)); }
    std::vector<std::string> chapterAddresses() const;
    const DemoBook& book() const { return m_book; }

    // Serves `body` as it is at `path`, before any page of the book.
    void addPage(const std::string& path, const std::string& body);
    // Answers 404 at `path` from now on, as for a page the site has lost.
    void removePage(const std::string& path);

    // Builds every page of the book now rather than on its first request, so that a measured
    // request costs the site no more than its delay.
    void renderEveryPage();

    SiteCounts counts() const;
    // How many requests `path` has had.
    int requestsFor(const std::string& path) const;

  private:
    struct PageKey {
        int chapter; // -1 for a table-of-contents page
        int index;   // the table-of-contents page, or the chapter's part
    };

    void indexPages();
    std::optional<std::string> body(const std::string& path);
    std::string render(const PageKey& key) const;
    std::string charset() const;
    void handle(const httplib::Request& request, httplib::Response& response);
    void answer(const httplib::Request& request, httplib::Response& response);
    // The fault this request meets, if its page fails its first request and this is it.
    std::optional<Fault> faultFor(const std::string& path);
    void answerWith(Fault fault, httplib::Response& response) const;
    void refuseAsTooMany(httplib::Response& response);
    // A short page in the site's encoding, as sites show errors.
    std::string errorPage(const char* message) const;

    SiteOptions m_options;
    DemoBook m_book;
    std::unordered_map<std::string, PageKey> m_pages;
    mutable std::mutex m_mutex; // guards the members up to m_counts
    std::map<std::string, std::string> m_extraPages;
    std::unordered_map<std::string, std::string> m_rendered;
    std::unordered_map<std::string, int> m_requests;
    std::set<std::string> m_removedPages;
    std::size_t m_nextFault = 0;
    SiteCounts m_counts;
    std::atomic<int> m_atOnce{0};
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace quill::demo
