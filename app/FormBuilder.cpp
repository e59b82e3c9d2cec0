#include "app/FormBuilder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/SkinCtrlDM.h"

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
