// SVG drawings from strangers: whatever they point at is never opened, and they never hang the
// program; what is their own is still drawn.

#include "app/formats/pictures.h"
#include "app/formats/rtf/rtfreader.h"
#include "app/formats/svgsanitizer.h"
#include "app/richtext/rxrichedit.h"
#include "tests/app/rtf_testutil.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

QByteArray Gzip(const QByteArray& data) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray Png(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray RtfWithPicture(const QByteArray& data, const char* blip) {
    return QByteArray("{\\rtf1\\ansi x{\\pict\\") + blip + "\\picw20\\pich20 " + data.toHex() +
           "}y}";
}

// As Wren keeps a drawing: the drawing itself in its own destination, a PNG for other readers.
QByteArray RtfWithDrawing(const QByteArray& svg) {
    return "{\\rtf1\\ansi x{\\pict\\picwgoal600\\pichgoal300{\\*\\wrensvg " + svg.toHex() +
           "}\\pngblip " + Png({2, 2}, Qt::white).toHex() + "}y}";
}

class SvgReferences : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ASSERT_TRUE(Folder.isValid());
        Secret = Folder.filePath(QStringLiteral("secret.png"));
        Fifo = Folder.filePath(QStringLiteral("fifo.png"));
        QFile secret(Secret);
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write(Png({4, 4}, Qt::red));
        secret.close();
        ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    }

    // Runs `decode` in a child process while the folder of the secret file and the FIFO is
    // watched: returns what was opened there, and fails when the child does not end in time
    // (an open of the FIFO waits for ever).
    QStringList OpenedBy(const std::function<void()>& decode) {
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(watch, 0);
        EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(Folder.path()).constData(),
                                      IN_OPEN | IN_ACCESS),
                  0);
        const pid_t child = ::fork();
        if (child == 0) {
            decode();
            ::_exit(0);
        }
        int status = 0;
        QElapsedTimer timer;
        timer.start();
        // Generous: a hang is what is looked for, not speed.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (timer.elapsed() > 30000) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the picture hung its reader";
                break;
            }
            ::usleep(10000);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QStringList opened;
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0)
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0) opened << QString::fromLocal8Bit(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        ::close(watch);
        opened.removeDuplicates();
        return opened;
    }

    QTemporaryDir Folder;
    QString Secret, Fifo;
};

// Every way a drawing may name another file, each naming the secret file and the FIFO, read as
// an inserted .svg file, as bytes Qt's readers would take for a drawing, and inside an RTF
// document as a picture of another kind. Nothing in the folder is opened and nothing hangs.
TEST_F(SvgReferences, NothingOutsideTheDrawingIsOpened) {
    const QString secretUrl = QUrl::fromLocalFile(Secret).toString();
    const QString fifoUrl = QUrl::fromLocalFile(Fifo).toString();
    auto svg = [](const QString& body, const QString& head = {}) {
        return (head +
                QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                               "xmlns:xlink='http://www.w3.org/1999/xlink' width='40' "
                               "height='20'><rect width='40' height='20' fill='blue'/>") +
                body + QStringLiteral("</svg>"))
            .toUtf8();
    };
    const QByteArray nestedDrawing =
        svg(QStringLiteral("<image width='9' height='9' href='%1'/>").arg(Secret));
    const struct {
        const char* name;
        QByteArray bytes;
    } drawings[] = {
        {"image href path", svg(QStringLiteral("<image width='9' height='9' href='%1'/>"
                                               "<image width='9' height='9' href='%2'/>")
                                    .arg(Secret, Fifo))},
        {"image xlink:href file URL",
         svg(QStringLiteral("<image width='9' height='9' xlink:href='%1'/>"
                            "<image width='9' height='9' xlink:href='%2'/>")
                 .arg(secretUrl, fifoUrl))},
        {"relative name with xml:base",
         svg(QStringLiteral("<g xml:base='%1/'><image width='9' height='9' "
                            "xlink:href='secret.png'/></g>")
                 .arg(QUrl::fromLocalFile(Folder.path()).toString()))},
        {"style sheet instruction",
         svg({}, QStringLiteral("<?xml-stylesheet type=\"text/css\" href=\"%1\"?>").arg(Fifo))},
        {"style url and import",
         svg(QStringLiteral("<style>@import '%1'; rect { fill: url(%2) }</style>"
                            "<rect width='5' height='5' style='fill:url(%2)'/>")
                 .arg(Fifo, secretUrl))},
        {"use of another document",
         svg(QStringLiteral("<use xlink:href='%1#a'/><use href='%2#b'/>").arg(Secret, Fifo))},
        {"external entity",
         svg(QStringLiteral("<text>&ext;</text>"),
             QStringLiteral("<!DOCTYPE svg [<!ENTITY ext SYSTEM '%1'>]>").arg(secretUrl))},
        {"data picture that is a drawing",
         svg(QStringLiteral("<image width='9' height='9' href='data:image/png;base64,%1'/>")
                 .arg(QString::fromLatin1(nestedDrawing.toBase64())))},
        {"compressed", Gzip(svg(QStringLiteral("<image width='9' height='9' href='%1'/>")
                                    .arg(Fifo)))},
    };
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.name);
        const QByteArray bytes = d.bytes;
        EXPECT_EQ(OpenedBy([&] {
                      (void)DecodePictureOfExtension(bytes, QStringLiteral("svg"));
                      (void)DecodePictureOfExtension(bytes, QStringLiteral("svgz"));
                      (void)DecodePicture(bytes);
                      (void)DecodePicture(bytes, TPictureFormat::Png);
                      (void)DecodePicture(bytes, TPictureFormat::Jpeg);
                      QTextDocument doc;
                      ReadRtf(RtfWithPicture(bytes, "pngblip"), doc);
                      ReadRtf(RtfWithPicture(bytes, "jpegblip"), doc);
                      ReadRtf(RtfWithDrawing(bytes), doc);
                  }),
                  QStringList());
    }
    // HTML pasted from elsewhere naming the files as pictures.
    EXPECT_EQ(OpenedBy([&] {
                  TRxRichEdit edit;
                  auto* data = new QMimeData;
                  data->setHtml(QStringLiteral("<p>x<img src='%1'><img src='%2'></p>")
                                    .arg(Secret, fifoUrl));
                  QGuiApplication::clipboard()->setMimeData(data);
                  edit.PasteFromClipboard();
                  (void)edit.document()->size();
              }),
              QStringList());
    // The watch sees an open when there is one.
    EXPECT_EQ(OpenedBy([&] { (void)LoadPictureFile(Secret); }), QStringList({"secret.png"}));
}

