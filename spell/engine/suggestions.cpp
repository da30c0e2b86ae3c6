// TSuggester: the immediate suggestions from the dictionaries, the case matching, and the
// background generator.

#include "platform/application.h"
#include "platform/listbox.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/dictionaries/elisions.h"
#include "spell/engine/checkrun.h"
#include "spell/engine/dialogpresenter.h"
#include "spell/engine/rankedsuggestions.h"
#include "spell/engine/suggester.h"
#include "spell/engine/suggestiontarget.h"
#include "spell/engine/wordcheck.h"

// ---- Dictionaries ----------------------------------------------------------------------------

void TSuggester::SuggestFromDictionaries(const std::string& word, TStringList& list) {
    const TDialogPresenter& presenter = *FOwner.FPresenter;
    TDialogControl* bridge = presenter.DialogCreated() ? presenter.DialogControl() : nullptr;
    TSpellDialogForm* hourGlass = bridge && FOwner.DialogHourGlass ? presenter.Dialog() : nullptr;
    if (bridge) bridge->SuggestStart();
    if (hourGlass) hourGlass->SetHourGlass(true);
    const auto& dictionaries = FOwner.MainDictionaries();
    if (FOwner.RunOptions().Contains(soPrimaryOnly)) {
        if (!dictionaries.empty()) FindNearWordsKeepingElision(*dictionaries.front(), word, list);
    } else {
        for (const auto& dictionary : dictionaries)
            FindNearWordsKeepingElision(*dictionary, word, list);
    }
    if (bridge) bridge->SuggestEnd();
    if (hourGlass) hourGlass->SetHourGlass(false);
}

void TSuggester::SuggestInto(const std::string& word, TSuggestionTarget& target) {
    target.Collect([&](TStringList& list) { SuggestFromDictionaries(word, list); });
}

void TSuggester::MatchCase(std::string& s, std::string_view original) {
    auto raise = [](char& c) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    };
    std::size_t n = original.size();
    for (std::size_t i = 0; i < n; ++i)
        if (original[i] >= 'A' && original[i] <= 'Z' && i < s.size()) raise(s[i]);
    if (s.size() > n && n > 0 && s[n - 1] >= 'A' && s[n - 1] <= 'Z')
        for (std::size_t i = n; i < s.size(); ++i)
            raise(s[i]);
}

void TSuggester::MatchCaseList(TStringList& list, const std::string& original) {
    list.SetSorted(false);
    for (int i = 0; i < list.Count(); ++i) {
        std::string s = list[i];
        if (FOwner.GetLowerCase(s) != s) continue; // proper names keep their capitals
        if (FOwner.OnMatchCase)
            FOwner.OnMatchCase(&FOwner, s, original);
        else
            MatchCase(s, original);
        list.SetString(i, std::move(s));
    }
    list.SetSorted(true);
}

void TSuggester::ImmediateSuggestions() {
    TStringList list;
    const std::string& w = FOwner.FRun->CurrentWord();
    if (FOwner.RankSuggestions) {
        list = RankedSuggestions(FOwner, w, FOwner.FMaxSuggestions);
    } else {
        std::string lower = FOwner.GetLowerCase(w);
        if (lower != w) {
            SuggestFromDictionaries(lower, list);
            MatchCaseList(list, w);
        }
        SuggestFromDictionaries(w, list);
    }
    TDialogControl* bridge = FOwner.FPresenter->DialogControl();
    if (bridge && bridge->Suggestions()) bridge->Suggestions()->SetItems(list);
}

// ---- The generator ---------------------------------------------------------------------------

bool TSuggester::ProcessPendingMessages() {
    Application().ProcessMessages();
    return !FStopSuggesting;
}

void TSpellChecker::GenerateSuggestions(const std::string& word, TStringList& list,
                                        bool firstLevel) {
    TStringListTarget target(list);
    FSuggester->GenerateInto(word, target, firstLevel);
}

