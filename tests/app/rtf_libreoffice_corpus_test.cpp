// Documents written by LibreOffice (tests/data/rtf/libreoffice/: each one exported directly, its
// export exported again, and via DOCX) read as LibreOffice reads them: the same text, and the
// formats of the table below. Each row is checked on the document as read, and again after
// Wren saved and reloaded it.
//
// A row whose flag is off is one Wren does not meet yet: it still runs, and prints what fails
// (or that it passes now and its flag can be switched on), but does not fail the test.

#include "app/formats/rtf/rtfreader.h"
#include "app/formats/rtf/rtfwriter.h"
#include "tests/app/rtf_libreoffice_corpus.h"
#include "tests/app/rtf_testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTextFrame>
#include <QTextTable>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace lo_corpus;

// The macro must expand to a string literal, because it is joined to the path at compile time.
const QString CorpusDir = QStringLiteral(WREN_TEST_DATA_DIR "/rtf/libreoffice");
// Suffixes between the document name and the extension: "table" gives table.rtf,
// table.reexport.rtf and table.docx.rtf, with a .txt beside each. A new flavour needs both files
// for each source, or the test stops at its ASSERT.
const char* const Flavours[] = {"", ".reexport", ".docx"};

// What a row sees: the document, Wren's RTF of it, and LibreOffice's text of the original.
struct TCase {
    // The members are references, so the document, bytes and text must outlive the case.
    const QTextDocument& Doc;
    // Usually the RTF written from Doc, but LibreOffice's own file when the test first tries an
    // RTF check on the original.
    const QByteArray& Written;
    const QString& LoText;
};

// Problems found by a row; none means it is met.
class TProblems {
public:
    // Records a failure and carries on, so one run can report several. A check whose later steps
    // depend on the condition has to return by itself.
    void Need(bool ok, const QString& what) {
        if (!ok) List << what;
    }
    // The messages in the order they were found; RunRow takes an empty list as a pass.
    QStringList List;
};

// One row of the table, filled by position, so the order of the fields matters. ChecksRtf stands
// last with a default so that rows about the document can leave it out.
struct TExpectation {
    // Must equal the base name of a .fodt source exactly, because the test picks the rows of a
    // document by this string.
    const char* Document; // the corpus name
    const char* What;
    bool ReaderSupports;    // met by the document as Wren reads it
    bool RoundTripSupports; // met again after Wren saved and reloaded it
    // Takes plain functions and lambdas alike. It is called for each flavour, on the document as
    // read and as reloaded, so it must keep no state between calls.
    std::function<void(const TCase&, TProblems&)> Check;
    bool ChecksRtf = false; // looks at the RTF only, so LibreOffice's own file must meet it
};

// Counts any weight from DemiBold up as bold, so the checks do not depend on one exact weight.
bool Bold(const QTextCharFormat& f) {
    return f.fontWeight() >= QFont::DemiBold;
}

// Where the document keeps its page: Wren holds the paper and margins it was read with as a
// document property in twips (the editor lays out without pages); here in pixels at 96 per inch.
double TwipsToPixels(int twips) {
    // An inch is 1440 twips or 96 pixels, so 15 twips make a pixel: a paper width of 11906 gives
    // about 793.7. The floating-point factor keeps the fraction.
    return twips * 96.0 / 1440.0;
}
// The result is in the same unit as Cm(), so the two can be compared directly.
QSizeF PageSize(const QTextDocument& doc) {
    const TPageSetup page = DocumentPageSetup(doc);
    return {TwipsToPixels(page.PaperWidth), TwipsToPixels(page.PaperHeight)};
}
// The frame format merely carries four numbers to the caller; it is not applied to the document.
QTextFrameFormat PageMargins(const QTextDocument& doc) {
    const TPageSetup page = DocumentPageSetup(doc);
    QTextFrameFormat margins;
    margins.setLeftMargin(TwipsToPixels(page.MarginLeft));
    margins.setRightMargin(TwipsToPixels(page.MarginRight));
    margins.setTopMargin(TwipsToPixels(page.MarginTop));
    margins.setBottomMargin(TwipsToPixels(page.MarginBottom));
    return margins;
}

