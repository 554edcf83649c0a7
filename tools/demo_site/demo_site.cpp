#include "demo_site.h"

#include <chrono>
#include <sys/socket.h>

#include "core/codepage.h"
#include "demo_pages.h"

namespace quill::demo {

namespace {

// More serving threads than a client keeps connections, so a kept-alive connection never
// holds a new one back.
constexpr std::size_t kServingThreads = 32;

// A stable spread of addresses over 0..99.
int PercentileOf(const std::string& path) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : path) {
        hash = (hash ^ c) * 16777619u;
    }
    return static_cast<int>(hash % 100);
}

// Counts a request among those served at once for as long as it is answered.
class AtOnce final {
  public:
    explicit AtOnce(std::atomic<int>& count) : m_count(count), m_now(++count) {}
    ~AtOnce() { --m_count; }
    AtOnce(const AtOnce&) = delete;
    AtOnce& operator=(const AtOnce&) = delete;
    int now() const { return m_now; }

  private:
    std::atomic<int>& m_count;
    int m_now;
};

using Clock = std::chrono::steady_clock;

} // namespace

DemoSite::DemoSite(const SiteOptions& options) : m_options(options), m_book(options.book) {
    indexPages();
    m_server.new_task_queue = [] { return new httplib::ThreadPool(kServingThreads); };
    // A short keep-alive lets stop() return soon although clients keep their connections.
    m_server.set_keep_alive_timeout(1);
    m_server.set_tcp_nodelay(true);
    // Without SO_REUSEPORT, which the library sets by default, a second site on a busy port
    // fails to start instead of sharing the port with the first.
    m_server.set_socket_options([](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The site compresses as most novel sites do, with gzip. Left to itself the library answers a
    // client that accepts br with brotli at its slowest setting, tens of milliseconds of the
    // site's time per page, which would swamp every figure measured against it.
    m_server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // The library hands a const view of a request it owns and may change.
        auto& headers = const_cast<httplib::Request&>(request).headers;
        const auto accepted = headers.find("Accept-Encoding");
        if (accepted != headers.end() && accepted->second.find("gzip") != std::string::npos) {
            accepted->second = "gzip";
        } else if (accepted != headers.end()) {
            headers.erase(accepted);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
}

DemoSite::~DemoSite() {
    stop();
}

void DemoSite::indexPages() {
    for (int page = 1; page <= m_book.tocPageCount(); ++page) {
        m_pages[TocPagePath(page)] = {-1, page};
    }
    for (int chapter = 0; chapter < m_book.chapterCount(); ++chapter) {
        for (int part = 0; part < m_book.partCount(chapter); ++part) {
            m_pages[ChapterPath(chapter, part)] = {chapter, part};
        }
    }
}

bool DemoSite::start(int port) {
    m_port = port == 0 ? m_server.bind_to_any_port("127.0.0.1")
                       : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port < 0) {
        m_port = 0;
        return false;
    }
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Bounded: listen_after_bind sets the flag at once unless it fails.
    for (int i = 0; i < 1000 && !m_server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return m_server.is_running();
}

void DemoSite::wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void DemoSite::stop() {
    m_server.stop();
    wait();
}

std::string DemoSite::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> DemoSite::chapterAddresses() const {
    std::vector<std::string> addresses;
    addresses.reserve(static_cast<std::size_t>(m_book.chapterCount()));
    for (int chapter = 0; chapter < m_book.chapterCount(); ++chapter) {
        addresses.push_back(url(ChapterPath(chapter)));
    }
    return addresses;
}

void DemoSite::addPage(const std::string& path, const std::string& body) {
    std::lock_guard lock(m_mutex);
    m_extraPages[path] = body;
}

std::string DemoSite::charset() const {
    return m_options.encoding == Encoding::Utf8 ? "utf-8" : "gbk";
}

std::string DemoSite::render(const PageKey& key) const {
    const Text page = key.chapter < 0
                          ? RenderTocPage(m_book, key.index, charset())
                          : RenderChapterPage(m_book, key.chapter, key.index, charset());
    return m_options.encoding == Encoding::Utf8 ? ConvertGbkToUtf8(page) : page;
}

void DemoSite::removePage(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_removedPages.insert(path);
}

std::optional<std::string> DemoSite::body(const std::string& path) {
    {
        std::lock_guard lock(m_mutex);
        if (m_removedPages.contains(path)) {
            return std::nullopt;
        }
        if (const auto extra = m_extraPages.find(path); extra != m_extraPages.end()) {
            return extra->second;
        }
        if (const auto cached = m_rendered.find(path); cached != m_rendered.end()) {
            return cached->second;
        }
    }
    const auto key = m_pages.find(path);
    if (key == m_pages.end()) {
        return std::nullopt;
    }
    // Rendered outside the lock: two first requests for one page at worst render it twice.
    std::string rendered = render(key->second);
    std::lock_guard lock(m_mutex);
    return m_rendered.emplace(path, std::move(rendered)).first->second;
}

void DemoSite::renderEveryPage() {
    for (const auto& [path, key] : m_pages) {
        std::string rendered = render(key);
        std::lock_guard lock(m_mutex);
        m_rendered.emplace(path, std::move(rendered));
    }
}

SiteCounts DemoSite::counts() const {
    std::lock_guard lock(m_mutex);
    return m_counts;
}

int DemoSite::requestsFor(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_requests.find(path);
    return found == m_requests.end() ? 0 : found->second;
}

std::optional<Fault> DemoSite::faultFor(const std::string& path) {
    const FaultOptions& faults = m_options.faults;
    std::lock_guard lock(m_mutex);
    ++m_counts.requests;
    const bool first = ++m_requests[path] == 1;
    if (!first || faults.faults.empty() || PercentileOf(path) >= faults.failFirstRequestPercent) {
        return std::nullopt;
    }
    ++m_counts.failedOnPurpose;
    return faults.faults[m_nextFault++ % faults.faults.size()];
}

std::string DemoSite::errorPage(const char* message) const {
    const Text page = "<html><head><meta charset=\"" + charset() + "\"><title>" + Gbk("提示") +
                      "</title></head><body><div class=\"error\">" + Gbk(message) +
                      "</div></body></html>";
    return m_options.encoding == Encoding::Utf8 ? ConvertGbkToUtf8(page) : page;
}

void DemoSite::answerWith(Fault fault, httplib::Response& response) const {
    const std::string type = "text/html; charset=" + charset();
    switch (fault) {
    case Fault::BusyPage:
        response.status = 503;
        response.set_content(errorPage("服务器繁忙，请稍后再试！"), type);
        break;
    case Fault::ClosedConnection:
        // The head promises a page; the provider gives up before its first byte.
        response.set_content_provider(
            1024, type, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        break;
    case Fault::EmptyServerError:
        response.status = 500;
        break;
    case Fault::TooFast:
        response.status = 429;
        response.set_header("Retry-After", "1");
        response.set_content(errorPage("您的访问速度过快，请稍后再试！"), type);
        break;
    }
}

void DemoSite::refuseAsTooMany(httplib::Response& response) {
    {
        std::lock_guard lock(m_mutex);
        ++m_counts.requests;
        ++m_counts.refusedAsTooMany;
    }
    response.status = 429;
    response.set_content(errorPage("您的访问速度过快，请稍后再试！"),
                         "text/html; charset=" + charset());
}

void DemoSite::handle(const httplib::Request& request, httplib::Response& response) {
    const Clock::time_point started = Clock::now();
    answer(request, response);
    const std::chrono::duration<double> took = Clock::now() - started;
    std::lock_guard lock(m_mutex);
    m_counts.answeringSeconds += took.count();
}

void DemoSite::answer(const httplib::Request& request, httplib::Response& response) {
    const AtOnce atOnce(m_atOnce);
    const int limit = m_options.faults.maxRequestsAtOnce;
    if (limit > 0 && atOnce.now() > limit) {
        refuseAsTooMany(response);
        return;
    }
    if (m_options.delayMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_options.delayMs));
    }
    if (const std::optional<Fault> fault = faultFor(request.path)) {
        answerWith(*fault, response);
        return;
    }
    const std::optional<std::string> page = body(request.path);
    if (!page) {
        response.status = 404;
        response.set_content("<html><body>404 Not Found</body></html>", "text/html");
        return;
    }
    response.set_content(*page, "text/html; charset=" + charset());
}

} // namespace quill::demo
