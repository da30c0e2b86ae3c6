// DOCX and ODT written by LibreOffice (tests/data/office/libreoffice/: each Flat ODT source of the
// RTF corpus exported by LibreOffice to DOCX and to ODT, with LibreOffice's text export of each)
// read as LibreOffice reads them: the same text, list labels and table cells, and the formats of
// the table below. Each row is checked on the document as read, and again after Wren saved it in
// the same format and read it back.
//
// A row whose flag is off is one Wren does not meet yet: it still runs, and prints what fails
// (or that it passes now and its flag can be switched on), but does not fail the test.

#include "app/formats/docx/docxreader.h"
#include "app/formats/docx/docxwriter.h"
#include "app/formats/odt/odtreader.h"
#include "app/formats/odt/odtwriter.h"
#include "tests/app/rtf_libreoffice_corpus.h"
#include "tests/app/rtf_testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTextTable>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace lo_corpus;

const QString CorpusDir = QStringLiteral(WREN_TEST_DATA_DIR "/office/libreoffice");
// Besides the .fodt files that drive the test, this folder holds the picture files whose bytes the
// pictures row compares.
const QString SourcesDir = QStringLiteral(WREN_TEST_DATA_DIR "/rtf/libreoffice/sources");

// One file format under test. Extension picks the corpus file, and Read and Write must belong
// together, because the test feeds the output of Write back to Read.
struct TFormat {
    const char* Extension;
    std::function<void(const QByteArray&, QTextDocument&)> Read;
    std::function<QByteArray(const QTextDocument&)> Write;
};
const TFormat Formats[] = {{"docx", ReadDocx, WriteDocx}, {"odt", ReadOdt, WriteOdt}};

// Holds references only, so it is good just for the length of one Check call; both the document
// and the text belong to the test's loop.
struct TCase {
    const QTextDocument& Doc;
    const QString& LoText;
};

// Collects failures as text where a gtest macro would fail at once. That lets a row whose flag is
// off run and print its problems without failing the test.
class TProblems {
public:
    // The message is built before the call even when ok is true, so its arguments must be valid in
    // the passing case and in every failing one.
    void Need(bool ok, const QString& what) {
        if (!ok) List << what;
    }
    QStringList List;
};

struct TExpectation {
    // Compared with the base name of a source: "lists" goes with lists.fodt. A row whose name
    // matches no source is never run.
    const char* Document;
    const char* What;
    bool Supported;
    std::function<void(const TCase&, TProblems&)> Check;
};

bool Bold(const QTextCharFormat& f) {
    // Weights from DemiBold up count as bold, so a semi-bold heading passes as well.
    return f.fontWeight() >= QFont::DemiBold;
}

void CheckText(const TCase& c, TProblems& p) {
    // An empty diff means equal. Otherwise it goes into the message, so the failing lines can be
    // read from the test output.
    const QString diff = LineDiff(WrenLines(c.Doc), LoTextLines(c.LoText));
    p.Need(diff.isEmpty(), "text differs from LibreOffice's: " + diff);
}

void CheckLink(const TCase& c, TProblems& p, const QString& text, const QString& href) {
    // Both parts are needed: the text must be marked as an anchor and its target must match
    // exactly, scheme included.
    p.Need(AllOf(c.Doc, text,
                 [&](const QTextCharFormat& f) { return f.isAnchor() && f.anchorHref() == href; }),
           QStringLiteral("\"%1\" is not a link to %2").arg(text, href));
}

// The type is compared along with the number because it sets the unit: 150 is a percentage for
// ProportionalHeight but a length for FixedHeight.
void CheckLineHeight(const TCase& c, TProblems& p, const QString& text, int type, double height) {
    const QTextBlockFormat f = BlockWith(c.Doc, text).blockFormat();
    p.Need(f.lineHeightType() == type && Near(f.lineHeight(), height),
           QStringLiteral("\"%1\": line height type %2 height %3, not %4 %5")
               .arg(text).arg(f.lineHeightType()).arg(f.lineHeight()).arg(type).arg(height));
}

// Gathers the image formats in document order, which the pictures row relies on when it pairs them
// with its expected files by index.
std::vector<QTextImageFormat> Pictures(const QTextDocument& doc) {
    std::vector<QTextImageFormat> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    pictures.push_back(it.fragment().charFormat().toImageFormat());
    return pictures;
}

