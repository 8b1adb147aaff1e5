#include "tests/cases/case.h"

namespace cases {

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
