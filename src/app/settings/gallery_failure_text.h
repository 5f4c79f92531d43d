#pragma once

#include <QString>

#include "gallery/gallery_connection.h"

// The reason of a failed gallery change, as the operator reads it after "添加失败：" and the like.
QString galleryFailureText(GalleryFailure failure);
