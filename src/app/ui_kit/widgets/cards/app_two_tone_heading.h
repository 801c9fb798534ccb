#pragma once

#include <QWidget>
#include <optional>
#include <vector>

// A heading in two tones: the highlight (or, without one, the last word) in the brand accent.
class AppTwoToneHeading : public QWidget {
public:
    struct Run {
        QString text;
        bool accent = false;
        bool operator==(const Run&) const = default;
    };
    explicit AppTwoToneHeading(const QString& text, const QString& highlight = {}, QWidget* parent = nullptr);

    // The parts as shown, in order.
    static std::vector<Run> runsOf(const QString& text, const QString& highlight);
    const std::vector<Run>& runs() const { return runs_; }
    static QColor accentColor();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont headingFont() const;
    std::vector<Run> runs_;
};

