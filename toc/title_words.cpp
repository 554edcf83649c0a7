#include "toc/title_words.h"

#include "core/codepage.h"
#include "core/text_rules.h"

namespace quill {
namespace {

// "免费在线阅读" must go before "在线阅读", or "免费" would stay behind.
const char* const kTitleWords[] = {"章节列表", "最新章节", "章节目录", "免费在线阅读",
                                   "在线阅读", "手机阅读", "无弹窗"};

} // namespace

Text WithoutTitleWords(Text title) {
    for (const char* word : kTitleWords) {
        title = ReplaceText(title, Gbk(word), {});
    }
    return title;
}

} // namespace quill
