#include "compiled_patterns.h"

#include <mutex>
#include <unordered_map>

#include "core/never_destroyed.h"
#include "dialect_translation.h"

namespace quill::regex_detail {
namespace {

// Far more than the fixed patterns and a user's filter rules; a program that keeps making new
// patterns starts the cache afresh rather than growing it without end.
constexpr std::size_t kMostCachedPatterns = 1024;

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, SharedCode> codes;
};

Cache& Patterns() {
    return NeverDestroyed<Cache>();
}

std::string KeyOf(const std::string& pattern, std::uint32_t options) {
    return std::to_string(options) + ':' + pattern;
}

SharedCode Compile(const std::string& pattern, std::uint32_t options) {
    CompileContextHandle context(pcre2_compile_context_create(nullptr));
    if (!context) {
        return nullptr;
    }
    // Pages and chapter texts break lines with CR LF: "." then never swallows the CR, and "$"
    // sits before the whole line break.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    // Translated here, once per pattern, rather than on every search.
    const std::string translated = TranslateDialect(pattern);
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(), options,
                      &error, &errorOffset, context.get());
    if (code == nullptr) {
        return nullptr;
    }
    // Without JIT the interpreter gives the same answers, only slower.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return SharedCode(
        code, [](const pcre2_code* done) { pcre2_code_free(const_cast<pcre2_code*>(done)); });
}

} // namespace

SharedCode CompiledPattern(const std::string& pattern, std::uint32_t options) {
    const std::string key = KeyOf(pattern, options);
    Cache& cache = Patterns();
    {
        std::lock_guard lock(cache.mutex);
        if (const auto found = cache.codes.find(key); found != cache.codes.end()) {
            return found->second;
        }
    }
    SharedCode code = Compile(pattern, options);
    if (!code) {
        return nullptr;
    }
    std::lock_guard lock(cache.mutex);
    if (cache.codes.size() >= kMostCachedPatterns) {
        cache.codes.clear();
    }
    return cache.codes.emplace(key, std::move(code)).first->second;
}

} // namespace quill::regex_detail
