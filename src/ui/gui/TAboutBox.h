#pragma once
#include "ui_TAboutBox.h"

#include <QDialog>

// "О программе": a fixed box with the program's name, version, the licence notice and the home page.
class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
};
