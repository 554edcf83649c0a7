/*
 * Resolves a fuzzed link against a fuzzed site root and address, then percent-decodes the result
 * and the root, one with each flag value; no result is checked.
 */
#include "fuzz_input.h"
#include "web/links.h"
#include "web/percent_decode.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const Text link = input.next();
    const Text siteRoot = input.next();
    const Text address = input.next();
    PercentDecode(ResolveLink(link, siteRoot, address), true);
    PercentDecode(siteRoot, false);
    return 0;
}
