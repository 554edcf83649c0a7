#include "gbk_code.h"

namespace quill {
namespace {

constexpr char32_t kFirstPrivateUse = 0xE000;

// The codes whose lead byte lies between the high bytes of `first` and `last` and whose trail
// byte lies between their low bytes, row by row.
struct CodeBlock {
    std::uint16_t first;
    std::uint16_t last;
};

// In Windows' order: the user-defined areas, then the codes GBK left unassigned.
constexpr CodeBlock kPrivateUseBlocks[] = {
    {0xAAA1, 0xAFFE}, {0xF8A1, 0xFEFE}, {0xA140, 0xA7A0}, {0xA2AB, 0xA2B0}, {0xA2E3, 0xA2E4},
    {0xA2EF, 0xA2F0}, {0xA2FD, 0xA2FE}, {0xA4F4, 0xA4FE}, {0xA5F7, 0xA5FE}, {0xA6B9, 0xA6C0},
    {0xA6D9, 0xA6DF}, {0xA6EC, 0xA6ED}, {0xA6F3, 0xA6F3}, {0xA6F6, 0xA6FE}, {0xA7C2, 0xA7D0},
    {0xA7F2, 0xA7FE}, {0xA896, 0xA8A0}, {0xA8BC, 0xA8BC}, {0xA8BF, 0xA8BF}, {0xA8C1, 0xA8C4},
    {0xA8EA, 0xA8FE}, {0xA958, 0xA958}, {0xA95B, 0xA95B}, {0xA95D, 0xA95F}, {0xA989, 0xA995},
    {0xA997, 0xA9A3}, {0xA9F0, 0xA9FE}, {0xD7FA, 0xD7FE}, {0xFE50, 0xFE7E}, {0xFE80, 0xFEA0},
};

} // namespace

std::vector<GbkPrivateUse> GbkPrivateUseCodes() {
    std::vector<GbkPrivateUse> codes;
    char32_t next = kFirstPrivateUse;
    for (const CodeBlock& block : kPrivateUseBlocks) {
        for (int lead = block.first >> 8; lead <= block.last >> 8; ++lead) {
            for (int trail = block.first & 0xFF; trail <= (block.last & 0xFF); ++trail) {
                if (IsGbkTrail(static_cast<unsigned char>(trail))) {
                    codes.push_back({static_cast<std::uint16_t>(lead << 8 | trail), next++});
                }
            }
        }
    }
    return codes;
}

} // namespace quill
