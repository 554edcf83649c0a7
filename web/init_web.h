#pragma once

namespace quill {

// Sets up the HTTP library; call once at start-up before any thread fetches.
void InitWeb();

} // namespace quill
