#include "universal/gui/UniversalPage.h"

#include "session/DeviceSession.h"
#include "session/UniversalRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

UniversalPage::UniversalPage(DeviceSession& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("UniversalPage"));
    confirm = [this](const QString& question) {
        return QMessageBox::question(this, tr("Подтверждение"), question) == QMessageBox::Yes;
    };
    warn = [this](const QString& reason) { QMessageBox::warning(this, tr("Ошибка"), reason); };

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    read_ = new QPushButton(tr("Считать"), this);
    read_->setObjectName(QStringLiteral("UniversalRead"));
    connect(read_, &QPushButton::clicked, this, [this] {
        if (onRead)
            onRead();
    });
    values_ = new QTableWidget(0, 2, this);
    values_->setObjectName(QStringLiteral("UniversalValues"));
    values_->setHorizontalHeaderLabels({tr("Параметр"), tr("Значение")});
    values_->verticalHeader()->hide();
    values_->horizontalHeader()->setStretchLastSection(true);
    values_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(read_, 0, Qt::AlignLeft);
    left->addWidget(values_, 1);
    layout->addLayout(left, 3);

    auto* changes = new QGroupBox(tr("Изменение"), this);
    auto* grid = new QGridLayout(changes);
    AddRow(grid, tr("Тэг"), {"tag"});
    AddRow(grid, tr("Дескриптор"), {"descriptor"});
    AddRow(grid, tr("Дата (ДД.ММ.ГГГГ)"), {"date"});
    AddRow(grid, tr("Сообщение"), {"message"});
    AddRow(grid, tr("Длинный тэг"), {"long-tag"});
    AddRow(grid, tr("Адрес опроса"), {"poll-address"});
    {
        // The loop current's mode has two values: a list, not a field.
        const int r = grid->rowCount();
        grid->addWidget(new QLabel(tr("Режим тока в петле"), changes), r, 0);
        loopMode_ = new QComboBox(changes);
        loopMode_->setObjectName(QStringLiteral("UniversalLoopMode"));
        loopMode_->addItem(tr("по первичной переменной"), 1);
        loopMode_->addItem(tr("не используется"), 0);
        grid->addWidget(loopMode_, r, 1);
        loopModeWrite_ = new QPushButton(tr("Записать"), changes);
        loopModeWrite_->setObjectName(QStringLiteral("UniversalWrite_loop-current-mode"));
        grid->addWidget(loopModeWrite_, r, 2);
        connect(loopModeWrite_, &QPushButton::clicked, this, [this] {
            hart::UniversalPlan plan;
            plan.LoopCurrentMode = uint8_t(loopMode_->currentData().toInt());
            Submit(plan);
        });
    }
    AddRow(grid, tr("Демпфирование, с"), {"damping"});
    AddRow(grid, tr("Диапазон: нижняя, верхняя граница"), {"range-low", "range-high"});
    AddRow(grid, tr("Единица первичной переменной"), {"pv-unit"});
    AddRow(grid, tr("Подстройка 4 мА: измеренный ток"), {"trim-4ma"});
    AddRow(grid, tr("Подстройка 20 мА: измеренный ток"), {"trim-20ma"});

    auto* loop = new QGroupBox(tr("Проверка петли"), this);
    auto* loopLayout = new QHBoxLayout(loop);
    loopCurrent_ = new QLineEdit(loop);
    loopCurrent_->setObjectName(QStringLiteral("UniversalLoopCurrent"));
    loopStart_ = new QPushButton(tr("Фиксировать ток, мА"), loop);
    loopStart_->setObjectName(QStringLiteral("UniversalLoopStart"));
    loopEnd_ = new QPushButton(tr("Завершить проверку"), loop);
    loopEnd_->setObjectName(QStringLiteral("UniversalLoopEnd"));
    loopLayout->addWidget(loopCurrent_);
    loopLayout->addWidget(loopStart_);
    loopLayout->addWidget(loopEnd_);
    connect(loopStart_, &QPushButton::clicked, this, [this] {
        hart::UniversalPlan plan;
        QString error;
        if (!hart::TakeUniversalValue(QStringLiteral("loop-current"), loopCurrent_->text(), plan, &error)) {
            warn(error);
            return;
        }
        Submit(plan);
    });
    // The end returns the loop to the measured current: nothing to confirm.
    connect(loopEnd_, &QPushButton::clicked, this, [this] {
        hart::UniversalPlan plan;
        plan.LoopCurrent = 0.0f;
        if (onWrite)
            onWrite(plan);
    });

    resetConfig_ = new QPushButton(tr("Сбросить флаг изменения конфигурации"), this);
    resetConfig_->setObjectName(QStringLiteral("UniversalResetConfig"));
    connect(resetConfig_, &QPushButton::clicked, this, [this] {
        hart::UniversalPlan plan;
        plan.ResetConfigChanged = true;
        Submit(plan);
    });

    auto* right = new QVBoxLayout;
    right->addWidget(changes);
    right->addWidget(resetConfig_, 0, Qt::AlignLeft);
    right->addWidget(loop);
    right->addStretch(1);
    layout->addLayout(right, 2);

    connect(&session_, &DeviceSession::UniversalRead, this, &UniversalPage::ShowValues);
    connect(&session_, &DeviceSession::IdentityChanged, this, &UniversalPage::UpdateEnabled);
    UpdateEnabled();
}

