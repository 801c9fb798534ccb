#pragma once

#include <QWidget>
#include <optional>

// Centres its child under a maximum width: the given one, else 1280 when its own width is
// in the medium band and 1920 otherwise. The height is not constrained.
class ConstrainedWidth : public QWidget {
    Q_OBJECT
public:
    explicit ConstrainedWidth(QWidget* child, std::optional<double> maxWidth = std::nullopt,
                              QWidget* parent = nullptr);

    // The cap for an available width.
    static double capFor(double availableWidth, std::optional<double> maxWidth);

    QWidget* child() const { return child_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    std::optional<double> maxWidth_;
};
