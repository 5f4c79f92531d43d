#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include <QByteArray>
#include <QString>

#include "sharing/share_catalogue.h"

// The booth's shared pictures: a folder of its own holding a copy of each picture, a small
// thumbnail beside it and the index (`fxsy.json`). The window shares and withdraws; the guest
// server reads catalogues from any thread. Copies mean nothing else of the disk is ever served,
// and a picture the operator later moves or deletes still reaches its guest.
class ShareStore {
public:
    static constexpr QStringView kIndexName = u"fxsy.json";

    // The store in `folder`; its index (made when the first picture is shared) is read when the
    // catalogue is first asked for.
    explicit ShareStore(QString folder);

    // Shares a picture given as its encoded file: JPEG, PNG and GIF are kept byte for byte, any
    // other picture is stored as a JPEG. Writes the files and the index; on failure nothing is
    // added, nothing half-written stays, and `error` says why. Slow (files, a thumbnail): call it
    // off the window's thread.
    std::optional<SharedItem> share(const QByteArray& encoded, SharedKind kind,
                                    const QString& group, QString* error = nullptr);
    // A fresh token and short code, not yet shared, for a picture that must show its own code
    // (a sheet with its QR code printed on it); `add` shares it once it is made.
    SharedItem reserve(SharedKind kind, const QString& group);
    std::optional<SharedItem> add(SharedItem reserved, const QByteArray& encoded,
                                  QString* error = nullptr);
    // Takes a picture back: its files are deleted and its link answers that it was withdrawn.
    // False when it was never shared or the index could not be written.
    bool withdraw(const QByteArray& token);
    // Takes several back at once, the index written once. False when one of them was never
    // shared or the index could not be written.
    bool withdraw(const std::vector<QByteArray>& tokens);

    std::shared_ptr<const ShareCatalogue> catalogue() const;
    // The full path of one of the store's own files (a name from the index).
    QString pathOf(const QString& fileName) const;

private:
    bool writeIndex(const std::vector<SharedItem>& items, QString* error);
    bool taken(const SharedItem& item) const;
    void publish(std::vector<SharedItem> items);
    // Deletes the item's picture and thumbnail files.
    void removeFiles(const SharedItem& item) const;

    QString folder_;
    // Changes (reserving, adding, withdrawing: the index is written meanwhile) one at a time;
    // the catalogue itself is swapped under a lock of its own, so the guest server's threads
    // never wait for a write.
    std::mutex changing_;
    mutable std::mutex catalogueLock_;
    mutable std::shared_ptr<const ShareCatalogue> catalogue_; // read when first asked for
    std::set<QString> reservedCodes_;
};
