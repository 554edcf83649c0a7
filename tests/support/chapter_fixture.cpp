/*
 * Builds the text of test chapters and pages by concatenating code page 936 pieces and ASCII
 * markup.
 */
#include "chapter_fixture.h"

#include "core/codepage.h"
#include "core/text_rules.h"

namespace quill::testing {

Text ChapterTitle(int chapter) {
    // For chapter 12 this gives 第12章, with ASCII digits between the two Han characters.
    return Gbk("第") + DecimalText(chapter) + Gbk("章");
}

Text ChapterBody(int chapter) {
    return Gbk("正文") + DecimalText(chapter) + Gbk("，春眠不觉晓，处处闻啼鸟。");
}

std::string ChapterPage(const std::string& text, const std::string& after,
                        const std::string& charset) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\"><title>t</title></head><body>\r\n<div class=\"nav\">nav</div>\r\n" +
           "<div id=\"content\">" + text + "</div>\r\n" + after + "\r\n</body></html>";
}

Text StoredChapter(int chapter, const Text& text) {
    // The title appears twice, each time ending with CR LF, followed by the text and a final CR
    // LF.
    return ChapterTitle(chapter) + "\r\n" + ChapterTitle(chapter) + "\r\n" + text + "\r\n";
}

} // namespace quill::testing
