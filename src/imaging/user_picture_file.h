#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

// A picture file the operator wants in the user gallery, read whole and checked to be a picture
// the booth can use as a background (JPEG, bitmap, GIF, icon or cursor within the picture
// loader's size cap) before anything is stored.
struct UserPictureFile {
    QByteArray bytes; // empty when refused
    QString problem;  // why it was refused, for the operator; empty when accepted
    std::vector<std::uint8_t> thumbnail; // made from the check's decode

    bool accepted() const { return problem.isEmpty(); }
};

// Reads and checks the file; safe on any thread. Decodes the whole picture (a JPEG at the scale
// of a thumbnail, which still reads all of its data), so a damaged file is refused too, and
// makes the thumbnail stored with it from that decode.
UserPictureFile readUserPictureFile(const QString& path);
