/*
 * Writes an edit record and a copy of the subject's file beside a saved picture, and sets the
 * booth up again from such a record. Saving goes through planBeside(), which names both files and
 * decides whether files already there may be replaced; filesReplacedBeside() uses the same plan,
 * so what is announced matches what the writing is allowed to do. Restoring checks the record
 * before it touches the booth, then applies the pieces one by one, collects those it could not
 * find, and recomposes once at the end.
 */
#include "app/composition/edit_record_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "app/booth_modes.h"
#include "app/booth_state.h"
#include "app/composition/booth_composition.h"
#include "core/atomic_file.h"
#include "core/booth_settings.h"
#include "gallery/gallery_pager.h"
#include "platform/message_service.h"

namespace {

// Any number but 2 and 3, such as 0 or 7 from a damaged record, becomes SingleLayer. Must stay the
// inverse of storedType(), or stored backgrounds come back from the wrong gallery.
GalleryType typeOf(int stored) {
    return stored == 2   ? GalleryType::DoubleLayer
           : stored == 3 ? GalleryType::User
                         : GalleryType::SingleLayer;
}

int storedType(GalleryType type) {
    return type == GalleryType::DoubleLayer ? 2 : type == GalleryType::User ? 3 : 1;
}

// The subject's copy beside the picture: "<picture name>_source.<the subject's ending>".
QString sourceCopyName(const QString& picturePath, const QString& subjectPath) {
    // Only the last dot counts: picture "card.final.jpg" with subject "me.png" gives
    // "card.final_source.png".
    const QString ending = QFileInfo(subjectPath).suffix();
    return QFileInfo(picturePath).completeBaseName() + QStringLiteral("_source") +
           (ending.isEmpty() ? QString() : u'.' + ending);
}

// A file or a link there.
bool isTaken(const QString& path) {
    // exists() follows links and is false for one whose target is gone, so links are asked for
    // separately.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

// The modes, environment, state, composition and key material are kept as references and must
// outlive this object; a temporary string for the key material would dangle.
EditRecordController::EditRecordController(const EditRecordControls& controls, BoothModes& modes,
                                           EditRecordActions actions,
                                           const AppEnvironment& environment, BoothState& state,
                                           BoothComposition& composition,
                                           const QString& keyMaterial, QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), actions_(std::move(actions)),
      environment_(environment), state_(state), composition_(composition),
      keyMaterial_(keyMaterial) {}

EditRecord EditRecordController::record() const {
    EditRecord r;
    r.keyColour = state_.keyColour;
    r.tolerance = modes_.tolerance();
    r.zoomStep = modes_.zoomStep();
    r.moveStep = modes_.moveStep();
    const SubjectState::Placement placement = state_.subject.placement();
    r.offsetX = placement.offsetX;
    r.offsetY = placement.offsetY;
    r.widthDelta = placement.widthDelta;
    r.heightDelta = placement.heightDelta;
    if (state_.backgroundRow)
        r.background =
            EditRecord::GalleryRow{storedType(state_.backgroundRow->type),
                                   state_.backgroundRow->category, state_.backgroundRow->id};
    r.overlayInFront = modes_.subjectBelowOverlay();
    return r;
}

// A record and a copy replace only this picture's own earlier ones: a record there must name
// this picture (a record from before records named their picture counts as its own), and a copy
// there must be the one that record names.
EditRecordController::RecordPlan
EditRecordController::planBeside(const QString& picturePath) const {
    // An empty record path means records are turned off, while a refusal means the names are
    // taken; callers test them in that order.
    RecordPlan plan;
    if (!BoothSettings(environment_.runFile(BoothSettings::kFileName)).keepsEditRecords())
        return plan;
    plan.record = editRecordPath(picturePath);
    const QString subject = actions_.subjectFile();
    const QString copyName = subject.isEmpty() ? QString() : sourceCopyName(picturePath, subject);
    if (!copyName.isEmpty())
        plan.sourceCopy = QFileInfo(picturePath).dir().filePath(copyName);
    const QString picture = QFileInfo(picturePath).fileName();
    std::optional<EditRecord> earlier;
    if (isTaken(plan.record)) {
        // A link is never read as an earlier record, so it leads to the refusal below.
        earlier = QFileInfo(plan.record).isSymLink() ? std::nullopt : readEditRecord(plan.record);
        if (!earlier || (!earlier->pictureFile.isEmpty() && earlier->pictureFile != picture)) {
            plan.refusal = QStringLiteral("“%1”不是这张图片的编辑记录，没有替换它")
                               .arg(QFileInfo(plan.record).fileName());
            return plan;
        }
    }
    // A taken copy name is accepted in two cases: the earlier record names that file and it is no
    // link, or it is the subject's own file. The second arises after a restore: with
    // "card_source.jpg" loaded as the subject, saving "card.jpg" again plans a copy onto that very
    // file.
    if (!plan.sourceCopy.isEmpty() && isTaken(plan.sourceCopy) &&
        !(earlier && earlier->sourceFile == copyName && !QFileInfo(plan.sourceCopy).isSymLink()) &&
        QFileInfo(plan.sourceCopy) != QFileInfo(subject))
        plan.refusal = QStringLiteral("“%1”不是这张图片的原始照片副本，没有替换它").arg(copyName);
    return plan;
}

QStringList EditRecordController::filesReplacedBeside(const QString& picturePath) const {
    const RecordPlan plan = planBeside(picturePath);
    QStringList taken;
    // Nothing is written in either case, so nothing would be replaced.
    if (plan.record.isEmpty() || !plan.refusal.isEmpty())
        return taken;
    for (const QString& file : {plan.record, plan.sourceCopy})
        if (!file.isEmpty() && isTaken(file))
            taken << file;
    return taken;
}

bool EditRecordController::writeRecordBeside(const QString& picturePath) {
    const RecordPlan plan = planBeside(picturePath);
    if (plan.record.isEmpty())
        return true;
    if (!plan.refusal.isEmpty()) {
        tell(QStringLiteral("编辑记录没有保存：%1。").arg(plan.refusal));
        return false;
    }
    EditRecord r = record();
    r.pictureFile = QFileInfo(picturePath).fileName();
    // Read in full before any writing, since the copy may be the very file the subject comes from.
    // If no bytes come back, the record is still written, with no source name in it.
    const std::vector<std::uint8_t> source = plan.sourceCopy.isEmpty()
                                                 ? std::vector<std::uint8_t>{}
                                                 : readWholeFile(actions_.subjectFile());
    bool written = true;
    if (!source.empty()) {
        r.sourceFile = QFileInfo(plan.sourceCopy).fileName();
        written = writeFileAtomically(plan.sourceCopy, source);
    }
    // The record comes after the copy and is skipped when the copy fails, so no new record names a
    // copy that was not written.
    written = written && writeEditRecord(plan.record, r);
    if (!written)
        tell(QStringLiteral("编辑记录没有保存：%1").arg(plan.record));
    return written;
}

void EditRecordController::restore(const QString& recordPath) {
    const std::optional<EditRecord> r = readEditRecord(recordPath);
    if (!r) {
        tell(QStringLiteral("“%1”不是可以打开的编辑记录。").arg(QFileInfo(recordPath).fileName()));
        return;
    }
    // Both early returns come before the first change, so a record refused here leaves the booth
    // as it was. A record without a source name is let through, and its photo is reported as
    // missing at the end.
    const QString source = sourceFileBeside(recordPath, r->sourceFile);
    if (!r->sourceFile.isEmpty() && source.isEmpty()) {
        // The copy is always written beside the record: a name leading elsewhere is not ours.
        tell(QStringLiteral("“%1”没有打开：它的原始照片“%2”不在编辑记录旁边。")
                 .arg(QFileInfo(recordPath).fileName(), r->sourceFile));
        return;
    }
    QStringList missing;
    // A missing photo does not stop the restore; the settings below are applied all the same.
    if (source.isEmpty() || !QFileInfo(source).isFile() || !actions_.loadSubject(source))
        missing << QStringLiteral("原始照片");
    actions_.commitKeyColour(static_cast<Colour>(r->keyColour));
    modes_.setAdjustments(r->tolerance, r->zoomStep, r->moveStep);
    state_.subject.setPlacement({r->offsetX, r->offsetY, r->widthDelta, r->heightDelta});
    // A double-layer background brings its layer button with it, whatever gallery the strip shows.
    if (r->background && typeOf(r->background->type) == GalleryType::DoubleLayer)
        modes_.offerOverlayLayer(true);
    if (modes_.overlayLayerOffered())
        modes_.setSubjectBelowOverlay(r->overlayInFront);
    if (r->background && !restoreBackground(*r->background))
        missing << QStringLiteral("背景图片");
    // One composition after all the pieces are in place, so it sees the restored key, placement,
    // layer order and background together.
    composition_.rebuildComposite();
    if (!missing.isEmpty())
        tell(QStringLiteral("编辑记录已打开，但%1已找不到，其余设置已恢复。")
                 .arg(missing.join(QStringLiteral("和"))));
}

bool EditRecordController::restoreBackground(const EditRecord::GalleryRow& stored) {
    const GalleryType type = typeOf(stored.type);
    const QString file = galleryFileName(type, stored.category);
    GalleryConnection connection;
    if (file.isEmpty() || !connection.openGallery(environment_.runFile(file)))
        return false;
    const std::optional<GalleryRow> row =
        readGalleryRow(connection, keyMaterial_, type, stored.category, stored.id);
    // The row has been read out by now, so the gallery can be closed before the result is checked,
    // on success and failure alike.
    connection.closeGallery();
    if (!row)
        return false;
    actions_.applyBackground(*row, type == GalleryType::User);
    // Reached only when the row was found; record() reads this reference, so saving again stores
    // the same background.
    state_.backgroundRow = BoothState::GalleryRowRef{type, stored.category, stored.id};
    return true;
}

// The bar's position and the box, as the bar itself writes them; the value is kept in the bar's
// range.
void EditRecordController::tell(const QString& text) {
    environment_.messages->information(controls_.window, QStringLiteral("提示"), text);
}
