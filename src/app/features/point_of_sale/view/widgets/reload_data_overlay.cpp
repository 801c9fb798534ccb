/*
 * Shows a panel over its parent that starts a full data reload and follows its progress per
 * dataset. Phase and progress callbacks, the timers and the buttons change a small shared state
 * (status_, latest_, shown_, the elapsed time), and render() derives the widgets from it. latest_
 * holds the newest reported rows, while shown_ holds the counts on screen, which countStep() moves
 * towards them. A reload started here is retried after growing delays until it is marked failed.
 * During the opening animation a picture of the window beneath stands in for the live widgets.
 */
#include "features/point_of_sale/view/widgets/reload_data_overlay.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QtMath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "core/constant/app_localizations.h"
#include "core/helpers/detached.h"
#include "features/point_of_sale/application/data_reload_use_case.h"
#include "features/point_of_sale/view/widgets/pos_icon_view.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/display/missing_value.h"

// Each function holds its own shared_ptr, so the use case lives as long as a copy of one does. A
// null `reload` gives empty functions, which subscribe() and runReload() test before calling.
ReloadDataSource ReloadDataSource::of(std::shared_ptr<DataReloadUseCase> reload) {
    ReloadDataSource s;
    if (!reload) return s;
    s.watchPhase = [reload](QObject* context, std::function<void(const QString&)> onValue) {
        return reload->watchPhase(context, std::move(onValue));
    };
    s.watchProgress = [reload](QObject* context, std::function<void(const ProgressRows&)> onValue) {
        return reload->watchProgress(context, std::move(onValue));
    };
    s.reloadAll = [reload]() { return reload->reloadAll(); };
    return s;
}

// A thin bar whose filled part eases to its target.
class ReloadProgressBar : public QWidget {
public:
    ReloadProgressBar(int duration, int height, QWidget* parent = nullptr) : QWidget(parent) {
        setFixedHeight(height);
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(duration);
        animation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            shown_ = v.toDouble();
            update();
        });
    }
    void setTarget(double target) {
        target = std::clamp(target, 0.0, 1.0);
        // render() can come every 50 ms with the same fraction; returning here lets a running ease
        // go on instead of restarting it.
        if (target == target_) return;
        target_ = target;
        animation_->stop();
        // A bar that is not visible jumps straight to its target, so it does not replay old
        // movement once shown.
        if (!isVisible()) {
            shown_ = target;
            update();
            return;
        }
        // Starts from what is drawn now, so a target that changes halfway causes no jump.
        animation_->setStartValue(shown_);
        animation_->setEndValue(target);
        animation_->start();
    }
    double target() const { return target_; }
    void settle() {
        animation_->stop();
        shown_ = target_;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const double r = height() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(s.surfaceContainerHighest);
        p.drawRoundedRect(QRectF(rect()), r, r);
        if (shown_ <= 0) return;
        const double w = width() * shown_;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        p.setBrush(s.primary);
        // Right to left fills from the right edge: at width 60 and 0.25 the filled part is 15 wide
        // and starts at 45.
        p.drawRoundedRect(QRectF(rtl ? width() - w : 0, 0, w, height()), r, r);
    }

private:
    QVariantAnimation* animation_;
    double target_ = 0;
    double shown_ = 0;
};

// The header's status tile; a faint ring turns behind the icon once every 2 s while loading.
class ReloadHeaderIcon : public QWidget {
public:
    explicit ReloadHeaderIcon(QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(48, 48);
        spin_ = new QVariantAnimation(this);
        spin_->setDuration(2000);
        spin_->setStartValue(0.0);
        spin_->setEndValue(360.0);
        // A loop count of -1 repeats until stop(), which setStatus() calls on leaving the loading
        // state.
        spin_->setLoopCount(-1);
        connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            angle_ = v.toDouble();
            update();
        });
    }
    void setStatus(ReloadStatus status) {
        status_ = status;
        if (status == ReloadStatus::loading) {
            if (spin_->state() != QAbstractAnimation::Running) spin_->start();
        } else {
            spin_->stop();
            angle_ = 0;
        }
        update();
    }
    bool spinning() const { return spin_->state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const QColor tone = status_ == ReloadStatus::failed ? s.error : s.primary;
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(tone, 0.12));
        p.drawRoundedRect(box, 14, 14);
        if (status_ == ReloadStatus::loading) {
            QPen pen(withAlpha(tone, 0.35), 2);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // drawArc() takes sixteenths of a degree and counts anticlockwise, so the negated
            // angle turns the 100 degree arc clockwise.
            p.drawArc(box.adjusted(6, 6, -6, -6), int(-angle_ * 16), 100 * 16);
        }
        const char* icon = status_ == ReloadStatus::idle      ? "refresh"
                           : status_ == ReloadStatus::loading ? "download"
                           : status_ == ReloadStatus::done    ? "check"
                                                              : "x";
        KitIcons::paint(p, QRectF(box.center() - QPointF(11, 11), QSizeF(22, 22)), QString::fromLatin1(icon), tone, 2);
    }

