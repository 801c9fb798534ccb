#pragma once

#include <QCoroTask>
#include <QDir>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace delivery {

// What taking a photo gave: a file, nothing (the driver cancelled), or a failure.
struct PhotoPick {
    enum class Kind { file, cancelled, failed };
    Kind kind = Kind::cancelled;
    QString path;
};

// Where a proof-of-delivery photo comes from: a capture view when the machine has a camera,
// else a file picker. Implementations never log frames, photos or paths.
class ProofPhotoSource {
public:
    virtual ~ProofPhotoSource() = default;
    virtual QCoro::Task<PhotoPick> take(QWidget* parent) = 0;
};

// The file picker (QFileDialog, opened without a nested event loop).
class FilePickerPhotoSource final : public ProofPhotoSource {
public:
    QCoro::Task<PhotoPick> take(QWidget* parent) override;
};

// The camera when one is attached, else the file picker.
std::shared_ptr<ProofPhotoSource> defaultProofPhotoSource();

// A photo's copy in the cache folder, removed when its last holder lets it go.
class ProofPhotoCopy {
public:
    explicit ProofPhotoCopy(QString path) : path_(std::move(path)) {}
    ~ProofPhotoCopy();
    ProofPhotoCopy(const ProofPhotoCopy&) = delete;
    ProofPhotoCopy& operator=(const ProofPhotoCopy&) = delete;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// A picked file checked and copied for sending: the copy is what is shown and sent.
struct ProofPhoto {
    std::shared_ptr<const ProofPhotoCopy> copy;
    QImage preview;  // scaled for the capture area
};

// Checks off the UI thread that the file is an image, copies it into `cacheDir` and scales a
// preview; none when the file is not an image or cannot be copied.
QCoro::Task<std::optional<ProofPhoto>> prepareProofPhoto(QString picked, QString cacheDir, QSize previewSize);
// The same, on the calling thread (for the benchmark and the worker).
std::optional<ProofPhoto> prepareProofPhotoNow(const QString& picked, const QString& cacheDir, QSize previewSize);

}  // namespace delivery
