/*
 * Maps typed settings onto the text entries of one settings file. Getters read their entry anew,
 * convert it and apply the default or range there, while setters store what they are given, so an
 * out-of-range value is dealt with on reading. A missing entry would parse as 0, so a getter with
 * another default either tests for empty text first or treats 0 as outside its valid values. The
 * grouped setters write entry by entry and stop at the first failure.
 */
#include "core/booth_settings.h"

#include <algorithm>
#include <iterator>

#include "core/number_text.h"

namespace {

// These are the names the values are stored under; renaming one makes the value in an existing
// file read as missing.
constexpr QStringView kSkinKey = u"pfsz";
constexpr QStringView kKeyColourKey = u"ysz";
constexpr QStringView kGalleryKeyMaterialKey = u"mykey";
constexpr QStringView kEditRecordKey = u"bcbj";
constexpr QStringView kBurstShotsKey = u"lpzs";
constexpr QStringView kBurstIntervalKey = u"lpjg";
constexpr QStringView kLiveKeyKey = u"sskx";
constexpr QStringView kUndoDepthKey = u"cxcs";
constexpr QStringView kMatteKey = u"kxfs";
constexpr QStringView kFinishedWidthKey = u"cpcc";
constexpr QStringView kAutoFramingKey = u"zdgt";
constexpr QStringView kIdBackdropKey = u"zjbj";
constexpr QStringView kIdColourKey = u"zjys";
constexpr QStringView kIdPaperKey = u"zjxz";
constexpr QStringView kStickerLayoutKey = u"dtbs";
constexpr QStringView kStickerFrameKey = u"dtxk";
constexpr QStringView kGalleryTypeKey = u"tklx";
constexpr QStringView kCategoryKey = u"tkfl";
constexpr QStringView kPrintCopyCapKey = u"dyfs";
constexpr QStringView kPrinterKey = u"dyj";
constexpr QStringView kPrintPaperKey = u"dyzz";
constexpr QStringView kPrintBorderKey = u"dybk";
constexpr QStringView kPrintFillKey = u"dysf";
constexpr QStringView kShareOnKey = u"fxkg";
constexpr QStringView kSharePortKey = u"fxdk";
constexpr QStringView kShareInterfaceKey = u"fxjk";
constexpr QStringView kShareShotsKey = u"fxps";
constexpr QStringView kShareCodesKey = u"fxew";
constexpr QStringView kSharePinKey = u"fxmm";
constexpr QStringView kWifiNameKey = u"fxwf";

// A yes-or-no setting as the file keeps it.
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

int BoothSettings::skin() const {
    return numberFromText(file_.read(kSkinKey));
}

QString BoothSettings::skinText() const {
    return file_.read(kSkinKey);
}

bool BoothSettings::setSkin(int number) {
    return file_.write(kSkinKey, QString::number(number));
}

quint32 BoothSettings::keyColour() const {
    return static_cast<quint32>(numberFromText(file_.read(kKeyColourKey)));
}

bool BoothSettings::setKeyColour(quint32 colour) {
    return file_.write(kKeyColourKey, QString::number(colour));
}

QString BoothSettings::galleryKeyMaterial() const {
    return file_.read(kGalleryKeyMaterialKey);
}

bool BoothSettings::keepsEditRecords() const {
    const QString stored = file_.read(kEditRecordKey);
    // The empty test comes first because a missing entry would parse as 0 and switch the records
    // off.
    return stored.isEmpty() || numberFromText(stored) != 0;
}

namespace {

// Only a missing entry takes the fallback; whatever else is stored is parsed and clamped. With the
// burst limits, no entry gives 4 shots, a stored 25 gives 10, and garbled text parses as 0 and
// gives 1.
int clampedNumber(const QString& stored, int fallback, int low, int high) {
    return stored.isEmpty() ? fallback : std::clamp(numberFromText(stored), low, high);
}

} // namespace

int BoothSettings::burstShots() const {
    return clampedNumber(file_.read(kBurstShotsKey), kBurstShotsDefault, kBurstShotsMin,
                         kBurstShotsMax);
}

int BoothSettings::burstInterval() const {
    return clampedNumber(file_.read(kBurstIntervalKey), kBurstIntervalDefault, kBurstIntervalMin,
                         kBurstIntervalMax);
}

bool BoothSettings::keysLivePicture() const {
    // No empty test is needed here, since a missing entry parses as 0 and that is the default,
    // off.
    return numberFromText(file_.read(kLiveKeyKey)) != 0;
}

bool BoothSettings::setKeysLivePicture(bool on) {
    return file_.write(kLiveKeyKey, flag(on));
}

int BoothSettings::undoDepth() const {
    return std::clamp(numberFromText(file_.read(kUndoDepthKey)), 0, kMaxUndoDepth);
}

QString BoothSettings::undoDepthText() const {
    return file_.read(kUndoDepthKey);
}

bool BoothSettings::setUndoDepthText(QStringView text) {
    // The text is stored unchecked and undoDepth() clamps it later: after "50" is typed,
    // undoDepthText() still gives "50" while undoDepth() gives 20.
    return file_.write(kUndoDepthKey, text);
}

bool BoothSettings::refinedMatte() const {
    const QString stored = file_.read(kMatteKey);
    return stored.isEmpty() || numberFromText(stored) != 0;
}

bool BoothSettings::setRefinedMatte(bool on) {
    return file_.write(kMatteKey, flag(on));
}

int BoothSettings::finishedWidth() const {
    const int stored = numberFromText(file_.read(kFinishedWidthKey));
    // Only an exact match counts, with no rounding to the nearest width: 3000 gives 2048, as does
    // the 0 of a missing entry.
    return std::ranges::find(kFinishedWidths, stored) != std::end(kFinishedWidths)
               ? stored
               : kFinishedWidthDefault;
}

bool BoothSettings::setFinishedWidth(int width) {
    // The width is not checked here; one that is not in kFinishedWidths is stored but reads back
    // as the default.
    return file_.write(kFinishedWidthKey, QString::number(width));
}

bool BoothSettings::autoFraming() const {
    const QString stored = file_.read(kAutoFramingKey);
    return stored.isEmpty() || numberFromText(stored) != 0;
}

bool BoothSettings::setAutoFraming(bool on) {
    return file_.write(kAutoFramingKey, flag(on));
}

int BoothSettings::printCopyCap() const {
    const int stored = numberFromText(file_.read(kPrintCopyCapKey));
    // An out-of-range cap is replaced by the default instead of being clamped, so 150 gives 10 and
    // not 99.
    return stored >= 1 && stored <= kPrintCopyCapMost ? stored : kPrintCopyCapDefault;
}

bool BoothSettings::setPrintCopyCap(int copies) {
    return file_.write(kPrintCopyCapKey, QString::number(copies));
}

BoothSettings::PrintChoices BoothSettings::printChoices() const {
    const QString fill = file_.read(kPrintFillKey);
    // The two flags read differently: the border is on only for exactly 1, whereas fill is on when
    // missing or for any non-zero number.
    return {file_.read(kPrinterKey), file_.read(kPrintPaperKey),
            numberFromText(file_.read(kPrintBorderKey)) == 1,
            fill.isEmpty() || numberFromText(fill) != 0};
}

bool BoothSettings::setPrintChoices(const PrintChoices& choices) {
    // A failed write skips the ones after it, but the entries already written keep their new
    // values.
    return file_.write(kPrinterKey, choices.printerUri) &&
           file_.write(kPrintPaperKey, choices.media) &&
           file_.write(kPrintBorderKey, flag(choices.whiteBorder)) &&
           file_.write(kPrintFillKey, flag(choices.fill));
}

BoothSettings::SheetChoices BoothSettings::sheetChoices() const {
    SheetChoices c;
    // The fallbacks are the struct's own member initialisers, still in `c` when each entry is
    // read, so a default is changed in the header alone. Only an empty entry takes its fallback.
    const auto read = [this](QStringView key, int fallback) {
        const QString stored = file_.read(key);
        return stored.isEmpty() ? fallback : numberFromText(stored);
    };
    c.idBackdrop = read(kIdBackdropKey, c.idBackdrop);
    // The mask keeps the 24 colour bits, so a larger stored number cannot leave the 0xRRGGBB
    // range: 0x1000000 becomes 0.
    c.idOtherColour = read(kIdColourKey, c.idOtherColour) & 0xFFFFFF;
    c.idPaper = read(kIdPaperKey, c.idPaper);
    c.stickerLayout = read(kStickerLayoutKey, c.stickerLayout);
    c.stickerFrame = read(kStickerFrameKey, c.stickerFrame);
    return c;
}

// Only the values that changed are written.
bool BoothSettings::setSheetChoices(const SheetChoices& choices) {
    const SheetChoices now = sheetChoices();
    const auto write = [this](QStringView key, int value, int was) {
        // An unchanged value counts as success. `was` is the value as read, defaults included, so
        // choosing the default of a missing entry writes nothing and the entry stays missing.
        return value == was || file_.write(key, QString::number(value));
    };
    return write(kIdBackdropKey, choices.idBackdrop, now.idBackdrop) &&
           write(kIdColourKey, choices.idOtherColour, now.idOtherColour) &&
           write(kIdPaperKey, choices.idPaper, now.idPaper) &&
           write(kStickerLayoutKey, choices.stickerLayout, now.stickerLayout) &&
           write(kStickerFrameKey, choices.stickerFrame, now.stickerFrame);
}

int BoothSettings::lastGalleryType() const {
    return numberFromText(file_.read(kGalleryTypeKey));
}

int BoothSettings::lastCategory() const {
    return numberFromText(file_.read(kCategoryKey));
}

bool BoothSettings::setLastCategory(int galleryType, int category) {
    return file_.write(kGalleryTypeKey, QString::number(galleryType)) &&
           file_.write(kCategoryKey, QString::number(category));
}

BoothSettings::ShareChoices BoothSettings::shareChoices() const {
    ShareChoices choices;
    // The three share flags are compared as text, not parsed: this one and `shots` need exactly
    // "1", while the codes are off only for exactly "0" and so stay on when missing.
    choices.on = file_.read(kShareOnKey) == u"1";
    const int port = numberFromText(file_.read(kSharePortKey));
    // Port 0 stands for no port chosen, so an unusable number such as 70000 falls back to that.
    choices.port = port >= 1 && port <= 65535 ? port : 0;
    // The cuts bound how much text a hand-edited file can pass on; a longer value is shortened,
    // not refused.
    choices.interfaceName = file_.read(kShareInterfaceKey).left(64);
    choices.shots = file_.read(kShareShotsKey) == u"1";
    choices.codesOnSheets = file_.read(kShareCodesKey) != u"0";
    choices.pinHash = file_.read(kSharePinKey).left(256);
    choices.wifiName = file_.read(kWifiNameKey).left(64);
    return choices;
}

bool BoothSettings::setShareChoices(const ShareChoices& choices) {
    // The comparison uses the values as shareChoices() reads them, not the raw text: with 70000
    // stored and port 0 chosen, both sides are 0 and the file keeps 70000.
    const ShareChoices now = shareChoices();
    const auto write = [this](QStringView key, const QString& value, const QString& was) {
        return value == was || file_.write(key, value);
    };
    return write(kShareOnKey, flag(choices.on), flag(now.on)) &&
           write(kSharePortKey, QString::number(choices.port), QString::number(now.port)) &&
           write(kShareInterfaceKey, choices.interfaceName, now.interfaceName) &&
           write(kShareShotsKey, flag(choices.shots), flag(now.shots)) &&
           write(kShareCodesKey, flag(choices.codesOnSheets), flag(now.codesOnSheets)) &&
           write(kSharePinKey, choices.pinHash, now.pinHash) &&
           write(kWifiNameKey, choices.wifiName, now.wifiName);
}
