/*
 * Checks that installChineseQtTranslations() loads Qt's Chinese catalogues into the running
 * application, falls back to the base catalogue, and reports failure when a folder has nothing
 * usable. The effect is seen in two ways: by the translators found as children of the application
 * and by what QCoreApplication::translate() returns. Translators are shared by the whole process,
 * so the fixture checks for none before each test and removes them after it.
 */
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include "core/qt_translations.h"

namespace {

QString cancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

QString qtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Each test leaves the application without translators, as it found it.
class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(installedTranslators(), 0); }
    void TearDown() override {
        // The list is a copy, so deleting the children while looping over it does not disturb the
        // loop. Without this clean-up the next test would already start in Chinese and fail in
        // SetUp().
        for (QTranslator* translator : installedTranslatorList()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    static QCoreApplication& app() { return *QCoreApplication::instance(); }
    static QList<QTranslator*> installedTranslatorList() {
        // Finds only translators whose parent is the application itself. The counts in these tests
        // rely on the installer giving its translators that parent.
        return app().findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    }
    static qsizetype installedTranslators() { return installedTranslatorList().size(); }
};

TEST_F(QtTranslationsTest, StockButtonsAndDialogsSpeakChineseFromQtsOwnCatalogues) {
    // Makes sure the text is still English, so that the Chinese text below can only come from the
    // call under test.
    ASSERT_EQ(cancelText(), QStringLiteral("Cancel"));
    ASSERT_TRUE(installChineseQtTranslations(app()));
    EXPECT_EQ(installedTranslators(), 1);
    EXPECT_EQ(cancelText(), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
    // Only a difference from the English source text is asked for here, so the exact wording in
    // Qt's catalogue may change.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QColorDialog", "&Red:"), QStringLiteral("&Red:"));
}

TEST_F(QtTranslationsTest, BaseCatalogueAloneIsEnoughForTheDialogs) {
    // Without the combined catalogue (or one it depends on) the base one is loaded by itself.
    QTemporaryDir folder;
    // Only the base catalogue is copied, so the folder lacks the combined one and success must
    // come from the fallback.
    ASSERT_TRUE(QFile::copy(qtTranslationsFolder() + QStringLiteral("/qtbase_zh_CN.qm"),
                            folder.filePath(QStringLiteral("qtbase_zh_CN.qm"))));
    ASSERT_TRUE(installChineseQtTranslations(app(), folder.path()));
    EXPECT_EQ(installedTranslators(), 1);
    EXPECT_EQ(cancelText(), QStringLiteral("取消"));
}

TEST_F(QtTranslationsTest, FolderWithoutChineseCataloguesInstallsNothing) {
    QTemporaryDir folder;
    // A valid catalogue, but for another language: it must not be taken as a substitute.
    QFile german(folder.filePath(QStringLiteral("qtbase_de.qm")));
    ASSERT_TRUE(
        QFile::copy(qtTranslationsFolder() + QStringLiteral("/qtbase_de.qm"), german.fileName()));
    // The opposite case: the right file name with content that QTranslator cannot load. Finding
    // the file must not count as success.
    QFile broken(folder.filePath(QStringLiteral("qt_zh_CN.qm")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a catalogue");
    broken.close();
    EXPECT_FALSE(installChineseQtTranslations(app(), folder.path()));
    EXPECT_FALSE(installChineseQtTranslations(app(), folder.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(installedTranslators(), 0);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

} // namespace
