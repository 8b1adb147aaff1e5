// SPDX-License-Identifier: MIT
// The example batch files name the parts of the flash part table: a part
// added to the table and not to upgrade.sh or upgrade.bat (or one left
// behind there) fails here.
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

} // namespace
