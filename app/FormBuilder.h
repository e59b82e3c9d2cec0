#pragma once

// Builds a form as it is designed: a fixed client size, the form font, and each control at
// its designed place under the name it is known by.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;

// The designed place of a one-line box grown to `neededHeight` when the font needs more than
// the design gives, about its designed middle so that it stays on its line.
QRect FittedPlace(QRect designed, int neededHeight);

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

    // A one-line box (edit, date or time edit) at its designed place, taller where the
    // font's line does not fit in the designed height.
    template <class T>
    T* LineBox(const char* name, QRect place) {
        T* control = Add<T>(name, place);
        FitHeight(control, place);
        return control;
    }
    // Moves `label` up where it would overlap `box` below it.
    static void KeepAbove(QLabel* label, const QWidget* box);
    // Centres `label` on the line of `box` beside it.
    static void CentreOnLine(QLabel* label, const QWidget* box);
    // Enter presses the focused button, else `accept`; Escape rejects (QDialog's own).
    static void UseDialogKeys(QDialog* dialog, QPushButton* accept);

private:
    static void Place(QWidget* control, const char* name, QRect place);
    static void FitHeight(QWidget* control, QRect place);

    QWidget* FForm;
};