// Compares line by line without list labels, since Qt keeps these out of a block's text while
// LibreOffice's export writes them into the line. Empty lines and outer spaces do not count on
// either side.
void CheckText(const TCase& c, TProblems& p) {
    const QString diff = LineDiff(WrenLines(c.Doc), LoTextLines(c.LoText));
    p.Need(diff.isEmpty(), "text differs from LibreOffice's: " + diff);
}

// Both sides become strings such as "2 a) text". The level is the list format's indent on Wren's
// side and the leading spaces divided by four on LibreOffice's, so eight spaces are level 2.
void CheckListLabels(const TCase& c, TProblems& p) {
    const QString diff = LineDiff(WrenListItems(c.Doc), LoListItems(c.LoText));
    p.Need(diff.isEmpty(), "list items (level label text) differ: " + diff);
}

// Finds the table through the paragraph that is exactly "Fruit", then checks its shape, cell
// texts, header weight and the paragraph that follows.
void CheckTable(const TCase& c, TProblems& p) {
    const QTextBlock first = BlockIs(c.Doc, "Fruit");
    // currentTable() is null when the cursor stands outside a table, so a missing paragraph and
    // one that is not in a table end in the same message.
    QTextTable* table = first.isValid() ? QTextCursor(first).currentTable() : nullptr;
    p.Need(table, "no paragraph \"Fruit\" in a QTextTable");
    // The steps below dereference the table.
    if (!table) return;
    p.Need(table->rows() == 2 && table->columns() == 3,
           QStringLiteral("table is %1x%2, not 2x3").arg(table->rows()).arg(table->columns()));
    const char* cells[2][3] = {{"Fruit", "Colour", "Price"}, {"Apple", "Red", "1.20"}};
    // The bounds are the smaller of expected and actual size, so a table of the wrong shape is
    // reported above and its existing cells are still compared, without asking for cells it lacks.
    for (int r = 0; r < std::min(2, table->rows()); ++r)
        for (int col = 0; col < std::min(3, table->columns()); ++col) {
            const QTextTableCell cell = table->cellAt(r, col);
            QTextCursor begin = cell.firstCursorPosition();
            // Selects from the first to the last position in the cell. If the cell held two
            // paragraphs, the selection would contain a separator and the comparison would fail.
            begin.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            p.Need(begin.selectedText() == cells[r][col],
                   QStringLiteral("cell %1,%2 is \"%3\", not \"%4\"")
                       .arg(r)
                       .arg(col)
                       .arg(begin.selectedText(), cells[r][col]));
        }
    // AllOf is false for text that is not found, so a lost header cell fails here too.
    p.Need(AllOf(c.Doc, "Colour", Bold), "header row not bold");
    // The negation sits inside the test on purpose: !AllOf(..., Bold) would also pass with "Apple"
    // missing or only partly bold.
    p.Need(AllOf(c.Doc, "Apple", [](const auto& f) { return !Bold(f); }), "body row bold");
    const QTextBlock after = BlockWith(c.Doc, "Text after the table.");
    // Validity is tested first, since a paragraph that was not found would also have no table and
    // would look correct.
    p.Need(after.isValid() && !QTextCursor(after).currentTable(),
           "\"Text after the table.\" is not a paragraph after the table");
}

// Each character of the first occurrence must carry the exact target, so a link that covers just
// part of the text fails.
void CheckLink(const TCase& c, TProblems& p, const QString& text, const QString& href) {
    p.Need(AllOf(c.Doc, text,
                 [&](const QTextCharFormat& f) { return f.isAnchor() && f.anchorHref() == href; }),
           QStringLiteral("\"%1\" is not a link to %2").arg(text, href));
}

