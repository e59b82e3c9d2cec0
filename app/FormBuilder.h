#pragma once

// Builds a form as it is designed: a fixed client size, the form font, and each control at
// its designed place under the name it is known by.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

class TFormBuilder final {
public:
    TFormBuilder(QWidget* form, const QString& objectName, QSize clientSize);

    // A control of type T on `parent` (the form when null) at `place`.
    template <class T>
    T* Add(const char* name, QRect place, QWidget* parent = nullptr) {
        T* control = new T(parent ? parent : FForm);
        Place(control, name, place);
        return control;
    }

    QPushButton* Button(const char* name, const QString& text, QRect place,
                        QWidget* parent = nullptr);
    QCheckBox* CheckBox(const char* name, const QString& text, QRect place);
    // A label sized to its text, with its top left corner at `place`.
    QLabel* Label(const char* name, const QString& text, QPoint place);

private:
    static void Place(QWidget* control, const char* name, QRect place);

    QWidget* FForm;
};
