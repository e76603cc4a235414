#pragma once
#include "ui_TAboutBox.h"

#include <QDialog>

// "О программе": a fixed box with the program's name, version and the maker's notice.
class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};
