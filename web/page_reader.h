#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "core/text.h"

namespace quill {

// How a thread waits out a backoff between two tries. A download worker lends its place to
// another row meanwhile.
using BackoffWait = std::function<void(std::chrono::milliseconds)>;
void SleepThrough(std::chrono::milliseconds delay);

// A page as read: its body and the value of its Content-Type header (empty when the server
// sent none). Made from a body alone where the header is of no interest.
struct Page {
    Page(Text body = {}, Text contentType = {}) // NOLINT: a body alone is a page
        : body(std::move(body)), contentType(std::move(contentType)) {}
    Text body;
    Text contentType;
};

// The page at `address`, read as every part of the tool reads a page: the default GET of
// FetchPage, paced per host, with a transient failure (429, 500, 502, 503, 504, a closed or
// reset connection, a time-out, an empty body) tried again up to FetchLimits::attempts in all.
// All tries of the page end within FetchLimits::totalTimeoutMs of the first one's start: a try
// cut by that bound is not tried again. The empty page when it could not be read; its zero
// bytes are dropped.
Page ReadTypedPage(const Text& address, const BackoffWait& wait = SleepThrough);
// ReadTypedPage's body.
Text ReadPage(const Text& address, const BackoffWait& wait = SleepThrough);

// Where a reader of several pages gets each page: ReadPage from the web, or pages held in
// memory where only the work on them is of interest.
using PageSource = std::function<Page(const Text& address)>;
// ReadTypedPage with `wait` between tries.
PageSource WebPages(BackoffWait wait = SleepThrough);

} // namespace quill
