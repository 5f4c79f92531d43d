#pragma once

#include <QByteArray>

// A plain HTTP/1.1 GET, blocking, for the booth's check that guests can reach its server.
struct HttpFetch {
    int status = 0; // 0: no answer
    QByteArray body;
};
// At most `maxBody` bytes of body are read; the whole exchange ends after `timeoutMs`.
HttpFetch httpGet(const QByteArray& address, quint16 port, const QByteArray& path,
                  int timeoutMs = 3000, qsizetype maxBody = qsizetype{1} << 20);
