#include "trend/gui/TrendPanel.h"

#include "platform/CheckedSave.h"
#include "trend/gui/TrendChart.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
QString RecordText()
{
    return TrendPanel::tr("Записывать в файл…");
}
QString StopRecordText()
{
    return TrendPanel::tr("Остановить запись");
}
QString PauseText()
{
    return TrendPanel::tr("Пауза");
}
QString ResumeText()
{
    return TrendPanel::tr("Продолжить");
}
QString CsvFilter()
{
    return TrendPanel::tr("Файлы CSV (*.csv);;Все файлы (*)");
}

// A name typed without an extension gets ".csv": the trend is opened by what its name says.
QString ChooseCsvPath(QWidget* parent, const QString& caption)
{
    QFileDialog dialog(parent, caption, QString(), CsvFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

}   // namespace

TrendPanel::TrendPanel(QWidget* parent)
    : TrendPanel(nullptr, parent)
{
}

TrendPanel::TrendPanel(TrendModel* model, QWidget* parent)
    : QWidget(parent)
{
    if (model)
        model_ = model;
    chart_ = new TrendChart(this);
    window_ = new QComboBox(this);
    for (int minutes : TrendModel::WindowChoices())
        window_->addItem(tr("%1 мин").arg(minutes), minutes);
    window_->setCurrentIndex(window_->findData(model_->WindowMinutes()));
    pause_ = new QPushButton(PauseText(), this);
    pause_->setCheckable(true);
    record_ = new QPushButton(RecordText(), this);
    record_->setCheckable(true);
    save_ = new QPushButton(tr("Сохранить тренд…"), this);
    save_->setObjectName(QStringLiteral("BSaveTrend"));
    rate_ = new QLabel(this);
    cursor_ = new QLabel(this);
    cursor_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* controls = new QHBoxLayout;
    auto* windowLabel = new QLabel(tr("Окно:"), this);
    windowLabel->setBuddy(window_);
    controls->addWidget(windowLabel);
    controls->addWidget(window_);
    controls->addWidget(pause_);
    controls->addWidget(rate_);
    controls->addStretch(1);
    controls->addWidget(record_);
    controls->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addLayout(controls);
    layout->addWidget(chart_, 1);
    layout->addWidget(cursor_);
    setTabOrder(save_, chart_);   // the controls above the chart come first
    // Room for four axes and a legend, in lines of the panel's font.
    chart_->setMinimumHeight(fontMetrics().height() * 14);
    rate_->setText(RateText());
    // A width that the changing figure never alters, so a read does not lay the controls out again.
    rate_->setMinimumWidth(fontMetrics().horizontalAdvance(tr("Опросов в секунду: %1").arg(QStringLiteral("00,00"))));

    connect(window_, &QComboBox::activated, this, [this] { SetWindowMinutes(window_->currentData().toInt()); });
    connect(pause_, &QPushButton::toggled, this, &TrendPanel::SetPaused);
    connect(record_, &QPushButton::clicked, this, &TrendPanel::RecordClicked);
    connect(save_, &QPushButton::clicked, this, &TrendPanel::SaveClicked);
    connect(chart_, &TrendChart::cursorMoved, this, &TrendPanel::ShowCursorValues);
}

void TrendPanel::AddRead(const QDateTime& when, const QVector<TrendReading>& readings)
{
    model_->AddRead(when, readings);
    if (recorder_.IsOpen() && !recorder_.Write(when, readings)) {
        const QString text = tr("Запись в файл %1 остановлена: %2").arg(recorder_.Path(), recorder_.ErrorText());
        StopRecording();
        // Not inside the worker's synchronous call: the box would hold the readout.
        QTimer::singleShot(0, this, [this, text] { Warn(text); });
    }
    rate_->setText(RateText());
    if (!Paused() && isVisible())
        Redraw();
}

void TrendPanel::Redraw()
{
    chart_->ShowModel(*model_);
}

void TrendPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!Paused())
        Redraw();
}

void TrendPanel::SetPaused(bool paused)
{
    if (pause_->isChecked() != paused)
        pause_->setChecked(paused);   // comes back here through toggled
    pause_->setText(paused ? ResumeText() : PauseText());
    if (!paused)
        Redraw();
}

bool TrendPanel::Paused() const
{
    return pause_->isChecked();
}

void TrendPanel::SetWindowMinutes(int minutes)
{
    model_->SetWindowMinutes(minutes);
    window_->setCurrentIndex(window_->findData(model_->WindowMinutes()));
    if (!Paused())
        Redraw();
}

QString TrendPanel::RateText() const
{
    return tr("Опросов в секунду: %1").arg(QLocale().toString(model_->ReadsPerSecond(), 'f', 2));
}

QString TrendPanel::CursorText() const
{
    return cursor_->text();
}

void TrendPanel::ShowCursorValues(qint64 msecs)
{
    const QVector<double> values = model_->ValuesAt(msecs);
    QStringList parts {QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("HH:mm:ss.zzz"))};
    for (int slot = 0; slot < TrendSlots; ++slot) {
        const TrendSeries& series = model_->Series(slot);
        if (!series.Active || std::isnan(values[slot]))
            continue;
        parts << QStringLiteral("%1: %2 %3")
                     .arg(series.Name, QLocale().toString(values[slot], 'g', 6), series.Unit)
                     .trimmed();
    }
    cursor_->setText(parts.join(QStringLiteral("; ")));
}

bool TrendPanel::StartRecording(const QString& path)
{
    if (!recorder_.Open(path)) {
        Warn(tr("Невозможно записать файл %1: %2").arg(path, recorder_.ErrorText()));
        record_->setChecked(false);
        record_->setText(RecordText());
        return false;
    }
    record_->setChecked(true);
    record_->setText(StopRecordText());
    return true;
}

void TrendPanel::StopRecording()
{
    const bool closed = recorder_.Close();
    record_->setChecked(false);
    record_->setText(RecordText());
    if (!closed)
        Warn(tr("Запись в файл %1 остановлена: %2").arg(recorder_.Path(), recorder_.ErrorText()));
}

void TrendPanel::RecordClicked(bool checked)
{
    if (!checked) {
        StopRecording();
        return;
    }
    const QString path = ChooseCsvPath(this, RecordText());
    if (path.isEmpty()) {
        record_->setChecked(false);
        return;
    }
    StartRecording(path);
}

bool TrendPanel::SaveTrend(const QString& path)
{
    QString reason;
    if (SaveFileChecked(path, (model_->CsvLines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &reason))
        return true;
    Warn(tr("Невозможно записать файл %1: %2").arg(path, reason));
    return false;
}

void TrendPanel::SaveClicked()
{
    const QString path = ChooseCsvPath(this, tr("Сохранить тренд…"));
    if (!path.isEmpty())
        SaveTrend(path);
}

void TrendPanel::Warn(const QString& text)
{
    QMessageBox::warning(this, tr("Предупреждение"), text);
}
