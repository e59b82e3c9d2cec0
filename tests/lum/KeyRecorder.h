/*
 * Records each key press and release the focused widget receives as a KeyStroke, in arrival order,
 * keeping its type, key, modifiers and text. The equality and stream operators let gtest compare
 * strokes and print them when an expectation fails.
 */
#pragma once

// A window of the test's own that records the key events it receives.

#include <QKeyEvent>
#include <QWidget>
#include <ostream>
#include <vector>

namespace lumtest {

struct KeyStroke {
    QEvent::Type Type;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;

    bool operator==(const KeyStroke& other) const {
        return Type == other.Type && Key == other.Key && Modifiers == other.Modifiers &&
               Text == other.Text;
    }
};

inline std::ostream& operator<<(std::ostream& out, const KeyStroke& stroke) {
    // Key and modifiers are printed in hex, then the stream is set back to decimal so later output
    // is unaffected.
    return out << (stroke.Type == QEvent::KeyPress ? "press " : "release ") << std::hex
               << stroke.Key << " modifiers " << stroke.Modifiers.toInt() << std::dec << " text \""
               << stroke.Text.toStdString() << "\"";
}

class KeyRecorder final : public QWidget {
public:
    // StrongFocus lets the window take keyboard focus, so X delivers the synthetic keys to it.
    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }

    std::vector<KeyStroke> Strokes;

protected:
    void keyPressEvent(QKeyEvent* event) override { Record(event); }
    void keyReleaseEvent(QKeyEvent* event) override { Record(event); }

private:
    void Record(const QKeyEvent* event) {
        // Strokes only grows; the tests read it after waiting for the count they expect.
        Strokes.push_back({event->type(), event->key(), event->modifiers(), event->text()});
    }
};

}  // namespace lumtest
