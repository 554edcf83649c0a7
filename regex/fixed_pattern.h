#pragma once

#include <memory>
#include <string_view>

#include "core/text.h"

namespace quill {

// A pattern the program itself searches with, written in this UTF-8 source and compiled once
// when it is made: a search with it neither converts nor looks up its pattern. Safe to share
// between threads.
class FixedPattern final {
  public:
    explicit FixedPattern(std::string_view utf8, bool caseSensitive = false, bool multiline = true);
    ~FixedPattern();
    FixedPattern(const FixedPattern&) = delete;
    FixedPattern& operator=(const FixedPattern&) = delete;

    // The pattern in code page 936.
    const Text& PatternText() const { return m_text; }

  private:
    friend class RegexObject;
    struct Code;

    Text m_text;
    std::unique_ptr<const Code> m_code;
};

} // namespace quill
