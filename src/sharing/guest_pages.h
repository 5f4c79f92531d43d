#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "sharing/shared_item.h"

// The guest pages, in Chinese, made for phones: plain HTML with one style sheet of the server's
// own, no script and nothing from outside, so they work with no internet.
namespace guest_pages {

// The picture full width, its download, the rest of its group beside it.
QByteArray picture(const std::vector<const SharedItem*>& group);
QByteArray withdrawn();
QByteArray notFound();
QByteArray home(bool galleryOffered);
QByteArray tooManyTries();
// Thumbnails of pictures, each leading to its page; `title` heads the page.
QByteArray thumbnails(const QString& title, const std::vector<const SharedItem*>& items);
QByteArray galleryPin(bool wrongPin);
QByteArray styleSheet();

// The name a download is saved under.
QString downloadName(const SharedItem& item);

} // namespace guest_pages
