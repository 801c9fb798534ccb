/*
 * Gets a proof photo from the file picker or the camera and turns the picked path into a private
 * cache copy with a preview. The picked file is only read; later steps work on the copy, whose
 * lifetime follows the shared ProofPhotoCopy. The decoding and copying run in the work pool, so
 * the awaiting caller is not blocked.
 */
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"

#include <QCameraDevice>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaDevices>
#include <QUuid>

#include "core/helpers/work_pool.h"
#include "features/orders_delivery/view/widgets/overlays/camera_photo_source.h"
#include "ui_kit/widgets/modals/file_open_dialog.h"

namespace delivery {

QCoro::Task<PhotoPick> FilePickerPhotoSource::take(QWidget* parent) {
    const QStringList chosen = co_await file_open_dialog::choose(
        parent, QStringLiteral("Images (*.jpg *.jpeg *.png *.heic *.webp *.bmp)"), false);
    // A default PhotoPick has the kind "cancelled", which is what an empty choice means.
    if (chosen.isEmpty()) co_return PhotoPick{};
    co_return PhotoPick{PhotoPick::Kind::file, chosen.constFirst()};
}

std::shared_ptr<ProofPhotoSource> defaultProofPhotoSource() {
    // Cameras are looked up on each call, so one plugged in later counts at the next call.
    if (!QMediaDevices::videoInputs().isEmpty()) return std::make_shared<CameraPhotoSource>();
    return std::make_shared<FilePickerPhotoSource>();
}

ProofPhotoCopy::~ProofPhotoCopy() { QFile::remove(path_); }

std::optional<ProofPhoto> prepareProofPhotoNow(const QString& picked, const QString& cacheDir, QSize previewSize) {
    QImageReader reader(picked);
    reader.setAutoTransform(true);
    if (!reader.canRead()) return std::nullopt;
    const QByteArray format = reader.format();
    if (!QDir().mkpath(cacheDir)) return std::nullopt;
    // A fresh UUID keeps two picks of the same file apart; the suffix is the detected format, or
    // "img" when none is reported.
    const QString copy = QDir(cacheDir).filePath(QStringLiteral("proof-%1.%2")
                                                     .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                          QString::fromLatin1(format.isEmpty() ? "img" : format)));
    if (!QFile::copy(picked, copy)) return std::nullopt;
    // The preview is read from the copy, so what is shown is what is sent.
    QImageReader fromCopy(copy);
    fromCopy.setAutoTransform(true);
    const QSize full = fromCopy.size();
    // Scaling is set before read(), so the full-size image need not be kept. The result covers
    // twice the preview size: 4000 × 3000 for a 300 × 300 area gives 800 × 600.
    if (full.isValid() && previewSize.isValid())
        fromCopy.setScaledSize(full.scaled(previewSize * 2, Qt::KeepAspectRatioByExpanding));
    // Taken into ownership before decoding, so the return on a null preview also removes the copy.
    auto held = std::make_shared<const ProofPhotoCopy>(copy);
    QImage preview = fromCopy.read();
    if (preview.isNull()) return std::nullopt;
    return ProofPhoto{std::move(held), std::move(preview)};
}

QCoro::Task<std::optional<ProofPhoto>> prepareProofPhoto(QString picked, QString cacheDir, QSize previewSize) {
    // The lambda captures by value because it runs on another thread.
    QFuture<std::optional<ProofPhoto>> work = work_pool::start(
        [picked, cacheDir, previewSize] { return prepareProofPhotoNow(picked, cacheDir, previewSize); });
    co_return co_await work;
}

}  // namespace delivery
