#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

// Byte text in code page 936 (GBK). It holds no zero bytes by convention.
using Text = std::string;

// A growable array of Text. The system numbers elements from 1; in C++ element i lives at [i - 1].
using TextArray = std::vector<Text>;

// The line break of every multi-line text the program keeps, writes or sends.
inline constexpr char kCrLf[] = "\r\n";

// A byte buffer that may hold zero bytes, such as a response or request body.
using Bytes = std::vector<std::uint8_t>;

// The bytes without their zero bytes: a stray zero in a page must not cut off the rest.
Text TextFromBytes(const Bytes& bytes);
Bytes BytesFromText(const Text& text);

} // namespace quill
