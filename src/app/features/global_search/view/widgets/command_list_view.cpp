/*
 * Shows the list step and turns keys and clicks into events; the filter text, the focused index
 * and the matching commands all come back through the bloc's state. render compares that state
 * with what it last showed: for changed commands it first tries showOnly, which hides and
 * renumbers existing rows, and falls back to rebuildRows, while a focus change only touches the
 * marks. built_ and headers_ describe the widgets in the layout and must change together with
 * them. Each render ends in fitRows, which sizes the scroll area and has the dialog place its card
 * again.
 */
#include "features/global_search/view/widgets/command_list_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "features/global_search/view/state/global_search_bloc.h"
#include "features/global_search/view/widgets/command_row.h"
#include "features/global_search/view/widgets/global_search_modal.h"
#include "features/global_search/view/widgets/palette_bottom_bar.h"
#include "features/global_search/view/widgets/palette_logo_tile.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/inputs/start_edge_alignment.h"

namespace {
// Part of the key by which showOnly recognises a built row. A change in one of these texts, such
// as another language, makes the key differ and the row is built again. The section label belongs
// to it because the header is drawn from it.
QString shownTexts(const SearchCommand& c) { return c.sectionLabel + u'\n' + c.actionLabel + u'\n' + c.description; }

QString rgba(QColor c, double a = 1) {
    c.setAlphaF(a);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}
}  // namespace

// Matches the section key exactly, not the label shown to the user; any other section gets the
// theme's primary colour.
QColor CommandListView::sectionColor(const QString& section, const QWidget* context) {
    if (section == QLatin1String("ORDERS")) return QColor(0xFF3B82F6);
    if (section == QLatin1String("INVENTORY")) return QColor(0xFF10B981);
    if (section == QLatin1String("TASKS")) return QColor(0xFFF59E0B);
    if (section == QLatin1String("ATTENDANCE")) return QColor(0xFF145270);
    return ctx::colorScheme(context).primary;
}

CommandListView::CommandListView(std::shared_ptr<GlobalSearchBloc> bloc, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)) {
    setObjectName(QStringLiteral("gs-list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QWidget(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(14, 0, 8, 0);
    topRow->setSpacing(4);
    topRow->addWidget(new PaletteLogoTile(true, top));
    field_ = new QLineEdit(top);
    field_->setObjectName(QStringLiteral("paletteSearchField"));
    field_->setFrame(false);
    field_->setMinimumHeight(54);
    StartEdgeAlignment::install(field_);
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { bloc_->add(GlobalSearchFilterChanged{text}); });
    topRow->addWidget(field_, 1);
    column->addWidget(top);
    column->addWidget(AppDivider::hairline());
    rows_ = new QWidget;
    rows_->setObjectName(QStringLiteral("paletteRowsHolder"));
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(10, 8, 10, 8);
    rowsLayout_->setSpacing(4);
    scroll_ = seeThroughScrollArea(rows_, this);
    scroll_->setObjectName(QStringLiteral("paletteRows"));
    // Watched for layout requests, so the list's height follows when the rows change their size.
    rows_->installEventFilter(this);
    column->addWidget(scroll_);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("paletteNoCommands"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(72);
    column->addWidget(empty_);
    // The second callback, which the input step uses for going back, is empty here: this is the
    // first step.
    bar_ = new PaletteBottomBar([this] { onSubmit(); }, {}, this);
    column->addWidget(bar_);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void CommandListView::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    const QString hint = ctx::tr2(this, QStringLiteral("Type a command or search…"), QStringLiteral("اكتب أمرًا أو ابحث…"));
    field_->setPlaceholderText(hint);
    field_->setAccessibleName(hint);
    field_->setFont(ctx::font(this, TextRole::bodyLarge));
    field_->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;color:%1;padding:0 8px;}").arg(rgba(s.onSurface)));
    empty_->setText(ctx::tr2(this, QStringLiteral("No commands found"), QStringLiteral("لا توجد أوامر")));
    empty_->setFont(ctx::font(this, TextRole::bodyMedium));
    empty_->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurfaceVariant)));
    scroll_->setStyleSheet(QStringLiteral("QScrollArea,#paletteRowsHolder{background:transparent;}"));
    // The headers are made in rebuildRows and outlive a theme change, so the new font has to be
    // brought to those that exist now.
    for (QLabel* header : rows_->findChildren<QLabel*>(QStringLiteral("paletteSectionLabel")))
        header->setFont(ctx::font(this, TextRole::labelSmall, 700));
}