// clang-format off
const TExpectation Expectations[] = {
    {"footnotes", "text as LibreOffice's", true, CheckText},
    {"links", "text as LibreOffice's", true, CheckText},
    {"lists", "text as LibreOffice's", true, CheckText},
    {"page", "text as LibreOffice's", true, CheckText},
    {"pagebreak", "text as LibreOffice's", true, CheckText},
    {"pictures", "text as LibreOffice's", true, CheckText},
    {"shading", "text as LibreOffice's", true, CheckText},
    {"smallcaps", "text as LibreOffice's", true, CheckText},
    {"spacing", "text as LibreOffice's", true, CheckText},
    {"superscript", "text as LibreOffice's", true, CheckText},
    {"table", "text as LibreOffice's", true, CheckText},
    {"tabs", "text as LibreOffice's", true, CheckText},
    {"underline", "text as LibreOffice's", true, CheckText},

    {"lists", "list items with LibreOffice's levels and labels (1. a) • ◦)", true,
     [](const TCase& c, TProblems& p) {
         // Compares level, label and text together, so an item with the right text but the wrong
         // number or depth still fails.
         const QString diff = LineDiff(WrenListItems(c.Doc), LoListItems(c.LoText));
         p.Need(diff.isEmpty(), "list items (level label text) differ: " + diff);
     }},

    {"table", "a 2x3 table with its cells, a bold header row, text after it", true,
     [](const TCase& c, TProblems& p) {
         // The table is found through its first cell. The block is checked first, and currentTable
         // gives null for a paragraph outside a table.
         const QTextBlock first = BlockIs(c.Doc, "Fruit");
         QTextTable* table = first.isValid() ? QTextCursor(first).currentTable() : nullptr;
         p.Need(table, "no paragraph \"Fruit\" in a QTextTable");
         // The checks below use the table, so a missing one ends the row after its single message.
         if (!table) return;
         p.Need(table->rows() == 2 && table->columns() == 3,
                QStringLiteral("table is %1x%2, not 2x3").arg(table->rows()).arg(table->columns()));
         const char* cells[2][3] = {{"Fruit", "Colour", "Price"}, {"Apple", "Red", "1.20"}};
         // The bounds take the smaller of the expected and the real size, so a table that is too
         // small is reported above and cellAt is not asked for cells it lacks.
         for (int r = 0; r < std::min(2, table->rows()); ++r)
             for (int col = 0; col < std::min(3, table->columns()); ++col)
                 p.Need(table->cellAt(r, col).firstCursorPosition().block().text() == cells[r][col],
                        QStringLiteral("cell %1,%2 is not \"%3\"").arg(r).arg(col).arg(cells[r][col]));
         p.Need(AllOf(c.Doc, "Colour", Bold), "header row not bold");
         // The opposite check: bold spreading from the header to the whole table would satisfy the
         // line above but not this one.
         p.Need(AllOf(c.Doc, "Apple", [](const auto& f) { return !Bold(f); }), "body row bold");
         const QTextBlock after = BlockWith(c.Doc, "Text after the table.");
         // A paragraph pulled into the last cell would keep its text, so its place outside any
         // table is checked too.
         p.Need(after.isValid() && !QTextCursor(after).currentTable(),
                "\"Text after the table.\" is not a paragraph after the table");
     }},

    {"links", "links keep their targets: web, mail, text that is not a URL", true,
     [](const TCase& c, TProblems& p) {
         CheckLink(c, p, "https://www.example.com/wren/", "https://www.example.com/wren/");
         // The shown address and the target differ here: the mailto: prefix belongs only to the
         // target.
         CheckLink(c, p, "help@example.com", "mailto:help@example.com");
         CheckLink(c, p, "the manual", "https://www.example.org/manual.html");
         // Catches link formatting that begins too early and covers the plain words in front.
         p.Need(AllOf(c.Doc, "Read ", [](const auto& f) { return !f.isAnchor(); }),
                "text before a link is a link");
     }},

    {"footnotes", "footnote marks are superscript and carry their notes", true,
     [](const TCase& c, TProblems& p) {
         // Each search text is the word with its mark attached, so the first format found belongs
         // to the word and the last to the mark.
         const struct { const char* Mark; const char* Note; } notes[] = {
             {"birds1", "Family Troglodytidae."}, {"loudly2", "For their size."}};
         for (const auto& n : notes) {
             const std::vector<QTextCharFormat> f = FormatsOf(c.Doc, n.Mark);
             // The word itself must stay on the baseline. Testing only the mark would let a wholly
             // superscript word through.
             p.Need(!f.empty() && f.back().verticalAlignment() == QTextCharFormat::AlignSuperScript &&
                        f.front().verticalAlignment() == QTextCharFormat::AlignNormal,
                    QStringLiteral("mark of \"%1\" not superscript").arg(n.Mark));
             // The note's text travels as a property on the mark's character format, not as text
             // of the document, and so has to survive the save as well.
             p.Need(!f.empty() && f.back().stringProperty(FootnoteProperty) == n.Note,
                    QStringLiteral("mark of \"%1\" holds \"%2\"")
                        .arg(n.Mark, f.empty() ? QString() : f.back().stringProperty(FootnoteProperty)));
         }
     }},

    {"superscript", "superscript and subscript (E = mc2, H2O)", true,
     [](const TCase& c, TProblems& p) {
         const std::vector<QTextCharFormat> mc2 = FormatsOf(c.Doc, "mc2");
         // Only the last format is examined, the one of the 2.
         p.Need(!mc2.empty() && mc2.back().verticalAlignment() == QTextCharFormat::AlignSuperScript,
                "the 2 of mc2 not superscript");
         const std::vector<QTextCharFormat> h2o = FormatsOf(c.Doc, "H2O");
         // The size test comes first and guards the two indexes. Three entries mean H, 2 and O are
         // told apart, and the O must be back to normal.
         p.Need(h2o.size() == 3 && h2o[1].verticalAlignment() == QTextCharFormat::AlignSubScript &&
                    h2o[2].verticalAlignment() == QTextCharFormat::AlignNormal,
                "the 2 of H2O not subscript alone");
     }},

    {"spacing", "space before and after paragraphs; line spacing 1.5, double, exactly 0.7 cm", true,
     [](const TCase& c, TProblems& p) {
         const QTextBlockFormat spaced = BlockWith(c.Doc, "Space before").blockFormat();
         p.Need(Near(spaced.topMargin(), Cm(0.5)) && Near(spaced.bottomMargin(), Cm(0.25)),
                QStringLiteral("space before %1 after %2").arg(spaced.topMargin()).arg(spaced.bottomMargin()));
         // One and a half and double spacing are percentages of the line, 150 and 200; the exact
         // spacing below is a length, so it goes through Cm.
         CheckLineHeight(c, p, "One and a half", QTextBlockFormat::ProportionalHeight, 150);
         CheckLineHeight(c, p, "Double spaced", QTextBlockFormat::ProportionalHeight, 200);
         CheckLineHeight(c, p, "Exactly 0.7", QTextBlockFormat::FixedHeight, Cm(0.7));
     }},

    {"shading", "paragraph shading", true,
     [](const TCase& c, TProblems& p) {
         const QTextBlockFormat shaded = BlockWith(c.Doc, "Shaded").blockFormat();
         p.Need(shaded.background().color() == QColor(0xff, 0xcc, 0x00),
                "shaded paragraph's background is " + shaded.background().color().name());
         // Tests whether the property is there at all and not its colour, since a brush that was
         // never set still reports some colour.
         p.Need(!BlockWith(c.Doc, "Plain again").blockFormat().hasProperty(QTextFormat::BackgroundBrush),
                "plain paragraph shaded");
     }},

    {"pagebreak", "a page break before \"Page two.\"", true,
     [](const TCase& c, TProblems& p) {
         const QTextBlock two = BlockWith(c.Doc, "Page two.");
         const QTextBlock one = BlockWith(c.Doc, "Page one.");
         // Either form is accepted: the break may be stored before the second paragraph or after
         // the first. The policy is a set of flags, hence the bit tests.
         p.Need(two.isValid() && ((two.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ||
                                  (one.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)),
                "no page break");
     }},

    {"tabs", "default tab width 2 cm; tab stops at 3 and 7.5 cm", true,
     [](const TCase& c, TProblems& p) {
         const double width = c.Doc.defaultTextOption().tabStopDistance();
         p.Need(Near(width, Cm(2)), QStringLiteral("default tab width %1").arg(width));
         for (const char* text : {"Name", "Apple"}) {
             const QList<QTextOption::Tab> tabs = BlockWith(c.Doc, text).blockFormat().tabPositions();
             // value() returns a default tab for an index out of range, so a short list fails the
             // check without a bad access.
             p.Need(tabs.size() == 2 && Near(tabs.value(0).position, Cm(3)) &&
                        Near(tabs.value(1).position, Cm(7.5)),
                    QStringLiteral("\"%1\" has %2 tab stops, not 3 and 7.5 cm").arg(text).arg(tabs.size()));
         }
         // A paragraph with no stops of its own must stay that way; the document's default width
         // must not be copied into it as explicit stops.
         p.Need(BlockWith(c.Doc, "Default").blockFormat().tabPositions().isEmpty(),
                "tab stops on the paragraph without any");
     }},

    {"smallcaps", "small caps", true,
     [](const TCase& c, TProblems& p) {
         p.Need(AllOf(c.Doc, "Jane Wren", [](const auto& f) { return f.fontCapitalization() == QFont::SmallCaps; }),
                "\"Jane Wren\" not in small caps");
         // The neighbouring text must not be in small caps, which shows that the format stops at
         // the name.
         p.Need(AllOf(c.Doc, "Written by", [](const auto& f) { return f.fontCapitalization() != QFont::SmallCaps; }),
                "\"Written by\" in small caps");
     }},

    {"underline", "single underline single, double underline double", true,
     [](const TCase& c, TProblems& p) {
         // fontUnderline is true for both kinds, so the separate property tells them apart. Where
         // it is absent it reads as false, which means a single underline.
         p.Need(AllOf(c.Doc, "single", [](const auto& f) { return f.fontUnderline() && !f.boolProperty(DoubleUnderlineProperty); }),
                "\"single\" not single underlined");
         p.Need(AllOf(c.Doc, "double", [](const auto& f) { return f.fontUnderline() && f.boolProperty(DoubleUnderlineProperty); }),
                "\"double\" not double underlined");
     }},

    {"page", "A4 paper with margins 2.5, 1.5, 2, 3 cm (left, right, top, bottom)", true,
     [](const TCase& c, TProblems& p) {
         const TPageSetup page = DocumentPageSetup(c.Doc);
         // An inch is 2.54 cm or 1440 twips, so 21 cm is about 11905.5 twips. The tolerance of 3
         // twips leaves room for rounding in the file's own units.
         const auto near = [](int twips, double cm) { return std::abs(twips - cm / 2.54 * 1440) <= 3; };
         p.Need(near(page.PaperWidth, 21) && near(page.PaperHeight, 29.7),
                QStringLiteral("page %1x%2 twips").arg(page.PaperWidth).arg(page.PaperHeight));
         p.Need(near(page.MarginLeft, 2.5) && near(page.MarginRight, 1.5) && near(page.MarginTop, 2) &&
                    near(page.MarginBottom, 3),
                QStringLiteral("margins %1 %2 %3 %4").arg(page.MarginLeft).arg(page.MarginRight)
                    .arg(page.MarginTop).arg(page.MarginBottom));
     }},

    {"pictures", "a JPEG photo and a PNG picture, decoded, at their size, with their bytes", true,
     [](const TCase& c, TProblems& p) {
         const std::vector<QTextImageFormat> pictures = Pictures(c.Doc);
         p.Need(pictures.size() == 2, QStringLiteral("%1 pictures, not 2").arg(pictures.size()));
         // The loop below indexes both entries, so any other count ends the row here.
         if (pictures.size() != 2) return;
         // Image is the decoded size in pixels and Size is the size on the page. The photo is
         // 64x48 pixels but is shown at 4x3 cm, so mixing up the two is noticed.
         const struct { QSize Image; QSizeF Size; const char* File; } expected[] = {
             {{64, 48}, {Cm(4), Cm(3)}, "photo.jpg"}, {{48, 48}, {Cm(2), Cm(2)}, "picture.png"}};
         for (int i = 0; i < 2; ++i) {
             const QImage image = DocumentImage(c.Doc, pictures[size_t(i)]);
             p.Need(image.size() == expected[i].Image, QStringLiteral("picture %1 decodes to %2x%3")
                                                          .arg(i).arg(image.width()).arg(image.height()));
             // The wider tolerance of 1.5 allows for sizes rounded on their way through the file.
             p.Need(Near(pictures[size_t(i)].width(), expected[i].Size.width(), 1.5) &&
                        Near(pictures[size_t(i)].height(), expected[i].Size.height(), 1.5),
                    QStringLiteral("picture %1 shown at %2x%3").arg(i).arg(pictures[size_t(i)].width())
                        .arg(pictures[size_t(i)].height()));
             // Compares the stored bytes with the source file, so a picture that was decoded and
             // encoded again fails even if it looks the same.
             p.Need(pictures[size_t(i)].property(PictureDataProperty).toByteArray() ==
                        ReadTestFile(SourcesDir + "/" + expected[i].File),
                    QStringLiteral("picture %1 does not keep the bytes of %2").arg(i).arg(expected[i].File));
         }
     }},
};
// clang-format on

TEST(OfficeLibreOfficeCorpus, ReadsWhatLibreOfficeWrites) {
    // Must come before the documents are made, as their fonts and images rely on a running Qt
    // application.
    EnsureQtApplication();
    const QStringList sources = QDir(SourcesDir).entryList({"*.fodt"}, QDir::Files, QDir::Name);
    // With no sources the loop would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(sources.isEmpty());
    int failed = 0;
    for (const QString& source : sources) {
        const QString name = QFileInfo(source).completeBaseName();
        for (const TFormat& format : Formats) {
            const QString base = CorpusDir + "/" + name + "." + format.Extension;
            const QByteArray file = ReadTestFile(base);
            // Each format has its own text export, for example lists.docx.txt and lists.odt.txt,
            // so a document is compared with what LibreOffice makes of that very file.
            const QString loText = QString::fromUtf8(ReadTestFile(base + ".txt"));
            // An empty result is treated as a missing file and stops the whole test, because the
            // rows would only report follow-on errors.
            ASSERT_FALSE(file.isEmpty()) << base.toStdString();
            ASSERT_FALSE(loText.isEmpty()) << base.toStdString() << ".txt";
            QTextDocument read;
            ASSERT_NO_THROW(format.Read(file, read)) << base.toStdString();
            QTextDocument reloaded;
            // The copy is written from the document just read, so a row that passes as "read" and
            // fails as "saved and reloaded" points to the writer or to reading its output.
            ASSERT_NO_THROW(format.Read(format.Write(read), reloaded)) << base.toStdString();
            for (const TExpectation& row : Expectations) {
                // A source that no row names is still read, saved and read again above, so an
                // exception there is noticed.
                if (row.Document != name) continue;
                for (const auto& [doc, how] : {std::pair<const QTextDocument*, const char*>{&read, "read"},
                                               {&reloaded, "saved and reloaded"}}) {
                    // Starts empty for each document, so problems of the first reading are not
                    // reported again for the reloaded one.
                    TProblems problems;
                    row.Check({*doc, loText}, problems);
                    const QString line = QStringLiteral("%1.%2 %3: %4").arg(name, format.Extension, how, row.What);
                    if (row.Supported) {
                        // Adds 0 or 1. A row can count up to four times, for two formats with two
                        // documents each.
                        failed += !problems.List.isEmpty();
                        // EXPECT and not ASSERT, so one failing row does not hide the results of
                        // the rest.
                        EXPECT_TRUE(problems.List.isEmpty())
                            << line.toStdString() << "\n  " << problems.List.join("\n  ").toStdString();
                    } else if (problems.List.isEmpty()) {
                        std::printf("[ PASSES  ] %s (switch its flag on)\n", qPrintable(line));
                    } else {
                        // Printed only, so a row with its flag off leaves the test result alone
                        // and still shows what is left to do.
                        std::printf("[ KNOWN   ] %s\n    %s\n", qPrintable(line),
                                    qPrintable(problems.List.join("\n    ")));
                    }
                }
            }
        }
    }
    // For the reader of the log only; the EXPECT above has already decided the result.
    std::printf("%d rows fail\n", failed);
}

} // namespace
