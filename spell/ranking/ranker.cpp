/*
 * Scores the candidates against the typed word and returns them from the lowest score up. The
 * typing cost and the weights for a different length and for a space are added; those for a
 * matching sound key and for frequency are subtracted. Sorting comes before the removal of
 * spellings that differ only in case, because the removal keeps the first it meets.
 */
#include "spell/ranking/ranker.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Splits at spaces and takes the lowest level, so words of levels 7 and 3 give 3. Empty pieces are
// skipped, and a candidate with no word in it, or a null table, gives 0.
int FrequencyLevel(std::string_view word, const TWordFrequency* frequency) {
    if (!frequency) return 0;
    int level = TWordFrequency::MaxLevel;
    bool any = false;
    std::size_t start = 0;
    while (start <= word.size()) {
        std::size_t end = word.find(' ', start);
        if (end == std::string_view::npos) end = word.size();
        if (end > start) {
            level = std::min(level, frequency->Level(word.substr(start, end - start)));
            any = true;
        }
        start = end + 1;
    }
    return any ? level : 0;
}

} // namespace

std::vector<TRankedCandidate> RankCandidates(std::string_view typed,
                                             const std::vector<std::string>& candidates,
                                             const TWordFrequency* frequency,
                                             const TTypingWeights& weights) {
    std::vector<TRankedCandidate> ranked;
    ranked.reserve(candidates.size());
    const std::string typedSound = SoundKey(typed);
    for (const std::string& candidate : candidates) {
        // Only the exact spelling typed is dropped; one that differs in case stays a candidate.
        if (candidate.empty() || candidate == typed) continue;
        double score = TypingErrorCost(typed, candidate, weights);
        if (SoundKey(candidate) == typedSound) score -= weights.SoundsAlike;
        score -= weights.Frequency * FrequencyLevel(candidate, frequency);
        const double difference = static_cast<double>(
            typed.size() > candidate.size() ? typed.size() - candidate.size()
                                            : candidate.size() - typed.size());
        score += weights.Length * difference;
        if (candidate.find(' ') != std::string::npos) score += weights.Split;
        ranked.push_back({candidate, score});
    }
    // Stable, so equal scores keep the caller's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.Score < b.Score; });
    // A word the dictionary holds in two cases ("Associate", "associate") comes once, in the
    // spelling closest to what was typed: the cheapest, now first of its kind.
    std::unordered_set<std::string> seen;
    std::erase_if(ranked, [&](const TRankedCandidate& c) {
        return !seen.insert(FoldCase(c.Word)).second;
    });
    return ranked;
}
