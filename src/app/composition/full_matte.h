#pragma once

class QWidget;
struct FinalPictureSources;

// Makes sure a build of the finished picture from `sources` finds the subject's cut-out at the
// photo's own resolution ready when it needs one (the print sizes): that matte takes a second
// or more on a camera photo, so it is made on a worker thread, with a progress dialog over
// `window` when it takes long, and kept in the sources' matte for the builds that follow.
void prepareFullMatte(QWidget* window, const FinalPictureSources& sources);
