// Writes the seed corpus of every fuzz target from the tests' own fixtures: make_corpus <folder>
// fills <folder>/<target>/ with small valid inputs (and a few near-valid ones the tests use).

#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/edit_record.h"
#include "exif_fixture.h"
#include "gallery/gallery_connection.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
#include "imaging/codecs/tiff_codec.h"
#include "picture_fixtures.h"
#include "test_pictures.h"
#include "zip_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace pf = picture_fixture;

// These two must equal kType and kCategory in gallery_reader_fuzzer.cpp, which asks for rows of
// that pair only.
constexpr GalleryType kGalleryType = GalleryType::DoubleLayer;
constexpr int kGalleryCategory = 1;

// Writes each seed to its own file under the target's folder. A failure is remembered rather than
// stopping the run, so the remaining seeds are still written and main reports it at the end.
class CorpusWriter {
public:
    explicit CorpusWriter(QString folder) : folder_(std::move(folder)) {}

    void add(const char* target, const QByteArray& bytes) {
        const QString dir = folder_ + u'/' + QLatin1String(target);
        QDir().mkpath(dir);
        // One counter runs through all targets, so the numbers within a folder can have gaps. The
        // first seed is seed-001; past 999 the name simply grows a digit.
        const QString path = dir + QStringLiteral("/seed-%1").arg(++count_, 3, 10, QChar(u'0'));
        QFile file(path);
        // A short write counts as a failure too, and a folder that could not be made shows up here
        // as a failed open.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            failed_ = true;
    }
    void add(const char* target, const Bytes& bytes) {
        add(target, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qsizetype>(bytes.size())));
    }
    bool failed() const { return failed_; }

private:
    QString folder_;
    int count_ = 0;
    bool failed_ = false;
};

// The order matters to addPictures, which picks the conversion format from a picture's place in
// this list.
std::vector<Bytes> pictures() {
    const QImage quadrants = pf::quadrantImage();
    std::vector<Bytes> list = {
        pf::encode(quadrants, "bmp"),
        pf::topDownBitmap(quadrants),
        pf::rleBitmap(pf::kWidth, pf::kHeight, 8, pf::kQuadrants, pf::quadrantRleStream(8), 0),
        pf::rleBitmap(pf::kWidth, pf::kHeight, 4, pf::kQuadrants, pf::quadrantRleStream(4), 0),
        pf::encode(quadrants, "jpg"),
        pf::encode(quadrants, "jpg", true),
        pf::cmykJpeg({10, 200, 30, 40}, JCS_YCCK, true),
        exif_fixture::orientedJpeg(6),
        pf::encode(quadrants, "png"),
        pf::encode(quadrants.convertToFormat(QImage::Format_ARGB32), "png"),
        pf::quadrantGif(),
        pf::quadrantGif(1),
        pf::halfTransparentIcon(32, qRgb(200, 10, 10), qRgb(10, 10, 200)),
        pf::halfTransparentIcon(8, qRgb(200, 10, 10), qRgb(10, 10, 200)),
        encodeTiff(quadrants),
    };
    Bytes cursor = pf::encode(quadrants, "ico");
    // Icon and cursor files share one header layout. Byte 2 is the low byte of its type field, 1
    // for an icon and 2 for a cursor, so this turns the icon into a cursor.
    cursor[2] = 2;
    list.push_back(cursor);
    return list;
}

void addPictures(CorpusWriter& corpus) {
    std::uint8_t format = 0;
    for (const Bytes& picture : pictures()) {
        corpus.add("picture_decoding_fuzzer", picture);
        // The conversion target gets one leading byte that the decoding target does not. It cycles
        // from 1 to 5: the fifth picture gets 5, the sixth 1 again.
        Bytes converted = {static_cast<std::uint8_t>(format++ % 5 + 1)};
        converted.insert(converted.end(), picture.begin(), picture.end());
        corpus.add("picture_conversion_fuzzer", converted);
    }
    corpus.add("bitmap_header_fuzzer", bitmapBytes(quarters(5, 3)));
    corpus.add("bitmap_header_fuzzer", bitmapBytes(quarters(1, 1)));
    corpus.add("bitmap_header_fuzzer", pf::topDownBitmap(quarters(4, 2)));
}

