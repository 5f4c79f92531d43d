/*
 * Runs the built keyer program as a separate process on pictures drawn in code and checks its exit
 * code, its error stream and the files it leaves. Each test saves its input into its own temporary
 * folder, calls run and then reads the outputs back. Lossy results are compared within a colour
 * distance, while the exact mode is compared with bytes computed in the test process by the
 * imaging functions. Exit code 0 means success, 1 a failed job and 2 a misused command line.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/chroma_key.h"
#include "imaging/refined_matte.h"

namespace {

// The sample points and the stripe sizes in the tests below are worked out for this size.
constexpr QSize kPhotoSize(120, 90);
const QColor kBackdrop(20, 170, 70);

// A person before a green backdrop with a light fall-off and a little noise: a skin-coloured head
// over dark clothes.
QImage portrait() {
    QImage photo(kPhotoSize, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            // The first term grows towards the lower right corner and the second adds a repeatable
            // 0 to 4, so shade runs from 0 to 21. Green thus falls from 170 to 149, while red
            // rises from 20 to at most 30 and blue from 70 to at most 77. With no random part,
            // each call draws the same picture.
            const int shade = (x + y) / 12 + ((x * 7 + y * 13) % 5);
            photo.setPixel(x, y,
                           qRgb(kBackdrop.red() + shade / 2, kBackdrop.green() - shade,
                                kBackdrop.blue() + shade / 3));
        }
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 35, 60));
    // The clothes run past the lower edge, from y 55 to 95 in a picture 90 high. The head is
    // painted afterwards and covers their top; (60, 30) lies in the head, (60, 75) in the clothes,
    // and the corners stay backdrop.
    painter.drawRoundedRect(QRectF(30, 55, 60, 40), 10, 10);
    painter.setBrush(QColor(225, 180, 150));
    painter.drawEllipse(QRectF(42, 12, 36, 46));
    return photo;
}

struct Finished {
    int exitCode = -1;
    QString errors;
};

class KeyerProgramTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    // Without a format the extension of the name decides how the picture is encoded. The name may
    // contain a subfolder, which has to exist already.
    QString save(const QImage& image, const QString& name, const char* format = nullptr) {
        EXPECT_TRUE(image.save(path(name), format)) << name.toStdString();
        return path(name);
    }

    // The file is closed when the function returns, so a program started afterwards reads the
    // whole content.
    QString saveBytes(const QByteArray& bytes, const QString& name) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    static Finished run(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(LUMIVEX_KEY_PROGRAM), arguments);
        EXPECT_TRUE(process.waitForFinished(60'000));
        // A crash is reported as -1, which matches none of the exit codes the tests expect.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Every entry of a folder, hidden ones (a left-over temporary file) included.
    static QStringList entries(const QString& folder) {
        // Sorting by name lets the tests compare the result with a literal list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // GoogleTest makes a new fixture for each test, so every test starts with an empty folder,
    // which is deleted with the fixture.
    QTemporaryDir folder;
};

// Adds up the differences of the three channels, from 0 for equal colours to 765 for black against
// white. (225, 180, 150) and (220, 185, 150) are 10 apart.
int distance(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) +
           std::abs(qBlue(a) - b.blue());
}

TEST_F(KeyerProgramTest, KeysOverACoveringBackgroundAtTheInputsSizeWithItsMatte) {
    const QString photo = save(portrait(), QStringLiteral("in.jpg"));
    // Three upright stripes, half the photo's height: scaled up twice to cover it, then centred,
    // so the photo's edges show the outer stripes' inner ends.
    QImage stripes(150, 45, QImage::Format_RGB32);
    QPainter painter(&stripes);
    painter.fillRect(0, 0, 50, 45, Qt::red);
    painter.fillRect(50, 0, 50, 45, Qt::blue);
    painter.fillRect(100, 0, 50, 45, Qt::yellow);
    // The painter is still in scope when the picture is saved, so it is ended by hand first.
    painter.end();
    const QString background = save(stripes, QStringLiteral("stripes.png"));

    const Finished result =
        run({QStringLiteral("--background"), background, QStringLiteral("--alpha"),
             path(QStringLiteral("matte.png")), photo, path(QStringLiteral("out.jpg"))});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QImage out(path(QStringLiteral("out.jpg")));
    ASSERT_EQ(out.size(), kPhotoSize);
    // Covering 120x90 needs a factor of max(120/150, 90/45) = 2, giving 300x90 with 90 columns cut
    // off on each side. Column 4 therefore shows scaled column 94 in red (0 to 99), column 60
    // shows 150 in blue (100 to 199) and column 115 shows 205 in yellow (200 to 299). The limit of
    // 40 leaves room for JPEG losses in both input and output.
    EXPECT_LE(distance(out.pixel(4, 4), Qt::red), 40);
    EXPECT_LE(distance(out.pixel(60, 4), Qt::blue), 40);
    EXPECT_LE(distance(out.pixel(115, 4), Qt::yellow), 40);
    EXPECT_LE(distance(out.pixel(60, 30), QColor(225, 180, 150)), 40); // the face stays

    const QImage matte(path(QStringLiteral("matte.png")));
    ASSERT_EQ(matte.size(), kPhotoSize);
    EXPECT_EQ(matte.format(), QImage::Format_Grayscale8);
    // White in the matte is the subject and black the backdrop. The dark clothes must come out as
    // solid as the bright face.
    EXPECT_GE(qGray(matte.pixel(60, 30)), 240);
    EXPECT_GE(qGray(matte.pixel(60, 75)), 240);
    EXPECT_LE(qGray(matte.pixel(4, 4)), 15);
    EXPECT_LE(qGray(matte.pixel(115, 85)), 15);
}

TEST_F(KeyerProgramTest, ThePlainBackgroundIsTheColourGivenOrWhite) {
    const QString photo = save(portrait(), QStringLiteral("in.png"));
    const struct {
        QStringList options;
        QColor expected;
    } cases[] = {{{QStringLiteral("--colour"), QStringLiteral("2040A0")}, QColor(0x20, 0x40, 0xA0)},
                 {{}, Qt::white}};
    int n = 0;
    for (const auto& c : cases) {
        // The counter has moved on by the time the checks print it, so a failure marked 1 belongs
        // to plain0.png.
        const QString out = path(QStringLiteral("plain%1.png").arg(n++));
        const Finished result = run(c.options + QStringList{photo, out});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const QImage keyed(out);
        ASSERT_EQ(keyed.size(), kPhotoSize);
        // Input and output are both PNG, so no compression loss blurs the result and the limit can
        // be much tighter than for JPEG.
        EXPECT_LE(distance(keyed.pixel(3, 3), c.expected), 6) << n;
        EXPECT_LE(distance(keyed.pixel(116, 86), c.expected), 6) << n;
    }
}

// --exact is the booth's tolerance-box key on 24-bit bitmaps, byte for byte.
TEST_F(KeyerProgramTest, ExactIsTheBoothsBoxKeyByteForByte) {
    const QImage photo = portrait();
    // PNG keeps the pixels unchanged, so the program keys the same values as the in-process
    // calculation below.
    const QString input = save(photo, QStringLiteral("in.png"));
    const Colour plain = colourFromRgb(0x10, 0x20, 0x30);
    QImage background(kPhotoSize, QImage::Format_RGB32);
    // The filled picture has the photo's size and the colour that is passed as 102030, so it
    // stands for the plain background the program makes itself.
    background.fill(toQColor(plain));
    const ImageBytes subject = imageBytesFromQImage(photo);
    const struct {
        QString key;
        Colour keyColour;
        // 14AA46 is (20, 170, 70), the unshaded backdrop. The second case lets the program find
        // the colour and expects it to agree with findBackdropColour on the same photo.
        int tolerance;
    } cases[] = {{QStringLiteral("14AA46"), colourFromRgb(0x14, 0xAA, 0x46), 40},
                 {QStringLiteral("auto"), findBackdropColour(photo), 85}};
    for (const auto& c : cases) {
        const QString out = path(QStringLiteral("exact-%1.bmp").arg(c.tolerance));
        const Finished result = run(
            {QStringLiteral("--exact"), QStringLiteral("--tolerance"), QString::number(c.tolerance),
             QStringLiteral("--key"), c.key, QStringLiteral("--colour"), QStringLiteral("102030"),
             QStringLiteral("--alpha"), out + QStringLiteral(".png"), input, out});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const ImageBytes mask = buildKeyMask(subject, kPhotoSize.width(), kPhotoSize.height(),
                                             c.keyColour, c.tolerance);
        const ImageBytes expected =
            blendThroughMask(imageBytesFromQImage(background), subject, mask);
        // The output is a BMP, so the whole file, header included, can be compared with the
        // expected bitmap bytes.
        EXPECT_EQ(readWholeFile(out), expected.bytes()) << c.key.toStdString();
        const QImage matte(out + QStringLiteral(".png"));
        const QImage maskPicture = qImageFromImageBytes(mask);
        ASSERT_EQ(matte.size(), kPhotoSize);
        // One point each from the backdrop, the head and the clothes.
        for (const QPoint p : {QPoint(2, 2), QPoint(60, 30), QPoint(60, 75)})
            EXPECT_EQ(qGray(matte.pixel(p)), qRed(maskPicture.pixel(p)));
    }
}

TEST_F(KeyerProgramTest, BadInputIsOneChineseLineAndLeavesNothing) {
    QByteArray jpeg;
    {
        // Only the encoded bytes are wanted, to be cut short below, so the intact picture is
        // deleted again.
        const QString whole = save(portrait(), QStringLiteral("whole.jpg"));
        QFile file(whole);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        jpeg = file.readAll();
        file.remove();
    }
    // The cases separate files that cannot be read or hold nothing from files with content that is
    // no complete picture. The JPEG cut to a third still has its beginning, so recognising the
    // format alone is not enough to accept it.
    const struct {
        QString input;
        const char* said;
    } cases[] = {
        {path(QStringLiteral("missing.jpg")), "无法读取"},
        {saveBytes({}, QStringLiteral("empty.jpg")), "无法读取"},
        {saveBytes(jpeg.left(jpeg.size() / 3), QStringLiteral("cut.jpg")), "不是可识别的图片"},
        {saveBytes("just some text\n", QStringLiteral("text.png")), "不是可识别的图片"},
        {folder.path(), "无法读取"},
    };
    const QString outFolder = path(QStringLiteral("out"));
    // One output folder serves all cases, since each run has to leave it empty for the next.
    ASSERT_TRUE(QDir().mkpath(outFolder));
    for (const auto& c : cases) {
        const Finished result =
            run({QStringLiteral("--alpha"), outFolder + QStringLiteral("/m.png"), c.input,
                 outFolder + QStringLiteral("/out.jpg")});
        // A crash would also pass this check; the expected message below is what shows an orderly
        // refusal.
        EXPECT_NE(result.exitCode, 0) << c.input.toStdString();
        EXPECT_TRUE(result.errors.contains(QString::fromUtf8(c.said)))
            << result.errors.toStdString();
        EXPECT_EQ(result.errors.count(u'\n'), 1) << result.errors.toStdString();
        EXPECT_EQ(entries(outFolder), QStringList()) << c.input.toStdString();
    }
}

TEST_F(KeyerProgramTest, AnExistingOutputIsReplacedOnlyWithForce) {
    const QString photo = save(portrait(), QStringLiteral("in.png"));
    const QString out = saveBytes("keep me", QStringLiteral("out.png"));
    const QString matte = path(QStringLiteral("matte.png"));
    // The matte's path is free and only the picture's is taken, yet the run must refuse both, so
    // existing outputs have to be noticed before either file is written.
    Finished result = run({QStringLiteral("--alpha"), matte, photo, out});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("已存在"))) << result.errors.toStdString();
    EXPECT_EQ(readWholeFile(out), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_FALSE(QFile::exists(matte)); // nothing of the refused run is written

    result = run({QStringLiteral("--force"), photo, out});
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(QImage(out).size(), kPhotoSize);

    // The input itself is never the output, not even with --force.
    result = run({QStringLiteral("--force"), photo, photo});
    EXPECT_EQ(result.exitCode, 1);
    // Comparing QImages also compares their formats, so the freshly drawn portrait is converted to
    // the format the PNG loads in. Equality shows that the refused run left the input alone.
    EXPECT_EQ(QImage(photo), portrait().convertToFormat(QImage(photo).format()));
}

TEST_F(KeyerProgramTest, EachOutputFormatFollowsTheExtension) {
    const QString photo = save(portrait(), QStringLiteral("in.bmp"));
    const struct {
        const char* name;
        const char* signature;
    } cases[] = {{"o.jpeg", "\xFF\xD8"},
                 {"o.PNG", "\x89PNG"},
                 {"o.bmp", "BM"},
                 {"o.tif", "II*"},
                 {"o.gif", "GIF8"}};
    // The first bytes of each output show the real encoding, whatever the name says. "o.PNG"
    // covers an extension in capitals.
    for (const auto& c : cases) {
        const QString out = path(QString::fromLatin1(c.name));
        const Finished result = run({photo, out});
        ASSERT_EQ(result.exitCode, 0) << c.name << result.errors.toStdString();
        const std::vector<std::uint8_t> bytes = readWholeFile(out);
        EXPECT_TRUE(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
                        .startsWith(c.signature))
            << c.name;
    }
    // An unsupported extension must be refused with a message, not written in some other format.
    const Finished unknown = run({photo, path(QStringLiteral("o.webp"))});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("不支持的输出格式")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("o.webp"))));
}

TEST_F(KeyerProgramTest, AMisusedCommandLineIsRefusedWithItsOwnExitCode) {
    const Finished result = run({QStringLiteral("--colour"), QStringLiteral("green"),
                                 QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    // The test creates neither a.jpg nor b.jpg, so 2 instead of 1 also shows that the bad colour
    // is reported ahead of the missing input.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.errors.count(u'\n'), 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("RRGGBB")));
}

TEST_F(KeyerProgramTest, BatchKeysEveryPictureAndReportsTheBadOne) {
    const QString in = path(QStringLiteral("in"));
    const QString out = path(QStringLiteral("out"));
    const QString mattes = path(QStringLiteral("mattes"));
    // Creates "in" along with "sub"; saving a picture does not make missing folders.
    ASSERT_TRUE(QDir().mkpath(in + QStringLiteral("/sub")));
    const QImage photo = portrait();
    save(photo, QStringLiteral("in/a.jpg"));
    save(photo.scaled(60, 45), QStringLiteral("in/b.png"));
    // scaled() ignores the aspect ratio by default, so this picture becomes exactly 90x120, an
    // upright one among the others.
    save(photo.scaled(90, 120), QStringLiteral("in/c.bmp"));
    saveBytes("not a picture", QStringLiteral("in/bad.jpg"));
    saveBytes("notes", QStringLiteral("in/notes.txt"));
    save(photo, QStringLiteral("in/sub/deeper.jpg"));

    const Finished result =
        run({QStringLiteral("--batch"), QStringLiteral("--alpha"), mattes, in, out});
    EXPECT_EQ(result.exitCode, 1);
    // Four files count as pictures by their extension: a.jpg, b.png, c.bmp and bad.jpg. The text
    // file and the subfolder's picture are not part of the total.
    EXPECT_TRUE(result.errors.contains(QStringLiteral("4/4"))) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(QStringLiteral("失败：")));
    EXPECT_TRUE(result.errors.contains(QStringLiteral("bad.jpg")));
    EXPECT_TRUE(result.errors.contains(QStringLiteral("3 张成功，1 张失败")));
    // The bad picture must not stop the others, and it leaves no output of its own.
    EXPECT_EQ(entries(out), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.png"),
                                         QStringLiteral("c.bmp")}));
    EXPECT_EQ(QImage(out + QStringLiteral("/b.png")).size(), QSize(60, 45));
    EXPECT_EQ(QImage(out + QStringLiteral("/c.bmp")).size(), QSize(90, 120));
    // Mattes take the picture's base name with .png, whatever the source format was.
    EXPECT_EQ(entries(mattes), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"),
                                            QStringLiteral("c.png")}));

    // Finished again: every output exists, so each good picture is refused and none is replaced.
    const Finished again = run({QStringLiteral("--batch"), in, out});
    EXPECT_EQ(again.exitCode, 1);
    // Three pictures fail because their outputs exist and bad.jpg fails as before, which makes
    // four.
    EXPECT_TRUE(again.errors.contains(QStringLiteral("0 张成功，4 张失败")))
        << again.errors.toStdString();
}

TEST_F(KeyerProgramTest, BatchRefusesToWriteIntoItsInputFolder) {
    save(portrait(), QStringLiteral("a.jpg"));
    // The trailing "/." spells the same folder differently, so comparing the two paths as text
    // would not notice it. With --force given, the refusal cannot come from a.jpg already existing
    // as an output.
    const Finished result = run({QStringLiteral("--batch"), QStringLiteral("--force"),
                                 folder.path(), folder.path() + QStringLiteral("/.")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("a.jpg")});
}

} // namespace
