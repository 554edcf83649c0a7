/*
 * Converts between the core's Text and QString through UTF-8, using ConvertGbkToUtf8 and
 * ConvertUtf8ToGbk; the Lines pair also swaps kCrLf line breaks with Qt's "\n".
 */
#include "qt_text.h"

#include "core/codepage.h"
#include "core/text_rules.h"

namespace quill {

QString ToQString(const Text& text) {
    return QString::fromStdString(ConvertGbkToUtf8(text));
}

Text ToText(const QString& text) {
    return ConvertUtf8ToGbk(text.toStdString());
}

QString ToQStringLines(const Text& text) {
    return ToQString(ReplaceText(text, kCrLf, "\n"));
}

Text ToTextLines(const QString& text) {
    QString lines = text;
    // The copy is needed because QString::replace changes its own object and the argument is
    // const.
    return ToText(lines.replace(QLatin1Char('\n'), QLatin1String(kCrLf)));
}

} // namespace quill
