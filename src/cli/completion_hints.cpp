/*
 * Keeps, for each command-line option, what shell completion may offer for it, keyed by the
 * option's address; a repeated call for an option replaces the earlier values of that kind and
 * leaves the others.
 */
#include "cli/completion_hints.h"

#include <sstream>

namespace cli {

void CompletionHints::offerWords(const CLI::Option* option, std::vector<std::string> words) {
    hints_[option].words = std::move(words);
}

void CompletionHints::offerFiles(const CLI::Option* option, std::vector<std::string> extensions) {
    hints_[option].extensions = std::move(extensions);
}

void CompletionHints::offerListed(const CLI::Option* option, std::vector<std::string> listedBy,
                                  std::vector<std::string> passOn) {
    hints_[option].listedBy = std::move(listedBy);
    hints_[option].passOn = std::move(passOn);
}

const CompletionHints::Hint* CompletionHints::of(const CLI::Option* option) const {
    const auto it = hints_.find(option);
    // Uses find, not [], so asking about an option without hints adds no entry.
    return it == hints_.end() ? nullptr : &it->second;
}

std::vector<std::string> WordsOfList(const std::string& list) {
    std::vector<std::string> words;
    std::stringstream in(list);
    for (std::string word; std::getline(in, word, ',');) {
        const auto first = word.find_first_not_of(' ');
        // Parts that are empty or blank are dropped: "a, ,b" gives "a" and "b".
        if (first == std::string::npos) continue;
        words.push_back(word.substr(first, word.find_last_not_of(' ') - first + 1));
    }
    return words;
}

}  // namespace cli