// Collects the pictures in document order, then compares the decoded pixels and the displayed size
// separately, as a picture may be scaled.
void CheckPictures(const TCase& c, TProblems& p) {
    std::vector<QTextImageFormat> pictures;
    for (QTextBlock b = c.Doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    pictures.push_back(it.fragment().charFormat().toImageFormat());
    // The count is taken from fragment lengths: Qt joins neighbouring characters of equal format
    // into one fragment, so two identical pictures side by side would be a single fragment of
    // length 2.
    p.Need(pictures.size() == 2, QStringLiteral("%1 pictures, not 2").arg(pictures.size()));
    // The loop below indexes two entries.
    if (pictures.size() != 2) return;
    struct Shown {
        QSize Image;
        QSizeF Size;
    };
    // Image is in pixels of the file, Size in document units. The first picture is 64 by 48 pixels
    // but shown at 4 by 3 cm, about 151.2 by 113.4 units.
    const Shown expected[] = {{{64, 48}, {Cm(4), Cm(3)}}, {{48, 48}, {Cm(2), Cm(2)}}};
    for (int i = 0; i < 2; ++i) {
        const QImage image = DocumentImage(c.Doc, pictures[i]);
        p.Need(image.size() == expected[i].Image, QStringLiteral("picture %1 decodes to %2x%3")
                                                      .arg(i)
                                                      .arg(image.width())
                                                      .arg(image.height()));
        // Allows 1.5 units instead of Near's usual 0.75, so small rounding of the size is
        // accepted.
        p.Need(Near(pictures[i].width(), expected[i].Size.width(), 1.5) &&
                   Near(pictures[i].height(), expected[i].Size.height(), 1.5),
               QStringLiteral("picture %1 shown at %2x%3")
                   .arg(i)
                   .arg(pictures[i].width())
                   .arg(pictures[i].height()));
    }
}

// Looks for the hex of the source files in the RTF, so decoding and encoding a picture again would
// fail even if it looked the same. The blip word must also come after the last \pict before the
// data.
void CheckBlips(const TCase& c, TProblems& p) {
    const QByteArray jpeg = ReadTestFile(CorpusDir + "/sources/photo.jpg");
    const QByteArray png = ReadTestFile(CorpusDir + "/sources/picture.png");
    p.Need(HasBlip(c.Written, "jpegblip", jpeg), "the JPEG is not written back as it came");
    p.Need(HasBlip(c.Written, "pngblip", png), "the PNG is not written back as it came");
}

// The meaning of `height` depends on `type`: percent for ProportionalHeight, pixels for
// FixedHeight. A paragraph that is not found has a default format, whose single line height
// matches neither type.
void CheckLineHeight(const TCase& c, TProblems& p, const QString& text, int type, double height) {
    const QTextBlockFormat f = BlockWith(c.Doc, text).blockFormat();
    p.Need(f.lineHeightType() == type && Near(f.lineHeight(), height),
           QStringLiteral("\"%1\": line height type %2 height %3, not %4 %5")
               .arg(text)
               .arg(f.lineHeightType())
               .arg(f.lineHeight())
               .arg(type)
               .arg(height));
}

// Checks the numbers in the RTF text itself, in twips. A centimetre is about 566.9 twips, so the
// 2.5 cm left margin is 1417 and the 3 cm bottom margin 1701.
void CheckPageWritten(const TCase& c, TProblems& p) {
    const struct {
        const char* Word;
        int Twips;
    } words[] = {{"\\paperw", 11906}, {"\\paperh", 16838}, {"\\margl", 1417},
                 {"\\margr", 850},    {"\\margt", 1134},   {"\\margb", 1701}};
    for (const auto& w : words) {
        const int value = ControlParameter(c.Written, w.Word);
        // Two twips of slack absorb rounding between units. A missing control word comes back as
        // -1 and is far outside it.
        p.Need(std::abs(value - w.Twips) <= 2,
               QStringLiteral("written %1%2, not %3").arg(w.Word).arg(value).arg(w.Twips));
    }
}

// clang-format off
const TExpectation Expectations[] = {
    // The text of each document, one row each so that each can be switched on alone.
    {"footnotes", "text as LibreOffice's", true, true, CheckText},
    {"links", "text as LibreOffice's", true, true, CheckText},
    {"lists", "text as LibreOffice's", true, true, CheckText},
    {"page", "text as LibreOffice's", true, true, CheckText},
    {"pagebreak", "text as LibreOffice's", true, true, CheckText},
    {"pictures", "text as LibreOffice's", true, true, CheckText},
    {"shading", "text as LibreOffice's", true, true, CheckText},
    {"smallcaps", "text as LibreOffice's", true, true, CheckText},
    {"spacing", "text as LibreOffice's", true, true, CheckText},
    {"superscript", "text as LibreOffice's", true, true, CheckText},
    {"table", "text as LibreOffice's", true, true, CheckText},
    {"tabs", "text as LibreOffice's", true, true, CheckText},
    {"underline", "text as LibreOffice's", true, true, CheckText},

    {"table", "a 2x3 QTextTable with a bold header row, text after it", true, true, CheckTable},

    {"links", "links keep their targets: web, mail, text that is not a URL", true, true,
     [](const TCase& c, TProblems& p) {
         // Covers three kinds of link: text equal to its target, an address whose target gains
         // "mailto:", and text unlike its target.
         CheckLink(c, p, "https://www.example.com/wren/", "https://www.example.com/wren/");
         CheckLink(c, p, "help@example.com", "mailto:help@example.com");
         CheckLink(c, p, "the manual", "https://www.example.org/manual.html");
         // The trailing space is part of the search, so a link that starts one character too early
         // is noticed.
         p.Need(AllOf(c.Doc, "Read ", [](const auto& f) { return !f.isAnchor(); }),
                "text before a link is a link");
     }},

    {"footnotes", "footnote marks are superscript numbers in the text", true, true,
     [](const TCase& c, TProblems& p) {
         // The note's number directly follows the word in the paragraph text, so the last
         // character found is the mark and the first belongs to the word.
         for (const char* mark : {"birds1", "loudly2"}) {
             const std::vector<QTextCharFormat> f = FormatsOf(c.Doc, mark);
             // The empty test must come first, because back() and front() on an empty vector are
             // undefined.
             p.Need(!f.empty() && f.back().verticalAlignment() ==
                                      QTextCharFormat::AlignSuperScript &&
                        f.front().verticalAlignment() == QTextCharFormat::AlignNormal,
                    QStringLiteral("mark of \"%1\" not superscript").arg(mark));
         }
     }},
    {"footnotes", "footnotes are written back as footnotes with their text", true, true,
     [](const TCase& c, TProblems& p) {
         // Finding the text somewhere in the file is not enough: it must stand before the brace
         // that closes the \footnote group, so a note flattened into the body fails.
         for (const char* note : {"Family Troglodytidae.", "For their size."})
             p.Need(InGroupOf(c.Written, "\\footnote", note),
                    QStringLiteral("\"%1\" not written in a \\footnote").arg(note));
     }, true},

    {"lists", "list items with LibreOffice's levels and labels (1. a) • ◦)", true, true,
     CheckListLabels},

    {"superscript", "superscript and subscript (E = mc2, H2O)", true, true,
     [](const TCase& c, TProblems& p) {
         // Builds a test for one alignment. The inner lambda copies `a`, since it outlives the
         // call that made it.
         const auto align = [](QTextCharFormat::VerticalAlignment a) {
             return [a](const QTextCharFormat& f) { return f.verticalAlignment() == a; };
         };
         // Stops before the 2, so it catches a superscript that spreads back over the base text.
         p.Need(AllOf(c.Doc, "E = mc", align(QTextCharFormat::AlignNormal)), "base line moved");
         const std::vector<QTextCharFormat> mc2 = FormatsOf(c.Doc, "mc2");
         // The last format of "mc2" is that of the 2.
         p.Need(!mc2.empty() && align(QTextCharFormat::AlignSuperScript)(mc2.back()),
                "the 2 of mc2 not superscript");
         const std::vector<QTextCharFormat> h2o = FormatsOf(c.Doc, "H2O");
         // The size test guards the indexes: 1 is the digit and 2 is the O, which must be back on
         // the base line.
         p.Need(h2o.size() == 3 && align(QTextCharFormat::AlignSubScript)(h2o[1]) &&
                    align(QTextCharFormat::AlignNormal)(h2o[2]),
                "the 2 of H2O not subscript alone");
     }},

    {"spacing", "space before and after paragraphs", true, true,
     [](const TCase& c, TProblems& p) {
         const QTextBlockFormat spaced = BlockWith(c.Doc, "Space before").blockFormat();
         // In pixels, 0.5 cm is about 18.9 and 0.25 cm about 9.4, far enough apart for Near's 0.75
         // to tell the two margins from each other if they were swapped.
         p.Need(Near(spaced.topMargin(), Cm(0.5)) && Near(spaced.bottomMargin(), Cm(0.25)),
                QStringLiteral("space before %1 after %2, not %3 %4")
                    .arg(spaced.topMargin())
                    .arg(spaced.bottomMargin())
                    .arg(Cm(0.5))
                    .arg(Cm(0.25)));
         const QTextBlockFormat plain = BlockWith(c.Doc, "Plain.").blockFormat();
         // Compared with exact zero, so spacing that leaks from the neighbouring paragraph or a
         // default margin is caught.
         p.Need(plain.topMargin() == 0 && plain.bottomMargin() == 0, "plain paragraph spaced");
     }},
    {"spacing", "line spacing: 1.5, double, exactly 0.7 cm", true, true,
     [](const TCase& c, TProblems& p) {
         // Proportional heights are percentages, so 150 is one and a half lines; the fixed height
         // below is a length, 0.7 cm or about 26.5 pixels.
         CheckLineHeight(c, p, "One and a half", QTextBlockFormat::ProportionalHeight, 150);
         CheckLineHeight(c, p, "Double spaced", QTextBlockFormat::ProportionalHeight, 200);
         CheckLineHeight(c, p, "Exactly 0.7", QTextBlockFormat::FixedHeight, Cm(0.7));
         const QTextBlockFormat plain = BlockWith(c.Doc, "Plain.").blockFormat();
         // Single spacing can be held as no line height at all or as 100 percent; both look the
         // same, so both are accepted.
         p.Need(plain.lineHeightType() == QTextBlockFormat::SingleHeight ||
                    (plain.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
                     plain.lineHeight() == 100),
                "plain paragraph not single spaced");
     }},

    {"shading", "paragraph shading", true, true,
     [](const TCase& c, TProblems& p) {
         const QTextBlockFormat shaded = BlockWith(c.Doc, "Shaded").blockFormat();
         // The property is asked for as well as the colour, because background() returns a default
         // brush when none was set.
         p.Need(shaded.hasProperty(QTextFormat::BackgroundBrush) &&
                    shaded.background().color() == QColor(0xff, 0xcc, 0x00),
                "shaded paragraph's background is " + shaded.background().color().name());
         p.Need(!BlockWith(c.Doc, "Plain again").blockFormat().hasProperty(
                    QTextFormat::BackgroundBrush),
                "plain paragraph shaded");
     }},

    {"pagebreak", "a page break before \"Page two.\"", true, true,
     [](const TCase& c, TProblems& p) {
         const QTextBlock two = BlockWith(c.Doc, "Page two.");
         const QTextBlock one = BlockWith(c.Doc, "Page one.");
         // The break may be held on the second paragraph as "before" or on the first as "after".
         // The policy is a set of flags, so the bit is masked out, not compared.
         const bool before = two.blockFormat().pageBreakPolicy() &
                             QTextFormat::PageBreak_AlwaysBefore;
         const bool after = one.blockFormat().pageBreakPolicy() &
                            QTextFormat::PageBreak_AlwaysAfter;
         p.Need(two.isValid() && (before || after), "no page break");
         // A break ahead of the first paragraph would put an empty page in front.
         p.Need(!(one.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore),
                "page break before the first page");
     }},

    {"tabs", "default tab width 2 cm", true, true,
     [](const TCase& c, TProblems& p) {
         // Two centimetres are about 75.6 pixels. Qt's own default of 80 lies outside the
         // tolerance, so a width that was never read fails.
         const double width = c.Doc.defaultTextOption().tabStopDistance();
         p.Need(Near(width, Cm(2)),
                QStringLiteral("default tab width %1, not %2").arg(width).arg(Cm(2)));
     }},
    {"tabs", "explicit tab stops at 3 and 7.5 cm", true, true,
     [](const TCase& c, TProblems& p) {
         for (const char* text : {"Name", "Apple"}) {
             // Positions are in pixels: 3 cm is about 113.4 and 7.5 cm about 283.5. value() yields
             // a default tab where the list is too short, so no index can run out of range.
             const QList<QTextOption::Tab> tabs = BlockWith(c.Doc, text).blockFormat().tabPositions();
             p.Need(tabs.size() == 2 && Near(tabs.value(0).position, Cm(3)) &&
                        Near(tabs.value(1).position, Cm(7.5)) &&
                        tabs.value(0).type == QTextOption::LeftTab,
                    QStringLiteral("\"%1\" has %2 tab stops, not 3 and 7.5 cm")
                        .arg(text)
                        .arg(tabs.size()));
         }
         // Explicit stops must not carry over to a paragraph that relies on the default width.
         p.Need(BlockWith(c.Doc, "Default").blockFormat().tabPositions().isEmpty(),
                "tab stops on the paragraph without any");
     }},

    {"smallcaps", "small caps", true, true,
     [](const TCase& c, TProblems& p) {
         p.Need(AllOf(c.Doc, "Jane Wren",
                      [](const auto& f) { return f.fontCapitalization() == QFont::SmallCaps; }),
                "\"Jane Wren\" not in small caps");
         // MixedCase is Qt's value for ordinary capitalisation, so this catches small caps that
         // begin before the name.
         p.Need(AllOf(c.Doc, "Written by",
                      [](const auto& f) { return f.fontCapitalization() == QFont::MixedCase; }),
                "\"Written by\" in small caps");
     }},

    {"underline", "single underline shown single, double underline shown underlined", true, true,
     [](const TCase& c, TProblems& p) {
         p.Need(AllOf(c.Doc, "single",
                      [](const auto& f) {
                          return f.fontUnderline() &&
                                 f.underlineStyle() == QTextCharFormat::SingleUnderline;
                      }),
                "\"single\" not underlined");
         // Qt's underline styles include no double line, so the document can only be asked whether
         // the word is underlined; the next row looks for the double line in the RTF.
         p.Need(AllOf(c.Doc, "double", [](const auto& f) { return f.fontUnderline(); }),
                "\"double\" not underlined");
     }},
    {"underline", "double underline written back as double (\\uldb)", true, true,
     [](const TCase& c, TProblems& p) {
         const qsizetype at = c.Written.indexOf("double");
         p.Need(at >= 0 && c.Written.lastIndexOf("\\uldb", at) > c.Written.indexOf("single"),
                "\"double\" not written with \\uldb");
     }, true},

    {"page", "A4 paper with margins 2.5, 1.5, 2, 3 cm (left, right, top, bottom)", true, true,
     [](const TCase& c, TProblems& p) {
         // A4 is about 793.7 by 1122.5 pixels at 96 per inch.
         const QSizeF size = PageSize(c.Doc);
         p.Need(Near(size.width(), Cm(21), 1.5) && Near(size.height(), Cm(29.7), 1.5),
                QStringLiteral("page %1x%2").arg(size.width()).arg(size.height()));
         const QTextFrameFormat m = PageMargins(c.Doc);
         // The four margins differ by more than the tolerance, so swapped sides are noticed.
         p.Need(Near(m.leftMargin(), Cm(2.5)) && Near(m.rightMargin(), Cm(1.5)) &&
                    Near(m.topMargin(), Cm(2)) && Near(m.bottomMargin(), Cm(3)),
                QStringLiteral("margins %1 %2 %3 %4")
                    .arg(m.leftMargin())
                    .arg(m.rightMargin())
                    .arg(m.topMargin())
                    .arg(m.bottomMargin()));
     }},
    {"page", "paper size and margins written back", true, true, CheckPageWritten,
     true},

    {"pictures", "a JPEG photo and a PNG picture, decoded and at their size", true, true,
     CheckPictures},
    {"pictures", "pictures written back byte for byte with their blip type", true, true,
     CheckBlips, true},
};
// clang-format on

struct TOutcome {
    // These count runs, not table rows: one row can add up to six, for three flavours, each as
    // read and as reloaded.
    int Failed = 0;     // rows that are on and fail
    int Known = 0;      // rows that are off and fail
    int NowPassing = 0; // rows that are off and pass
};

// Runs one check and sorts the result by the row's flag. With the flag on, problems fail the test;
// with it off, the result is printed and counted but cannot fail anything.
void RunRow(const TExpectation& row, const TCase& c, bool supported, const QString& where,
            TOutcome& outcome) {
    TProblems problems;
    row.Check(c, problems);
    const QString line = where + ": " + row.What;
    if (supported) {
        if (!problems.List.isEmpty()) ++outcome.Failed;
        // EXPECT rather than ASSERT, so the remaining rows still run and one test run shows all
        // that differs.
        EXPECT_TRUE(problems.List.isEmpty())
            << line.toStdString() << "\n  " << problems.List.join("\n  ").toStdString();
    } else if (problems.List.isEmpty()) {
        ++outcome.NowPassing;
        std::printf("[ PASSES  ] %s (switch its flag on)\n", qPrintable(line));
    } else {
        ++outcome.Known;
        std::printf("[ KNOWN   ] %s\n    %s\n", qPrintable(line),
                    qPrintable(problems.List.join("\n    ")));
    }
}

// For each source and flavour, reads LibreOffice's RTF, writes it, reads that back and writes it
// again, then runs the rows of that document on both stages.
TEST(RtfLibreOfficeCorpus, ReadsWhatLibreOfficeWrites) {
    // Comes before the first document is made, since Qt's text classes need an application object
    // for fonts.
    EnsureQtApplication();
    // The sources name the documents to test; sorting by name keeps the order of the output
    // stable.
    const QStringList sources =
        QDir(CorpusDir + "/sources").entryList({"*.fodt"}, QDir::Files, QDir::Name);
    // Without sources the main loop would have nothing to run.
    ASSERT_FALSE(sources.isEmpty());
    for (const TExpectation& row : Expectations) // a row never runs silently unmatched
        EXPECT_TRUE(sources.contains(QString(row.Document) + ".fodt")) << row.Document;
    TOutcome outcome;
    for (const QString& source : sources) {
        // Removes only the last suffix, so "table.fodt" gives "table".
        const QString name = QFileInfo(source).completeBaseName();
        for (const char* flavour : Flavours) {
            const QString base = CorpusDir + "/" + name + flavour;
            const QByteArray rtf = ReadTestFile(base + ".rtf");
            const QString loText = QString::fromUtf8(ReadTestFile(base + ".txt"));
            // An ASSERT leaves the whole test, so one missing or empty file also skips the
            // documents after it and the summary.
            ASSERT_FALSE(rtf.isEmpty()) << base.toStdString() << ".rtf";
            ASSERT_FALSE(loText.isEmpty()) << base.toStdString() << ".txt";
            QTextDocument read;
            ReadRtf(rtf, read);
            const QByteArray written = WriteRtf(read);
            QTextDocument reloaded;
            ReadRtf(written, reloaded);
            // The reloaded document is saved once more so that the RTF rows also have output to
            // look at in the second stage.
            const QByteArray rewritten = WriteRtf(reloaded);
            // Each case pairs a document with the RTF written from it, so both kinds of check see
            // the same stage.
            const TCase asRead{read, written, loText};
            // The exception to that pairing: LibreOffice's file takes the place of Wren's output.
            // Only rows with ChecksRtf may use it, as their checks read nothing but Written.
            const TCase original{read, rtf, loText};
            const TCase asReloaded{reloaded, rewritten, loText};
            for (const TExpectation& row : Expectations) {
                if (row.Document != name) continue;
                const QString where = name + flavour + ".rtf";
                if (row.ChecksRtf) { // the check itself is sound
                    TProblems problems;
                    row.Check(original, problems);
                    // Fails whatever the row's flags say and is not counted in the outcome,
                    // because a problem here lies in the expectation or the corpus, not in Wren.
                    EXPECT_TRUE(problems.List.isEmpty())
                        << (name + flavour).toStdString() << ": LibreOffice's own file fails \""
                        << row.What << "\": " << problems.List.join("; ").toStdString();
                }
                // The two stages have separate flags, so a format that is read but lost on saving
                // can be marked off for the second alone.
                RunRow(row, asRead, row.ReaderSupports, where + " read", outcome);
                RunRow(row, asReloaded, row.RoundTripSupports, where + " saved and reloaded",
                       outcome);
            }
        }
    }
    std::printf("%d rows fail, %d known failures, %d pass while marked unsupported\n",
                outcome.Failed, outcome.Known, outcome.NowPassing);
}

} // namespace
