// The guest server for bench/guest_vs_nginx.sh: `guest_server_bench_server FOLDER` writes the
// booth photo (a 4000 x 3000 JPEG of 2.9 MB) as FOLDER/photo.jpg for nginx, shares the same
// bytes from a share folder in FOLDER/share, serves the guest site on 127.0.0.1 at a free port
// with the booth's limits, and prints "PORT /f/TOKEN" on one line. It serves until its standard
// input closes or it gets SIGTERM.
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "booth_photo.h"
#include "sharing/guest_server.h"
#include "sharing/guest_site.h"
#include "sharing/share_store.h"
#include "server_program.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    ServerProgram program("guest_server_bench_server", argc, argv);
    if (argc != 2)
        return program.fail(QStringLiteral("usage: guest_server_bench_server FOLDER"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QByteArray photo = boothPhotoJpeg(kBoothPhotoQuality3MB);
    if (!writeFile(folder.filePath(QStringLiteral("photo.jpg")), photo))
        return program.fail(QStringLiteral("cannot write photo.jpg"));

    ShareStore store(folder.filePath(QStringLiteral("share")));
    QString error;
    const std::optional<SharedItem> shared =
        store.share(photo, SharedKind::Picture, QStringLiteral("bench"), &error);
    if (!shared)
        return program.fail(error);
    GuestSite site(store, "http://127.0.0.1", QString());
    GuestServer server(site);
    if (!server.start("127.0.0.1", 0, &error))
        return program.fail(error);
    std::printf("%u /f/%s\n", unsigned(server.port()), shared->token.constData());
    std::fflush(stdout);
    program.waitForStop();
    return 0;
}
