// Runs of automatic replacements that change a word's length, made the way the check loop makes
// them (undo record, select, replace, next word behind the replacement):
//
//   BM_StringParserRun/<MB>/<misspelled every n words>/<yields>
//                                  "teh" -> "thee" over a string of 1, 2 or 4 MB, with the
//                                  replacements held back as the check loop lets the parser
//                                  (HoldEdits); yields 1: the text is made whole every 33rd
//                                  word, where the loop draws a yield to the host's messages;
//                                  yields 2: only at the drawn yields the loop's pacer lets go
//   BM_QTextEditRun/<replacements>/<yields>   the same through the memo parser over a
//                                  QTextEdit laid out at 800 pixels, wrapping
//   BM_QTextEditCursorsAlone/<replacements>   the same edits through text cursors alone
//
// The text is made here: ordinary words in paragraphs of 60, with "teh" every n words. A run
// whose time grows with the square of the text shows up as a rising time per replacement.
//
//   replace_bench [benchmark options]

#include "platform/qt/qteditcontrols.h"
#include "spell/engine/checkrunpacer.h"
#include "spell/parsers/editparsers.h"
#include "spell/parsers/textparsers.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr const char* Vocabulary[] = {
    "and",   "the",   "of",      "that", "shall",  "unto",  "he",    "they",   "which", "his",
    "lord",  "them",  "said",    "for",  "land",   "house", "people", "before", "came",  "children",
    "water", "going", "morning", "over", "country", "great", "hand",  "upon",   "day",   "word"};
constexpr int ParagraphWords = 60;

// At least `bytes` of text with "teh" as every `gap`-th word; paragraphs end with `separator`.
std::string Text(std::size_t bytes, int gap, const char* separator) {
    std::string out;
    out.reserve(bytes + 64);
    for (int i = 1; out.size() < bytes; ++i) {
        out += i % gap == 0 ? "teh" : Vocabulary[(i * 7) % std::size(Vocabulary)];
        out += i % ParagraphWords == 0 ? separator : " ";
    }
    return out;
}

enum class TYields { None, EveryDrawn, Paced };

// The check loop's automatic replacement of every "teh"; returns the number made. With
// yields, the held replacements are made every 33rd word, as where the loop draws a yield,
// or only where its pacer lets the drawn yield go.
int ReplaceAll(TParser& p, TYields yields = TYields::None) {
    int replaced = 0;
    int words = 0;
    const TYieldPacer::TNow steadyClock;
    TYieldPacer pacer(steadyClock);
    pacer.Restart();
    p.HoldEdits = true;
    for (std::string_view w = p.NextWordView(); !p.Finished; w = p.NextWordView()) {
        if (w == "teh") {
            p.CurrentWord.assign(w);
            p.AddUndo();
            p.SetUndoKind(ukAutomaticReplace);
            p.SelectWord();
            p.ReplaceWord("thee");
            ++replaced;
        }
        // After the word, as the loop yields: the view of it goes with the held text.
        if (yields == TYields::None || ++words % 33 != 0) continue;
        if (yields == TYields::Paced && !pacer.Due()) continue;
        p.ApplyHeldEdits();
        pacer.Shown();
        pacer.Yielded();
    }
    p.HoldEdits = false;
    return replaced;
}

void Report(benchmark::State& state, int replaced) {
    state.counters["replacements"] = replaced;
    state.counters["per_replacement"] = benchmark::Counter(
        static_cast<double>(replaced) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StringParserRun(benchmark::State& state) {
    const std::string original =
        Text(static_cast<std::size_t>(state.range(0)) << 20, static_cast<int>(state.range(1)),
             "\r\n");
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = original;
        state.ResumeTiming();
        TStringParser p(text);
        replaced = ReplaceAll(p, static_cast<TYields>(state.range(2)));
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, replaced);
}

void BM_QTextEditRun(benchmark::State& state) {
    const int replacements = static_cast<int>(state.range(0));
    const auto yields = static_cast<TYields>(state.range(1));
    constexpr int gap = 10;
    // Words of five characters and a space on average: enough text for the replacements asked.
    const QString text = QString::fromLatin1(
        Text(static_cast<std::size_t>(replacements) * gap * 6, gap, "\n").c_str());
    QTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.setPlainText(text);
        TQtTextEditMemo memo(&edit);
        memo.LineCount(); // laid out and its lines read before the run, as after a first walk
        state.ResumeTiming();
        TCustomMemoParser p(&memo);
        replaced = ReplaceAll(p, yields);
    }
    Report(state, replaced);
}

// The same replacements made straight through text cursors, one edit block each, without the
// memo or the parser: the floor the document and its layout set under BM_QTextEditRun.
void BM_QTextEditCursorsAlone(benchmark::State& state) {
    const int replacements = static_cast<int>(state.range(0));
    constexpr int gap = 10;
    const QString text = QString::fromLatin1(
        Text(static_cast<std::size_t>(replacements) * gap * 6, gap, "\n").c_str());
    QTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.setPlainText(text);
        edit.document()->documentLayout()->documentSize(); // laid out, as the memo leaves it
        state.ResumeTiming();
        replaced = 0;
        int shift = 0;
        for (qsizetype at = text.indexOf(QLatin1String("teh")); at >= 0;
             at = text.indexOf(QLatin1String("teh"), at + 3)) {
            QTextCursor c(edit.document());
            c.setPosition(static_cast<int>(at) + shift);
            c.setPosition(static_cast<int>(at) + shift + 3, QTextCursor::KeepAnchor);
            c.beginEditBlock();
            c.insertText(QStringLiteral("thee"));
            c.endEditBlock();
            ++shift;
            ++replaced;
        }
    }
    Report(state, replaced);
}

} // namespace

BENCHMARK(BM_StringParserRun)
    ->ArgsProduct({{1, 2, 4}, {35, 4}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextEditRun)
    ->ArgsProduct({{5000, 20000}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextEditCursorsAlone)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