// Deletes the old rows and builds new ones grouped by section. Sections follow their first
// appearance: commands in sections A, B, A are shown as first, third, second and numbered 0, 1, 2.
// The commands of one section should stand together in the step, since onSubmit applies
// focusedIndex to the step's order while the rows apply it to the grouped order.
void CommandListView::rebuildRows(const CommandListStep& step) {
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        // The closing stretch has no widget; deleting its null pointer does nothing.
        delete item->widget();
        delete item;
    }
    // Both lists hold raw pointers to the widgets just deleted, so they are emptied before
    // anything can use them.
    built_.clear();
    headers_.clear();
    QStringList sections;
    for (const SearchCommand& c : step.commands)
        if (!sections.contains(c.section)) sections.append(c.section);
    int number = 0;
    std::vector<std::pair<const SearchCommand*, int>> ordered;
    for (const QString& section : sections) {
        const SearchCommand* first = nullptr;
        for (std::size_t i = 0; i < step.commands.size(); ++i)
            if (step.commands[i].section == section) {
                // The header is made at the section's first command, which also supplies its
                // label.
                if (!first) {
                    first = &step.commands[i];
                    auto* header = new QWidget(rows_);
                    auto* row = new QHBoxLayout(header);
                    row->setContentsMargins(6, 6, 6, 2);
                    row->setSpacing(8);
                    const QColor colour = sectionColor(section, this);
                    auto* bar = new QWidget(header);
                    bar->setFixedSize(14, 4);
                    bar->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(rgba(colour)));
                    row->addWidget(bar);
                    auto* label = new QLabel(first->sectionLabel, header);
                    label->setObjectName(QStringLiteral("paletteSectionLabel"));
                    label->setTextFormat(Qt::PlainText);
                    label->setFont(ctx::font(this, TextRole::labelSmall, 700));
                    label->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(colour)));
                    row->addWidget(label);
                    row->addStretch(1);
                    rowsLayout_->addWidget(header);
                    headers_.emplace_back(section, header);
                }
                const SearchCommand& command = step.commands[i];
                // The callback keeps the id by value, because the row outlives the step it was
                // built from.
                auto* row = new CommandRow(command, number == step.focusedIndex,
                                           [this, id = command.id] { selectById(id); }, rows_);
                // The number is raised only after the focus comparison above has used it.
                row->setProperty("rowNumber", number++);
                rowsLayout_->addWidget(row);
                built_.push_back({row, command.id, section, shownTexts(command)});
            }
    }
    rowsLayout_->addStretch(1);
}

// Rows are grouped by section in the order the sections first appear.
bool CommandListView::showOnly(const CommandListStep& step) {
    QStringList sections;
    for (const SearchCommand& c : step.commands)
        if (!sections.contains(c.section)) sections.append(c.section);
    // Compares the wanted rows with the built rows that are among them. With a, b, c built, a step
    // of a, c keeps a, c and only hides b. A step of c, a fails on the order, and a, d fails
    // because d was never built.
    std::vector<QString> wanted;  // "id\ntexts" in the order shown
    for (const QString& section : sections)
        for (const SearchCommand& c : step.commands)
            if (c.section == section) wanted.push_back(c.id + u'\n' + shownTexts(c));
    std::vector<QString> kept;
    for (const BuiltRow& b : built_)
        if (std::find(wanted.begin(), wanted.end(), b.id + u'\n' + b.texts) != wanted.end())
            kept.push_back(b.id + u'\n' + b.texts);
    // An empty step also returns false, so rebuildRows clears the list and the next match builds
    // its rows afresh.
    if (wanted.empty() || kept != wanted) return false;
    int number = 0;
    for (const BuiltRow& b : built_) {
        const bool shown = std::find(wanted.begin(), wanted.end(), b.id + u'\n' + b.texts) != wanted.end();
        b.row->setVisible(shown);
        // A hidden row keeps its old rowNumber, and the shown rows are numbered without gaps.
        if (!shown) continue;
        b.row->setProperty("rowNumber", number);
        b.row->setFocused(number == step.focusedIndex);
        ++number;
    }
    for (const auto& [section, header] : headers_) header->setVisible(sections.contains(section));
    return true;
}

