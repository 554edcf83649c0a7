/*
 * Maps the command line's page options onto the window's settings, with the address converted from
 * UTF-8 to code page 936 and the filter left off.
 */
#include "control_settings.h"

#include "core/codepage.h"

namespace quill::cli {

ControlSettings PageSettings(const CommandLine& line) {
    ControlSettings settings;
    settings.address = ConvertUtf8ToGbk(line.url);
    settings.transcode = line.transcode;
    settings.preprocess = line.preprocess;
    settings.utf8 = line.utf8;
    return settings;
}

} // namespace quill::cli
