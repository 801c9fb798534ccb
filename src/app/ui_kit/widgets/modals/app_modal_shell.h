#pragma once

#include <QMarginsF>
#include <QWidget>
#include <functional>
#include <vector>

class AppStatusChip;
class KitText;
class QAbstractButton;

// A modal page frame: a header (picture or gradient icon box, title, subtitle, and at the end
// the status chip or the close button), the body placed by scrollable / shrinkWrap / expand,
// and a footer row of actions aligned to the end edge.
class AppModalShell : public QWidget {
public:
    struct Options {
        QString title{};
        QString subtitle{};
        QWidget* leading = nullptr;
        QString icon{};
        AppStatusChip* statusChip = nullptr;
        bool showClose = false;
        std::function<void()> onClose{};  // pops the route when empty
        std::vector<QWidget*> actions{};
        QMarginsF bodyPadding{16, 16, 16, 20};  // start, top, end, bottom
        bool scrollable = false;
        bool shrinkWrap = false;
        bool expand = false;
    };
    // Where the body goes in the column.
    enum class BodyPlacement { loose, fill, ownHeight, scrollLoose, scrollFill };

    AppModalShell(QWidget* child, Options options, QWidget* parent = nullptr);

    QWidget* header() const { return header_; }
    QAbstractButton* closeButton() const { return close_; }
    QWidget* footer() const { return footer_; }
    BodyPlacement bodyPlacement() const { return placement_; }
    static BodyPlacement placementFor(bool scrollable, bool shrinkWrap, bool expand);
    // Gaps between footer actions.
    int footerGapCount() const;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    QWidget* header_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QWidget* footer_ = nullptr;
    BodyPlacement placement_;
    int gaps_ = 0;
};
