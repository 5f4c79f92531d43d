#include "core/qt_translations.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// "qt" is Qt's combined catalogue: it pulls in qtbase and the modules' catalogues (Multimedia
// among them) and loads only when every one of them is present. "qtbase" alone holds the dialogs.
constexpr QStringView kCombinedCatalogue = u"qt_zh_CN";
constexpr QStringView kBaseCatalogue = u"qtbase_zh_CN";

bool installCatalogue(QCoreApplication& app, QStringView name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name.toString(), folder) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(&app);
    return true;
}

} // namespace

bool installChineseQtTranslations(QCoreApplication& app) {
    return installChineseQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installChineseQtTranslations(QCoreApplication& app, const QString& folder) {
    return installCatalogue(app, kCombinedCatalogue, folder) ||
           installCatalogue(app, kBaseCatalogue, folder);
}