// What a drawing holds of its own is kept: gradients, reused parts and pictures inside it as
// data; what it points at elsewhere is gone from the rebuilt drawing.
TEST(SvgSanitizer, KeepsWhatIsTheDrawingsOwn) {
    EnsureQtApplication();
    const QByteArray png = Png({8, 8}, Qt::green);
    const QByteArray drawing =
        "<?xml version='1.0'?><!-- made by hand -->"
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='30' height='10'><defs><linearGradient id='g'><stop offset='0' "
        "stop-color='red'/><stop offset='1' stop-color='red'/></linearGradient>"
        "<rect id='box' width='10' height='10' fill='blue'/></defs>"
        "<rect width='10' height='10' style='fill: url(#g)'/>"
        "<use xlink:href='#box' x='10'/>"
        "<image x='20' width='10' height='10' xlink:href='data:image/png;base64," +
        png.toBase64() + "'/><image href='other.png'/></svg>";
    const std::optional<QByteArray> safe = SanitizeSvg(drawing);
    ASSERT_TRUE(safe);
    EXPECT_FALSE(safe->contains("other.png"));
    EXPECT_FALSE(safe->contains("made by hand"));
    const QImage image = DecodePictureOfExtension(drawing, QStringLiteral("svg"));
    ASSERT_EQ(image.size(), QSize(30, 10));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(25, 5), QColor(Qt::green));
    // Compressed, the same.
    EXPECT_EQ(DecodePictureOfExtension(Gzip(drawing), QStringLiteral("svgz")), image);
}

// Drawings made to keep the renderer busy or to exhaust it are refused or lose their offending
// parts, quickly: parts reused by parts that are reused in turn, a part that uses itself,
// nesting without end, a compressed drawing that inflates without end, a picture inside that
// claims a huge size, and what is not XML at all.
TEST(SvgSanitizer, BoundsWhatADrawingMayCost) {
    EnsureQtApplication();
    QByteArray fanOut = "<svg xmlns='http://www.w3.org/2000/svg' "
                        "xmlns:xlink='http://www.w3.org/1999/xlink' width='10' height='10'>"
                        "<g id='l0'><rect width='1' height='1'/></g>";
    for (int level = 1; level <= 12; ++level) {
        fanOut += "<g id='l" + QByteArray::number(level) + "'>";
        for (int i = 0; i < 10; ++i)
            fanOut += "<use xlink:href='#l" + QByteArray::number(level - 1) + "'/>";
        fanOut += "</g>";
    }
    fanOut += "</svg>";
    const QByteArray selfUse = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                               "<g id='a'><use href='#a'/></g></svg>";
    QByteArray deep = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    for (int i = 0; i < 100000; ++i)
        deep += "<g>";
    for (int i = 0; i < 100000; ++i)
        deep += "</g>";
    deep += "</svg>";
    // Pictures inside: a PNG header claiming 100000 x 100000 pixels.
    QByteArray hugePng = Png({1, 1}, Qt::black);
    hugePng.replace(16, 8, QByteArray::fromHex("000186a0000186a0"));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(hugePng.constData() + 12), 17);
    for (int i = 0; i < 4; ++i)
        hugePng[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
    const QByteArray huge = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                            "<image width='5' height='5' href='data:image/png;base64," +
                            hugePng.toBase64() + "'/></svg>";
    const QByteArray bomb = Gzip(QByteArray("<svg xmlns='http://www.w3.org/2000/svg'>") +
                                 QByteArray(80 * 1024 * 1024, ' ') + "</svg>");

    QElapsedTimer timer;
    timer.start();
    const std::optional<QByteArray> fanOutSafe = SanitizeSvg(fanOut);
    ASSERT_TRUE(fanOutSafe);
    EXPECT_FALSE(fanOutSafe->contains("#l1'"));
    EXPECT_FALSE(DecodePictureOfExtension(fanOut, QStringLiteral("svg")).isNull());
    const std::optional<QByteArray> selfSafe = SanitizeSvg(selfUse);
    ASSERT_TRUE(selfSafe);
    EXPECT_FALSE(selfSafe->contains("use"));
    EXPECT_FALSE(SanitizeSvg(deep));
    EXPECT_TRUE(DecodePictureOfExtension(deep, QStringLiteral("svg")).isNull());
    const std::optional<QByteArray> hugeSafe = SanitizeSvg(huge);
    ASSERT_TRUE(hugeSafe);
    EXPECT_FALSE(hugeSafe->contains("base64"));
    EXPECT_FALSE(SanitizeSvg(bomb));
    for (const QByteArray& junk : {QByteArray("<svg"), QByteArray("<svg><g></svg>"),
                                   QByteArray("\x1f\x8b garbage"), QByteArray()})
        EXPECT_FALSE(SanitizeSvg(junk)) << junk.toStdString();
}

} // namespace
