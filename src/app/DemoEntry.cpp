#include "DemoEntry.h"

#include "link/PortCheck.h"
#include "ui/gui/TFHART.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>

QStringList DemoInstanceArguments(const QStringList& arguments)
{
    QStringList second;
    if (TFHART::IsServiceSwitch(arguments))
        second << QStringLiteral("-qk");
    second << QStringLiteral("--demo");
    if (const std::optional<QString> language = hart::doctor::OptionValue(arguments, QStringLiteral("--lang")))
        second << QStringLiteral("--lang") << *language;
    return second;
}

QAction* AddDemoEntry(QMenu* menu, QWidget* window, const QString& program, const QStringList& arguments)
{
    QAction* entry = menu->addAction(QCoreApplication::translate("DemoMode", "Демо-режим"));
    entry->setObjectName(QStringLiteral("ActDemo"));
    entry->setStatusTip(QCoreApplication::translate(
        "DemoMode", "Открыть второе окно программы со встроенным имитатором уровнемера вместо модема."));
    QObject::connect(entry, &QAction::triggered, window, [window, program, arguments] {
        QProcess second;
        second.setProgram(program);
        second.setArguments(DemoInstanceArguments(arguments));
        if (!second.startDetached())
            QMessageBox::critical(window, QCoreApplication::translate("DemoMode", "Демо-режим"),
                QCoreApplication::translate("DemoMode", "Демо-режим не запущен: %1.").arg(second.errorString()));
    });
    return entry;
}
