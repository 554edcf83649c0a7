#include "regex_object.h"

#include "core/codepage.h"
#include "fixed_pattern_code.h"
#include "pattern_search.h"
#include "quote_marker.h"
#include "replacement.h"

namespace quill {

using regex_detail::MatchList;
using regex_detail::Span;

// The subject is kept once, in the engine's UTF-8 form; matches are offsets into it and become
// code page 936 only when asked for.
struct RegexObject::State {
    bool searched = false;
    Text pattern;
    Subject subject;
    MatchList matches;

    bool Take(std::optional<MatchList> found, const Subject& over) {
        if (!found) {
            return false;
        }
        searched = true;
        subject = over;
        matches = std::move(*found);
        return true;
    }

    bool Has(int matchIndex, int group) const {
        return searched && matchIndex >= 1 && matches.Contains(matchIndex - 1, group) &&
               matches.At(matchIndex - 1, group).present;
    }

    // Group `group` (0 = the whole match) of the 1-based match `matchIndex`.
    Subject Slice(int matchIndex, int group) const {
        if (!Has(matchIndex, group)) {
            return {};
        }
        const Span span = matches.At(matchIndex - 1, group);
        return subject.Part(span.begin, span.end);
    }

    // The subject without its matches, each piece passed through `convert`: a page-sized
    // subject is never held a second time in UTF-8 on its way to code page 936.
    template <typename Convert> std::string Kept(Convert convert) const {
        std::string kept;
        kept.reserve(subject.Utf8().size());
        regex_detail::WalkMatches(
            subject.Utf8(), matches, [&](std::string_view piece) { kept += convert(piece); },
            [](int) {});
        return kept;
    }
};

RegexObject::RegexObject() : m_state(std::make_unique<State>()) {}

RegexObject::~RegexObject() = default;

bool RegexObject::Create(const Text& pattern, const Text& subject, bool caseSensitive,
                         bool multiline, bool global, bool expandQuotes) {
    const Text expanded = expandQuotes ? ExpandQuoteMarkers(pattern) : pattern;
    return Create(expanded, Subject(subject), caseSensitive, multiline, global);
}

bool RegexObject::Create(const Text& pattern, const Subject& subject, bool caseSensitive,
                         bool multiline, bool global) {
    *m_state = State{};
    m_state->pattern = pattern;
    return m_state->Take(
        regex_detail::FindAllMatches(ConvertGbkToUtf8(pattern), subject.Utf8(),
                                     {caseSensitive, multiline, global, m_timeBudget}),
        subject);
}

bool RegexObject::Create(const FixedPattern& pattern, const Subject& subject, bool global) {
    *m_state = State{};
    m_state->pattern = pattern.PatternText();
    // The pattern was compiled with its own case and line options; only `global` is left.
    regex_detail::SearchOptions options;
    options.global = global;
    return m_state->Take(
        regex_detail::FindAllMatches(pattern.m_code->code, subject.Utf8(), options), subject);
}

void RegexObject::SetTimeBudget(std::chrono::milliseconds budget) {
    m_timeBudget = budget;
}

int RegexObject::MatchCount() const {
    return m_state->searched ? m_state->matches.Count() : 0;
}

Text RegexObject::SubMatchText(int matchIndex, int groupIndex) const {
    // Group 0 is the whole match, which this operation does not hand out.
    if (groupIndex < 1) {
        return {};
    }
    return m_state->Slice(matchIndex, groupIndex).ToText();
}

Subject RegexObject::SubMatchSubject(int matchIndex, int groupIndex) const {
    return groupIndex < 1 ? Subject() : m_state->Slice(matchIndex, groupIndex);
}

Text RegexObject::ReplaceMatches(const Text& replacement) const {
    if (!m_state->searched) {
        return {};
    }
    if (replacement.empty()) {
        return m_state->Kept(ConvertUtf8ToGbk);
    }
    return ConvertUtf8ToGbk(regex_detail::ReplaceAll(m_state->subject.Utf8(), m_state->matches,
                                                     ConvertGbkToUtf8(replacement)));
}

// Subjects hold only characters read from code page 936, and each of those comes back from
// code page 936 as it went in, but for U+FFFD (bytes that read as no character), which comes
// back as "?". Made so, the kept subject is the one the kept text would convert to.
Subject RegexObject::KeptSubject() const {
    if (!m_state->searched) {
        return {};
    }
    std::string kept = m_state->Kept([](std::string_view piece) { return piece; });
    if (kept.find(kReplacementUtf8) != std::string::npos) {
        kept = ConvertGbkToUtf8(ConvertUtf8ToGbk(kept));
    }
    return Subject::OfUtf8(std::move(kept));
}

Text RegexObject::MatchText(int matchIndex) const {
    return m_state->Slice(matchIndex, 0).ToText();
}

int RegexObject::SubMatchCount() const {
    return MatchCount() > 0 ? m_state->matches.GroupCount() : 0;
}

Text RegexObject::PatternText() const {
    return m_state->pattern;
}

} // namespace quill
