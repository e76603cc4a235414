#include "link/gui/TFMonitor.h"

#include "link/FrameRecorder.h"
#include "link/PcapngWriter.h"
#include "link/gui/FrameTableModel.h"
#include "ui/gui/TextFit.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TFMonitor::TFMonitor(QWidget* parent)
    : QDialog(parent)
    , model_(new FrameTableModel(this))
    , view_(new QTableView(this))
    , statistics_(new QLabel(this))
    , btnSave_(new QPushButton(tr("Сохранить обмен…"), this))
    , btnClear_(new QPushButton(tr("Очистить"), this))
    , refresh_(new QTimer(this))
{
    setObjectName(QStringLiteral("TFMonitor"));
    setWindowTitle(tr("Монитор обмена"));
    setModal(false);
    view_->setObjectName(QStringLiteral("LVframes"));
    statistics_->setObjectName(QStringLiteral("LStatistics"));
    btnSave_->setObjectName(QStringLiteral("btnSave"));
    btnClear_->setObjectName(QStringLiteral("btnClear"));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setWordWrap(false);
    // Widths from the font, not from the rows: measuring a long record would cost on every batch.
    // A caption longer than its column's values sets the width itself.
    const QFontMetrics columnMetrics(view_->font());
    const int widths[FrameTableModel::ColumnCount] = {10, 6, 20, 16, 8, 5, 30, 36, 40, 30};
    for (int column = 0; column < FrameTableModel::ColumnCount; ++column)
        view_->setColumnWidth(column,
            HeaderSectionWidthFor(
                view_->horizontalHeader(), column, columnMetrics.horizontalAdvance(QLatin1Char('0')) * widths[column]));
    statistics_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(statistics_, 1);
    buttons->addWidget(btnClear_);
    buttons->addWidget(btnSave_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    setTabOrder(btnClear_, btnSave_);   // as the buttons stand, left to right

    const QFontMetrics metrics(font());
    QSize size(metrics.horizontalAdvance(QLatin1Char('x')) * 200, metrics.height() * 30);
    // On a small screen the buttons at the right edge would be out of reach.
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);

    // Frames arrive on the worker and window threads; the view follows in small batches.
    refresh_->setSingleShot(true);
    refresh_->setInterval(50);
    connect(refresh_, &QTimer::timeout, this, &TFMonitor::Refresh);
    connect(&FrameRecorder::Instance(), &FrameRecorder::EventAdded, refresh_, qOverload<>(&QTimer::start),
        Qt::QueuedConnection);
    connect(btnSave_, &QPushButton::clicked, this, &TFMonitor::btnSaveClick);
    connect(btnClear_, &QPushButton::clicked, this, &TFMonitor::btnClearClick);
    Refresh();
}

TFMonitor::~TFMonitor()
{
    if (recording_)
        FrameRecorder::Instance().Release();
}

void TFMonitor::ShowMonitor()
{
    show();
    raise();
    activateWindow();
}

void TFMonitor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!recording_) {
        recording_ = true;
        FrameRecorder::Instance().Acquire();
    }
    Refresh();
}

void TFMonitor::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (recording_ && !event->spontaneous()) {
        recording_ = false;
        FrameRecorder::Instance().Release();
    }
}

void TFMonitor::Refresh()
{
    QScrollBar* bar = view_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    model_->Update(FrameRecorder::Instance().Events());
    statistics_->setText(TraceStatistics::Of(model_->Events()).Text());
    if (atEnd)
        view_->scrollToBottom();
}

bool TFMonitor::SaveExchange(const QString& fileName)
{
    QString error;
    if (hart::pcapng::Save(fileName, model_->Events(), &error))
        return true;
    QMessageBox::critical(this, tr("Ошибка"), error);
    return false;
}

void TFMonitor::btnSaveClick()
{
    Refresh();
    const QString suggested = QStringLiteral("hart-%1.pcapng")
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString fileName
        = QFileDialog::getSaveFileName(this, tr("Сохранить обмен"), suggested, tr("Файлы Wireshark (*.pcapng)"));
    if (!fileName.isEmpty())
        SaveExchange(fileName);
}

void TFMonitor::btnClearClick()
{
    FrameRecorder::Instance().Clear();
    Refresh();
}

TFMonitor* AddFrameMonitor(QMenu* menu, QWidget* owner)
{
    auto* monitor = new TFMonitor(owner);
    QAction* show = menu->addAction(TFMonitor::tr("Монитор обмена"));
    show->setObjectName(QStringLiteral("FrameMonitor"));
    QObject::connect(show, &QAction::triggered, monitor, &TFMonitor::ShowMonitor);
    return monitor;
}
