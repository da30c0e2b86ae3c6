// Words per second of a whole walk over a real text (the King James Bible, one verse per
// paragraph, repeated as needed) at 100,000 and 1,000,000 words: the string parser, the memo
// parser over the in-memory memo, and the memo parser over a QTextEdit through its adapter.
//
//   parser_bench <text file> [benchmark options]
//
// The QTextEdit is laid out (at 800 pixels, wrapping) before the walk is timed; that first layout
// and line table is timed once on its own and printed.

#include "tests/support/memocontrol.h"
#include "platform/qt/qteditcontrols.h"
#include "spell/parsers/editparsers.h"
#include "spell/parsers/textparsers.h"

#include <QApplication>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

std::vector<std::string> Paragraphs;

// The first `words` words of the text (repeated as often as needed), paragraphs joined by sep.
std::string Corpus(int words, const char* sep) {
    std::string out;
    int count = 0;
    for (std::size_t i = 0; count < words; i = (i + 1) % Paragraphs.size()) {
        std::istringstream in(Paragraphs[i]);
        std::string w, para;
        while (count < words && in >> w) {
            if (!para.empty()) para += ' ';
            para += w;
            ++count;
        }
        if (!out.empty()) out += sep;
        out += para;
    }
    return out;
}

int Walk(TParser& p) {
    std::string w;
    int n = 0;
    for (;;) {
        p.GetNextWord(w);
        if (p.Finished) return n;
        ++n;
    }
}

void Report(benchmark::State& state, int words) {
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words));
    state.counters["words"] = words;
}

void BM_StringParser(benchmark::State& state) {
    std::string text = Corpus(static_cast<int>(state.range(0)), "\r\n");
    int words = 0;
    for (auto _ : state) {
        TStringParser p(text);
        words = Walk(p);
    }
    Report(state, words);
}

void BM_MemoryMemoParser(benchmark::State& state) {
    TMemoryMemo memo;
    memo.Model.SetText(Corpus(static_cast<int>(state.range(0)), "\r\n"));
    memo.LineCount(); // lines laid out before the walk
    int words = 0;
    for (auto _ : state) {
        TCustomMemoParser p(&memo);
        words = Walk(p);
    }
    Report(state, words);
}

struct TTextEditFixture {
    QTextEdit Edit;
    std::unique_ptr<TQtTextEditMemo> Memo;
};

std::map<int, std::unique_ptr<TTextEditFixture>> TextEdits;

TTextEditFixture& TextEditOf(int words) {
    auto& f = TextEdits[words];
    if (!f) {
        f = std::make_unique<TTextEditFixture>();
        f->Edit.resize(800, 600);
        f->Edit.show();
        const auto t0 = std::chrono::steady_clock::now();
        f->Edit.setPlainText(QString::fromLatin1(Corpus(words, "\n").c_str()));
        const auto t1 = std::chrono::steady_clock::now();
        f->Memo = std::make_unique<TQtTextEditMemo>(&f->Edit);
        const int lines = f->Memo->LineCount();
        const auto t2 = std::chrono::steady_clock::now();
        using ms = std::chrono::duration<double, std::milli>;
        std::fprintf(stderr,
                     "QTextEdit, %d words: setPlainText %.0f ms; layout and line table %.0f ms "
                     "(%d displayed lines, %d paragraphs)\n",
                     words, ms(t1 - t0).count(), ms(t2 - t1).count(), lines,
                     f->Edit.document()->blockCount());
    }
    return *f;
}

void BM_QTextEditMemoParser(benchmark::State& state) {
    auto& f = TextEditOf(static_cast<int>(state.range(0)));
    int words = 0;
    for (auto _ : state) {
        TCustomMemoParser p(f.Memo.get());
        words = Walk(p);
    }
    Report(state, words);
}

// A check run that replaces one word in every thousand: each replacement changes the document,
// and the line table is brought up to date from the changed paragraph on.
void BM_QTextEditWithReplacements(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    QTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    const QString text = QString::fromLatin1(Corpus(words, "\n").c_str());
    int walked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.setPlainText(text);
        TQtTextEditMemo memo(&edit);
        memo.LineCount();
        state.ResumeTiming();
        TCustomMemoParser p(&memo);
        std::string w;
        walked = 0;
        for (;;) {
            p.GetNextWord(w);
            if (p.Finished) break;
            if (++walked % 1000 == 0) {
                p.SelectWord();
                p.ReplaceWord(w + "x");
            }
        }
    }
    Report(state, walked);
}

} // namespace

BENCHMARK(BM_StringParser)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryMemoParser)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextEditMemoParser)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextEditWithReplacements)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: parser_bench <text file> [benchmark options]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) Paragraphs.push_back(line);
    if (Paragraphs.empty()) {
        std::fprintf(stderr, "parser_bench: no text in %s\n", argv[1]);
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    TextEdits.clear();
    benchmark::Shutdown();
    return 0;
}
