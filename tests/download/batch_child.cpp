// A batch in a process of its own, for tests that end it with SIGKILL half-way.
//   batch_child download <output dir> <list address> <chapter address>...
//     runs one batch over the chapters, titled "第1章" on, and ends with it.
//   batch_child merge <output dir> <list address> <filter rule> <chapter address>...
//     writes the book from the stored chapters with the rule in force, again and again, until
//     it is killed or has written it kMerges times.

#include <chrono>
#include <string>

#include "core/codepage.h"
#include "core/shared_state.h"
#include "download/download.h"
#include "tests/support/chapter_fixture.h"
#include "tests/support/memory_controls.h"
#include "tests/support/wait_until.h"
#include "web/init_web.h"

namespace {

using namespace quill;
using namespace quill::testing;

constexpr int kMerges = 10000;
constexpr auto kBatchDeadline = std::chrono::seconds(60);

int RunBatch(DownloadContext& context, MemoryControls& controls) {
    StartDownload(context);
    const bool ended = WaitUntil(
        kBatchDeadline, [&] { return controls.batchCommandsEnabled(); },
        [&] { ShowProgress(context); });
    return ended ? 0 : 1;
}

int MergeAgainAndAgain(DownloadContext& context) {
    for (int i = 0; i < kMerges; ++i) {
        MergeBook(context);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int firstChapter = argc > 1 && std::string(argv[1]) == "merge" ? 5 : 4;
    if (argc < firstChapter) {
        return 2;
    }
    InitWeb();
    SharedState state;
    state.BookTitle = Gbk("测试之书");
    state.ListAddress = argv[3];
    for (int i = firstChapter; i < argc; ++i) {
        state.ChapterUrls.emplace_back(argv[i]);
        state.ChapterTitles.push_back(ChapterTitle(i - firstChapter + 1));
    }
    MemoryControls controls;
    controls.fillRows(state.ChapterTitles);
    DownloadContext context{state, controls, argv[2]};
    if (firstChapter == 5) {
        controls.setFilter(true, argv[4]);
        return MergeAgainAndAgain(context);
    }
    return RunBatch(context, controls);
}
