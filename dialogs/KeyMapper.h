#pragma once
// The key-capture popup that the options dialog lays over a row of its key list: the next key
// pressed becomes the row's key; a click elsewhere closes it with nothing assigned.
#include <QWidget>
#include <cstdint>

#include "ui_KeyMapper.h"

class TKeyMapForm : public QWidget, public Ui::TKeyMapForm {
    Q_OBJECT
public:
    explicit TKeyMapForm(QWidget* parent = nullptr);

    // The virtual-key code of a key press; hides the popup after handing it on.
    void FormKeyDown(int32_t key);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FromCreate();
    void FormShow();
};

extern TKeyMapForm* KeyMapForm;
