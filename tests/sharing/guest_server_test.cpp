/*
 * Starts a real guest server inside the test process and talks to it over loopback sockets, mostly
 * with hand-written HTTP text so that malformed, pipelined and unfinished requests can be sent
 * too. The fixture fills a share store once per test; a site built on that store produces the
 * answers and a server on a free port carries them. Tests then compare status, headers and body
 * with the shared items. Some restart the server with a PIN or tighter limits, while the store and
 * its tokens stay the same.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "encoded_picture.h"
#include "raw_http.h"
#include "sharing/guest_server.h"
#include "sharing/guest_site.h"
#include "sharing/http_fetch.h"
#include "sharing/pin_hash.h"
#include "sharing/share_store.h"

using namespace Qt::StringLiterals;

namespace {

// A running guest server on 127.0.0.1 with one subject's picture and sheet shared and one
// picture withdrawn.
class GuestServerTest : public ::testing::Test {
protected:
    void SetUp() override { startWith({}); }

    // The old server goes before the site it refers to. Port 0 lets the system pick a free port,
    // so a restart may change it; the 8080 in the site's address only shows up in absolute links.
    void startWith(const QString& pinHash, const GuestServerLimits& limits = {}) {
        server.reset();
        site.reset();
        site = std::make_unique<GuestSite>(store, "http://127.0.0.1:8080", pinHash);
        server = std::make_unique<GuestServer>(*site);
        QString error;
        ASSERT_TRUE(server->start("127.0.0.1", 0, &error, limits)) << error.toStdString();
    }

    // Opens a new connection for each call. `from` is the loopback address the client connects
    // from, which lets one test act as several guests.
    QByteArray request(const QByteArray& text, const char* from = "127.0.0.1") {
        RawClient client(server->port(), from);
        EXPECT_TRUE(client.connected());
        client.send(text);
        return client.receiveAll();
    }
    // `extra` is spliced in between header lines, so it must be empty or whole lines that each end
    // in \r\n.
    QByteArray get(const QByteArray& path, const QByteArray& extra = {}) {
        return request("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra +
                       "Connection: close\r\n\r\n");
    }
    // Lists names only, so comparing two lists shows files added, removed or renamed, not changed
    // contents.
    QStringList shareFolder() const { return QDir(dir.path()).entryList(QDir::Files); }

    // Declaration order matters: the folder must exist before the store, and the store before the
    // items shared from it. Destruction runs backwards, so the server stops first and the folder
    // is deleted last.
    QTemporaryDir dir;
    ShareStore store{dir.path()};
    const QByteArray jpeg = encodedPicture("JPEG", 1600, 1200);
    const SharedItem picture = *store.share(jpeg, SharedKind::Picture, "s1");
    const SharedItem sheet = *store.share(encodedPicture("PNG"), SharedKind::IdSheet, "s1");
    // The item is copied out before the lambda returns, so its token stays at hand after the
    // withdrawal. Its own group, s2, keeps it apart from the s1 picture and sheet.
    const SharedItem gone = [this] {
        const SharedItem item = *store.share(encodedPicture("JPEG"), SharedKind::Picture, "s2");
        store.withdraw(item.token);
        return item;
    }();
    std::unique_ptr<GuestSite> site;
    std::unique_ptr<GuestServer> server;
};

TEST_F(GuestServerTest, ThePicturePageAndItsFilesReachTheGuest) {
    const QByteArray page = get("/p/" + picture.token);
    EXPECT_EQ(statusOf(page), 200);
    const QByteArray body = bodyOf(page);
    EXPECT_TRUE(body.contains("长按图片保存到相册"));
    EXPECT_TRUE(body.contains("src=\"/f/" + picture.token + '"'));
    EXPECT_TRUE(body.contains("href=\"/d/" + picture.token + "\" download="));
    EXPECT_TRUE(body.contains("/t/" + sheet.token)) << "the sheet shows beside the picture";
    EXPECT_FALSE(body.contains("<script"));
    EXPECT_EQ(headerOf(page, "X-Content-Type-Options"), "nosniff");
    EXPECT_TRUE(headerOf(page, "Content-Security-Policy").startsWith("default-src 'none'"));
    // The page must be fetched anew each time, while the picture's bytes below may be reused from
    // the browser's cache.
    EXPECT_EQ(headerOf(page, "Cache-Control"), "no-store");

    const QByteArray file = get("/f/" + picture.token);
    EXPECT_EQ(statusOf(file), 200);
    EXPECT_EQ(bodyOf(file), jpeg);
    EXPECT_EQ(headerOf(file, "Content-Type"), "image/jpeg");
    EXPECT_TRUE(headerOf(file, "Cache-Control").contains("max-age"));
    const QByteArray download = get("/d/" + picture.token);
    EXPECT_EQ(bodyOf(download), jpeg);
    EXPECT_TRUE(headerOf(download, "Content-Disposition").startsWith("attachment"));
    EXPECT_EQ(statusOf(get("/t/" + sheet.token)), 200);
    EXPECT_EQ(statusOf(get("/s.css")), 200);
}

TEST_F(GuestServerTest, UnknownAndWithdrawnLinksAnswerTheirOwnPages) {
    const QByteArray unknown = get("/p/AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(statusOf(unknown), 404);
    EXPECT_TRUE(bodyOf(unknown).contains("没有找到这张照片"));
    for (const char* route : {"/p/", "/f/", "/d/", "/t/"}) {
        // The store still knows a withdrawn token, hence 410 on all four routes instead of the 404
        // for a token it has not seen.
        const QByteArray withdrawn = get(route + gone.token);
        EXPECT_EQ(statusOf(withdrawn), 410) << route;
        EXPECT_TRUE(bodyOf(withdrawn).contains("这张照片已被删除")) << route;
    }
}

TEST_F(GuestServerTest, APictureWhoseFileIsGoneIsNeitherDownloadedNorKept) {
    // Deletes the file without telling the store, so the token still looks valid and the loss can
    // only be noticed when the file is served.
    ASSERT_TRUE(QFile::remove(store.pathOf(picture.fileName)));
    const QByteArray download = get("/d/" + picture.token);
    EXPECT_EQ(statusOf(download), 410);
    EXPECT_TRUE(headerOf(download, "Content-Disposition").isEmpty()) << "no junk file saved";
    EXPECT_EQ(headerOf(download, "Cache-Control"), "no-store");
    EXPECT_EQ(headerOf(download, "X-Content-Type-Options"), "nosniff");
}

TEST_F(GuestServerTest, TheShortCodeLeadsToThePictureAndGuessingIsSlowedDown) {
    const QByteArray found = get("/c?code=" + picture.code.toLower().toLatin1());
    EXPECT_EQ(statusOf(found), 303);
    EXPECT_EQ(headerOf(found, "Location"), "/p/" + picture.token);
    int refused = 0;
    // The last digit runs from 2 to 9 and then from 2 to 5, so twelve guesses use eight codes and
    // repeats count as well. With ten allowed, i = 10 and i = 11 get 429.
    for (int i = 0; i < 12; ++i)
        refused += statusOf(get("/c?code=ZZZZZ" + QByteArray::number(i % 8 + 2))) == 429;
    EXPECT_GE(refused, 2) << "the eleventh wrong code in a row is refused";
    EXPECT_EQ(statusOf(get("/c?code=" + picture.code.toLatin1())), 429)
        << "even a right code waits once a client is guessing";
    // Another guest is not held up by the guesser.
    EXPECT_EQ(statusOf(request("GET /c?code=" + picture.code.toLatin1() +
                                   " HTTP/1.1\r\nConnection: close\r\n\r\n",
                               "127.0.0.2")),
              303);
}

TEST_F(GuestServerTest, APhoneKeepsItsConnectionForThePageAndItsPictures) {
    RawClient phone(server->port());
    // Three requests go out in one write. The first two leave the connection open, as HTTP/1.1
    // does by default; the third asks to close it, which ends the read below.
    phone.send("GET /p/" + picture.token +
               " HTTP/1.1\r\nHost: x\r\n\r\n"
               "GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n"
               "GET /s.css HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const QByteArray answers = phone.receiveAll();
    EXPECT_EQ(answers.count("HTTP/1.1 200"), 2) << answers.left(300).constData();
    EXPECT_EQ(answers.count("HTTP/1.1 204"), 1) << "the icon browsers ask for: empty, not missing";
    EXPECT_TRUE(phone.closedByServer());
}

TEST_F(GuestServerTest, OnlyGetAndHeadAreAnswered) {
    const QByteArray head =
        request("HEAD /f/" + picture.token + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(head), 200);
    EXPECT_EQ(headerOf(head, "Content-Length").toLongLong(), jpeg.size());
    EXPECT_TRUE(bodyOf(head).isEmpty());
    for (const QByteArray method : {"POST", "OPTIONS", "PUT", "DELETE", "TRACE"}) {
        // The body matches its Content-Length, so the refusal is about the method and not a broken
        // request.
        const QByteArray answer = request(method + " /p/" + picture.token +
                                          " HTTP/1.1\r\nContent-Length: 5\r\n"
                                          "Connection: close\r\n\r\nhello");
        EXPECT_EQ(statusOf(answer), 405) << method.constData();
        EXPECT_EQ(headerOf(answer, "Allow"), "GET, HEAD");
    }
}

TEST_F(GuestServerTest, HostileRequestsReachNothingAndWriteNothing) {
    const QStringList before = shareFolder();
    // Plain and percent-encoded climbs out of the folder, a real token with something appended,
    // files named directly, and an empty or shortened token.
    const QByteArray paths[] = {
        "/../../../../etc/passwd",
        "/f/../../../../etc/passwd",
        "/f/..%2f..%2f..%2fetc%2fpasswd",
        "/f/" + picture.token + "%00.html",
        "/f/" + picture.token + "/../" + sheet.token,
        "/f/%2e%2e/fxsy.json",
        "/fxsy.json",
        "/" + picture.fileName.toLatin1(),
        "/p/",
        "/p/" + picture.token.left(21),
    };
    for (const QByteArray& path : paths) {
        const QByteArray answer = get(path);
        EXPECT_TRUE(statusOf(answer) == 404 || statusOf(answer) == 400) << path.constData();
        EXPECT_FALSE(answer.contains("root:")) << path.constData();
        EXPECT_FALSE(answer.contains("\"pictures\"")) << path.constData();
        EXPECT_FALSE(answer.contains(jpeg.left(64))) << path.constData();
    }
    // One MiB of header may be answered with a 4xx or cut off without an answer; both pass, as
    // long as the next ordinary request works.
    const QByteArray huge =
        get("/p/" + picture.token, "X-Filler: " + QByteArray(1 << 20, 'a') + "\r\n");
    EXPECT_TRUE(huge.isEmpty() || (statusOf(huge) >= 400 && statusOf(huge) < 500))
        << huge.left(200).constData();
    EXPECT_EQ(statusOf(get("/p/" + picture.token)), 200) << "still serving";
    EXPECT_EQ(shareFolder(), before);
}

TEST_F(GuestServerTest, PhonesProbingForAPortalAreSentToTheNewestPictures) {
    for (const char* probe : {"/generate_204", "/hotspot-detect.html", "/connecttest.txt"}) {
        // The Host is a foreign name, so a relative redirect would lead the phone back there; the
        // Location has to carry the site's own address.
        const QByteArray answer = request(
            "GET " + QByteArray(probe) +
            " HTTP/1.1\r\nHost: connectivitycheck.gstatic.com\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(statusOf(answer), 302) << probe;
        EXPECT_EQ(headerOf(answer, "Location"), "http://127.0.0.1:8080/new") << probe;
    }
    const QByteArray newest = bodyOf(get("/new"));
    EXPECT_TRUE(newest.contains("/p/" + picture.token));
    EXPECT_FALSE(newest.contains(gone.token));
}

TEST_F(GuestServerTest, TheEventGalleryOpensOnlyWithItsPin) {
    EXPECT_EQ(statusOf(get("/g")), 404) << "no PIN set: no gallery";
    startWith(hashedPin(u"2468"_s));
    EXPECT_EQ(statusOf(get("/g")), 200);
    EXPECT_FALSE(bodyOf(get("/g")).contains(picture.token));
    EXPECT_EQ(statusOf(get("/g?pin=1111")), 403);
    const QByteArray opened = get("/g?pin=2468");
    EXPECT_EQ(statusOf(opened), 303);
    const QByteArray cookie = headerOf(opened, "Set-Cookie");
    ASSERT_TRUE(cookie.startsWith("lumivex="));
    EXPECT_TRUE(cookie.contains("HttpOnly"));
    // Only the part before the first semicolon is sent back, as a browser does; attributes such as
    // HttpOnly are not part of the cookie's value.
    const QByteArray gallery = get("/g", "Cookie: " + cookie.left(cookie.indexOf(';')) + "\r\n");
    EXPECT_EQ(statusOf(gallery), 200);
    EXPECT_TRUE(bodyOf(gallery).contains("/p/" + picture.token));
    EXPECT_TRUE(bodyOf(get("/g", "Cookie: lumivex=AAAAAAAAAAAAAAAAAAAAAA\r\n")).contains("pin"));
    int refused = 0;
    // Tries 9909, 9919 and so on up to 9959, all wrong; at most four of the six may get past the
    // limit.
    for (int i = 0; i < 6; ++i)
        refused += statusOf(get("/g?pin=99" + QByteArray::number(i) + "9")) == 429;
    EXPECT_GE(refused, 2);
}

TEST_F(GuestServerTest, SlowClientsAreCutOffAndDoNotHoldOthers) {
    GuestServerLimits limits;
    limits.idleSeconds = 1;
    startWith({}, limits);
    RawClient slowSender(server->port());
    // Without the blank line that ends the headers, the server keeps waiting for the rest of this
    // request.
    slowSender.send("GET /p/" + picture.token + " HTTP/1.1\r\nHost: x\r\n"); // never finishes
    RawClient slowReader(server->port());
    slowReader.send("GET /f/" + picture.token + " HTTP/1.1\r\nHost: x\r\n\r\n"); // never reads
    EXPECT_EQ(statusOf(get("/p/" + picture.token)), 200) << "others are served meanwhile";
    // 2.5 seconds is well past the idle limit of one second. The read that follows drains what was
    // sent and reaches the end of the stream, which is how a close shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    slowSender.receiveAll(2000);
    EXPECT_TRUE(slowSender.closedByServer());
}

TEST_F(GuestServerTest, TenThousandConnectionsAreBoundedAndServingGoesOn) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const rlimit original = files;
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 12000);
    setrlimit(RLIMIT_NOFILE, &files);
    // Keeps 200 descriptors back for everything else in the process. A hard limit of 4096 gives
    // 3896 clients; 12000 or more gives the full 10000.
    const int wanted = int(std::min<rlim_t>(10000, files.rlim_cur - 200));
    std::vector<RawClient> clients;
    clients.reserve(std::size_t(wanted));
    char from[32];
    for (int i = 0; i < wanted; ++i) {
        // Many guests: spread over loopback addresses, 100 to each.
        std::snprintf(from, sizeof from, "127.0.%d.%d", 1 + i / 25000, 2 + (i / 100) % 250);
        clients.emplace_back(server->port(), from, false);
    }
    int open = 0;
    for (const RawClient& client : clients)
        open += client.connected();
    EXPECT_GT(open, wanted / 2) << "the test could not begin its connections";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    clients.clear();
    // Gives the server a moment to notice the dropped clients before an ordinary guest asks for a
    // page.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const HttpFetch page = httpGet("127.0.0.1", server->port(), "/p/" + picture.token, 5000);
    EXPECT_EQ(page.status, 200);
    // The limit belongs to the whole process, so it is put back for the tests that run after this
    // one.
    setrlimit(RLIMIT_NOFILE, &original);
}

TEST_F(GuestServerTest, ATakenPortIsRefusedWithAReason) {
    // Shares the site but needs a port of its own. The same object is started twice, once on the
    // taken port and once with an address that cannot be parsed.
    GuestServer second(*site);
    QString error;
    EXPECT_FALSE(second.start("127.0.0.1", server->port(), &error));
    EXPECT_TRUE(error.contains(QString::number(server->port()))) << error.toStdString();
    EXPECT_FALSE(second.start("not an address", 0, &error));
}

} // namespace
