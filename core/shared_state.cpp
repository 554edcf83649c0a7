/*
 * Puts the shared state back to its starting values or gives up its memory. InitSharedState
 * empties the lists and zeroes every counter and flag. FreeSharedState swaps each container with
 * an empty one and leaves the counters and flags as they are.
 */
#include "shared_state.h"

namespace quill {

void InitSharedState(SharedState& state) {
    state.ChapterUrls.clear();
    state.ChapterTitles.clear();
    state.FilterChars.clear();
    state.CurrentChapter = 0;
    state.BookTitle.clear();
    state.SiteRoot.clear();
    state.ListAddress.clear();
    state.FilterCaret = 0;
    state.WorkerCount = 0;
    state.DispatchFlag = false;
    state.RestingWorkers = 0;
    state.ListGeneration = 0;
}

void FreeSharedState(SharedState& state) {
    // Swapping with a temporary also releases the capacity, which clear() would keep.
    TextArray().swap(state.ChapterUrls);
    TextArray().swap(state.ChapterTitles);
    Text().swap(state.SiteRoot);
    Text().swap(state.ListAddress);
    Text().swap(state.BookTitle);
    TextArray().swap(state.FilterChars);
}

} // namespace quill
