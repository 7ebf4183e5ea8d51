// What a gnuplot script or an HTML page does, apart from the texts it shows:
// two runs that differ only in the learner's name must give the same skeleton.
#pragma once

#include <string>
#include <vector>

namespace fuzz
{

// The script with every string literal replaced by an empty one of its kind
// and every comment by "#"; `strings` receives the literals' texts. Single
// quotes are read as gnuplot 5.4 reads them: two quotes stand for one, but a
// quote right after the opening quote or after such a pair ends the string;
// in double quotes an octal escape has up to four digits after a 0, else up
// to three.
inline std::string gp_skeleton(const std::string &s, std::vector<std::string> *strings = nullptr)
{
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '#') {
            out += '#';
            while (i < s.size() && s[i] != '\n') i++;
            continue;
        }
        if (c != '\'' && c != '"') {
            out += c;
            i++;
            continue;
        }
        std::string text;
        i++;
        bool after_quote = true; /* the opening quote */
        while (i < s.size() && s[i] != '\n') {
            if (c == '\'' && s[i] == '\'' && !after_quote && i + 1 < s.size() && s[i + 1] == '\'') {
                text += '\'';
                i += 2;
                after_quote = true;
                continue;
            }
            after_quote = false;
            if (c == '"' && s[i] == '\\' && i + 1 < s.size()) {
                const size_t most = s[i + 1] == '0' ? 4 : 3;
                size_t n = 0;
                int byte = 0;
                while (n < most && i + 1 + n < s.size() && s[i + 1 + n] >= '0' &&
                       s[i + 1 + n] <= '7')
                    byte = byte * 8 + (s[i + 1 + n++] - '0');
                text += n > 0 ? static_cast<char>(byte) : s[i + 1];
                i += 1 + (n > 0 ? n : 1);
            } else if (s[i] == c) {
                break;
            } else {
                text += s[i];
                i++;
            }
        }
        out += c;
        out += c;
        if (i < s.size() && s[i] == c) i++;
        if (strings) strings->push_back(text);
    }
    return out;
}

// The page's tags in order (texts between them left out).
inline std::string html_skeleton(const std::string &s)
{
    std::string out;
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string::npos) {
        if (s.compare(i, 4, "<!--") == 0) { /* a comment (the style sheet) is one mark */
            size_t j = s.find("-->", i);
            out += "<!---->\n";
            if (j == std::string::npos) break;
            i = j + 3;
            continue;
        }
        size_t j = s.find('>', i);
        if (j == std::string::npos) j = s.size() - 1;
        std::string tag = s.substr(i, j - i + 1);
        for (char &c : tag)
            if (c == '\n') c = ' ';
        out += tag + '\n';
        i = j + 1;
    }
    return out;
}

// Whether a string of the script makes gnuplot start a command: a data file
// name "<cmd" (plot, load), or "|cmd" where gnuplot writes (save, set output,
// set print, set table).
inline bool gp_runs_a_command(const std::string &script)
{
    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find('\n', at);
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> literals, strings;
        const std::string sk = gp_skeleton(line, &literals);
        /* literals joined by " . " make one string */
        for (size_t p = 0, n = 0; p < sk.size() && n < literals.size(); p++) {
            if (sk[p] != '\'' && sk[p] != '"') continue;
            if (!strings.empty() && p >= 3 && sk.compare(p - 3, 3, " . ") == 0)
                strings.back() += literals[n++];
            else
                strings.push_back(literals[n++]);
            p++; /* the closing quote */
        }
        const size_t code = line.find_first_not_of(" \t");
        const bool writes =
            code != std::string::npos &&
            (line.compare(code, 4, "save") == 0 || line.compare(code, 5, "set o") == 0 ||
             line.compare(code, 6, "set pr") == 0 || line.compare(code, 6, "set ta") == 0);
        for (const std::string &t : strings) {
            const size_t k = t.find_first_not_of(" \t");
            if (k == std::string::npos) continue;
            if (t[k] == '<' || (t[k] == '|' && writes)) return true;
        }
    }
    return false;
}

} // namespace fuzz
