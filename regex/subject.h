#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/text.h"

namespace quill {

// A text in the regex engine's form (UTF-8), converted from code page 936 once so that any
// number of searches, and the texts they leave, share it. Cheap to copy; never changes.
class Subject final {
  public:
    Subject() = default;
    explicit Subject(Text text);

    std::string_view Utf8() const;
    bool Empty() const { return Utf8().empty(); }
    // The text in code page 936; for a subject made from a text, that very text, byte for byte.
    Text ToText() const;
    // The bytes [begin, end) of Utf8(), sharing this subject's storage.
    Subject Part(std::size_t begin, std::size_t end) const;

  private:
    friend class RegexObject;
    // A text already in the engine's form: what a deletion left of a subject.
    static Subject OfUtf8(std::string utf8);

    std::shared_ptr<const Text> m_text;
    std::shared_ptr<const std::string> m_utf8;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

} // namespace quill
