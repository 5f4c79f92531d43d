#pragma once

#include <QString>

class QCoreApplication;

// Installs Qt's own Chinese (zh_CN) texts, so the stock dialogs and buttons (file, colour and
// folder dialogs, message-box buttons) speak Chinese whatever the user's locale. The translators
// belong to `app`. Reads Qt's translations folder; the second form reads `folder`. False when no
// Chinese catalogue could be loaded; the dialogs then stay in English.
bool installChineseQtTranslations(QCoreApplication& app);
bool installChineseQtTranslations(QCoreApplication& app, const QString& folder);