// Looks the id up in the bloc's current commands, so the event carries the present version of the
// command. If the step has changed or the id is gone, the click does nothing.
void CommandListView::selectById(const QString& id) {
    const CommandListStep* step = bloc_->state().list();
    if (!step) return;
    for (const SearchCommand& c : step->commands)
        if (c.id == id) {
            bloc_->add(GlobalSearchCommandSelected{c});
            return;
        }
}

void CommandListView::render(const GlobalSearchState& state) {
    const CommandListStep* step = state.list();
    if (!step) return;
    // While the user types, both texts usually agree and the field is left alone, as setText would
    // move the cursor to the end. When they differ, the blocker keeps the change from going back
    // to the bloc as a new filter event.
    if (field_->text() != step->filter) {
        const QSignalBlocker quiet(field_);
        field_->setText(step->filter);
    }
    const bool sameRows = shown_.size() == step->commands.size() &&
                          std::equal(shown_.begin(), shown_.end(), step->commands.begin());
    if (!sameRows) {
        shown_ = step->commands;
        // Both ways also set the focus marks, so the branch below is needed only when the commands
        // stay the same.
        if (!showOnly(*step)) rebuildRows(*step);
    } else if (focused_ != step->focusedIndex) {
        // Rows hidden by showOnly are skipped: their old rowNumber could equal the focused index.
        for (const BuiltRow& b : built_)
            if (!b.row->isHidden()) b.row->setFocused(b.row->property("rowNumber").toInt() == step->focusedIndex);
    }
    focused_ = step->focusedIndex;
    const bool any = !step->commands.empty();
    scroll_->setVisible(any);
    empty_->setVisible(!any);
    fitRows();
}

// Adds up the field, 1 px for the divider, the rows or the empty label, and the bar. Rows that
// want 500 are capped at 340, which gives 54 + 1 + 340 plus the bar.
QSize CommandListView::sizeHint() const {
    const int rows = shown_.empty() ? empty_->sizeHint().height() : std::min(340, rowsLayout_->totalSizeHint().height());
    return {600, field_->minimumHeight() + 1 + rows + bar_->sizeHint().height()};
}

// The scroll area is as high as its rows up to 340; beyond that it scrolls.
void CommandListView::fitRows() {
    const int wanted = std::min(340, rowsLayout_->totalSizeHint().height());
    // setFixedHeight also sets the minimum height, so that value tells which height was applied
    // last and an unchanged one is not set again.
    if (scroll_->minimumHeight() != wanted) scroll_->setFixedHeight(wanted);
    updateGeometry();
    if (auto* shell = qobject_cast<GlassDialogShell*>(window())) shell->placeCard();
}

void CommandListView::onSubmit() {
    const CommandListStep* step = bloc_->state().list();
    // The empty check must come before the clamp, whose upper bound would otherwise be -1 and
    // below the lower one. With three commands an index of 5 becomes 2.
    if (!step || step->commands.empty()) return;
    const int index = std::clamp(step->focusedIndex, 0, int(step->commands.size()) - 1);
    bloc_->add(GlobalSearchCommandSelected{step->commands[std::size_t(index)]});
}

bool CommandListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rows_ && event->type() == QEvent::LayoutRequest) {
        // The filter sees the request before rows_ has handled it, so measuring waits for the
        // event loop. Returning false lets the request reach rows_.
        QMetaObject::invokeMethod(this, [this] { fitRows(); }, Qt::QueuedConnection);
        return false;
    }
    if (watched != field_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool handled = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up || key->key() == Qt::Key_Return ||
                         key->key() == Qt::Key_Enter;
    if (!handled) return false;
    // Holding a key down moves the focus or selects only once; the repeats are swallowed so that
    // the field doesn't get them.
    if (key->isAutoRepeat()) return true;
    if (key->key() == Qt::Key_Down) bloc_->add(GlobalSearchFocusMoved{1});
    else if (key->key() == Qt::Key_Up) bloc_->add(GlobalSearchFocusMoved{-1});
    else onSubmit();
    return true;
}
