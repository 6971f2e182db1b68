// SPDX-License-Identifier: GPL-3.0-or-later
// What the bash completion offers for an option's value: the words of a fixed set, or
// files of some kinds, or values the tool itself lists (with a title each). A subcommand names them where it adds its options; without a
// hint a value completes as any file name. --port needs none: its values are read from
// the port map when the user presses Tab.
#pragma once

#include <CLI/CLI.hpp>

#include <map>
#include <string>
#include <vector>

namespace cli {

class CompletionHints {
public:
    struct Hint {
        std::vector<std::string> words;       // a fixed set of values
        std::vector<std::string> extensions;  // files ending in one of these (no dot), and folders
        // Values the tool lists when run with these words: one "value<TAB>title" line
        // each. The options named in passOn are given along when the line has them.
        std::vector<std::string> listedBy;
        std::vector<std::string> passOn;
    };

    void offerWords(const CLI::Option* option, std::vector<std::string> words);
    void offerFiles(const CLI::Option* option, std::vector<std::string> extensions);
    void offerListed(const CLI::Option* option, std::vector<std::string> listedBy, std::vector<std::string> passOn);
    // nullptr when the option has no hint.
    const Hint* of(const CLI::Option* option) const;

private:
    std::map<const CLI::Option*, Hint> hints_;
};

// "1s, 2s, 5s" -> {"1s", "2s", "5s"}: the lists the help texts show, as words.
std::vector<std::string> WordsOfList(const std::string& list);

}  // namespace cli
