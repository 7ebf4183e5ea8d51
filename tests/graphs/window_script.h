// The script as a window terminal runs it: without the lines that also draw
// the SVG file and without the text terminal's version of the drawing.
#pragma once

#include <string>

namespace graph_test
{

inline std::string window_script(std::string s)
{
    const std::string svg = "if (strstrt(GPVAL_TERMINALS, ' svg ') > 0) {\n",
                      svg_end = "set term pop\n}\n";
    for (size_t at; (at = s.find(svg)) != std::string::npos;)
        s.erase(at, s.find(svg_end, at) + svg_end.size() - at);
    const std::string text = "if (GPVAL_TERM eq 'dumb') {\n", other = "} else {\n";
    for (size_t at; (at = s.find(text)) != std::string::npos;) {
        const size_t window = s.find(other, at) + other.size();
        const size_t end = s.find("}\n", window);
        s = s.substr(0, at) + s.substr(window, end - window) + s.substr(end + 2);
    }
    return s;
}

} // namespace graph_test
