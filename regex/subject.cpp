#include "subject.h"

#include <algorithm>

#include "core/codepage.h"

namespace quill {

// A text converts back to the very same bytes unless some of them read as no character (U+FFFD):
// only then is the text itself kept, so a page-sized subject is not held twice.
Subject::Subject(Text text)
    : m_utf8(std::make_shared<const std::string>(ConvertGbkToUtf8(text))), m_end(m_utf8->size()) {
    if (m_utf8->find(kReplacementUtf8) != std::string::npos) {
        m_text = std::make_shared<const Text>(std::move(text));
    }
}

Subject Subject::OfUtf8(std::string utf8) {
    Subject subject;
    subject.m_utf8 = std::make_shared<const std::string>(std::move(utf8));
    subject.m_end = subject.m_utf8->size();
    return subject;
}

std::string_view Subject::Utf8() const {
    if (!m_utf8) {
        return {};
    }
    return std::string_view(*m_utf8).substr(m_begin, m_end - m_begin);
}

Text Subject::ToText() const {
    return m_text ? *m_text : ConvertUtf8ToGbk(Utf8());
}

Subject Subject::Part(std::size_t begin, std::size_t end) const {
    Subject part;
    part.m_utf8 = m_utf8;
    part.m_begin = m_begin + std::min(begin, Utf8().size());
    part.m_end = m_begin + std::min(std::max(begin, end), Utf8().size());
    return part;
}

} // namespace quill
