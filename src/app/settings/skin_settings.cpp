/*
 * Lets the operator try and save a skin, and save the number of undo steps. Picking a list item
 * applies the skin to the program at once but stores nothing; the save button stores the picked
 * skin without applying it again. restoreSavedSkin applies whatever the file holds, which ends a
 * preview that was not saved. The settings are opened anew for each read or write.
 */
#include "app/settings/skin_settings.h"

#include <array>
#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/booth_settings.h"
#include "core/number_text.h"
#include "platform/message_service.h"
#include "skin/skin.h"

namespace {

struct OfferedSkin {
    int number;
    QStringView name;
};

// List items 1 to 5; item 0 is the heading "皮肤选择".
constexpr std::array<OfferedSkin, 5> kListedSkins{{{kOfferedSkins[0], u"默认皮肤"},
                                                   {kOfferedSkins[1], u"个性皮肤1"},
                                                   {kOfferedSkins[2], u"个性皮肤2"},
                                                   {kOfferedSkins[3], u"个性皮肤3"},
                                                   {kOfferedSkins[4], u"个性皮肤4"}}};

constexpr QStringView kNotePrefix = u"你当前使用的皮肤是：";

std::optional<OfferedSkin> listedSkin(int index) {
    // Covers the heading at 0 and the -1 of an empty selection. Item 3 gives kListedSkins[2], the
    // skin named 个性皮肤2.
    if (index < 1 || index > static_cast<int>(kListedSkins.size()))
        return std::nullopt;
    return kListedSkins[static_cast<std::size_t>(index - 1)];
}

QString noteFor(const OfferedSkin& skin) {
    return kNotePrefix.toString() + skin.name.toString();
}

} // namespace

SkinSettings::SkinSettings(const SkinSettingsControls& controls, const AppEnvironment& environment,
                           QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment) {
    connect(controls_.skins, &QComboBox::activated, this, &SkinSettings::previewSkin);
    connect(controls_.save, &QPushButton::clicked, this, &SkinSettings::saveSkin);
    connect(controls_.confirm, &QPushButton::clicked, this, &SkinSettings::saveUndoDepth);
}

QString SkinSettings::settingsPath() const {
    return environment_.runFile(BoothSettings::kFileName);
}

void SkinSettings::tell(const QString& text) {
    environment_.messages->information(controls_.window, QStringLiteral("提示"), text);
}

void SkinSettings::showStored() {
    const BoothSettings settings(settingsPath());
    const QString stored = settings.skinText();
    // Compared as text, so only the exact decimal form of a listed number matches; for other
    // stored text the note stays as it was.
    for (const OfferedSkin& skin : kListedSkins)
        if (stored == QString::number(skin.number))
            controls_.skinNote->setText(noteFor(skin));
    controls_.undoDepth->setText(settings.undoDepthText());
}

void SkinSettings::previewSkin(int index) {
    const std::optional<OfferedSkin> skin = listedSkin(index);
    if (!skin)
        return;
    applySkin(skin->number);
    controls_.skinNote->setText(noteFor(*skin));
}

void SkinSettings::saveSkin() {
    const std::optional<OfferedSkin> skin = listedSkin(controls_.skins->currentIndex());
    if (skin) {
        // After a failed write the note is left alone, although the previewed skin remains applied
        // until the window closes.
        if (!BoothSettings(settingsPath()).setSkin(skin->number)) {
            tell(QStringLiteral("保存失败：无法写入设置文件 pzsz.ini"));
            return;
        }
        controls_.skinNote->setText(noteFor(*skin));
    }
    tell(QStringLiteral("保存成功"));
}

void SkinSettings::saveUndoDepth() {
    const QString typed = controls_.undoDepth->text();
    const int depth = numberFromText(typed);
    // The empty field is tested on the text itself, so it is refused whatever number
    // numberFromText makes of it.
    if (typed.isEmpty() || depth > kMaxUndoDepth || depth < 0) {
        tell(QStringLiteral("请输入1--20之间的数值"));
        return;
    }
    // The text is stored as typed, not the parsed number, and showStored puts that text back in
    // the field.
    if (!BoothSettings(settingsPath()).setUndoDepthText(typed)) {
        tell(QStringLiteral("保存失败：无法写入设置文件 pzsz.ini"));
        return;
    }
    tell(QStringLiteral("保存成功"));
}

void SkinSettings::restoreSavedSkin() {
    // Right after a successful save the stored skin is the previewed one, so the look does not
    // change.
    applySkin(BoothSettings(settingsPath()).skin());
}
