#pragma once

#include <QAbstractItemView>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace test_support {

// A shaped run as drawn: its text (in logical order), where it stands (its baseline and ends)
// and whether it reads right to left.
struct PaintedRun {
    QString text;
    double baseline = 0, left = 0, right = 0;
    bool rightToLeft = false;
};

// A paint device that keeps the texts drawn on it, one entry per shaped run (a line that mixes
// Arabic and digits arrives in pieces), and draws nothing else. For painted delegates, whose
// texts no widget holds.
class PaintedTexts : public QPaintDevice {
public:
    explicit PaintedTexts(QSize size) : size_(size) {}
    ~PaintedTexts() override = default;

    const QStringList& texts() const { return engine_.texts; }
    // The runs where they were drawn, in the painter's coordinates (no transform is applied).
    const std::vector<PaintedRun>& runs() const { return engine_.runs; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            texts.append(item.text());
            runs.push_back({item.text(), at.y(), at.x(), at.x() + item.width(), item.renderFlags().testFlag(QTextItem::RightToLeft)});
        }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
        std::vector<PaintedRun> runs;
    };
    QSize size_;
    mutable Engine engine_;
};

// Which side of a cut line's letters its ellipsis stands on, from the runs drawn for the line:
// Qt::AlignRight or Qt::AlignLeft; none when no ellipsis is drawn.
inline std::optional<Qt::AlignmentFlag> ellipsisSide(const std::vector<PaintedRun>& runs) {
    const QChar ellipsis(0x2026);
    std::optional<double> at;
    double lettersLeft = std::numeric_limits<double>::max(), lettersRight = std::numeric_limits<double>::lowest();
    for (const PaintedRun& run : runs) {
        const bool letters = std::any_of(run.text.begin(), run.text.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (letters) {
            lettersLeft = std::min(lettersLeft, run.left);
            lettersRight = std::max(lettersRight, run.right);
        }
        // In a run of its own it stands where the run does; after the letters of a run, at its end.
        if (run.text.contains(ellipsis))
            at = !letters ? (run.left + run.right) / 2 : run.rightToLeft ? run.left : run.right;
    }
    if (!at || lettersLeft > lettersRight) return std::nullopt;
    return *at > (lettersLeft + lettersRight) / 2 ? Qt::AlignRight : Qt::AlignLeft;
}

// The runs drawn on the line of the run holding `word`.
inline std::vector<PaintedRun> lineOf(const std::vector<PaintedRun>& runs, const QString& word) {
    const auto holder = std::find_if(runs.begin(), runs.end(), [&](const PaintedRun& r) { return r.text.contains(word); });
    if (holder == runs.end()) return {};
    std::vector<PaintedRun> line;
    for (const PaintedRun& r : runs)
        if (std::abs(r.baseline - holder->baseline) < 1) line.push_back(r);
    return line;
}

// The runs a view's delegate draws for `index`, with the painter in the view's direction as a
// painter on its viewport takes it.
inline std::vector<PaintedRun> paintedItem(const QAbstractItemView* view, const QModelIndex& index) {
    PaintedTexts device(view->viewport()->size());
    {
        QPainter painter(&device);
        painter.setLayoutDirection(view->layoutDirection());
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(index);
        option.widget = view;
        option.direction = view->layoutDirection();
        view->itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    return device.runs();
}

// Which side of its letters a text's ellipsis stands on, drawn alone on a line of `direction`:
// for a painter's text whose drawing no test can reach (painted into a kept picture).
inline std::optional<Qt::AlignmentFlag> ellipsisSideOn(const QString& text, Qt::LayoutDirection direction) {
    PaintedTexts device(QSize(2000, 40));
    {
        QPainter painter(&device);
        painter.setLayoutDirection(direction);
        painter.setFont(QFont());
        painter.drawText(QRectF(0, 0, 2000, 40), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    return ellipsisSide(device.runs());
}

}  // namespace test_support
