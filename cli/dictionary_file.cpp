// cli/dictionary_file.cpp: which of the two kinds the file is, and its failure named.
#include "cli/dictionary_file.h"

#include "cli/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

Dictionary* loadDictionary(const std::string& path, bool cp1251, const CharClassTable& letters,
                           WordList& words, Lexicon& lexicon, Failure& failure, const Alphabet* alphabet) {
    const std::string why = whyUnreadable(path);
    if (!why.empty())
        return (failure = Failure{CliError::CannotReadWordList, path, why}, nullptr);
    memoryFor = "the word list " + path;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return (failure = Failure{CliError::CannotReadWordList, path, std::strerror(errno)}, nullptr);
    unsigned char start[8];
    const size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    // An empty file is no lexicon, as the tool window finds too, and no word list either.
    if (got == 0)
        return (failure = Failure{CliError::NotAWordList, path,
                                  "the file is empty: it is neither a word list nor a Morvane lexicon"},
                nullptr);
    if (Lexicon::hasMagic(start, got)) {
        const Lexicon::Status status = lexicon.load(path.c_str());
        if (status != Lexicon::Status::Loaded)
            return (failure = Failure{CliError::BadLexicon, path, Lexicon::describe(status)}, nullptr);
        return &lexicon;
    }
    return words.load(path, cp1251, letters, failure, alphabet) ? &words : nullptr;
}
