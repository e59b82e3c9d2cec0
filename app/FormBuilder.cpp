/*
 * Lays out a fixed-size form from designed rectangles, naming and placing each control. Buttons
 * start without auto-default until UseDialogKeys turns it on for all of them. The label helpers
 * read the box's geometry, so they must run after the box is placed and fitted.
 */
#include "app/FormBuilder.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "app/SkinCtrlDM.h"

// Example: designed top 100, height 21, needed 25 gives grown 4, so the result has top 98 and
// height 25, with its middle kept. An odd growth of 5 still moves it up 2, by integer division.
QRect FittedPlace(QRect designed, int neededHeight) {
    if (neededHeight <= designed.height()) {
        return designed;
    }
    const int grown = neededHeight - designed.height();
    return {designed.left(), designed.top() - grown / 2, designed.width(), neededHeight};
}

TFormBuilder::TFormBuilder(QWidget* form, const QString& objectName, QSize clientSize)
    : FForm(form) {
    form->setObjectName(objectName);
    form->setFont(TSkinCtrlModule::FormFont());
    form->setFixedSize(clientSize);
}

void TFormBuilder::Place(QWidget* control, const char* name, QRect place) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
}

QPushButton* TFormBuilder::Button(const char* name, const QString& text, QRect place,
                                  QWidget* parent) {
    auto* button = Add<QPushButton>(name, place, parent);
    button->setText(text);
    // Off here; UseDialogKeys turns it on again for every button of a dialog.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* TFormBuilder::CheckBox(const char* name, const QString& text, QRect place) {
    auto* box = Add<QCheckBox>(name, place);
    box->setText(text);
    return box;
}

QLabel* TFormBuilder::Label(const char* name, const QString& text, QPoint place) {
    auto* label = new QLabel(text, FForm);
    label->setObjectName(QString::fromLatin1(name));
    label->move(place);
    label->adjustSize();
    return label;
}

void TFormBuilder::FitHeight(QWidget* control, QRect place) {
    // The box's own size hint holds the font's line, its frame and margins.
    control->setGeometry(FittedPlace(place, control->sizeHint().height()));
}

void TFormBuilder::KeepAbove(QLabel* label, const QWidget* box) {
    // lowestTop puts the label's bottom edge at the box's top; a label already higher is left
    // where it is.
    const int lowestTop = box->y() - label->height();
    if (label->y() > lowestTop) {
        label->move(label->x(), lowestTop);
    }
}

void TFormBuilder::CentreOnLine(QLabel* label, const QWidget* box) {
    // Subtracting (height - 1) / 2 puts the label's middle on the box's centre line: a 15-pixel
    // label beside a box centred at 110 gets top 103.
    label->move(label->x(), box->geometry().center().y() - (label->height() - 1) / 2);
}

void TFormBuilder::UseDialogKeys(QDialog* dialog, QPushButton* accept) {
    // A focused button is the one Enter presses, as on Windows; elsewhere Enter is `accept`.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
    accept->setDefault(true);
}
