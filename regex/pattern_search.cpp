#include "pattern_search.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "compiled_patterns.h"
#include "dialect_translation.h"
#include "pcre2_handles.h"

namespace quill::regex_detail {
namespace {

static_assert(std::is_same_v<PCRE2_SIZE, std::size_t>);

using Clock = std::chrono::steady_clock;

// Generous for real pages (a block of several megabytes), small enough that a catastrophic
// pattern gives up within a fraction of a second.
constexpr std::uint32_t kMatchLimit = 10'000'000;
// A lazy scan over a block takes a few steps per byte: a page of tens of megabytes needs more
// than kMatchLimit for a single block, and gets it.
constexpr std::uint64_t kStepsPerSubjectByte = 4;
// A search with a time budget looks at the clock between calls. Each call tries the start
// positions of about kWindowBytes of the subject, and each start position gives up after
// kBudgetedMatchLimit steps (a few milliseconds), so no call runs long past the deadline.
constexpr std::uint32_t kBudgetedMatchLimit = 1'000'000;
constexpr std::size_t kWindowBytes = 128;
constexpr std::uint32_t kHeapLimitKib = 64 * 1024;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 8 * 1024 * 1024;

} // namespace

std::uint32_t CompileOptions(const SearchOptions& options) {
    // \C could end a match inside a character, and later searches skip the UTF check.
    std::uint32_t flags = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C | kDialectOptions;
    if (!options.caseSensitive) {
        flags |= PCRE2_CASELESS;
    }
    if (options.multiline) {
        flags |= PCRE2_MULTILINE;
    }
    if (options.timeBudget) {
        flags |= PCRE2_USE_OFFSET_LIMIT;
    }
    return flags;
}

namespace {

// The search's own holders over the shared compiled pattern.
struct Matcher {
    SharedCode code;
    MatchContextHandle context;
    MatchDataHandle data;
    // A search with a time budget makes a call per window: once even the large JIT stack was
    // too small, its later calls go to the interpreter at once instead of running out again.
    bool budgeted = false;
    bool interpreterOnly = false;
};

std::uint32_t MatchLimitFor(std::string_view subject, bool budgeted) {
    if (budgeted) {
        return kBudgetedMatchLimit;
    }
    const std::uint64_t scaled = kStepsPerSubjectByte * subject.size();
    return static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(scaled, kMatchLimit, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<Matcher> MakeMatcher(SharedCode code, std::string_view subject,
                                   const SearchOptions& options) {
    Matcher matcher{std::move(code), MatchContextHandle(pcre2_match_context_create(nullptr)),
                    nullptr, options.timeBudget.has_value()};
    matcher.data.reset(pcre2_match_data_create_from_pattern(matcher.code.get(), nullptr));
    if (!matcher.context || !matcher.data) {
        return std::nullopt;
    }
    pcre2_set_match_limit(matcher.context.get(), MatchLimitFor(subject, matcher.budgeted));
    pcre2_set_heap_limit(matcher.context.get(), kHeapLimitKib);
    return matcher;
}

// A JIT stack far larger than the default, made the first time a search on this thread needs
// it: making one per search would map and unmap megabytes each time.
pcre2_jit_stack* LargeJitStack() {
    thread_local const JitStackHandle stack(
        pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr));
    return stack.get();
}

int GroupCount(const pcre2_code* code) {
    std::uint32_t count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    return static_cast<int>(count);
}

// One call from `start`. A call too deep for the default JIT stack is run again on the large
// one, and one too deep even for that by the interpreter, whose heap limit is far larger.
int MatchAt(Matcher& matcher, std::string_view subject, std::size_t start, std::uint32_t flags) {
    const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
    const auto match = [&](std::uint32_t extraFlags) {
        return pcre2_match(matcher.code.get(), bytes, subject.size(), start, flags | extraFlags,
                           matcher.data.get(), matcher.context.get());
    };
    if (!matcher.interpreterOnly) {
        int rc = match(0);
        if (rc != PCRE2_ERROR_JIT_STACKLIMIT) {
            return rc;
        }
        if (pcre2_jit_stack* stack = LargeJitStack()) {
            pcre2_jit_stack_assign(matcher.context.get(), nullptr, stack);
            rc = match(0);
            if (rc != PCRE2_ERROR_JIT_STACKLIMIT) {
                return rc;
            }
        }
        matcher.interpreterOnly = matcher.budgeted;
    }
    return match(PCRE2_NO_JIT);
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsLineFeedOfCrLf(std::string_view subject, std::size_t at) {
    return at > 0 && subject[at - 1] == '\r' && subject[at] == '\n';
}

// Where the search after an empty match at `at` starts: one character further, a CR LF line
// break counting as one character so that no match lands between its two bytes.
std::size_t AfterCharacter(std::string_view subject, std::size_t at) {
    if (at + 1 < subject.size() && IsLineFeedOfCrLf(subject, at + 1)) {
        return at + 2;
    }
    ++at;
    while (at < subject.size() && IsContinuationByte(subject[at])) {
        ++at;
    }
    return at;
}

// The first start position after the window from `start`: about kWindowBytes on, at a
// character start, and neither at nor right after the LF of a CR LF. A call tries its first
// start even where the engine's own stepping skips it, and the JIT tries the LF as well when
// the offset limit falls on it.
std::size_t WindowEnd(std::string_view subject, std::size_t start) {
    std::size_t next = start + kWindowBytes;
    while (next < subject.size() &&
           (IsContinuationByte(subject[next]) || IsLineFeedOfCrLf(subject, next) ||
            IsLineFeedOfCrLf(subject, next - 1))) {
        ++next;
    }
    return next;
}

std::optional<Clock::time_point> DeadlineOf(const SearchOptions& options) {
    if (!options.timeBudget) {
        return std::nullopt;
    }
    return Clock::now() + *options.timeBudget;
}

// One search, call by call. With a time budget each call tries only the start positions of
// one window, and the windows together try exactly those one call would: the matches are the
// same.
class Search final {
  public:
    Search(Matcher& matcher, std::string_view subject, const SearchOptions& options)
        : m_matcher(matcher), m_subject(subject), m_global(options.global),
          m_deadline(DeadlineOf(options)), m_matches(GroupCount(matcher.code.get())) {}

    std::optional<MatchList> Run();

  private:
    enum class Step { Continue, Done, Failed };

    Step Next();
    Step TakeMatch();
    // The last start position the call from m_start may try.
    std::size_t LastStart() const;
    bool OutOfTime() const { return m_deadline && Clock::now() > *m_deadline; }

    Matcher& m_matcher;
    const std::string_view m_subject;
    const bool m_global;
    const std::optional<Clock::time_point> m_deadline;
    MatchList m_matches;
    std::size_t m_start = 0;
    // The subject is checked for valid UTF-8 once; later calls start at character bounds.
    std::uint32_t m_flags = 0;
};

std::optional<MatchList> Search::Run() {
    for (;;) {
        const Step step = Next();
        if (step == Step::Done) {
            return std::move(m_matches);
        }
        if (step == Step::Failed || OutOfTime()) {
            return std::nullopt;
        }
    }
}

Search::Step Search::Next() {
    const std::size_t last = LastStart();
    if (m_deadline) {
        pcre2_set_offset_limit(m_matcher.context.get(), last);
    }
    const int rc = MatchAt(m_matcher, m_subject, m_start, m_flags);
    m_flags = PCRE2_NO_UTF_CHECK;
    if (rc == PCRE2_ERROR_NOMATCH) {
        m_start = last + 1;
        return last < m_subject.size() ? Step::Continue : Step::Done;
    }
    return rc < 0 ? Step::Failed : TakeMatch();
}

Search::Step Search::TakeMatch() {
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(m_matcher.data.get());
    m_matches.Append(offsets);
    m_start = offsets[1] > offsets[0] ? offsets[1] : AfterCharacter(m_subject, offsets[1]);
    return m_global && m_start <= m_subject.size() ? Step::Continue : Step::Done;
}

std::size_t Search::LastStart() const {
    if (!m_deadline) {
        return m_subject.size();
    }
    const std::size_t next = WindowEnd(m_subject, m_start);
    return next < m_subject.size() ? next - 1 : m_subject.size();
}

} // namespace

std::optional<MatchList> FindAllMatches(const std::string& pattern, std::string_view subject,
                                        const SearchOptions& options) {
    return FindAllMatches(CompiledPattern(pattern, CompileOptions(options)), subject, options);
}

std::optional<MatchList> FindAllMatches(SharedCode code, std::string_view subject,
                                        const SearchOptions& options) {
    if (!code) {
        return std::nullopt;
    }
    std::optional<Matcher> matcher = MakeMatcher(std::move(code), subject, options);
    if (!matcher) {
        return std::nullopt;
    }
    return Search(*matcher, subject, options).Run();
}

} // namespace quill::regex_detail
