#include "toc/book_title.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/codepage.h"
#include "core/text_rules.h"
#include "document/element.h"
#include "toc/title_words.h"

namespace quill {
namespace {

// Where a page title's site suffix or second part begins.
const char* const kSeparators[] = {"_",  "|", "-",  "—",  "–",  ",",        "，",
                                   "、", " ", "\t", "\r", "\n", "\xC2\xA0", "\xE3\x80\x80"};

// Words that hold a shorter title word: removed first, so that no piece of them stays behind.
const char* const kLongTitleWords[] = {"最新章节列表", "最新章节目录", "全文阅读"};

// The book marks around a name, as in 《书名》.
constexpr std::string_view kOpenMark = "《";
constexpr std::string_view kCloseMark = "》";

std::string_view WithoutLeadingSeparators(std::string_view text) {
    for (bool cut = true; cut;) {
        cut = false;
        for (const char* separator : kSeparators) {
            if (text.starts_with(separator)) {
                text.remove_prefix(std::string_view(separator).size());
                cut = true;
            }
        }
    }
    return text;
}

std::string_view FirstPart(std::string_view text) {
    text = WithoutLeadingSeparators(text);
    std::size_t cut = text.size();
    for (const char* separator : kSeparators) {
        cut = std::min(cut, text.find(separator));
    }
    text = text.substr(0, cut);
    if (text.starts_with(kOpenMark) && text.ends_with(kCloseMark) &&
        text.size() > kOpenMark.size() + kCloseMark.size()) {
        text = text.substr(kOpenMark.size(), text.size() - kOpenMark.size() - kCloseMark.size());
    }
    return text;
}

Text NameOf(const xmlNode* element) {
    if (element == nullptr) {
        return {};
    }
    Text name = ConvertUtf8ToGbk(FirstPart(TextContent(element)));
    for (const char* word : kLongTitleWords) {
        name = ReplaceText(name, Gbk(word), {});
    }
    return WithoutTitleWords(std::move(name));
}

} // namespace

Text BookTitleOf(const xmlNode* root) {
    Text title = NameOf(FirstElementNamed(root, "title"));
    return title.empty() ? NameOf(FirstElementNamed(root, "h1")) : title;
}

} // namespace quill
