#pragma once

namespace quill {

// The one T of the process, made at first use and never destroyed: detached download workers
// may still use it while the program ends.
template <typename T> T& NeverDestroyed() {
    static T* const object = new T;
    return *object;
}

} // namespace quill
