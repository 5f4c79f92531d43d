// The guest server as the browser test meets it: `guest_page_server FOLDER PICTURE [SHEET]`
// shares PICTURE (and SHEET, as an ID sheet of the same group) from a share folder in FOLDER,
// shares a third copy and withdraws it, serves the guest site on 127.0.0.1 at a free port, writes
// the QR code of the picture's link as FOLDER/qr.png and prints one JSON line with what the test
// needs. It serves until its standard input closes or it gets SIGTERM.
#include <cstdio>
#include <memory>
#include <optional>

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "sharing/guest_network.h"
#include "sharing/guest_server.h"
#include "sharing/guest_site.h"
#include "sharing/qr_code.h"
#include "sharing/share_store.h"
#include "server_program.h"

namespace {

constexpr qint64 kMostPictureBytes = qint64{64} << 20;
constexpr int kQrModulePixels = 8;

// The whole file, when it is there and no larger than kMostPictureBytes.
std::optional<QByteArray> readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostPictureBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return std::nullopt;
    return bytes;
}

// The site and its server on 127.0.0.1. The site's own address needs the port, which is only
// known once a server listens: a first server finds a free port, and the real one takes it.
struct RunningSite {
    std::unique_ptr<GuestSite> site;
    std::unique_ptr<GuestServer> server;
    QByteArray baseUrl;
};

std::optional<RunningSite> startSite(const ShareStore& store, QString* error) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        quint16 port = 0;
        {
            GuestSite probeSite(store, {}, {});
            GuestServer probe(probeSite);
            if (!probe.start("127.0.0.1", 0, error))
                return std::nullopt;
            port = probe.port();
        }
        RunningSite running;
        running.baseUrl = guestBaseUrl("127.0.0.1", port);
        running.site = std::make_unique<GuestSite>(store, running.baseUrl, QString());
        running.server = std::make_unique<GuestServer>(*running.site);
        if (running.server->start("127.0.0.1", port, error))
            return running;
    }
    return std::nullopt;
}

bool writeQr(const QByteArray& link, const QString& path) {
    const std::optional<QrCode> code = encodeQr(link);
    return code && qrImage(*code, kQrModulePixels).save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    ServerProgram program("guest_page_server", argc, argv);
    if (argc < 3 || argc > 4)
        return program.fail(QStringLiteral("usage: guest_page_server FOLDER PICTURE [SHEET]"));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::optional<QByteArray> picture = readPicture(QString::fromLocal8Bit(argv[2]));
    if (!picture)
        return program.fail(QStringLiteral("cannot read the picture (or larger than 64 MB)"));
    std::optional<QByteArray> sheet;
    if (argc == 4 && !(sheet = readPicture(QString::fromLocal8Bit(argv[3]))))
        return program.fail(QStringLiteral("cannot read the sheet (or larger than 64 MB)"));

    ShareStore store(folder);
    QString error;
    const std::optional<SharedItem> shared =
        store.share(*picture, SharedKind::Picture, QStringLiteral("guest"), &error);
    if (!shared)
        return program.fail(error);
    std::optional<SharedItem> sharedSheet;
    if (sheet &&
        !(sharedSheet = store.share(*sheet, SharedKind::IdSheet, QStringLiteral("guest"), &error)))
        return program.fail(error);
    const std::optional<SharedItem> gone =
        store.share(*picture, SharedKind::Picture, QStringLiteral("gone"), &error);
    if (!gone || !store.withdraw(gone->token))
        return program.fail(QStringLiteral("cannot share and withdraw the third copy: ") + error);

    std::optional<RunningSite> running = startSite(store, &error);
    if (!running)
        return program.fail(error);
    const QByteArray link = running->baseUrl + "/p/" + shared->token;
    const QString qrPath = folder + QStringLiteral("/qr.png");
    if (!writeQr(link, qrPath))
        return program.fail(QStringLiteral("cannot write the QR code"));

    QJsonObject description{
        {"port", running->server->port()},
        {"base_url", QString::fromLatin1(running->baseUrl)},
        {"link", QString::fromLatin1(link)},
        {"picture_token", QString::fromLatin1(shared->token)},
        {"picture_code", shared->code},
        {"withdrawn_token", QString::fromLatin1(gone->token)},
        {"qr_path", qrPath},
    };
    if (sharedSheet) {
        description.insert("sheet_token", QString::fromLatin1(sharedSheet->token));
        description.insert("sheet_code", sharedSheet->code);
    }
    std::printf("%s\n", QJsonDocument(description).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    program.waitForStop();
    return 0;
}
