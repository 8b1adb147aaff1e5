// SPDX-License-Identifier: MIT
// The example batch files name the parts of the flash part table, and the
// guides count their variables: a part added to the table and not to
// upgrade.sh, upgrade.bat or the guides (or one left behind there) fails
// here.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/blackbox/flash_parts.h"
#include "tests/blackbox/runner.h"

namespace {

// The words after `start` on the first line that begins with it; the line
// itself is the test's message when missing.
std::vector<std::string> words_after(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, start.size(), start) != 0)
            continue;
        std::istringstream in(line.substr(start.size()));
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        return words;
    }
    ADD_FAILURE() << "no line begins with " << start;
    return {};
}

// Each word up to `stop` (the whole word when it has none).
std::vector<std::string> cut_at(std::vector<std::string> words, char stop) {
    for (std::string& w : words)
        w = w.substr(0, w.find(stop));
    return words;
}

// The file with any CR bytes dropped, so that DOS line ends match too.
std::string example(const std::string& path) {
    std::string text = blackbox::read_file(blackbox::source_path(path));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

TEST(ExamplePartLists, UpgradeShNamesEveryPartAndItsImage) {
    const std::string script = example("examples/upgrade.sh");
    std::vector<std::string> parts = cut_at(words_after(script, "PARTS=("), ')');
    if (!parts.empty() && parts.back().empty())
        parts.pop_back(); // "RS )"
    EXPECT_EQ(parts, flash_parts::prefixes()) << "upgrade.sh's PARTS";
    for (const std::string& prefix : flash_parts::prefixes())
        EXPECT_NE(script.find("[" + prefix + "]="), std::string::npos)
            << "upgrade.sh's IMAGE has no file for " << prefix;
}

TEST(ExamplePartLists, UpgradeBatNamesEveryPartInEachStep) {
    const std::string bat = example("examples/dos/upgrade.bat");
    const std::vector<std::string> table = flash_parts::prefixes();
    EXPECT_EQ(cut_at(words_after(bat, "FILEVER "), ':'), table) << "upgrade.bat's FILEVER line";
    EXPECT_EQ(words_after(bat, "LVLSHOW "), table) << "upgrade.bat's LVLSHOW line";
    for (const std::string& prefix : table) {
        const std::string decision =
            "if \"%" + prefix + "RCMD%\"==\"Yes\" set UP=%UP% " + prefix + "\n";
        EXPECT_NE(bat.find(decision), std::string::npos)
            << "upgrade.bat decides nothing for " << prefix;
    }
}

// The most the kit's variables take in the environment, each "NAME=value"
// with its NUL: flashinv's at their rows' lengths (the form factor's longest
// text, UNKNOWN), filever's disk version at its 29 characters and "???" for
// each part's recommendation.
size_t most_environment_bytes() {
    size_t bytes = 0;
    for (const FlashPart& part : kFlashParts)
        bytes += flash_parts::variable(part).size() + 2 +
                 (part.kind == PartValueKind::form_factor ? 7 : part.data_length);
    for (const std::string& prefix : flash_parts::prefixes())
        bytes += (prefix + "DVN").size() + 2 + 29 + (prefix + "RCMD").size() + 2 + 3;
    return bytes;
}

// The readers' guides give the count of the kit's variables and the most
// they take, and the DOS guide names flashinv's variables.
TEST(ExamplePartLists, GuidesGiveTheVariablesAndTheirSpace) {
    const size_t count = kFlashPartCount + 2 * flash_parts::prefixes().size();
    const std::string variables = "The kit's " + std::to_string(count) + " variables take";
    const std::string most = "at most " + std::to_string(most_environment_bytes());
    for (const char* guide : {"README.md", "examples/dos/readme.txt"}) {
        std::string text = example(guide);
        std::replace(text.begin(), text.end(), '\n', ' ');
        EXPECT_NE(text.find(variables), std::string::npos) << guide << ": \"" << variables << "\"";
        EXPECT_NE(text.find(most), std::string::npos) << guide << ": \"" << most << "\"";
    }
    const std::string dos_guide = example("examples/dos/readme.txt");
    for (const std::string& name : flash_parts::variables())
        EXPECT_NE(dos_guide.find(name), std::string::npos) << "readme.txt does not name " << name;
}

} // namespace
