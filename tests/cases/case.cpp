// SPDX-License-Identifier: MIT
#include "tests/cases/case.h"

namespace cases {

// With their NULs the two entries take 9 + 23 = 32 bytes, so a case's own entries start at offset
// 32.
const std::vector<std::string> kBaseBlock = {"PATH=Z:\\", "COMSPEC=Z:\\COMMAND.COM"};

Case make_case(std::string name, std::string program, std::vector<std::string> args) {
    Case c;
    c.name = std::move(name);
    c.program = std::move(program);
    c.args = std::move(args);
    return c;
}

// A "\r\n" already in the text would come out as "\r\r\n".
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
