#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringView>

// Where and how the booth writes the pictures it makes.

// A dated name in the user's Pictures folder (the home folder on a system without one):
// `<prefix>_yyyyMMdd_HHmmss.jpg`.
QString proposedPicturePath(QStringView prefix);

// Writes the bytes whole under a temporary name and renames them into place; the reason when
// that fails, in Chinese ("磁盘空间不足", ...; nothing of the new file is left behind then), else
// an empty text. Writing past the file-size limit fails like a full disk once
// ignoreFileSizeSignal() has run.
QString writePictureFile(const QString& path, const std::vector<std::uint8_t>& bytes);

// Lets a write past the process's file-size limit fail with an error instead of ending the program
// (SIGXFSZ ignored). The program calls it once at start.
void ignoreFileSizeSignal();
