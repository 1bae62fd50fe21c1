#pragma once
// "Save Level As": the level editor's choice of the level to copy the current level onto.
#include <QDialog>

#include "ui_SaveLevelAs.h"

class TSLAForm : public QDialog, public Ui::TSLAForm {
    Q_OBJECT
public:
    explicit TSLAForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TSLAForm* SLAForm;