void TSuggester::GenerateInto(const std::string& w, TSuggestionTarget& list, bool firstLevel) {
    // Every candidate but a split is at most two letters shorter than the word: past the longest
    // dictionary word only a split can find words, while the other steps' work would grow with
    // the cube of the length (a word of 8,000 letters froze the window). Past twice that length
    // nothing is tried.
    const bool onlySplits = w.size() > MaxDictionaryWordLength + 2;
    if (w.size() > 2 * MaxDictionaryWordLength) {
        FGeneratorDone = false;
        return;
    }
    const std::string alphabet = FOwner.BuildWordCharacters();
    const int n = static_cast<int>(w.size());
    const int letters = static_cast<int>(alphabet.size());
    const int half = letters / 2;
    const int limit = FOwner.FMaxSuggestions;
    const std::string capitals = FOwner.FRun->CurrentWord();
    FGeneratorDone = false;

    std::string& x = FCandidate; // the candidate under test, its buffer reused
    std::string inserted;        // W with one letter inserted (stage 2)
    std::string shortened;       // W with one letter deleted
    std::string replaced;        // W with one letter replaced

    // Tries the candidate in x; false when the generator is to end (list full).
    auto tryCandidate = [&](bool matchCase) {
        if (!FOwner.FWords->IsKnown(x) || list.Contains(x)) return true;
        std::string found = x;
        if (matchCase) MatchCase(found, capitals);
        list.Append(found);
        if (list.Count() > limit) {
            FGeneratorDone = true;
            return false;
        }
        return true;
    };
    auto stopped = [&] {
        if (FStopSuggesting) FGeneratorDone = true;
        return FGeneratorDone;
    };
    auto yield = [&] { ProcessPendingMessages(); };
    auto sz = [](int i) { return static_cast<std::size_t>(i); };
    // The candidates that edit makes of a copy of base, for k = 0 .. count - 1, each after the
    // stop test (edit returns false when k gives none). False when the generator is to end.
    // The stop flag only changes while messages are processed, so testing it at every candidate
    // ends a step exactly where a test at its outer loop would.
    auto tryEdits = [&](const std::string& base, int count, bool matchCase, auto&& edit) {
        for (int k = 0; k < count; ++k) {
            if (stopped()) return false;
            x = base;
            if (!edit(x, sz(k))) continue;
            if (!tryCandidate(matchCase)) return false;
        }
        return true;
    };

    if (firstLevel && !onlySplits) {
        // 1a: one letter in the other case; no case matching.
        if (!tryEdits(w, n, false, [](std::string& s, std::size_t i) {
                char& c = s[i];
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
                else
                    return false;
                return true;
            }))
            return;
        yield();
        // 1b: neighbours swapped.
        if (!tryEdits(w, n - 1, true, [](std::string& s, std::size_t i) {
                std::swap(s[i], s[i + 1]);
                return true;
            }))
            return;
        yield();
        // 1c: one letter deleted.
        if (!tryEdits(w, n, true, [](std::string& s, std::size_t i) {
                s.erase(i, 1);
                return true;
            }))
            return;
        yield();
        // 1d: a letter inserted after character i.
        for (int i = 0; i < n; ++i) {
            yield();
            if (!tryEdits(w, letters, true, [&](std::string& s, std::size_t j) {
                    s.insert(sz(i + 1), 1, alphabet[j]);
                    return true;
                }))
                return;
        }
        // 1e: one letter replaced.
        for (int i = 0; i < n; ++i)
            if (!tryEdits(w, letters, true, [&](std::string& s, std::size_t j) {
                    s[sz(i)] = alphabet[j];
                    return true;
                }))
                return;
        yield();
        // 1f: letters two apart swapped.
        if (n > 2) {
            if (!tryEdits(w, n - 2, true, [](std::string& s, std::size_t i) {
                    std::swap(s[i], s[i + 2]);
                    return true;
                }))
                return;
            yield();
        }
        // 1g: two letters deleted.
        if (n > 4) {
            for (int i = 0; i < n; ++i) {
                shortened = w;
                shortened.erase(sz(i), 1);
                if (!tryEdits(shortened, n - 1, true, [](std::string& s, std::size_t j) {
                        s.erase(j, 1);
                        return true;
                    }))
                    return;
            }
            yield();
        }
    }
    if (firstLevel) {
        // 1h: split in two words.
        if (n > 3) {
            for (int k = 2; k <= n - 2; ++k) {
                if (stopped()) return;
                std::string_view left(w.data(), sz(k));
                std::string_view right(w.data() + k, sz(n - k));
                if (!FOwner.FWords->IsKnown(left) || !FOwner.FWords->IsKnown(right)) continue;
                x.assign(left);
                x += ' ';
                x.append(right);
                if (list.Contains(x)) continue;
                std::string found = x;
                MatchCase(found, capitals);
                list.Append(found);
                if (list.Count() > limit) {
                    FGeneratorDone = true;
                    return;
                }
            }
        }
    }

    if (onlySplits) return;

    // Stage 2: two changes, with the first half of the alphabet (some loops one letter fewer).
    // The first three insert a letter at every position (before the first character too), yield
    // and test the stop flag, then make their second change to that word with body.
    auto afterEachInsertion = [&](auto&& body) {
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j < half; ++j) {
                yield();
                if (stopped()) return false;
                inserted = w;
                inserted.insert(sz(i), 1, alphabet[sz(j)]);
                if (!body()) return false;
            }
        }
        return true;
    };
    // 2a: insert, then delete.
    if (n > 2 && !afterEachInsertion([&] {
            return tryEdits(inserted, n + 1, true, [](std::string& s, std::size_t k) {
                s.erase(k, 1);
                return true;
            });
        }))
        return;
    // 2b: insert, then replace.
    if (n > 1 && !afterEachInsertion([&] {
            for (int k = 0; k <= n; ++k)
                if (!tryEdits(inserted, half - 1, true, [&](std::string& s, std::size_t m) {
                        s[sz(k)] = alphabet[m];
                        return true;
                    }))
                    return false;
            return true;
        }))
        return;
    // 2c: insert twice.
    if (n > 1 && !afterEachInsertion([&] {
            for (int k = 0; k <= n + 1; ++k) {
                yield();
                if (!tryEdits(inserted, half - 1, true, [&](std::string& s, std::size_t m) {
                        s.insert(sz(k), 1, alphabet[m]);
                        return true;
                    }))
                    return false;
            }
            return true;
        }))
        return;
    // 2d: delete, then replace.
    if (n > 2) {
        for (int i = 0; i < n; ++i) {
            shortened = w;
            shortened.erase(sz(i), 1);
            for (int j = 0; j < n - 1; ++j) {
                yield();
                if (!tryEdits(shortened, half, true, [&](std::string& s, std::size_t m) {
                        s[sz(j)] = alphabet[m];
                        return true;
                    }))
                    return;
            }
        }
    }
    // 2e: replace twice.
    if (n > 2) {
        for (int i = 0; i < n; ++i) {
            for (int m = 0; m < half - 1; ++m) {
                replaced = w;
                replaced[sz(i)] = alphabet[sz(m)];
                for (int k = 0; k < n; ++k) {
                    if (k == i) continue;
                    yield();
                    if (!tryEdits(replaced, half - 1, true, [&](std::string& s, std::size_t p) {
                            s[sz(k)] = alphabet[p];
                            return true;
                        }))
                        return;
                }
            }
        }
    }
}