void addArchives(CorpusWriter& corpus, const QTemporaryDir& scratch) {
    ZipFixtureEntry folder = zipEntry("Lumivex/", {});
    // 0x10 is the directory bit of the DOS attributes.
    folder.dosAttributes = 0x10;
    ZipFixtureEntry stored = zipEntry("Lumivex/stored.txt", "stored as it is");
    stored.stored = true;
    // The octal numbers are Unix modes: 0100755 is a regular file with execute permission, 040755
    // a directory.
    const std::vector<std::vector<ZipFixtureEntry>> archives = {
        numberedEntries(3),
        {folder, unixZipEntry("Lumivex/lumivex", "#!/bin/sh\n", 0100755), stored},
        {unixZipEntry("Lumivex/data/", {}, 040755), zipEntry("Lumivex/data/bz.html", "<html/>")},
    };
    int n = 0;
    for (const auto& entries : archives) {
        const QString path = scratch.filePath(QStringLiteral("seed%1.zip").arg(n++));
        if (writeZip(path, entries))
            corpus.add("zip_archive_fuzzer", fileBytes(path));
    }
}

QByteArray galleryBytes(const QTemporaryDir& scratch, int rows, int pageSize) {
    // Both numbers are in the name, so galleries of equal page size but different row counts do
    // not share a file.
    const QString path = scratch.filePath(QStringLiteral("gallery-%1-%2").arg(rows).arg(pageSize));
    if (!createGalleryFile(path))
        return {};
    {
        // The block ends the connection's life before the file is read back.
        GalleryConnection connection;
        if (!connection.openGallery(path))
            return {};
        // SQLite applies a new page size to an existing database only when vacuum rebuilds it, so
        // the two statements belong together in this order. Small pages keep the seeds small.
        connection.runStatement(QStringLiteral("pragma page_size=%1").arg(pageSize));
        connection.runStatement(QStringLiteral("vacuum"));
        // Odd rows get a second picture and even rows an empty one: of three rows, 1 and 3 hold
        // "front" and 2 does not.
        for (int n = 1; n <= rows; ++n)
            writeGalleryRow(connection, defaultGalleryKeyMaterial(), kGalleryType, kGalleryCategory,
                            QString::number(n), "picture " + QByteArray::number(n),
                            n % 2 ? QByteArray("front") : QByteArray());
    }
    return fileBytes(path);
}

void addGalleries(CorpusWriter& corpus, const QTemporaryDir& scratch) {
    corpus.add("gallery_reader_fuzzer", galleryBytes(scratch, 0, 512));
    corpus.add("gallery_reader_fuzzer", galleryBytes(scratch, 3, 512));
    corpus.add("gallery_reader_fuzzer", galleryBytes(scratch, 7, 1024));
    const QString key = galleryKey(defaultGalleryKeyMaterial(), kGalleryType, kGalleryCategory,
                                   GalleryColumn::Picture);
    // The view takes its length from the terminating zero, so a sample with a zero byte inside
    // would be cut short there.
    for (const char* picture : {"p", "picture bytes", "\xFF\xD8\xFF\xE0 a longer picture"})
        corpus.add("picture_cipher_fuzzer", encipherPicture(QByteArrayView(picture), key));
}

void addSettings(CorpusWriter& corpus) {
    // The second text adds a byte order mark, CRLF line ends, quotes and a comment. The third has
    // the section twice, in different case and spacing, with a Skin in each.
    for (const char* text : {
             "[Booth]\nSkin=2\nMirror=1\n",
             "\xEF\xBB\xBF[Booth]\r\nSkin = \"3\"\r\n; comment\r\n[Other]\r\nKey='x'\r\n",
             "# top\n[booth ]\n  skin\t=\t4 \n[Booth]\nSkin=5",
         })
        corpus.add("ini_document_fuzzer", QByteArray(text));
}

