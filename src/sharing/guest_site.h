#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "sharing/client_limiter.h"

class ShareStore;

// One guest request as the server read it. Every field is the guest's and may hold anything.
struct GuestRequest {
    QByteArray method;
    QByteArray path;    // decoded
    QByteArray code;    // the "code" query field
    QByteArray pin;     // the "pin" query field
    QByteArray session; // the gallery's cookie
    QByteArray client;  // the client's address
};

// What to answer: a page or one of the store's files.
struct GuestReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QString file; // set: send this file of the store instead of `body`
    std::vector<std::pair<QByteArray, QByteArray>> headers;
};

// The guest site: which page or picture answers which request. It reads the store's catalogue
// and never the disk itself, so a request's path can only ever name something shared.
class GuestSite {
public:
    // `baseUrl` is where guests reach the booth ("http://192.168.4.1:8080"); `pinHash` guards the
    // event gallery (empty: no gallery).
    GuestSite(const ShareStore& store, QByteArray baseUrl, QString pinHash);

    GuestReply answer(const GuestRequest& request);

    static constexpr const char* kSessionCookie = "lumivex";

private:
    GuestReply picturePage(const QByteArray& token) const;
    GuestReply pictureFile(const QByteArray& token, bool thumbnail, bool download) const;
    GuestReply codeLookup(const GuestRequest& request);
    GuestReply gallery(const GuestRequest& request);
    GuestReply newest() const;
    bool sessionOpen(const QByteArray& session);
    QByteArray openSession();

    const ShareStore& store_;
    const QByteArray baseUrl_;
    const QString pinHash_;
    ClientLimiter codeGuesses_;
    ClientLimiter pinGuesses_;
    ClientLimiter allPinGuesses_;
    std::mutex sessionsMutex_;
    std::map<QByteArray, std::chrono::steady_clock::time_point> sessions_;
};
