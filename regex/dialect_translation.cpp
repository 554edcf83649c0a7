#include "dialect_translation.h"

#include <string_view>

namespace quill::regex_detail {
namespace {

// Escaped letters that PCRE2 reads as the dialect does. \B is one only outside a class; \C is
// passed on for PCRE2 to refuse, as it could end a match inside a character.
constexpr std::string_view kSharedEscapeLetters = "bfnrtC";
constexpr std::string_view kClassEscapeLetters = "dDwWsS";
constexpr char kHexDigits[] = "0123456789abcdef";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool Contains(std::string_view letters, char c) {
    return letters.find(c) != std::string_view::npos;
}

// Where the class opening at `open` ends: at its "]" or at the end of the pattern. As in the
// dialect, a "]" right after "[" or "[^" closes the class.
std::size_t ClassClose(const std::string& pattern, std::size_t open) {
    std::size_t at = open + 1;
    if (at < pattern.size() && pattern[at] == '^') {
        ++at;
    }
    while (at < pattern.size() && pattern[at] != ']') {
        at += pattern[at] == '\\' ? 2 : 1;
    }
    return at;
}

// The pattern's capture groups: a back-reference may name any of them, even a later one.
int CountCaptureGroups(const std::string& pattern) {
    int count = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '\\') {
            ++at;
        } else if (pattern[at] == '[') {
            at = ClassClose(pattern, at);
        } else if (pattern[at] == '(' && (at + 1 == pattern.size() || pattern[at + 1] != '?')) {
            ++count;
        }
    }
    return count;
}

// Length of the quantifier "{n}", "{n,}" or "{n,m}" at `open`, 0 when none starts there.
std::size_t QuantifierLength(const std::string& pattern, std::size_t open) {
    std::size_t at = open + 1;
    const auto skipDigits = [&] {
        const std::size_t first = at;
        while (at < pattern.size() && IsDigit(pattern[at])) {
            ++at;
        }
        return at > first;
    };
    if (!skipDigits()) {
        return 0;
    }
    if (at < pattern.size() && pattern[at] == ',') {
        ++at;
        skipDigits();
    }
    return at < pattern.size() && pattern[at] == '}' ? at + 1 - open : 0;
}

// One left-to-right pass that copies what PCRE2 reads alike and rewrites the rest.
class Translator final {
  public:
    explicit Translator(const std::string& pattern)
        : m_pattern(pattern), m_groupCount(CountCaptureGroups(pattern)) {}

    std::string Run();

  private:
    bool AtEnd(std::size_t ahead = 0) const { return m_at + ahead >= m_pattern.size(); }
    char Peek(std::size_t ahead = 0) const { return AtEnd(ahead) ? '\0' : m_pattern[m_at + ahead]; }
    void Copy(std::size_t length);
    void CopyCharacter();
    void TranslateBrace();
    void TranslateClass();
    void TranslateClassRange();
    bool TranslateClassAtom();
    bool TranslateEscape(bool inClass);
    void TranslateLetterEscape(bool inClass);
    void TakeLetterAsItself();
    void TranslateControlEscape();
    void TranslateHexEscape(std::size_t digits);
    void TranslateDecimalEscape(bool inClass);
    std::size_t BackReferenceDigits() const;
    void TranslateOctalEscape();
    void AppendHexEscape(unsigned value);

    const std::string& m_pattern;
    const int m_groupCount;
    std::size_t m_at = 0;
    std::string m_out;
};

std::string Translator::Run() {
    while (!AtEnd()) {
        switch (Peek()) {
        case '\\':
            TranslateEscape(false);
            break;
        case '[':
            TranslateClass();
            break;
        case '{':
            TranslateBrace();
            break;
        default:
            Copy(1);
        }
    }
    return std::move(m_out);
}

void Translator::Copy(std::size_t length) {
    m_out.append(m_pattern, m_at, length);
    m_at += length;
}

void Translator::CopyCharacter() {
    std::size_t length = 1;
    while (IsContinuationByte(Peek(length))) {
        ++length;
    }
    Copy(length);
}

// A "{" that opens no quantifier is a brace; PCRE2 from 10.43 reads "{,n}" and "{ n }" as
// quantifiers.
void Translator::TranslateBrace() {
    if (const std::size_t length = QuantifierLength(m_pattern, m_at)) {
        Copy(length);
        return;
    }
    m_out += "\\{";
    ++m_at;
}

void Translator::TranslateClass() {
    Copy(1);
    if (Peek() == '^') {
        Copy(1);
    }
    while (!AtEnd() && Peek() != ']') {
        TranslateClassRange();
    }
    if (!AtEnd()) {
        Copy(1);
    }
}

