#pragma once

// One line in an empty list's area saying how to begin; gone as soon as the list has a row.

#include <QLabel>

class QAbstractItemView;

class TEmptyListHint final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEmptyListHint)

public:
    TEmptyListHint(QAbstractItemView* list, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();

    QAbstractItemView* FList;
};