void addEditRecords(CorpusWriter& corpus, const QTemporaryDir& scratch) {
    EditRecord plain;
    plain.sourceFile = QStringLiteral("picture.source.jpg");
    plain.keyColour = 0x2AB014;
    plain.tolerance = 85;
    // The copy keeps the source, colour and tolerance; the values set below include negative ones,
    // so both signs are seeded.
    EditRecord placed = plain;
    placed.zoomStep = 3;
    placed.moveStep = -2;
    placed.offsetX = -40;
    placed.offsetY = 25;
    placed.widthDelta = 12;
    placed.heightDelta = -9;
    placed.background = EditRecord::GalleryRow{3, 0, 17};
    placed.overlayInFront = true;
    int n = 0;
    for (const EditRecord& record : {plain, placed}) {
        const QString path = scratch.filePath(QStringLiteral("record%1.lumivex").arg(n++));
        if (writeEditRecord(path, record))
            corpus.add("edit_record_fuzzer", fileBytes(path));
    }
}

// The sheet targets' input: the choices, then a picture's format, width and height (two bytes
// each, big-endian) and its pixels.
QByteArray sheetInput(QByteArray choices, int format, int width, int height,
                      const QByteArray& pixels) {
    QByteArray input = std::move(choices);
    input.append(char(format));
    // fuzzPicture adds 1 to each side it reads, so one less is stored: 200 goes in as 199 and
    // comes out as 200. Sides from 1 to 20000 survive unchanged.
    for (const int side : {width - 1, height - 1}) {
        input.append(char(side >> 8));
        input.append(char(side & 0xFF));
    }
    return input + pixels;
}

void addSheets(CorpusWriter& corpus) {
    // A green backdrop with a skin-coloured block: BGRA bytes of RGB32 pixels.
    QByteArray person;
    // These 240 bytes are far fewer than a picture needs; fuzzPicture repeats them until it is
    // full.
    for (int i = 0; i < 60; ++i)
        person.append(i % 3 == 0 ? QByteArray("\x96\xB4\xE6\xFF", 4)
                                 : QByteArray("\x46\xBE\x28\xFF", 4));
    // The explicit length is needed because the bytes contain zeros; without it the array would
    // end at the first one.
    const QByteArray frame("\x00\x20\x00\x20\x00\x64\x00\x8C", 8); // 32,32 100 x 140
    // Key colour, then backdrop, each in red, green, blue order. The key 40, 190, 70 is the green
    // of the pixels above, which store it blue first.
    const QByteArray colours("\x28\xBE\x46\x43\x8E\xDB", 6);
    // Bit 1 passes the key colour to the matte and bit 4 cuts at the default frame, so 6 means the
    // default frame without a key.
    for (const char choice : {'\x00', '\x01', '\x06'}) {
        corpus.add("id_photo_fuzzer",
                   sheetInput(frame + colours + choice + char(85), 0, 200, 280, person));
        // 25 x 3000 exceeds the budget of 65536 pixels, so fuzzPicture narrows it to 65536 / 3000
        // = 21 columns, too few for a frame at least 25 wide.
        corpus.add("id_photo_fuzzer",
                   sheetInput(frame + colours + choice + char(60), 3, 25, 3000, person));
    }
    const QByteArray date("\x07\xEA\x0C\x10", 4); // 2026-12-16
    // The loop number is also the format byte, so the three seeds differ in pixel format as well.
    for (int layout = 0; layout < 3; ++layout)
        corpus.add("sticker_sheet_fuzzer",
                   sheetInput(QByteArray(1, char(layout)) + char(layout) + date + char(1), layout,
                              64, 48, person));
}

} // namespace

int main(int argc, char** argv) {
    // Qt finds its image format plugins through the application object, so it comes before any
    // picture is made.
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus <folder>\n");
        return 2;
    }
    const QTemporaryDir scratch;
    CorpusWriter corpus(QString::fromLocal8Bit(argv[1]));
    // The order of these calls fixes the seed numbers. The pictures take 001 to 035, so a seed
    // added there renames every later one.
    addPictures(corpus);
    addArchives(corpus, scratch);
    addGalleries(corpus, scratch);
    addSettings(corpus);
    addEditRecords(corpus, scratch);
    addSheets(corpus);
    return corpus.failed() ? 1 : 0;
}
