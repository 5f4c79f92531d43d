#pragma once

#include <functional>

#include "gallery/gallery_connection.h"

class QWidget;

// Runs `work`, which uses `connection` and nothing of the windows, so that another program's lock
// on the gallery file never stalls the window thread: first without waiting for the lock; when
// `work` says the lock stopped it (Busy), once more on a worker thread with the connection's usual
// wait, while the window thread goes on painting under a progress dialog over `window`. Returns
// what `work` returned the last time.
GalleryFailure runWithoutBlocking(QWidget* window, GalleryConnection& connection,
                                  const std::function<GalleryFailure()>& work);
