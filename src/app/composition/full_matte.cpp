#include "app/composition/full_matte.h"

#include <chrono>

#include <QImage>
#include <QString>

#include "app/background_task.h"
#include "imaging/final_picture.h"
#include "imaging/subject_matte.h"

namespace {

// Most photos are cut out before the dialog would show.
constexpr std::chrono::milliseconds kDialogAfter{400};

} // namespace

void prepareFullMatte(QWidget* window, const FinalPictureSources& sources) {
    if (!sources.matte || !sources.subject)
        return;
    const QSize size = FinalPictureBuilder::sizeFor(sources.width);
    const QImage picture = sources.subject->subjectPicture.image();
    if (!sources.matte->needsFullCutOut(picture, sources.matteOptions,
                                        FinalPictureBuilder::subjectRect(*sources.subject, size),
                                        size))
        return;
    // The worker reads only its own copies of the picture and the options.
    const MatteOptions options = sources.matteOptions;
    QImage cut;
    runBackgroundTask(
        window, QStringLiteral("正在精细抠像，请稍候……"),
        [&cut, picture, options] { cut = SubjectMatte::makeFullCutOut(picture, options); },
        kDialogAfter);
    // Kept only while the subject is still the one it was made of.
    if (sources.subject->subjectPicture.image().cacheKey() == picture.cacheKey())
        sources.matte->adoptFullCutOut(picture, options, std::move(cut));
}
