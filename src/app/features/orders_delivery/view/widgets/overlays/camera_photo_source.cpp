/*
 * Takes one photo with the default camera inside a modal. The capture view feeds camera frames
 * through a video sink into its own painting and writes a still image to a uniquely named
 * temporary file. Saving, cancelling and device errors all meet in finish(), which reports a
 * single outcome. take() stores that outcome, closes the route and returns it once the dialog's
 * await resumes.
 */
#include "features/orders_delivery/view/widgets/overlays/camera_photo_source.h"

#include <QCamera>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QUuid>
#include <QVideoFrame>
#include <QVideoSink>

#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace delivery {

namespace {

// The preview and the two buttons; says `done` once with the outcome.
class CaptureView : public QWidget {
    Q_OBJECT
public:
    // The session only links the camera, the still capture and the frame sink, all of them members
    // of this view. The camera starts last, when the signals are connected and the buttons exist.
    CaptureView() : camera_(QMediaDevices::defaultVideoInput()) {
        setObjectName(QStringLiteral("proofCaptureView"));
        setMinimumSize(420, 360);
        session_.setCamera(&camera_);
        session_.setImageCapture(&capture_);
        session_.setVideoSink(&sink_);
        connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // Keeps just the latest frame and repaints only the preview, not the button row.
            frame_ = frame.toImage();
            update(previewRect());
        });
        // Waits for the saved signal, as the outcome carries a path and the file has to be written
        // by then.
        connect(&capture_, &QImageCapture::imageSaved, this, [this](int, const QString& path) { finish({PhotoPick::Kind::file, path}); });
        connect(&capture_, &QImageCapture::errorOccurred, this, [this] { finish({PhotoPick::Kind::failed, {}}); });
        connect(&camera_, &QCamera::errorOccurred, this, [this] { finish({PhotoPick::Kind::failed, {}}); });
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->addStretch(1);
        auto* row = new QHBoxLayout;
        auto* cancel = new AppActionButton(ctx::tr2(this, QStringLiteral("Cancel"), QStringLiteral("إلغاء")),
                                           [this] { finish({}); },
                                           styledButton(AppButtonStyles::secondaryStyle()));
        auto* shoot = new AppActionButton(ctx::tr2(this, QStringLiteral("Capture"), QStringLiteral("التقاط")), [this] {
            // A press while the camera is starting or still busy with a capture is ignored.
            if (!capture_.isReadyForCapture()) return;
            const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
            capture_.captureToFile(dir + QStringLiteral("/capture-") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                   QStringLiteral(".jpg"));
        }, styledButton(std::nullopt, QStringLiteral("camera")));
        shoot->setObjectName(QStringLiteral("proofCaptureShoot"));
        row->addWidget(cancel, 1);
        row->addWidget(shoot, 1);
        column->addLayout(row);
        capture_.setQuality(QImageCapture::VeryHighQuality);
        camera_.start();
    }
    // Covers a view dismissed without any outcome, where finish() never stopped the camera.
    ~CaptureView() override { camera_.stop(); }

Q_SIGNALS:
    void done(delivery::PhotoPick pick);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(previewRect(), Qt::black);
        if (frame_.isNull()) return;
        const QRect target = previewRect();
        // Scales to cover the preview, then cuts the middle out. A 1280x720 frame in a 388x256
        // preview becomes 455x256, and the source starts at x = 33.
        const QImage scaled = frame_.scaled(target.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(target, scaled, QRect((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                                          target.width(), target.height()));
    }

private:
    // Leaves 16 at the sides and top and 88 below for the buttons: a 420x360 view has a 388x256
    // preview.
    QRect previewRect() const { return rect().adjusted(16, 16, -16, -88); }
    // The first outcome wins; an error that follows a cancel or a saved image is dropped, so
    // `done` is emitted at most once.
    void finish(PhotoPick pick) {
        if (finished_) return;
        finished_ = true;
        camera_.stop();
        Q_EMIT done(pick);
    }

    QCamera camera_;
    QMediaCaptureSession session_;
    QImageCapture capture_;
    QVideoSink sink_;
    QImage frame_;
    bool finished_ = false;
};

}  // namespace

QCoro::Task<PhotoPick> CameraPhotoSource::take(QWidget* parent) {
    auto* view = new CaptureView;
    QPointer<CaptureView> guard(view);
    PhotoPick pick;
    bool ended = false;
    // `pick` and `ended` live in the coroutine frame, which waits for the dialog. They are written
    // before the pop, since the pop is what lets the await resume and read them.
    QObject::connect(view, &CaptureView::done, view, [&pick, &ended, guard](PhotoPick outcome) {
        pick = outcome;
        ended = true;
        if (guard)
            if (ModalRoute* route = ModalRoute::enclosing(guard)) route->pop();
    });
    co_await AppModal::dialog(parent, view, true);
    // A dismissed view counts as cancelled, unless a capture had ended first.
    if (!ended) co_return PhotoPick{};
    co_return pick;
}

}  // namespace delivery

#include "camera_photo_source.moc"
