// Writes a tool's manual page from a hand-written template and the tool's
// own --help text, so that the page's synopsis and switch table are the
// program's and cannot drift from it.
//
//   man_page_writer TOOL TEMPLATE OUTPUT VERSION
//
// The template is roff with three markers: @VERSION@ anywhere, and the lines
// @SYNOPSIS@ and @HELP@, replaced by the usage lines and by the rest of the
// help text. Help text layout read here: "usage: " lines (and lines that
// repeat the tool's name) first; then prose at column 0, entries as two
// blanks, a tag, two or more blanks and the text, and continuations indented
// deeper than two.
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool ReadFile(const char *name, std::string *text) {
    FILE *f = fopen(name, "rb");
    if (!f) return false;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, got);
    return fclose(f) == 0;
}

bool ReadHelp(const std::string &tool, std::string *text) {
    std::string command = "'" + tool + "' --help";
    FILE *p = popen(command.c_str(), "r");
    if (!p) return false;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, p)) > 0) text->append(buffer, got);
    return pclose(p) == 0 && !text->empty();
}

std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

size_t Indent(const std::string &line) {
    size_t n = line.find_first_not_of(' ');
    return n == std::string::npos ? line.size() : n;
}

std::string Trim(const std::string &s) {
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Text for roff: backslashes and hyphens escaped (a "\-" copies as the
// ASCII hyphen switches need), and a leading dot or quote kept from being
// read as a request.
std::string Roff(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::string BaseName(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct HelpPage {
    std::string synopsis;
    std::string body;
};

// Usage lines: "usage: quarv INPUT OUTPUT [switches]", then aligned lines
// that start with the tool's name again.
size_t ConvertSynopsis(const std::vector<std::string> &lines, const std::string &name, std::string *out) {
    const std::string prefix = "usage: ";
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        std::string text = Trim(lines[i]);
        if (i == 0 && text.compare(0, prefix.size(), prefix) == 0)
            text = Trim(text.substr(prefix.size()));
        else if (i == 0 || text.compare(0, name.size() + 1, name + " ") != 0)
            break;
        std::string arguments = text.size() > name.size() ? text.substr(name.size()) : "";
        *out += (i ? ".br\n" : "") + std::string("\\fB") + Roff(name) + "\\fR" + Roff(arguments) + "\n";
    }
    return i;
}

// An entry's text column is where its text starts on the tag line; lines
// indented beyond it (a sub-table inside an entry) keep their own line.
void ConvertBody(const std::vector<std::string> &lines, size_t first, std::string *out) {
    bool inEntry = false, paragraphPending = false, breakPending = false;
    size_t textColumn = 0;
    for (size_t i = first; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        size_t indent = Indent(line);
        if (indent == line.size()) {
            paragraphPending = !out->empty();
            continue;
        }
        if (indent == 2) {
            std::string rest = line.substr(2);
            size_t gap = rest.find("  ");
            std::string tag = gap == std::string::npos ? rest : rest.substr(0, gap);
            std::string text = gap == std::string::npos ? "" : Trim(rest.substr(gap));
            textColumn = gap == std::string::npos ? 0 : 2 + rest.find_first_not_of(' ', gap);
            *out += ".TP\n\\fB" + Roff(tag) + "\\fR\n";
            if (!text.empty()) *out += Roff(text) + "\n";
            inEntry = true;
            paragraphPending = breakPending = false;
        } else if (indent > 2 && inEntry && !paragraphPending) {
            if (textColumn == 0) textColumn = indent;
            bool nested = indent > textColumn;
            if (nested || breakPending) *out += ".br\n";
            *out += Roff(Trim(line)) + "\n";
            breakPending = nested;
        } else {
            if (inEntry || paragraphPending) *out += ".PP\n";
            *out += Roff(Trim(line)) + "\n";
            inEntry = paragraphPending = false;
        }
    }
}

HelpPage ConvertHelp(const std::string &help, const std::string &name) {
    std::vector<std::string> lines = SplitLines(help);
    HelpPage page;
    size_t bodyStart = ConvertSynopsis(lines, name, &page.synopsis);
    ConvertBody(lines, bodyStart, &page.body);
    return page;
}

std::string ReplaceAll(std::string text, const std::string &marker, const std::string &value) {
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    return text;
}

std::string FillTemplate(const std::string &page, const HelpPage &help, const std::string &version) {
    std::string out;
    for (const std::string &line : SplitLines(page)) {
        if (line == "@SYNOPSIS@")
            out += help.synopsis;
        else if (line == "@HELP@")
            out += help.body;
        else
            out += ReplaceAll(line, "@VERSION@", version) + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: man_page_writer TOOL TEMPLATE OUTPUT VERSION\n");
        return 2;
    }
    std::string help, page;
    if (!ReadHelp(argv[1], &help)) {
        fprintf(stderr, "man_page_writer: '%s --help' failed\n", argv[1]);
        return 1;
    }
    if (!ReadFile(argv[2], &page)) {
        fprintf(stderr, "man_page_writer: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string name = BaseName(argv[1]);
    std::string out = FillTemplate(page, ConvertHelp(help, name), argv[4]);
    FILE *f = fopen(argv[3], "wb");
    if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
        fprintf(stderr, "man_page_writer: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
