#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The fields of one line of nmcli's terse output (-t, -g): fields are split at ':' and a
// backslash takes the next character literally, so "\:" is a colon inside a field and "\\" a
// backslash.
QStringList nmcliTerseFields(const QString& line);

// The lines of nmcli's output, without the line ends and without empty lines.
QStringList nmcliLines(const QByteArray& output);
