#pragma once

#include "core/controls.h"
#include "core/text.h"
#include "regex/subject.h"

namespace quill {

// Deletes every match of every rule (one per line of the filter box), rule after rule. A rule
// the engine rejects, or one that runs out of its time on the text, is skipped.
Subject ApplyFilterRules(const Subject& text, const Controls& controls);
Text ApplyFilterRules(const Text& text, const Controls& controls);

} // namespace quill
