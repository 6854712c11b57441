// Rich-text markup in log texts: <color=red>..</color> (a colour name or #rrggbb), <size=N>..</size>,
// <b>..</b> and <i>..</i>. A terminal shows the colours, bold and italics as its own escape codes;
// everywhere else (files, pipes, the kept log lines) the markup is stripped.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string RichTextToTerminal(std::string_view text);
std::string StripRichText(std::string_view text);

} // namespace engine