private:
    QVariantAnimation* spin_;
    ReloadStatus status_ = ReloadStatus::idle;
    double angle_ = 0;
};

// One dataset: its tile, name, count badge, status line and a small bar.
class ReloadDatasetRow : public QWidget {
public:
    // Builds the row with empty texts; set() must follow to fill it. The colour callbacks read
    // status_ while painting, which is why set() repaints the icons even when their glyph stays
    // the same.
    ReloadDatasetRow(ReloadDataOverlay::Dataset dataset, QWidget* parent) : QWidget(parent), dataset_(std::move(dataset)) {
        setObjectName(QStringLiteral("reloadRow_") + dataset_.key);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        tile_ = new QWidget(this);
        tile_->setFixedSize(36, 36);
        auto* tl = new QHBoxLayout(tile_);
        tl->setContentsMargins(0, 0, 0, 0);
        icon_ = new PosIconView(dataset_.icon, 20, [this](const QWidget* w) {
            const ColorScheme& s = ctx::colorScheme(w);
            return status_ == ReloadItemStatus::done ? s.primary : s.outline;
        });
        spinner_ = new AppSpinner(18, 2, std::nullopt, tile_);
        spinner_->setColorSource([this] { return ctx::colorScheme(this).primary; });
        // Icon and spinner share the fixed 36 by 36 tile and set() shows one of them at a time, so
        // the texts beside it do not shift.
        tl->addWidget(icon_, 0, Qt::AlignCenter);
        tl->addWidget(spinner_, 0, Qt::AlignCenter);
        row->addWidget(tile_, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        name_ = new KitText(QString(), TextRole::titleSmall, this);
        name_->setWeight(700);
        name_->setMaxLines(1);
        auto* statusRow = new QHBoxLayout;
        statusRow->setSpacing(4);
        statusIcon_ = new PosIconView(QStringLiteral("clock"), 12, [this](const QWidget* w) {
            const ColorScheme& s = ctx::colorScheme(w);
            return status_ == ReloadItemStatus::done ? s.primary : s.onSurfaceVariant;
        });
        statusLabel_ = new KitText(QString(), TextRole::labelSmall, this);
        statusLabel_->setMaxLines(1);
        statusLabel_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        statusRow->addWidget(statusIcon_, 0, Qt::AlignVCenter);
        statusRow->addWidget(statusLabel_, 1, Qt::AlignVCenter);
        texts->addWidget(name_);
        texts->addLayout(statusRow);
        row->addLayout(texts, 1);
        auto* end = new QVBoxLayout;
        end->setSpacing(6);
        badge_ = new KitText(QString(), TextRole::labelMedium, this);
        badge_->setObjectName(QStringLiteral("reloadRowBadge"));
        badge_->setWeight(700);
        badge_->setMaxLines(1);
        badge_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        bar_ = new ReloadProgressBar(300, 5, this);
        bar_->setFixedWidth(60);
        end->addWidget(badge_, 0, Qt::AlignTrailing);
        end->addWidget(bar_, 0, Qt::AlignTrailing);
        row->addLayout(end);
    }

    // Takes the count to display, not the raw downloaded one, so the badge and the bar move with
    // the animated counter. For 150 of 400 the badge reads "150 / 400" and the bar goes to 0.375.
    void set(ReloadItemStatus status, qint64 count, std::optional<qint64> total, const AppLocalizations& loc) {
        status_ = status;
        const bool arabic = !loc.isEnglish();
        name_->setText(ReloadDataOverlay::displayName(dataset_.key, arabic));
        icon_->setVisible(status != ReloadItemStatus::active);
        spinner_->setVisible(status == ReloadItemStatus::active);
        // Isolated left to right, so a right-to-left row keeps "count / total" in order.
        const QString counted = total ? QStringLiteral("\u2066%1 / %2\u2069").arg(count).arg(*total) : QString::number(count);
        badge_->setText(status == ReloadItemStatus::waiting ? missing_value::text() : counted);
        switch (status) {
            case ReloadItemStatus::done:
                statusIcon_->setIcon(QStringLiteral("check"));
                statusLabel_->setText(loc.reload_overlay_status_done());
                break;
            case ReloadItemStatus::active:
                statusIcon_->setIcon(QStringLiteral("clock"));
                statusLabel_->setText(total ? counted : loc.reload_overlay_status_loading());
                break;
            case ReloadItemStatus::waiting:
                statusIcon_->setIcon(QStringLiteral("clock"));
                statusLabel_->setText(loc.reload_overlay_status_waiting());
                break;
        }
        double fraction = 0;
        // Only a finished dataset fills the bar: a known total stops at 0.99 even if the count has
        // reached it. With no total the bar rests at 0.5 for counts of 1 to 99999, then grows, as
        // 150000 / 199998 gives 0.75, up to 0.85. A total of 0 leaves it empty until done.
        if (status == ReloadItemStatus::done) fraction = 1;
        else if (total && *total >= 1) fraction = std::clamp(double(count) / double(*total), 0.0, 0.99);
        else if (!total && count >= 1) fraction = std::clamp(double(count) / (2.0 * double(std::clamp<qint64>(count, 1, 99999))), 0.0, 0.85);
        bar_->setTarget(fraction);
        icon_->update();
        statusIcon_->update();
    }

    QString badgeText() const { return badge_->text(); }
    QString statusText() const { return statusLabel_->text(); }
    double barFraction() const { return bar_->target(); }
    void settle() { bar_->settle(); }
    ReloadItemStatus status() const { return status_; }

private:
    ReloadDataOverlay::Dataset dataset_;
    ReloadItemStatus status_ = ReloadItemStatus::waiting;
    QWidget* tile_;
    PosIconView* icon_;
    AppSpinner* spinner_;
    KitText* name_;
    PosIconView* statusIcon_;
    KitText* statusLabel_;
    KitText* badge_;
    ReloadProgressBar* bar_;
};

namespace {

// The panel's card: it keeps taps to itself so only the scrim dismisses.
class ReloadCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(QPen(withAlpha(s.outlineVariant, 0.5), 1));
        p.setBrush(s.surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

QColor scrimOf(const QWidget* w) {
    // A theme without a valid scrim colour falls back to black, so the window beneath is still
    // dimmed.
    const QColor scrim = ctx::colorScheme(w).scrim;
    return scrim.isValid() ? scrim : QColor(Qt::black);
}

}  // namespace

// The order is that of the rows on screen, and render() pairs rows_[i] with entry i. The keys must
// equal the datasetName of the progress rows. A change in the number of entries also needs the
// divisor in overallPercent() changed, and a new key needs a name in displayName(), which
// otherwise returns the key itself.
const std::vector<ReloadDataOverlay::Dataset>& ReloadDataOverlay::datasets() {
    static const std::vector<Dataset> list{{QStringLiteral("categories"), QStringLiteral("layout-grid")},
                                           {QStringLiteral("items"), QStringLiteral("shopping-bag")},
                                           {QStringLiteral("customers"), QStringLiteral("users")}};
    return list;
}

QString ReloadDataOverlay::displayName(const QString& key, bool arabic) {
    if (key == QLatin1String("categories")) return arabic ? QStringLiteral("الأصناف") : QStringLiteral("Categories");
    if (key == QLatin1String("items")) return arabic ? QStringLiteral("المنتجات") : QStringLiteral("Products");
    if (key == QLatin1String("customers")) return arabic ? QStringLiteral("العملاء") : QStringLiteral("Customers");
    return key;
}

// The waits before each automatic retry, indexed by retryAttempt_ from 0 to 4. The limit in
// runReload() is written as a number, so it must change along with the length of this list.
const std::vector<std::chrono::seconds>& ReloadDataOverlay::retryDelays() {
    using namespace std::chrono_literals;
    static const std::vector<std::chrono::seconds> delays{5s, 10s, 20s, 30s, 60s};
    return delays;
}

// Averages the datasets with equal weight, whatever their sizes. With categories complete, items
// at 500 of 1000 and no row for customers, the sum is 1.5 and the result 0.5. The counts come from
// `shown`, so the percentage climbs together with the numbers in the rows.
double ReloadDataOverlay::overallPercent(ReloadStatus status, const std::map<QString, db::DatasetSyncProgressData>& latest,
                                         const std::map<QString, qint64>& shown) {
    if (status == ReloadStatus::idle) return 0;
    if (status == ReloadStatus::done) return 1;
    double sum = 0;
    for (const Dataset& d : datasets()) {
        const auto row = latest.find(d.key);
        if (row == latest.end()) continue;
        if (row->second.isComplete) {
            sum += 1;
            continue;
        }
        // Without a total, twice the downloaded count stands in for it, held between 100 and
        // 99999: 30 downloaded gives 100, so 30 shown counts as 0.3. A reported total of 0 adds
        // nothing until the row is complete, which also avoids dividing by zero.
        const qint64 total = row->second.totalRecords
                                 ? *row->second.totalRecords
                                 : std::clamp<qint64>(2 * row->second.downloadedRecords, 100, 99999);
        if (total <= 0) continue;
        const auto s = shown.find(d.key);
        const qint64 count = s == shown.end() ? 0 : s->second;
        sum += std::clamp(double(count) / double(total), 0.0, 0.99);
    }
    return std::clamp(sum / 3.0, 0.0, 1.0);
}

// Units after the leading one are padded to two digits: 7 gives "7s", 75 gives "1m 15s" and 3605
// gives "1h 00m 05s". Negative input counts as 0.
QString ReloadDataOverlay::formatElapsed(qint64 seconds) {
    seconds = std::max<qint64>(seconds, 0);
    const qint64 h = seconds / 3600, m = (seconds % 3600) / 60, r = seconds % 60;
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (h == 0 && m == 0) return QString::number(r) + QStringLiteral("s");
    if (h == 0) return QString::number(m) + QStringLiteral("m ") + two(r) + QStringLiteral("s");
    return QString::number(h) + QStringLiteral("h ") + two(m) + QStringLiteral("m ") + two(r) + QStringLiteral("s");
}

ReloadItemStatus ReloadDataOverlay::itemStatus(const db::DatasetSyncProgressData* row) {
    if (!row) return ReloadItemStatus::waiting;
    return row->isComplete ? ReloadItemStatus::done : ReloadItemStatus::active;
}

// Builds the widgets first, then renders, starts the entry animation and subscribes last, because
// a phase or progress callback goes straight to render(), which touches nearly every widget made
// here. `clock` is kept beyond the constructor and used by the timers.
ReloadDataOverlay::ReloadDataOverlay(ReloadDataSource source, std::function<void()> onDismiss, Clock& clock, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), onDismiss_(std::move(onDismiss)), clock_(clock) {
    setObjectName(QStringLiteral("reloadDataOverlay"));
    lastProgressAt_ = clock_.elapsed();
    if (parent) {
        setGeometry(parent->rect());
        // The overlay is not in its parent's layout, so it watches the parent's resizes to keep
        // covering it.
        parent->installEventFilter(this);
    }

    card_ = new ReloadCard(this);
    card_->setObjectName(QStringLiteral("reloadCard"));
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    headerIcon_ = new ReloadHeaderIcon(card_);
    header->addWidget(headerIcon_, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = new KitText(QString(), TextRole::titleMedium, card_);
    title_->setWeight(800);
    title_->setMaxLines(1);
    subtitle_ = new KitText(QString(), TextRole::bodySmall, card_);
    subtitle_->setObjectName(QStringLiteral("reloadSubtitle"));
    subtitle_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    subtitle_->setMaxLines(2);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    header->addLayout(titles, 1);
    percent_ = new KitText(QString(), TextRole::headlineSmall, card_);
    percent_->setObjectName(QStringLiteral("reloadPercent"));
    percent_->setWeight(800);
    percent_->setMaxLines(1);
    percent_->setLayoutDirection(Qt::LeftToRight);  // "42%" in both languages
    percent_->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    header->addWidget(percent_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    overallBar_ = new ReloadProgressBar(400, 6, card_);
    column->addWidget(overallBar_);

    auto* list = new QWidget(card_);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(6);
    for (const Dataset& d : datasets()) {
        auto* r = new ReloadDatasetRow(d, list);
        rows_.push_back(r);
        listLayout->addWidget(r);
    }
    column->addWidget(list);

    statusLine_ = new QWidget(card_);
    statusLine_->setObjectName(QStringLiteral("reloadStatusLine"));
    auto* sl = new QHBoxLayout(statusLine_);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(6);
    auto* statusIcon = new PosIconView(QStringLiteral("clock"), 16, [this](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        return status_ == ReloadStatus::failed ? s.error : s.primary;
    });
    statusIcon_ = statusIcon;
    statusText_ = new KitText(QString(), TextRole::bodySmall, statusLine_);
    statusText_->setColor([this](const QWidget* w) {
        const ColorScheme& s = ctx::colorScheme(w);
        return status_ == ReloadStatus::failed ? s.error : s.onSurfaceVariant;
    });
    statusText_->setMaxLines(2);
    sl->addWidget(statusIcon, 0, Qt::AlignVCenter);
    sl->addWidget(statusText_, 1, Qt::AlignVCenter);
    column->addWidget(statusLine_);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    AppActionButton::Options outlined;
    outlined.filled = false;
    outlined.icon = ctx::isRtl(parent ? parent : this) ? QStringLiteral("arrow-right") : QStringLiteral("arrow-left");
    back_ = new AppActionButton(QString(), [this] {
        if (onDismiss_) onDismiss_();
    }, outlined, card_);
    back_->setObjectName(QStringLiteral("reloadBack"));
    footer->addWidget(back_, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    AppActionButton::Options filled;
    filled.icon = QStringLiteral("refresh");
    // Both buttons run startReload(); they differ in label and in when render() shows them.
    reload_ = new AppActionButton(QString(), [this] { startReload(); }, filled, card_);
    reload_->setObjectName(QStringLiteral("reloadStart"));
    retryButton_ = new AppActionButton(QString(), [this] { startReload(); }, filled, card_);
    retryButton_->setObjectName(QStringLiteral("reloadRetry"));
    elapsed_ = new QWidget(card_);
    elapsed_->setObjectName(QStringLiteral("reloadElapsed"));
    auto* el = new QHBoxLayout(elapsed_);
    el->setContentsMargins(0, 0, 0, 0);
    el->setSpacing(6);
    el->addWidget(new PosIconView(QStringLiteral("clock"), 16,
                                  [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }),
                  0, Qt::AlignVCenter);
    elapsedLabel_ = new KitText(QString(), TextRole::labelLarge, elapsed_);
    elapsedLabel_->setMaxLines(1);
    elapsedLabel_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    el->addWidget(elapsedLabel_, 0, Qt::AlignVCenter);
    footer->addWidget(elapsed_, 0, Qt::AlignVCenter);
    footer->addWidget(reload_, 0, Qt::AlignVCenter);
    footer->addWidget(retryButton_, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    entry_ = new QVariantAnimation(this);
    entry_->setDuration(400);
    entry_->setStartValue(0.0);
    entry_->setEndValue(1.0);
    connect(entry_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        entryValue_ = v.toDouble();
        placeCard();
        update();
    });
    // The picture of the window is needed only while the overlay fades in; afterwards the live
    // widgets show through the scrim again.
    connect(entry_, &QAbstractAnimation::finished, this, [this] { dropBackdrop(); });
    render();
    entry_->start();
    subscribe();
}

// Clears the alive flag first, so a subscription callback that still arrives does nothing, then
// drops the timers, whose callbacks hold a raw pointer to this overlay.
ReloadDataOverlay::~ReloadDataOverlay() {
    *alive_ = false;
    stopTimers();
    retryTimer_.reset();
}

std::optional<qint64> ReloadDataOverlay::shownCount(const QString& key) const {
    const auto it = shown_.find(key);
    if (it == shown_.end()) return std::nullopt;
    return it->second;
}

// A load that was already running elsewhere gets a retry button once no progress rows have come
// for kStallWindow. A load started here does not, because runReload() already repeats it and ends
// in the failed state.
bool ReloadDataOverlay::retryOffered() const {
    return status_ == ReloadStatus::failed ||
           (status_ == ReloadStatus::loading && !startedHere_ && clock_.elapsed() - lastProgressAt_ >= kStallWindow);
}

QString ReloadDataOverlay::percentText() const { return percent_->text(); }
QString ReloadDataOverlay::subtitleText() const { return subtitle_->text(); }
// isVisibleTo(card_) asks whether the line would show within the card, so the answer does not
// depend on the overlay itself being on screen.
QString ReloadDataOverlay::statusLineText() const { return statusLine_->isVisibleTo(card_) ? statusText_->text() : QString(); }
QString ReloadDataOverlay::elapsedText() const { return elapsed_->isVisibleTo(card_) ? elapsedLabel_->text() : QString(); }

// Jumps to the end state of the opening: the entry animation and the bars are set to their final
// values without waiting for their durations.
void ReloadDataOverlay::finishEntry() {
    if (entry_->state() == QAbstractAnimation::Running) entry_->setCurrentTime(entry_->duration());
    entry_->stop();
    overallBar_->settle();
    for (ReloadDatasetRow* r : rows_) r->settle();
    entryValue_ = 1;
    dropBackdrop();
    placeCard();
    update();
}

// Paints what lies beneath the overlay into a pixmap, so each frame of the entry can draw that
// picture instead of having the widgets below repainted. Does nothing when the overlay is itself
// the window, when the window is hidden, when the size is empty or when the entry is not running.
void ReloadDataOverlay::takeBackdrop() {
    QWidget* top = window();
    if (top == this || !top->isVisible() || size().isEmpty() || entry_->state() != QAbstractAnimation::Running) return;
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and rounded up so it covers the last partial one: 801
    // wide at a ratio of 1.5 needs 1202.
    QPixmap picture(QSize(qCeil(width() * ratio), qCeil(height() * ratio)));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    const QPoint origin = mapTo(top, QPoint());
    const auto draw = [&](QWidget* widget, QWidget::RenderFlags flags) {
        const QPoint at = widget->mapTo(top, QPoint()) - origin;
        // The part of the widget under the overlay, in the widget's own coordinates. For a widget
        // 10 left of the overlay's edge and 20 below its top, the region starts at x 10; render()
        // puts the region's corner at the given offset, so adding it to (-10, 20) lands at (0,
        // 20).
        const QRegion area = QRegion(widget->rect()) & QRegion(rect().translated(-at));
        if (!area.isEmpty()) widget->render(&picture, at + area.boundingRect().topLeft(), area, flags);
    };
    // From the window down to this overlay's parent: each one's own painting, then, in stacking
    // order, its children beneath the branch that leads to the overlay.
    std::vector<QWidget*> branch;
    for (QWidget* w = this; w; w = w->isWindow() ? nullptr : w->parentWidget()) branch.insert(branch.begin(), w);
    for (std::size_t level = 0; level + 1 < branch.size(); ++level) {
        QWidget* node = branch[level];
        // Drawn without DrawChildren, so the branch leading to the overlay is not painted with its
        // parent and the overlay does not end up in its own picture. Only the window also fills
        // its background.
        draw(node, level == 0 ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject* object : node->children()) {
            // children() lists the lowest widget first, so what follows the branch lies above it
            // and does not belong in the picture.
            if (object == branch[level + 1]) break;
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !child->isHidden()) draw(child, QWidget::DrawChildren);
        }
    }
    backdrop_ = picture;
    // Tells Qt that the overlay covers its whole area itself, so the widgets beneath need not be
    // painted first. It holds only while paintEvent() has the picture to draw.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// Can be called repeatedly, since it returns once the picture is gone. The attribute must go with
// the picture: the scrim alone is translucent and needs the live widgets painted under it.
void ReloadDataOverlay::dropBackdrop() {
    if (backdrop_.isNull()) return;
    backdrop_ = QPixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void ReloadDataOverlay::subscribe() {
    // The callbacks hold a weak reference to the flag beside the raw `this`, so they can tell that
    // the overlay is gone before touching a member.
    std::weak_ptr<bool> alive = alive_;
    if (source_.watchPhase)
        phaseSubscription_ = source_.watchPhase(this, [this, alive](const QString& phase) {
            if (alive.lock() && *alive.lock()) onPhase(phase);
        });
    if (source_.watchProgress)
        progressSubscription_ = source_.watchProgress(this, [this, alive](const ReloadDataSource::ProgressRows& rows) {
            if (alive.lock() && *alive.lock()) onProgress(rows);
        });
}

// Turns the watched phase into a status. A successful reload becomes done here and not in
// runReload(), which acts only on failure.
void ReloadDataOverlay::onPhase(const QString& phase) {
    if (phase == QLatin1String("in_progress")) {
        status_ = ReloadStatus::loading;
        ensureTimersRunning();
    } else if (phase == QLatin1String("completed")) {
        status_ = ReloadStatus::done;
        stopTimers();
        // The counter timer has just been stopped, so the shown counts jump to the final ones;
        // otherwise they would stay partway.
        for (const auto& [key, row] : latest_) shown_[key] = row.downloadedRecords;
    } else {
        status_ = ReloadStatus::idle;
    }
    render();
}

void ReloadDataOverlay::onProgress(const ReloadDataSource::ProgressRows& rows) {
    // An empty set of rows means no progress is known, so the counts go back to the waiting look.
    // The status, the start time and lastProgressAt_ stay as they are.
    if (rows.empty()) {
        latest_.clear();
        shown_.clear();
        render();
        return;
    }
    // For a load begun before this overlay opened, the oldest valid row stamp serves as the start:
    // a stamp 40 s in the past makes the timer begin at 40. startReload() sets startedAt_ itself,
    // so later rows do not change it.
    if (!startedAt_) {
        std::optional<QDateTime> earliest;
        for (const auto& r : rows)
            if (r.updatedAt && r.updatedAt->isValid() && (!earliest || *r.updatedAt < *earliest)) earliest = r.updatedAt;
        if (earliest) {
            startedAt_ = earliest;
            // A row stamped after the clock's reading counts from 0.
            elapsedSeconds_ = std::max<qint64>(0, earliest->secsTo(clock_.now()));
        }
    }
    lastProgressAt_ = clock_.elapsed();
    for (const auto& r : rows) {
        latest_[r.datasetName] = r;
        // The first row of a dataset and a complete one are shown at once. A count in between
        // stays at its old value and countStep() walks it up, so going from 200 to 300 does not
        // jump.
        if (!shown_.contains(r.datasetName) || r.isComplete) shown_[r.datasetName] = r.downloadedRecords;
    }
    render();
}

// Creates only the timers that are missing, so a repeated "in_progress" does not restart the
// second that is under way.
void ReloadDataOverlay::ensureTimersRunning() {
    using namespace std::chrono_literals;
    if (!ticker_) ticker_ = clock_.every(1s, [this] { tick(); });
    if (!counter_) counter_ = clock_.every(50ms, [this] { countStep(); });
}

void ReloadDataOverlay::stopTimers() {
    ticker_.reset();
    counter_.reset();
}

void ReloadDataOverlay::tick() {
    // The elapsed time stands still during a stall. The render is still needed, because
    // retryOffered() can change through the passing of time alone.
    if (clock_.elapsed() - lastProgressAt_ < kStallWindow) ++elapsedSeconds_;
    render();
}

// Moves each shown count 5 % of the remaining gap, rounded up and at least 1, so it slows towards
// its target without passing it: a gap of 1000 moves 50, a gap of 30 moves 2. Counts already at or
// above the target are left alone, and nothing is rendered when none moved.
void ReloadDataOverlay::countStep() {
    bool moved = false;
    for (const Dataset& d : datasets()) {
        const auto row = latest_.find(d.key);
        const qint64 target = row == latest_.end() ? 0 : row->second.downloadedRecords;
        const auto s = shown_.find(d.key);
        const qint64 shown = s == shown_.end() ? 0 : s->second;
        if (shown >= target) continue;
        const qint64 gap = target - shown;
        const qint64 step = std::clamp<qint64>(qint64(std::ceil(double(gap) * 0.05)), 1, gap);
        shown_[d.key] = shown + step;
        moved = true;
    }
    if (moved) render();
}

// Starts afresh from the reload button or a manual retry. The state is reset before fireReload(),
// so the new run begins with cleared counts and a full set of automatic retries.
void ReloadDataOverlay::startReload() {
    status_ = ReloadStatus::loading;
    elapsedSeconds_ = 0;
    startedAt_ = clock_.now();
    lastProgressAt_ = clock_.elapsed();
    latest_.clear();
    shown_.clear();
    startedHere_ = true;
    // Marks runs begun earlier as outdated: their failure then neither schedules a retry nor sets
    // the failed status. Dropping retryTimer_ next cancels a retry still waiting from before.
    ++generation_;
    retryTimer_.reset();
    render();
    ensureTimersRunning();
    retryAttempt_ = 0;
    fireReload();
}

// Automatic retries come through here without a new generation, so they continue the same run and
// its attempt count.
void ReloadDataOverlay::fireReload() { detached(runReload(generation_)); }

QCoro::Task<> ReloadDataOverlay::runReload(int generation) {
    // The overlay can be destroyed while the reload is awaited, so members are reached through
    // this pointer afterwards. The callable is copied into the coroutine for the same reason: it
    // must outlive source_.
    QPointer<ReloadDataOverlay> self(this);
    std::function<QCoro::Task<Result<void>>()> reload = source_.reloadAll;
    bool failed = false;
    if (reload) {
        const Result<void> reloaded = co_await reload();
        failed = !reloaded.has_value();
    }
    if (!self || !failed || generation != self->generation_) co_return;
    // Reached after the first call and five retries have failed, six calls in all, with waits of
    // 5, 10, 20, 30 and 60 seconds between them.
    if (self->retryAttempt_ > 4) {
        self->status_ = ReloadStatus::failed;
        self->stopTimers();
        self->render();
        co_return;
    }
    const std::chrono::seconds delay = retryDelays()[std::size_t(self->retryAttempt_)];
    ++self->retryAttempt_;
    self->retryTimer_.reset();
    // The raw pointer is sound because the destructor drops retryTimer_. The status is tested
    // again when the timer fires, since the phase may meanwhile have become done or idle and a
    // retry would then be unwanted.
    self->retryTimer_ = self->clock_.singleShot(delay, [raw = self.data()] {
        if (raw->status_ == ReloadStatus::loading) raw->fireReload();
    });
}

// Names the first dataset in list order that has a row and is not complete; when several are
// loading, the later ones are not mentioned. Empty when there is none, and render() then uses the
// general loading text.
QString ReloadDataOverlay::activeDatasetName() const {
    const bool arabic = !ctx::loc(this).isEnglish();
    for (const Dataset& d : datasets()) {
        const auto row = latest_.find(d.key);
        if (row != latest_.end() && !row->second.isComplete) return displayName(d.key, arabic);
    }
    return QString();
}

// Rewrites the widgets from the current state, so a caller changes the state first and then calls
// this. It is cheap to repeat because the bars ignore an unchanged target. setLayoutDirection()
// does not lead back here, as event() reacts only to locale and language changes.
void ReloadDataOverlay::render() {
    const AppLocalizations& loc = ctx::loc(this);
    const bool rtl = ctx::isRtl(this);
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    headerIcon_->setStatus(status_);
    title_->setText(loc.reload_overlay_title());
    subtitle_->setText(status_ == ReloadStatus::done     ? loc.reload_overlay_subtitle_done()
                       : status_ == ReloadStatus::failed ? loc.reload_overlay_subtitle_failed()
                                                         : loc.reload_overlay_subtitle());
    const double fraction = overallPercent(status_, latest_, shown_);
    percent_->setText(QString::number(qRound(fraction * 100)) + QStringLiteral("%"));
    overallBar_->setVisible(status_ != ReloadStatus::idle);
    overallBar_->setTarget(fraction);

    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const QString& key = datasets()[i].key;
        const auto row = latest_.find(key);
        const db::DatasetSyncProgressData* data = row == latest_.end() ? nullptr : &row->second;
        const auto s = shown_.find(key);
        qint64 count = 0;
        if (s != shown_.end()) count = s->second;
        else if (status_ != ReloadStatus::loading && data) count = data->downloadedRecords;
        rows_[i]->set(itemStatus(data), count, data ? data->totalRecords : std::nullopt, loc);
    }

    statusLine_->setVisible(status_ != ReloadStatus::idle);
    auto* icon = static_cast<PosIconView*>(statusIcon_);
    switch (status_) {
        case ReloadStatus::loading: {
            icon->setIcon(QStringLiteral("clock"));
            const QString name = activeDatasetName();
            statusText_->setText(name.isEmpty() ? loc.reload_overlay_status_loading()
                                                : loc.reload_overlay_status_loading_dataset(name));
            break;
        }
        case ReloadStatus::done:
            icon->setIcon(QStringLiteral("circle-check"));
            statusText_->setText(loc.reload_overlay_status_all_ready());
            break;
        case ReloadStatus::failed:
            icon->setIcon(QStringLiteral("alert-triangle"));
            statusText_->setText(loc.reload_overlay_status_cancelled());
            break;
        case ReloadStatus::idle: statusText_->setText(QString()); break;
    }
    icon->update();
    statusText_->update();

    back_->setLabel(loc.reload_overlay_cancel());
    reload_->setLabel(loc.pos_reload_data());
    retryButton_->setLabel(loc.reload_overlay_retry());
    elapsedLabel_->setText(bidi::ltr(loc.reload_overlay_elapsed(formatElapsed(elapsedSeconds_))));
    const bool offerRetry = retryOffered();
    // The footer shows one of three things: the reload button when idle or done, the retry button
    // when failed or stalled, and the elapsed time during a load that offers no retry.
    reload_->setVisible(status_ == ReloadStatus::idle || status_ == ReloadStatus::done);
    retryButton_->setVisible(offerRetry);
    elapsed_->setVisible(status_ == ReloadStatus::loading && !offerRetry);
    // Comes last, because the new texts and the hidden or shown parts above can change the height
    // of the card.
    placeCard();
}

// Centres the card, at most 420 wide and otherwise leaving 16 on each side: an overlay 360 wide
// gives 328. The height is asked for at the full width, since wrapped text needs more lines when
// narrow.
void ReloadDataOverlay::placeCard() {
    if (!card_) return;
    const int width = std::min(420, std::max(0, this->width() - 32));
    QLayout* l = card_->layout();
    l->activate();
    const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
    const QEasingCurve back(QEasingCurve::OutBack);
    // Grows from 0.9 to 1, so a card of 420 starts at 378. OutBack overshoots, which takes the
    // scale slightly above 1 before it settles there.
    const double scale = 0.9 + 0.1 * back.valueForProgress(std::clamp(entryValue_, 0.0, 1.0));
    // The card keeps its laid-out size; the scale only shows while it grows in.
    const QSize size(int(width * scale), int(height * scale));
    card_->setGeometry(QRect(QPoint((this->width() - size.width()) / 2, (this->height() - size.height()) / 2), size));
}

void ReloadDataOverlay::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (!backdrop_.isNull()) {
        const QRect area = event->rect();
        const qreal ratio = backdrop_.devicePixelRatio();
        // The source rectangle of a pixmap is in device pixels, hence the ratio, while the target
        // stays in widget coordinates. Only the area asked for is copied.
        p.drawPixmap(area, backdrop_, QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
    }
    QColor scrim = scrimOf(this);
    const QEasingCurve out(QEasingCurve::OutQuad);
    // Fades in to half opacity at most; halfway through the entry OutQuad gives 0.75, so the alpha
    // is 0.375.
    scrim.setAlphaF(0.5 * out.valueForProgress(std::clamp(entryValue_, 0.0, 1.0)));
    p.fillRect(rect(), scrim);
}

// Accepts the press so it does not reach the widgets beneath. onDismiss_ runs last, and nothing of
// the overlay is used after it.
void ReloadDataOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!card_->geometry().contains(event->position().toPoint()) && onDismiss_) onDismiss_();
}

void ReloadDataOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A picture of another size no longer lies beneath: the entry goes on over the live window.
    if (!backdrop_.isNull() && backdrop_.deviceIndependentSize().toSize() != size()) dropBackdrop();
    placeCard();
}

void ReloadDataOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Taken at showing, when the window beneath can be painted. A show after the entry has ended
    // takes no picture, as takeBackdrop() requires the running animation.
    if (backdrop_.isNull()) takeBackdrop();
}

bool ReloadDataOverlay::event(QEvent* event) {
    // Texts are set only in render(), so a language change needs one to replace them.
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LanguageChange) render();
    return QWidget::event(event);
}

bool ReloadDataOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Follows the parent's size and passes the event on, so the parent still handles its own
    // resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
