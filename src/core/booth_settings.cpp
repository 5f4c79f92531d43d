#include "core/booth_settings.h"

#include "core/number_text.h"

namespace {

constexpr QStringView kSkinKey = u"pfsz";
constexpr QStringView kKeyColourKey = u"ysz";
constexpr QStringView kGalleryKeyMaterialKey = u"mykey";
constexpr QStringView kEditRecordKey = u"bcbj";
constexpr QStringView kUndoDepthKey = u"cxcs";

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
    return stored.isEmpty() || numberFromText(stored) != 0;
}

QString BoothSettings::undoDepthText() const {
    return file_.read(kUndoDepthKey);
}

bool BoothSettings::setUndoDepthText(QStringView text) {
    return file_.write(kUndoDepthKey, text);
}
