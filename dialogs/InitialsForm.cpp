#include "InitialsForm.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QValidator>

#include "HelpViewer.h"

TInitialsForm* InitialsForm = nullptr;

namespace {

// Upper case only, and only the characters the stored table accepts.
class TInitialsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (QChar& c : input) {
            if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
            if (c.unicode() > 0xFF || !IsInitialsCharacter(static_cast<uint8_t>(c.unicode()))) return Invalid;
        }
        return Acceptable;
    }
};

// The default initials wait to be typed over. A game key still held or tapped as the dialog
// opens (its repeats, an arrow, the pause key) must not leave them unselected with the box full;
// and whatever left them unselected, the first character typed replaces them.
class TDefaultInitialsFilter : public QObject {
public:
    TDefaultInitialsFilter(QLineEdit* box, bool& untouched) : QObject(box), Box(box), Untouched(untouched) {
        connect(box, &QLineEdit::textEdited, this, [this] { Untouched = false; });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat()) return true;
        // Once the player has typed, the keys edit as usual.
        if (!Untouched) return false;
        switch (key->key()) {
            case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
            case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
            case Qt::Key_Space:
                return true;
            default:
                break;
        }
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) Box->selectAll();
        return false;
    }

private:
    QLineEdit* Box;
    bool& Untouched;
};

}  // namespace

TInitialsForm::TInitialsForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetHelpContext(this, 1020);
    for (size_t p = 0; p < 2; ++p) {
        QLineEdit* box = p == 0 ? Edit1 : Edit2;
        box->setValidator(new TInitialsValidator(box));
        box->installEventFilter(new TDefaultInitialsFilter(box, DefaultShown[p]));
    }
    Entries.fill(DefaultHighScoreEntry());
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TInitialsForm::ClearQualified() { Qualified = {false, false}; }

bool TInitialsForm::Run(const std::array<bool, 2>& qualified, std::array<std::string, 2>& initials) {
    ClearQualified();
    for (size_t p = 0; p < 2; ++p) Qualified[p] = qualified[p];
    const bool ok = exec() == QDialog::Accepted;
    for (size_t p = 0; p < 2; ++p) initials[p] = Entries[p].GetInitials();
    return ok;
}

void TInitialsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TInitialsForm::FormShow() {
    // Player 1's box last, so that it has the focus when both players entered the table.
    SetupEdit(Edit2, Qualified[1]);
    SetupEdit(Edit1, Qualified[0]);
    setWindowTitle(Qualified[0] && Qualified[1] ? "New High Scores" : "New High Score");
}

void TInitialsForm::SetupEdit(QLineEdit* box, bool on) {
    box->setEnabled(on);
    QPalette pal = box->palette();
    const QPalette& form = palette();
    pal.setColor(QPalette::Base, on ? form.color(QPalette::Base) : form.color(QPalette::Button));
    pal.setColor(QPalette::Text, on ? form.color(QPalette::Text) : form.color(QPalette::Dark));
    pal.setColor(QPalette::Disabled, QPalette::Base, form.color(QPalette::Button));
    box->setPalette(pal);
    box->setText(on ? "AAA" : "");
    DefaultShown[box == Edit1 ? 0 : 1] = on;
    if (on) {
        box->setFocus();
        box->selectAll();
    }
}

void TInitialsForm::done(int result) {
    const bool ok = result == QDialog::Accepted;
    StoreEntry(0, ok ? Edit1 : nullptr);
    StoreEntry(1, ok ? Edit2 : nullptr);
    QDialog::done(result);
}

void TInitialsForm::StoreEntry(int32_t p, const QLineEdit* box) {
    THighScoreEntry& e = Entries.at(static_cast<size_t>(p));
    e = DefaultHighScoreEntry();
    if (box && Qualified.at(static_cast<size_t>(p))) e.SetInitials(box->text().left(3).toLatin1().toStdString());
}
