#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <string>

#include "core/codepage.h"

namespace quill {
namespace {

constexpr std::size_t kPageBytes = 1024 * 1024;

enum class Page { kValid, kInvalid, kRandom };

// Han paragraphs with markup, padded with spaces to exactly kPageBytes.
Text MakeValidPage() {
    const Text paragraph =
        Gbk("　　少年抬头望向远处的群山，心中默念着师父临别时的话语。") + "<br /><br />\r\n";
    Text page;
    while (page.size() + paragraph.size() <= kPageBytes) {
        page += paragraph;
    }
    page.resize(kPageBytes, ' ');
    return page;
}

// A fixed seed, so that every run reads the same bytes.
Text MakeRandomPage() {
    std::mt19937 random(936);
    Text page(kPageBytes, '\0');
    for (char& byte : page) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return page;
}

Text MakePage(Page page) {
    switch (page) {
    case Page::kValid:
        return MakeValidPage();
    case Page::kInvalid:
        return Text(kPageBytes, '\xFF');
    case Page::kRandom:
        return MakeRandomPage();
    }
    return {};
}

std::size_t CountCharacters(const std::string& utf8) {
    std::size_t count = 0;
    for (char byte : utf8) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }
    return count;
}

std::string Repeat(const std::string& unit, std::size_t count) {
    std::string result;
    result.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        result += unit;
    }
    return result;
}

// The length a UTF-8 lead byte announces; 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// No stray or missing continuation byte, no overlong form, no surrogate, nothing past U+10FFFF.
bool IsWellFormedUtf8(const std::string& utf8) {
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t at = 0; at < utf8.size();) {
        const int length = SequenceLength(bytes[at]);
        if (length == 0 || at + length > utf8.size()) {
            return false;
        }
        char32_t value = length == 1 ? bytes[at] : bytes[at] & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            if ((bytes[at + k] & 0xC0) != 0x80) {
                return false;
            }
            value = value << 6 | (bytes[at + k] & 0x3F);
        }
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

// What is wrong with `utf8` as the reading of `gbk`, or nothing.
std::string CheckDecoded(Page page, const Text& gbk, const std::string& utf8) {
    if (page == Page::kValid && ConvertUtf8ToGbk(utf8) != gbk) {
        return "valid text does not round-trip";
    }
    if (page == Page::kInvalid && utf8 != Repeat("\xEF\xBF\xBD", gbk.size())) {
        return "not one U+FFFD per invalid byte";
    }
    // Every unit of one or two bytes reads as one well-formed character.
    const std::size_t characters = CountCharacters(utf8);
    if (!IsWellFormedUtf8(utf8) || characters * 2 < gbk.size() || characters > gbk.size()) {
        return "characters lost or malformed";
    }
    return {};
}

// What is wrong with `gbk` as the encoding of `utf8`, or nothing.
std::string CheckEncoded(Page page, const std::string& utf8, const Text& gbk) {
    if (page == Page::kValid && gbk != MakePage(page)) {
        return "valid text does not round-trip";
    }
    if (page == Page::kInvalid && gbk != Text(kPageBytes, '?')) {
        return "not one \"?\" per U+FFFD";
    }
    // Each character becomes one character of code page 936, "?" when it has none.
    if (CountCharacters(ConvertGbkToUtf8(gbk)) != CountCharacters(utf8)) {
        return "characters lost";
    }
    return {};
}

void Report(benchmark::State& state, std::size_t bytes, const std::string& error) {
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_GbkToUtf8(benchmark::State& state, Page page) {
    const Text gbk = MakePage(page);
    std::string utf8;
    for (auto _ : state) {
        utf8 = ConvertGbkToUtf8(gbk);
        benchmark::DoNotOptimize(utf8.data());
    }
    Report(state, gbk.size(), CheckDecoded(page, gbk, utf8));
}

void BM_Utf8ToGbk(benchmark::State& state, Page page) {
    const std::string utf8 = ConvertGbkToUtf8(MakePage(page));
    Text gbk;
    for (auto _ : state) {
        gbk = ConvertUtf8ToGbk(utf8);
        benchmark::DoNotOptimize(gbk.data());
    }
    Report(state, utf8.size(), CheckEncoded(page, utf8, gbk));
}

BENCHMARK_CAPTURE(BM_GbkToUtf8, valid, Page::kValid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GbkToUtf8, all_ff, Page::kInvalid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GbkToUtf8, random, Page::kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8ToGbk, valid, Page::kValid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8ToGbk, all_ff, Page::kInvalid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8ToGbk, random, Page::kRandom)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quill
