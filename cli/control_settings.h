#pragma once

#include "command_line.h"
#include "core/text.h"

namespace quill::cli {

// The settings that the window takes from its address box, check boxes and filter box.
struct ControlSettings {
    Text address;
    bool transcode = false;
    bool preprocess = false;
    bool filterEnabled = false;
    Text filterRules; // lines joined by CR LF
    bool utf8 = false;
};

// The address, page options and book encoding of `line`, the filter off.
ControlSettings PageSettings(const CommandLine& line);

} // namespace quill::cli
