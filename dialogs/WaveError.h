#pragma once
// The notice that the sound output could not be opened, with its "don't show again" box.
#include <QDialog>
#include <string>

#include "ui_WaveError.h"

// The notice's text; lines are broken with CR LF.
extern const std::string WaveErrorMessage;

class TWaveErrorForm : public QDialog, public Ui::TWaveErrorForm {
    Q_OBJECT
public:
    explicit TWaveErrorForm(QWidget* parent = nullptr);

protected:
    // Escape does not close the notice; OK and the close box do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void Button2Click();
};

extern TWaveErrorForm* WaveErrorForm;
