// The window's event log: its lines, colours, menu and saving to a file.
#include "ui/gui/TFHART.h"

#include "platform/CheckedSave.h"
#include "platform/DateText.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The log keeps one line per entry: line breaks inside a message would start a second one.
QString OneLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    }
    return text;
}

}   // namespace

void TFHART::SetUpLogMenu()
{
    auto* copy = new QAction(tr("Копировать"), RELog);
    copy->setObjectName(QStringLiteral("ActCopyLog"));
    copy->setEnabled(false);
    connect(RELog, &QTextEdit::copyAvailable, copy, &QAction::setEnabled);
    connect(copy, &QAction::triggered, RELog, &QTextEdit::copy);
    auto* selectAll = new QAction(tr("Выделить всё"), RELog);
    selectAll->setObjectName(QStringLiteral("ActSelectAllLog"));
    connect(selectAll, &QAction::triggered, RELog, &QTextEdit::selectAll);
    auto* save = new QAction(tr("Сохранить журнал…"), RELog);
    save->setObjectName(QStringLiteral("ActSaveLog"));
    connect(save, &QAction::triggered, this, &TFHART::SaveLogExecute);
    auto* separator = new QAction(RELog);
    separator->setSeparator(true);
    RELog->addActions({copy, selectAll, save, separator, ActClear});
}

void TFHART::SaveLogExecute()
{
    const QString name = QFileDialog::getSaveFileName(this, tr("Сохранить журнал"),
        QDir::home().filePath(
            QStringLiteral("hartconf-%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))),
        tr("Текстовые файлы (*.log *.txt);;Все файлы (*)"));
    if (name.isEmpty())
        return;
    QString error;
    if (!SaveLog(name, &error))
        QMessageBox::critical(
            this, tr("Сохранение журнала"), tr("Не удалось сохранить журнал в файл %1: %2").arg(name, error));
}

bool TFHART::SaveLog(const QString& fileName, QString* error) const
{
    QByteArray bytes;
    for (QTextBlock block = RELog->document()->begin(); block.isValid(); block = block.next()) {
        if (block == RELog->document()->begin() && block.text().isEmpty() && !block.next().isValid())
            break;   // an empty log
        bytes += block.text().toUtf8() + '\n';
    }
    return SaveFileChecked(fileName, bytes, error);
}

QColor TFHART::LogColour(int kind)
{
    switch (kind) {
    case 0: return QColor(128, 128, 0);
    case 1: return QColor(255, 0, 0);
    case 3: return QColor(0, 128, 0);
    case 4: return QColor(128, 128, 128);
    default: return QColor(0, 0, 0);
    }
}

QString TFHART::LogLineText(const QDateTime& when, const QString& text)
{
    return StampText(when, QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + OneLine(text);
}

void TFHART::AddLogLine(int kind, const QString& text)
{
    QTextDocument* document = RELog->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(LogColour(kind));
    // Every line carries its own format, so no colour leaks into the next one.
    if (document->isEmpty())
        cursor.setBlockCharFormat(format);
    else
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(LogLineText(QDateTime::currentDateTime(), text), format);
    RELog->setTextCursor(cursor);
    RELog->ensureCursorVisible();
    RELog->verticalScrollBar()->setValue(RELog->verticalScrollBar()->maximum());
    RELog->setCurrentCharFormat(QTextCharFormat());
}
