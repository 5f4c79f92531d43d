/*
 * Decides what each guest request gets (a page, a picture's file, a redirect or an error) and
 * returns it as a GuestReply for GuestServer to send. answer() routes by path: picture links are
 * looked up in the store's catalogue, a typed code becomes a redirect to the picture's link, and a
 * right PIN is traded for a session cookie that opens the gallery. The server's worker threads may
 * call answer() at the same time, so the state that requests change, the guess limiters and
 * sessions_, is guarded by mutexes.
 */
#include "sharing/guest_site.h"

#include <optional>

#include <QDateTime>

#include "sharing/guest_pages.h"
#include "sharing/pin_hash.h"
#include "sharing/share_store.h"
#include "sharing/share_token.h"

namespace {

using namespace std::chrono_literals;

// 12 hours are 43200 seconds, the Max-Age gallery() gives the cookie; change both together.
constexpr auto kSessionLife = std::chrono::steady_clock::duration(12h);
constexpr std::size_t kMostSessions = 512;
constexpr std::size_t kNewestShown = 6;
constexpr qint64 kNewestWithinMs = 10 * 60 * 1000;
constexpr std::size_t kMostGalleryShown = 2000;

// What phones and computers fetch to learn whether a network leads to the internet; answering
// with a redirect makes them open the guest page by themselves.
constexpr const char* kPortalProbes[] = {
    "/generate_204",
    "/gen_204",
    "/hotspot-detect.html",
    "/library/test/success.html",
    "/ncsi.txt",
    "/connecttest.txt",
    "/redirect",
    "/canonical.html",
    "/success.txt",
    "/check_network_status.txt",
    "/kindle-wifi/wifistub.html",
};

// GuestReply is filled by position: status, type, body, file, headers. The empty file makes the
// server send the body. With no-store a phone asks again each time, so a withdrawn picture's page
// is not shown from its cache.
GuestReply html(int status, QByteArray body) {
    GuestReply reply{status, "text/html; charset=utf-8", std::move(body), {}, {}};
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

GuestReply redirect(int status, QByteArray location) {
    GuestReply reply = html(status, {});
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

// The picture a link's token names; null when the text cannot be a token or names none.
const SharedItem* sharedWith(const ShareCatalogue& catalogue, const QByteArray& token) {
    return hasTokenShape(token) ? catalogue.withToken(token) : nullptr;
}

// The answer for a link that leads to no picture: 404 when it never did, 410 once withdrawn.
std::optional<GuestReply> notShared(const SharedItem* item) {
    if (!item)
        return html(404, guest_pages::notFound());
    if (item->withdrawn)
        return html(410, guest_pages::withdrawn());
    // No reply means item is neither null nor withdrawn, so callers may dereference it from here
    // on.
    return std::nullopt;
}

bool isPortalProbe(const QByteArray& path) {
    for (const char* probe : kPortalProbes)
        if (path == probe)
            return true;
    return false;
}

} // namespace

// Per client, ten codes at once and then one each 10 seconds, or five PINs and then one a minute.
// allPinGuesses_ is shared: four clients spending their five PINs each use up its 20.
GuestSite::GuestSite(const ShareStore& store, QByteArray baseUrl, QString pinHash)
    : store_(store), baseUrl_(std::move(baseUrl)), pinHash_(std::move(pinHash)),
      codeGuesses_(10, 10s), pinGuesses_(5, 60s), allPinGuesses_(20, 60s) {}

GuestReply GuestSite::answer(const GuestRequest& request) {
    if (request.method != "GET" && request.method != "HEAD") {
        GuestReply reply = html(405, guest_pages::notFound());
        reply.headers.emplace_back("Allow", "GET, HEAD");
        return reply;
    }
    const QByteArray& path = request.path;
    if (path == "/")
        return html(200, guest_pages::home(!pinHash_.isEmpty()));
    if (path == "/s.css") {
        GuestReply reply{200, "text/css; charset=utf-8", guest_pages::styleSheet(), {}, {}};
        reply.headers.emplace_back("Cache-Control", "public, max-age=3600");
        return reply;
    }
    if (path == "/favicon.ico") {
        // Browsers ask every site for an icon: an empty answer they keep, not a failed request
        // on every page.
        GuestReply reply{204, {}, {}, {}, {}};
        reply.headers.emplace_back("Cache-Control", "public, max-age=86400");
        return reply;
    }
    if (path == "/c")
        return codeLookup(request);
    if (path == "/g")
        return gallery(request);
    if (path == "/new")
        return newest();
    // The probe was meant for another host, so the redirect needs the full address; a bare /new
    // would lead back to that host. baseUrl_ must not end in a slash.
    if (isPortalProbe(path))
        return redirect(302, baseUrl_ + "/new");
    // Matches one letter between slashes with something after it: "/p/abc" gives 'p' and the token
    // "abc", while "/p/" is only 3 long and ends in the 404. The length is tested first so the
    // indexing stays in range.
    if (path.size() > 3 && path[0] == '/' && path[2] == '/') {
        const QByteArray token = path.mid(3);
        switch (path[1]) {
        case 'p':
            return picturePage(token);
        case 'f':
            return pictureFile(token, false, false);
        case 'd':
            return pictureFile(token, false, true);
        case 't':
            return pictureFile(token, true, false);
        default:
            break;
        }
    }
    return html(404, guest_pages::notFound());
}

GuestReply GuestSite::picturePage(const QByteArray& token) const {
    // Kept in a local until the page is built, as item and its group are pointers obtained from
    // this catalogue.
    const auto catalogue = store_.catalogue();
    const SharedItem* item = sharedWith(*catalogue, token);
    if (std::optional<GuestReply> gone = notShared(item))
        return *gone;
    return html(200, guest_pages::picture(catalogue->groupOf(*item)));
}

GuestReply GuestSite::pictureFile(const QByteArray& token, bool thumbnail, bool download) const {
    const auto catalogue = store_.catalogue();
    const SharedItem* item = sharedWith(*catalogue, token);
    if (std::optional<GuestReply> gone = notShared(item))
        return *gone;
    // An item without a thumbnail is sent as the full picture under its own type, so /t/ still
    // shows something.
    const bool small = thumbnail && !item->thumbnailName.isEmpty();
    GuestReply reply{200,
                     small ? QByteArray("image/jpeg") : item->mimeType,
                     {},
                     store_.pathOf(small ? item->thumbnailName : item->fileName),
                     {}};
    // A shared picture never changes: phones may keep it.
    reply.headers.emplace_back("Cache-Control", "private, max-age=86400, immutable");
    if (download)
        reply.headers.emplace_back("Content-Disposition",
                                   "attachment; filename=\"" +
                                       guest_pages::downloadName(*item).toLatin1() + "\"");
    return reply;
}

GuestReply GuestSite::codeLookup(const GuestRequest& request) {
    // Counted before the code is looked at, so malformed and right codes use up a try as well.
    if (!codeGuesses_.take(request.client))
        return html(429, guest_pages::tooManyTries());
    // The cut to 64 bytes bounds the work on a long query. An empty result stands for text that is
    // no code and gets the same 404 as an unknown one.
    const QString code = typedShortCode(QString::fromUtf8(request.code.left(64)));
    const auto catalogue = store_.catalogue();
    const SharedItem* item = code.isEmpty() ? nullptr : catalogue->withCode(code);
    if (!item)
        return html(404, guest_pages::notFound());
    // Withdrawal is not tested here: /p/ does that and answers 410.
    return redirect(303, "/p/" + item->token);
}

GuestReply GuestSite::gallery(const GuestRequest& request) {
    // Without a PIN set there is no gallery, and the answer is the same as for an unknown path.
    if (pinHash_.isEmpty())
        return html(404, guest_pages::notFound());
    // Checked before the PIN, so a guest with an open session spends no guesses.
    if (sessionOpen(request.session)) {
        const auto catalogue = store_.catalogue();
        return html(200, guest_pages::thumbnails(QStringLiteral("活动相册"),
                                                 catalogue->newest(kMostGalleryShown)));
    }
    // Showing the empty form costs no guess. Below, the client's own limit is asked first and ||
    // stops at its refusal, so a client over its limit takes nothing from the shared allowance.
    if (request.pin.isEmpty())
        return html(200, guest_pages::galleryPin(false));
    // Per client, and for all clients together: a PIN is short, and a network has many
    // addresses.
    if (!pinGuesses_.take(request.client) || !allPinGuesses_.take("*"))
        return html(429, guest_pages::tooManyTries());
    if (!pinMatches(QString::fromUtf8(request.pin.left(64)), pinHash_))
        return html(403, guest_pages::galleryPin(true));
    // The redirect takes the PIN out of the address shown, and the browser comes back with the
    // cookie, which Path=/g keeps away from the picture links.
    GuestReply reply = redirect(303, "/g");
    reply.headers.emplace_back("Set-Cookie", QByteArray(kSessionCookie) + '=' + openSession() +
                                                 "; Path=/g; HttpOnly; SameSite=Strict; "
                                                 "Max-Age=43200");
    return reply;
}

GuestReply GuestSite::newest() const {
    // Only the last few minutes' pictures, for the guest whose phone just joined the booth's
    // Wi-Fi; everything else stays behind its own link or the gallery's PIN.
    const auto catalogue = store_.catalogue();
    // The age test applies to the six newest only, so the page shows at most six and possibly
    // none.
    const qint64 since = QDateTime::currentMSecsSinceEpoch() - kNewestWithinMs;
    std::vector<const SharedItem*> shown;
    for (const SharedItem* item : catalogue->newest(kNewestShown))
        if (item->sharedAt >= since)
            shown.push_back(item);
    return html(200, guest_pages::thumbnails(QStringLiteral("最新照片"), shown));
}

bool GuestSite::sessionOpen(const QByteArray& session) {
    // Rejects a missing or malformed cookie before taking the lock.
    if (!hasTokenShape(session))
        return false;
    std::lock_guard lock(sessionsMutex_);
    const auto it = sessions_.find(session);
    // An expired entry counts as closed but stays in the map until openSession() clears it. Use
    // does not extend a session.
    return it != sessions_.end() && it->second > std::chrono::steady_clock::now();
}

QByteArray GuestSite::openSession() {
    const auto now = std::chrono::steady_clock::now();
    // The cookie has to pass hasTokenShape() in sessionOpen(), so it is made the same way as a
    // picture's token.
    QByteArray session = newShareToken();
    std::lock_guard lock(sessionsMutex_);
    // Expired sessions go first, so a live one is dropped only when 512 are still open. The one
    // dropped is whichever the container puts first, not necessarily the oldest, and its guest has
    // to enter the PIN again.
    std::erase_if(sessions_, [now](const auto& entry) { return entry.second <= now; });
    if (sessions_.size() >= kMostSessions)
        sessions_.erase(sessions_.begin());
    sessions_.emplace(session, now + kSessionLife);
    return session;
}
