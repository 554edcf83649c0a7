/*
 * Builds anchor tags that point to a path and carry fixed code page 936 link texts; the continue
 * button also carries class ldgbtn.
 */
#include "continuation_links.h"

#include "core/codepage.h"

namespace quill::testing {

Text NextPageLink(const std::string& path) {
    return "<a href=\"" + path + "\">" + Gbk("下一页") + "</a>";
}

Text NextChapterLink(const std::string& path) {
    return "<a href=\"" + path + "\">" + Gbk("下一章") + "</a>";
}

Text ContinueButton(const std::string& path) {
    return "<a href=\"" + path + "\" class=\"ldgbtn\">" + Gbk("本章未完点击此处继续阅读") + "</a>";
}

} // namespace quill::testing
