#include "tests/cases/case.h"

namespace cases {

const std::vector<std::string> kBaseBlock = {"PATH=Z:\\", "COMSPEC=Z:\\COMMAND.COM"};

Case make_case(std::string name, std::string program, std::vector<std::string> args) {
    Case c;
    c.name = std::move(name);
    c.program = std::move(program);
    c.args = std::move(args);
    return c;
}

std::vector<std::string> block_entries(const std::string& block) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < block.size() && block[at] != 0) {
        size_t end = block.find('\0', at);
        if (end == std::string::npos)
            end = block.size();
        out.push_back(block.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string dos_text(const std::string& host_text) {
    std::string s;
    for (char c : host_text) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    return s;
}

} // namespace cases
