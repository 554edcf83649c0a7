#pragma once

namespace quill {

// The HTTP request methods a fetch can use.
enum class Method { Get, Post, Head };

} // namespace quill
