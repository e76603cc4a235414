// The calibration page's commands that move the loop current or the device itself: each asks
// first, saying what it will do, and a range with its ends reversed is not sent at all.
#include "catalogue/ValueFormats.h"
#include "ui/gui/TFHART.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Yes and No in the interface's words; No is the default, so a stray Enter sends nothing.
bool AskToSend(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("TFHART", "Да"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("TFHART", "Нет"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}   // namespace

bool TFHART::ConfirmLoopCommand(int number)
{
    QString caption;
    QString text;
    switch (number) {
    case 35: {
        float upper = 0.0f, lower = 0.0f;
        // A box that holds no number is the loop's to report, as before.
        if (!ParseFloat(Ehbp->text(), upper) || !ParseFloat(Elbp->text(), lower) || lower < upper)
            return true;
        QMessageBox::warning(this, BSet4bp->text(),
            tr("Диапазон не установлен: нижний предел (%1) должен быть меньше верхнего (%2).")
                .arg(Elbp->text(), Ehbp->text()));
        return false;
    }
    case 36:
        caption = BSet20->text();
        text = tr("Принять текущее значение первичной переменной за верхний предел измерения (20 мА)?\n\n"
                  "Диапазон прибора изменится, ток в петле будет пересчитан по новому диапазону.");
        break;
    case 37:
        caption = BSet4->text();
        text = tr("Принять текущее значение первичной переменной за нижний предел измерения (4 мА)?\n\n"
                  "Диапазон прибора изменится, ток в петле будет пересчитан по новому диапазону.");
        break;
    case 40: {
        float current = 0.0f;
        if (!ParseFloat(EFixed->text(), current))
            return true;   // not sent: the loop says the box holds no number
        caption = Button40->text();
        text = tr("Зафиксировать ток в петле на %1 мА?\n\n"
                  "Ток перестанет следовать измерению до выхода из режима фиксированного тока; "
                  "система, принимающая сигнал прибора, получит этот ток.")
                   .arg(EFixed->text().trimmed());
        break;
    }
    case 42:
        caption = Button42->text();
        text = tr("Перезапустить прибор?\n\n"
                  "Во время перезапуска прибор не отвечает, ток в петле не соответствует измерению.");
        break;
    case 43:
        caption = Button43->text();
        text = tr("Установить ноль?\n\n"
                  "Текущее значение первичной переменной будет принято прибором за ноль; показания и ток в петле "
                  "сместятся.");
        break;
    default: return true;
    }
    return AskToSend(this, caption, text);
}