void UniversalPage::AddRow(QGridLayout* grid, const QString& caption, const QStringList& keys)
{
    const int r = grid->rowCount();
    Row row;
    row.Keys = keys;
    grid->addWidget(new QLabel(caption, grid->parentWidget()), r, 0);
    auto* fields = new QHBoxLayout;
    for (const QString& key : keys) {
        auto* field = new QLineEdit(grid->parentWidget());
        field->setObjectName(QStringLiteral("Universal_") + key);
        fields->addWidget(field);
        row.Fields.append(field);
    }
    grid->addLayout(fields, r, 1);
    row.Button = new QPushButton(tr("Записать"), grid->parentWidget());
    row.Button->setObjectName(QStringLiteral("UniversalWrite_") + keys.first());
    grid->addWidget(row.Button, r, 2);
    rows_.append(row);
    const int index = int(rows_.size()) - 1;
    connect(row.Button, &QPushButton::clicked, this, [this, index] { WriteRow(rows_[index]); });
}

QLineEdit* UniversalPage::Field(const QString& key) const
{
    for (const Row& row : rows_)
        for (int i = 0; i < row.Keys.size(); ++i)
            if (row.Keys[i] == key)
                return row.Fields[i];
    return key == QLatin1String("loop-current") ? loopCurrent_ : nullptr;
}

QPushButton* UniversalPage::WriteButton(const QString& key) const
{
    for (const Row& row : rows_)
        if (row.Keys.contains(key))
            return row.Button;
    return key == QLatin1String("loop-current") ? loopStart_ : nullptr;
}

void UniversalPage::WriteRow(const Row& row)
{
    hart::UniversalPlan plan;
    QString error;
    if (row.Keys.first() == QLatin1String("range-low")) {
        const QString range = row.Fields[0]->text().trimmed() + QLatin1Char(':') + row.Fields[1]->text().trimmed();
        if (!hart::TakeUniversalValue(QStringLiteral("range"), range, plan, &error)) {
            warn(error);
            return;
        }
    } else if (!hart::TakeUniversalValue(row.Keys.first(), row.Fields[0]->text(), plan, &error)) {
        warn(error);
        return;
    }
    Submit(plan);
}

void UniversalPage::Submit(const hart::UniversalPlan& plan)
{
    const QString question
        = tr("Записать в устройство?") + QLatin1Char('\n') + hart::DescribeUniversalPlan(plan).join(QLatin1Char('\n'));
    if (!confirm(question))
        return;
    if (onWrite)
        onWrite(plan);
}

void UniversalPage::ShowValues()
{
    const QVector<hart::UniversalRow> rows = hart::UniversalRows(session_);
    values_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        values_->setItem(i, 0, new QTableWidgetItem(rows[i].Caption));
        auto* value = new QTableWidgetItem(rows[i].Text);
        value->setData(Qt::UserRole, rows[i].Key);
        values_->setItem(i, 1, value);
    }
    values_->resizeColumnToContents(0);
}

void UniversalPage::UpdateEnabled()
{
    // Changes need the device's identity: its revision decides what the commands carry.
    const bool found = session_.Identity().Found;
    for (const Row& row : rows_)
        row.Button->setEnabled(found);
    for (QPushButton* button : {loopStart_, loopEnd_, loopModeWrite_, resetConfig_})
        button->setEnabled(found);
}
