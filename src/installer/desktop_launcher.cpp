/*
 * Composes a desktop entry and puts it on the desktop as an executable file. createShortcut runs
 * the whole job: launcherPath picks the file, the target's folder becomes the working folder, and
 * desktopEntryText builds the text. The command passes through two layers in a fixed order:
 * execArgument quotes the target, then escapedValue escapes the finished value. Thus /opt/a$b
 * becomes "/opt/a\$b" and is stored as "/opt/a\\$b"; a reader undoes the layers in reverse.
 */
#include "installer/desktop_launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// Characters that make the Desktop Entry specification require a quoted argument.
constexpr QStringView kReservedCharacters = u" \t\n\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside a quoted argument.
constexpr QStringView kEscapedInQuotes = u"\"`$\\";

// The escapes of a value of type string: backslash, newline, tab, carriage return, and a blank
// at the start (which readers would drop).
QString escapedValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

// A given icon wins. Otherwise only the last extension is swapped, so /opt/app/tool.v2.exe looks
// for /opt/app/tool.v2.png; the file is not checked for existence.
QString iconFor(const ShortcutRequest& request) {
    if (!request.icon.isEmpty())
        return request.icon;
    const QFileInfo target(request.targetPath);
    if (target.suffix().isEmpty())
        return kGenericProgramIcon.toString();
    // The program's icon file beside it: its name with the icon's extension.
    return target.path() + u'/' + target.completeBaseName() + QStringLiteral(".png");
}

} // namespace

QString launcherPath(const QString& desktopFolder, const QString& name) {
    QString file = name;
    if (file.contains(u'/') || file.contains(u'\\'))
        file = QFileInfo(QString(file).replace(u'\\', u'/')).completeBaseName();
    if (!file.contains(u".desktop", Qt::CaseInsensitive))
        file += QStringLiteral(".desktop");
    return desktopFolder.endsWith(u'/') ? desktopFolder + file : desktopFolder + u'/' + file;
}

QString execArgument(const QString& path) {
    // An empty argument must be written as "" or it would vanish from the command.
    bool quote = path.isEmpty();
    QString argument;
    argument.reserve(path.size() + 2);
    for (const QChar c : path) {
        quote = quote || kReservedCharacters.contains(c);
        // Every escaped character is reserved, so escapes only ever appear inside quotes.
        if (kEscapedInQuotes.contains(c))
            argument += u'\\';
        // A single percent sign would start a field code in an Exec key. It does not force quotes
        // by itself: /opt/100% becomes /opt/100%%.
        argument += c == u'%' ? QStringLiteral("%%") : QString(c);
    }
    return quote ? u'"' + argument + u'"' : argument;
}

QString desktopEntryText(const ShortcutRequest& request, const QString& workingFolder) {
    QString exec = execArgument(request.targetPath);
    if (!request.arguments.isEmpty())
        exec += u' ' + request.arguments;
    // Values from the request go through escapedValue, so a line break in a name or description
    // cannot start a new key.
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + escapedValue(request.name),
        QStringLiteral("Comment=") + escapedValue(request.description),
        QStringLiteral("Exec=") + escapedValue(exec),
        QStringLiteral("Path=") + escapedValue(workingFolder),
        QStringLiteral("Icon=") + escapedValue(iconFor(request)),
        QStringLiteral("Terminal=false"),
    };
    return lines.join(u'\n') + u'\n';
}

bool createShortcut(const QString& desktopFolder, const ShortcutRequest& request, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // An empty folder would make launcherPath return a file in the root folder.
    if (desktopFolder.isEmpty())
        return fail(QStringLiteral("没有桌面文件夹"));
    if (!QDir().mkpath(desktopFolder))
        return fail(QStringLiteral("桌面文件夹无法创建：%1").arg(desktopFolder));
    const QString path = launcherPath(desktopFolder, request.name);
    // exists() follows links and is false for a dangling one, hence the separate link test.
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        QFile::remove(path);
    const QStringList parts = request.targetPath.split(u'/');
    if (parts.size() < 2)
        return fail(QStringLiteral("程序路径不完整：%1").arg(request.targetPath));
    // /home/u/app/tool splits into "", home, u, app and tool; dropping the last part gives
    // /home/u/app/. For /tool the result is the root folder.
    const QString workingFolder = parts.mid(0, parts.size() - 1).join(u'/') + u'/';

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The result of write() can be ignored because commit() fails after a write error; until then
    // the text sits in a temporary file.
    file.write(desktopEntryText(request, workingFolder).toUtf8());
    if (!file.commit())
        return fail(file.errorString());
    // Mode 0755. It comes last because the file appears under its final name only with commit(); a
    // failure here leaves the launcher in place.
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther))
        return fail(QStringLiteral("无法设为可执行"));
    return true;
}
