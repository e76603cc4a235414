#pragma once
// Every text a user reads in a widget tree that holds a Russian letter, each with where it is: what
// an English interface must not show. Hidden pages count, as the user turns to them.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QValueAxis>
#include <QWidget>

namespace testsupport {

inline QStringList RussianTexts(QWidget* root)
{
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    QStringList found;
    const auto check = [&](const QObject* where, const QString& what, const QString& text) {
        if (text.contains(cyrillic))
            found.append(
                QStringLiteral("%1 %2 %3: %4")
                    .arg(QString::fromLatin1(where->metaObject()->className()), where->objectName(), what, text));
    };
    const auto model = [&](const QObject* where, const QAbstractItemModel* m) {
        if (!m)
            return;
        for (int c = 0; c < m->columnCount(); ++c)
            check(where, QStringLiteral("header"), m->headerData(c, Qt::Horizontal).toString());
        std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r)
                for (int c = 0; c < m->columnCount(parent); ++c) {
                    const QModelIndex index = m->index(r, c, parent);
                    check(where, QStringLiteral("cell"), index.data(Qt::DisplayRole).toString());
                    check(where, QStringLiteral("cell tip"), index.data(Qt::ToolTipRole).toString());
                    if (c == 0)
                        rows(index);
                }
        };
        rows(QModelIndex());
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->isWindow())
            check(w, QStringLiteral("title"), w->windowTitle());
        check(w, QStringLiteral("tip"), w->toolTip());
        if (auto* x = qobject_cast<QLabel*>(w))
            check(w, QStringLiteral("text"), x->text());
        if (auto* x = qobject_cast<QAbstractButton*>(w))
            check(w, QStringLiteral("text"), x->text());
        if (auto* x = qobject_cast<QGroupBox*>(w))
            check(w, QStringLiteral("title"), x->title());
        if (auto* x = qobject_cast<QLineEdit*>(w)) {
            check(w, QStringLiteral("text"), x->text());
            check(w, QStringLiteral("placeholder"), x->placeholderText());
        }
        if (auto* x = qobject_cast<QTextEdit*>(w))
            check(w, QStringLiteral("text"), x->toPlainText());
        if (auto* x = qobject_cast<QPlainTextEdit*>(w))
            check(w, QStringLiteral("text"), x->toPlainText());
        if (auto* x = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < x->count(); ++i)
                check(w, QStringLiteral("item"), x->itemText(i));
        if (auto* x = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < x->count(); ++i)
                check(w, QStringLiteral("tab"), x->tabText(i));
        if (auto* x = qobject_cast<QMenu*>(w))
            check(w, QStringLiteral("title"), x->title());
        if (auto* x = qobject_cast<QAbstractItemView*>(w))
            model(w, x->model());
        if (auto* x = qobject_cast<QChartView*>(w)) {
            QChart* chart = x->chart();
            check(w, QStringLiteral("chart title"), chart->title());
            for (QAbstractAxis* axis : chart->axes())
                check(w, QStringLiteral("axis title"), axis->titleText());
            for (QAbstractSeries* series : chart->series())
                check(w, QStringLiteral("series"), series->name());
            for (QLegendMarker* marker : chart->legend()->markers())
                check(w, QStringLiteral("legend"), marker->label());
        }
    }
    for (const QAction* a : root->findChildren<QAction*>()) {
        check(a, QStringLiteral("action"), a->text());
        check(a, QStringLiteral("action tip"), a->toolTip());
    }
    return found;
}

}   // namespace testsupport
