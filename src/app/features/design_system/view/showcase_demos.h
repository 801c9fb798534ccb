/*
 * Declares small interactive widgets that keep the state of the kit controls they show. Several
 * expose that state through getters such as readout(), log() and selection(), so outside code can
 * read a demo without reaching into its controls. None declares a signal of its own, so a reader
 * has to ask again after a change.
 */
#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

class KitText;
class QLabel;
class TextController;

// Small live demos of kit widgets, each with a readout of its own state.

class PillToggleDemo : public QWidget {
public:
    explicit PillToggleDemo(QWidget* parent = nullptr);
    QString languageCode() const { return language_; }
    int index() const { return index_; }

private:
    QString language_ = QStringLiteral("en");
    int index_ = 0;
};

class AppInputDemo : public QWidget {
public:
    explicit AppInputDemo(QWidget* parent = nullptr);
};

class AppSearchBarDemo : public QWidget {
public:
    static constexpr int kMaxLog = 6;
    explicit AppSearchBarDemo(QWidget* parent = nullptr);
    // Returns a reference into the demo, so copy the list if it has to outlive the widget or a
    // later record().
    const QStringList& log() const { return log_; }
    void record(const QString& entry);

private:
    void showLog();
    QStringList log_;
    // Has no initial value, so the constructor must set it before anything reads it.
    QWidget* logBox_;
};

class ChipsDemo : public QWidget {
public:
    explicit ChipsDemo(QWidget* parent = nullptr);
    QString readout() const;
    const QStringList& selection() const { return filters_; }
    void toggleFilter(const QString& label);

private:
    void rebuild();
    QStringList filters_{QStringLiteral("Active")};
    QStringList iconFilters_{QStringLiteral("Starred")};
    bool healthy_ = true;
    bool errored_ = false;
    QWidget* body_ = nullptr;
};

enum class DemoStockFilter { all, inStock, low, out };
QString demoStockFilterName(DemoStockFilter filter);

class AppLabeledDropdownDemo : public QWidget {
public:
    explicit AppLabeledDropdownDemo(QWidget* parent = nullptr);
    QString readout() const;

private:
    void refresh();
    DemoStockFilter stock_ = DemoStockFilter::all;
    // Starts without a value, which is distinct from holding an empty string.
    std::optional<QString> type_;
    QLabel* readout_;
};

class SegmentedIconToggleDemo : public QWidget {
public:
    explicit SegmentedIconToggleDemo(QWidget* parent = nullptr);
    QString readout() const;

private:
    int view_ = 0;
    int layout_ = 0;
    QLabel* readout_;
};

class SegmentedTextToggleDemo : public QWidget {
public:
    explicit SegmentedTextToggleDemo(QWidget* parent = nullptr);
    QString readout() const;

private:
    QString dataset_ = QStringLiteral("all");
    QString period_ = QStringLiteral("week");
    QLabel* readout_;
};