void TSuggester::RunBackgroundSuggestions(const std::string& word, bool firstLevel) {
    const TDialogPresenter& presenter = *FOwner.FPresenter;
    if (!presenter.DialogControl() || !presenter.DialogControl()->Suggestions()) return;
    FStopSuggesting = false;
    FSuggesting = true;
    const std::string caption = FOwner.LanguageText(ltDialogCaption);
    const std::string dots = FOwner.LanguageText(ltSuggesting);
    if (!dots.empty() && presenter.Dialog()) presenter.Dialog()->SetCaption(caption + " " + dots);
    presenter.DialogControl()->BackgroundStart();

    TListBoxTarget target(*presenter.DialogControl()->Suggestions());
    GenerateInto(word, target, firstLevel);

    // Messages let through meanwhile may have freed the dialog.
    if (presenter.DialogControl()) presenter.DialogControl()->BackgroundEnd();
    if (!dots.empty() && presenter.Dialog()) presenter.Dialog()->SetCaption(caption);
    FSuggesting = false;
    if (FStopSuggesting) {
        FStopSuggesting = false;
        FOwner.DialogAction(FPendingAction);
    }
}

void TSpellChecker::SuggestFromDictionaries(const std::string& word, TStringList& list) {
    FSuggester->SuggestFromDictionaries(word, list);
}
void TSpellChecker::MatchCase(std::string& s, std::string_view original) {
    TSuggester::MatchCase(s, original);
}
void TSpellChecker::MatchCaseList(TStringList& list, const std::string& original) {
    FSuggester->MatchCaseList(list, original);
}
