#pragma once

#include <chrono>
#include <functional>

#include "core/text.h"

namespace quill {

// How a thread waits out a backoff between two tries. A download worker lends its place to
// another row meanwhile.
using BackoffWait = std::function<void(std::chrono::milliseconds)>;
void SleepThrough(std::chrono::milliseconds delay);

// The page at `address`, read as every part of the tool reads a page: the default GET of
// FetchPage, paced per host, with a transient failure (429, 500, 502, 503, 504, a closed or
// reset connection, a time-out, an empty body) tried again up to FetchLimits::attempts in all.
// All tries of the page end within FetchLimits::totalTimeoutMs of the first one's start: a try
// cut by that bound is not tried again. The empty text when the page could not be read; its
// zero bytes are dropped.
Text ReadPage(const Text& address, const BackoffWait& wait = SleepThrough);

// Where a reader of several pages gets each page: ReadPage from the web, or pages held in
// memory where only the work on them is of interest.
using PageSource = std::function<Text(const Text& address)>;
// ReadPage with `wait` between tries.
PageSource WebPages(BackoffWait wait = SleepThrough);

} // namespace quill