// One member, or a range of two. A range with a class escape at either end is no range in the
// dialect but the escape, a hyphen and the other end; PCRE2 would refuse it.
void Translator::TranslateClassRange() {
    const bool fromClassEscape = TranslateClassAtom();
    if (Peek() != '-' || AtEnd(1) || Peek(1) == ']') {
        return;
    }
    ++m_at;
    const std::size_t hyphen = m_out.size();
    m_out += '-';
    if (TranslateClassAtom() || fromClassEscape) {
        m_out.insert(hyphen, 1, '\\');
    }
}

// One member of a class; true when it is a class escape such as \d.
bool Translator::TranslateClassAtom() {
    const char c = Peek();
    if (c == '\\') {
        return TranslateEscape(true);
    }
    // A hyphen that joins nothing is escaped so that PCRE2 cannot take it for a range, and a
    // "[" so that it cannot open a POSIX class such as [:alpha:].
    if (c == '-' || c == '[') {
        m_out += '\\';
    }
    CopyCharacter();
    return false;
}

// The escape at the backslash; true when it is a class escape such as \d.
bool Translator::TranslateEscape(bool inClass) {
    const char c = Peek(1);
    if (AtEnd(1) || !(IsDigit(c) || IsAsciiLetter(c))) {
        // Any other character stands for itself in both; a lone final backslash is refused by
        // both.
        Copy(1);
        if (!AtEnd()) {
            CopyCharacter();
        }
        return false;
    }
    if (IsDigit(c)) {
        TranslateDecimalEscape(inClass);
        return false;
    }
    if (Contains(kClassEscapeLetters, c)) {
        Copy(2);
        return true;
    }
    TranslateLetterEscape(inClass);
    return false;
}

void Translator::TranslateLetterEscape(bool inClass) {
    const char letter = Peek(1);
    if (letter == 'x' || letter == 'u') {
        TranslateHexEscape(letter == 'x' ? 2 : 4);
    } else if (letter == 'v') {
        // PCRE2 reads \v as any vertical space.
        AppendHexEscape(0x0B);
        m_at += 2;
    } else if (letter == 'c') {
        TranslateControlEscape();
    } else if (Contains(kSharedEscapeLetters, letter) || (letter == 'B' && !inClass)) {
        Copy(2);
    } else {
        // The dialect gives other letters no meaning.
        TakeLetterAsItself();
    }
}

void Translator::TakeLetterAsItself() {
    m_out += Peek(1);
    m_at += 2;
}

// \c and a letter is a control character in both; without a letter, the backslash stands for
// itself.
void Translator::TranslateControlEscape() {
    if (IsAsciiLetter(Peek(2))) {
        Copy(3);
        return;
    }
    m_out += "\\\\";
    ++m_at;
}

// \xhh and \uhhhh as written (kDialectOptions reads them as the dialect does); without all
// their digits, the letter alone.
void Translator::TranslateHexEscape(std::size_t digits) {
    for (std::size_t i = 0; i < digits; ++i) {
        if (!IsHexDigit(Peek(2 + i))) {
            TakeLetterAsItself();
            return;
        }
    }
    Copy(2 + digits);
}

// Outside a class, digits that name a group are a back-reference, written \g{n} so that no
// digit after it can join the number; other digits are an octal escape, and 8 or 9 the digit.
void Translator::TranslateDecimalEscape(bool inClass) {
    ++m_at;
    if (const std::size_t digits = inClass ? 0 : BackReferenceDigits()) {
        m_out += "\\g{" + m_pattern.substr(m_at, digits) + "}";
        m_at += digits;
    } else if (IsOctalDigit(Peek())) {
        TranslateOctalEscape();
    } else {
        Copy(1);
    }
}

// How many of the digits at m_at name a group: both of two when they do, else the first alone
// when it does (the second is then a literal digit), else none.
std::size_t Translator::BackReferenceDigits() const {
    const int first = Peek() - '0';
    if (first == 0) {
        return 0;
    }
    if (IsDigit(Peek(1)) && first * 10 + (Peek(1) - '0') <= m_groupCount) {
        return 2;
    }
    return first <= m_groupCount ? 1 : 0;
}

// Up to three octal digits, three only while the value stays below 0400, written in hex.
void Translator::TranslateOctalEscape() {
    const std::size_t most = Peek() <= '3' ? 3 : 2;
    unsigned value = 0;
    for (std::size_t read = 0; read < most && IsOctalDigit(Peek()); ++read) {
        value = value * 8 + static_cast<unsigned>(Peek() - '0');
        ++m_at;
    }
    AppendHexEscape(value);
}

// A code point below 0x100 as \xhh.
void Translator::AppendHexEscape(unsigned value) {
    m_out += "\\x";
    m_out += kHexDigits[value >> 4];
    m_out += kHexDigits[value & 0xF];
}

} // namespace

std::string TranslateDialect(const std::string& pattern) {
    return Translator(pattern).Run();
}

} // namespace quill::regex_detail
