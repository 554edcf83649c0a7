// A batch or a book write ended by SIGKILL, as by a crash or a power cut: what was stored stays
// whole and counts, and the book on disk is always a whole book.

#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/codepage.h"
#include "core/text_rules.h"
#include "download/chapter_store.h"
#include "download_fixture.h"

// posix_spawn below passes this environment to the child unchanged.
extern char** environ;

namespace quill::testing {
namespace {

constexpr int kChapters = 12;
// Chapters after this one are held while the first process runs, so it dies half-way.
constexpr int kChaptersBeforeTheKill = 5;
// Long enough that writing the book takes a while.
constexpr int kBodyRepeats = 2000;

Text LongBody(int n) {
    Text body;
    for (int i = 0; i < kBodyRepeats; ++i) {
        body += ChapterBody(n);
    }
    return body;
}

class KillTest : public ::testing::Test {
  protected:
    KillTest() {
        InitWebOnce();
        std::filesystem::create_directory(m_output);
        m_server.server().new_task_queue = [] { return new httplib::ThreadPool(16); };
        m_server.server().set_keep_alive_max_count(1);
        m_server.server().Get(R"(/chapter/(\d+))",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  const int n = std::atoi(request.matches[1].str().c_str());
                                  // While holding, chapters past the fifth wait on the gate and
                                  // then get a 503, which is not counted in m_served. Only
                                  // requests that receive a page are counted.
                                  if (n > kChaptersBeforeTheKill && m_holding) {
                                      m_gate.wait();
                                      response.status = 503; // to a process that is gone by now
                                      return;
                                  }
                                  {
                                      std::lock_guard lock(m_mutex);
                                      ++m_served[n];
                                  }
                                  response.set_content(ChapterPage(LongBody(n)), "text/html");
                              });
        m_server.start();
        for (int n = 1; n <= kChapters; ++n) {
            m_addresses.push_back(m_server.url("/chapter/" + std::to_string(n)));
        }
    }

    ~KillTest() override {
        m_gate.open();
        m_server.stop();
    }

    pid_t spawnChild(std::vector<std::string> arguments) {
        // The program path is also argv[0]. The chapter addresses follow the given arguments; the
        // char pointers point into arguments, which lives until return, and -1 means the spawn
        // failed.
        arguments.insert(arguments.begin(), BATCH_CHILD);
        for (const Text& address : m_addresses) {
            arguments.push_back(address);
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        return posix_spawn(&pid, BATCH_CHILD, nullptr, nullptr, argv.data(), environ) == 0 ? pid
                                                                                           : -1;
    }

    static void killChild(pid_t pid) {
        // waitpid reaps the killed child, so it is gone before the test reads the output
        // directory.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    // Fills in the same title, list address, addresses and titles on each call, so a ChapterStore
    // opened here sees the rows the child stored.
    void fillState(SharedState& state) const {
        state.BookTitle = Gbk("测试之书");
        state.ListAddress = m_listAddress;
        state.ChapterUrls = m_addresses;
        for (int n = 1; n <= kChapters; ++n) {
            state.ChapterTitles.push_back(ChapterTitle(n));
        }
    }

    // A batch in this process, over state built anew as after a restart.
    Text runBatchHere(const Text& rule = {}) {
        SharedState state;
        fillState(state);
        MemoryControls controls;
        controls.fillRows(state.ChapterTitles);
        controls.setFilter(!rule.empty(), rule);
        DownloadContext context{state, controls, m_output};
        // ShowStoredRows runs before StartDownload so that chapters stored by the earlier process
        // are taken up rather than fetched again.
        ShowStoredRows(context);
        StartDownload(context);
        EXPECT_TRUE(WaitUntil(
            kBatchDeadline, [&] { return controls.batchCommandsEnabled(); },
            [&] { ShowProgress(context); }));
        return ReadFile(BookFilePath(context));
    }

    // Builds the title line, then each long chapter, with every match of rule removed when a rule
    // is given.
    Text expectedBook(const Text& rule = {}) const {
        Text book = Gbk("测试之书") + "\r\n";
        for (int n = 1; n <= kChapters; ++n) {
            book +=
                StoredChapter(n, rule.empty() ? LongBody(n) : ReplaceText(LongBody(n), rule, ""));
        }
        return book;
    }

    bool storedBeforeTheKill() const {
        SharedState state;
        fillState(state);
        const ChapterStore store(m_output, state);
        // Checks that the store holds each of the first five addresses, the chapters the child can
        // fetch while holding is on.
        for (int row = 0; row < kChaptersBeforeTheKill; ++row) {
            if (!store.get(m_addresses[row])) {
                return false;
            }
        }
        return true;
    }

    int served(int n) {
        std::lock_guard lock(m_mutex);
        return m_served[n];
    }

    ScratchDirectory m_root;
    std::filesystem::path m_output = m_root.path() / "output";
    LocalServer m_server;
    Text m_listAddress = "http://127.0.0.1/book/";
    TextArray m_addresses;
    std::atomic<bool> m_holding{true};
    Gate m_gate{kBatchDeadline};
    std::mutex m_mutex;
    std::map<int, int> m_served;
};

TEST_F(KillTest, batchKilledHalfWay_isFinishedAfterARestartWithEachChapterFetchedOnce) {
    const pid_t child = spawnChild({"download", m_output.string(), m_listAddress});
    ASSERT_GT(child, 0);
    // The child is killed only after the first five chapters are stored, so it dies with the rest
    // held at the server.
    const bool stored = WaitUntil(kBatchDeadline, [this] { return storedBeforeTheKill(); });
    killChild(child);
    ASSERT_TRUE(stored);
    // Holding is cleared before the gate opens; the held requests then answer the dead child with
    // 503, and new requests get pages.
    m_holding = false;
    m_gate.open();

    EXPECT_EQ(runBatchHere(), expectedBook());
    // Each chapter was served once: chapters 1 to 5 to the child and the rest to this process, so
    // nothing stored was fetched again.
    for (int n = 1; n <= kChapters; ++n) {
        EXPECT_EQ(served(n), 1) << "chapter " << n;
    }
}

bool PartFileBeside(const std::filesystem::path& directory) {
    std::error_code error;
    // The error_code overloads end the loop with false, rather than throwing, when the directory
    // cannot be read.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".part") {
            return true;
        }
    }
    return false;
}

TEST_F(KillTest, bookKilledWhileWritten_leavesAWholeBook) {
    m_holding = false;
    // A book is written here first, so the merge killed later has an earlier whole book to
    // replace.
    const Text earlier = runBatchHere();
    ASSERT_EQ(earlier, expectedBook());
    const Text rule = Gbk("春眠");

    const pid_t child = spawnChild({"merge", m_output.string(), m_listAddress, rule});
    ASSERT_GT(child, 0);
    const bool writing = WaitUntil(
        kBatchDeadline, [this] { return PartFileBeside(m_output); }, {},
        std::chrono::milliseconds(0));
    killChild(child);
    ASSERT_TRUE(writing);

    const Text book = ReadFile(m_output / "测试之书.txt");
    // The book on disk must be either the earlier one or the new one with the rule applied, never
    // a mix or a cut.
    EXPECT_TRUE(book == earlier || book == expectedBook(rule))
        << "a book of " << book.size() << " bytes";
}

} // namespace
} // namespace quill::testing
