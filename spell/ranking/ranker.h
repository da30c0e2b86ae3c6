#pragma once
// Ranks suggestions by likelihood: each candidate's typing-error cost for the word the user typed,
// less what its frequency in everyday text makes likely. The cheapest comes first.

#include "spell/ranking/typingmodel.h"
#include "spell/ranking/wordfrequency.h"

#include <string>
#include <string_view>
#include <vector>

struct TRankedCandidate {
    std::string Word;
    double Score = 0; // lower is likelier
};

// Scores and orders the candidates (duplicates, ignoring case, keep their likeliest spelling); a
// candidate of two words ("a lot") is as frequent as its rarer word. frequency may be null.
std::vector<TRankedCandidate> RankCandidates(std::string_view typed,
                                             const std::vector<std::string>& candidates,
                                             const TWordFrequency* frequency,
                                             const TTypingWeights& weights = {});
