#pragma once

#include <QString>
#include <QtGlobal>

#include "core/settings_file.h"

// The program's settings in "pzsz.ini", each by its name and type. Every read goes to the file,
// so a value another window has just written is seen at once; numbers follow numberFromText, so a
// missing or garbled value reads as 0.
class BoothSettings {
public:
    static constexpr char16_t kFileName[] = u"pzsz.ini";

    explicit BoothSettings(QString path) : file_(std::move(path)) {}

    // `pfsz`: the skin number.
    int skin() const;
    // `pfsz` as stored.
    QString skinText() const;
    bool setSkin(int number);
    // `ysz`: the committed key colour (red + green x 256 + blue x 65536).
    quint32 keyColour() const;
    bool setKeyColour(quint32 colour);
    // `bcbj`: whether a saved picture gets its edit record beside it; on unless it reads 0.
    bool keepsEditRecords() const;
    // `mykey`: the gallery key material as stored (checked by the gallery code).
    QString galleryKeyMaterial() const;
    // `lpzs`: shots in a burst, kBurstShotsDefault when missing, else clamped to
    // kBurstShotsMin..Max.
    int burstShots() const;
    // `lpjg`: milliseconds between burst shots, kBurstIntervalDefault when missing, else clamped to
    // kBurstIntervalMin..Max.
    int burstInterval() const;
    // `sskx`: whether the live camera picture is keyed over the background; off unless non-zero.
    bool keysLivePicture() const;
    bool setKeysLivePicture(bool on);

    static constexpr int kBurstShotsDefault = 4;
    static constexpr int kBurstShotsMin = 1;
    static constexpr int kBurstShotsMax = 10;
    static constexpr int kBurstIntervalDefault = 1000;
    static constexpr int kBurstIntervalMin = 300;
    static constexpr int kBurstIntervalMax = 5000;
    // `cxcs`: how many retouch strokes can be undone; 0 (also when missing or not a number) turns
    // undo off. A hand-edited value outside 0 to kMaxUndoDepth is clamped into that range.
    static constexpr int kMaxUndoDepth = 20;
    int undoDepth() const;
    // `cxcs`: the undo depth, as typed by the operator (readers clamp it).
    QString undoDepthText() const;
    bool setUndoDepthText(QStringView text);

    // `kxfs`: how the subject is cut out: the matte (1, also when missing) or the tolerance-box key
    // (0).
    bool refinedMatte() const;
    bool setRefinedMatte(bool on);
    // `cpcc`: the finished picture's width, one of kFinishedWidths (its height is three quarters of
    // it); kFinishedWidthDefault when missing or not one of them.
    int finishedWidth() const;
    bool setFinishedWidth(int width);
    static constexpr int kFinishedWidths[] = {1024, 2048, 3072};
    static constexpr int kFinishedWidthDefault = 2048;
    // The operator's shot of the empty backdrop, in the run directory beside this file.
    static constexpr char16_t kCleanPlateFileName[] = u"kbj.png";

    // `zdgt`: whether a new subject is framed automatically (1, also when missing) or placed as an
    // unmoved tenth of its size (0).
    bool autoFraming() const;
    bool setAutoFraming(bool on);

    // `dyfs`: the most copies one print may ask for (1 to 99; 10 when missing or unreadable).
    int printCopyCap() const;
    bool setPrintCopyCap(int copies);
    static constexpr int kPrintCopyCapDefault = 10;
    static constexpr int kPrintCopyCapMost = 99;

    // What the print window was left with: the printer's address (`dyj`), the paper's media name
    // (`dyzz`), a white border (`dybk`, 1 or 0) and filling the paper (`dysf`, 1, also when
    // missing) or fitting the picture whole (0).
    struct PrintChoices {
        QString printerUri;
        QString media;
        bool whiteBorder = false;
        bool fill = true;
    };
    PrintChoices printChoices() const;
    bool setPrintChoices(const PrintChoices& choices);

    // What the sheet windows were left showing, so they open the same way: the ID photo's
    // backdrop (`zjbj`: 0 white, 1 blue, 2 red, 3 the colour in `zjys`, as 0xRRGGBB) and paper
    // (`zjxz`: 0 5-inch, 1 6-inch), the sticker layout (`dtbs`) and frame (`dtxk`), each the index
    // of its choice in its window. Missing or unreadable values give the windows' own defaults.
    struct SheetChoices {
        int idBackdrop = 1;
        int idOtherColour = 0xE6E6E6;
        int idPaper = 0;
        int stickerLayout = 0;
        int stickerFrame = 0;
        bool operator==(const SheetChoices&) const = default;
    };
    SheetChoices sheetChoices() const;
    bool setSheetChoices(const SheetChoices& choices);

    // `tklx` and `tkfl`: the gallery type (1 single-layer, 2 double-layer, 3 user gallery) and the
    // category item chosen last, so the strip starts there; 0 when none was chosen.
    int lastGalleryType() const;
    int lastCategory() const;
    bool setLastCategory(int galleryType, int category);

    // Sharing with guests: the guest server on (`fxkg`, 1) or off (0, also when missing), its
    // port (`fxdk`; 0, missing or unreadable: 80 when the booth may use it, else 8080), the network interface guests use (`fxjk`,
    // empty: chosen by itself), sharing every camera shot too (`fxps`, 1 or 0 when missing), the
    // QR code and short code printed on the sheets (`fxew`, 1 when missing, or 0) and the event
    // gallery's PIN, kept only as a password hash (`fxmm`, empty: no gallery), and the name of the
    // booth's own Wi-Fi (`fxwf`; its password stays with NetworkManager).
    struct ShareChoices {
        bool on = false;
        int port = 0;
        QString interfaceName;
        bool shots = false;
        bool codesOnSheets = true;
        QString pinHash;
        QString wifiName;
        bool operator==(const ShareChoices&) const = default;
    };
    ShareChoices shareChoices() const;
    bool setShareChoices(const ShareChoices& choices);

    const QString& path() const { return file_.path(); }

private:
    SettingsFile file_;
};
