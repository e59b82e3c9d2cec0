/*
 * Lays a centred grey label over the list's viewport. It is kept the viewport's size and shown
 * only while the model has no rows. Model signals and a resize filter on the viewport rerun Update
 * whenever either could change.
 */
#include "app/EmptyListHint.h"

#include <QAbstractItemView>
#include <QEvent>

TEmptyListHint::TEmptyListHint(QAbstractItemView* list, const QString& text)
    : QLabel(text, list->viewport()), FList(list) {
    setObjectName(QStringLiteral("lblEmptyList"));
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("color: #7a8a91;"));  // a hint's grey, not content's black
    // Clicks and the context menu reach the list underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    list->viewport()->installEventFilter(this);
    const QAbstractItemModel* model = list->model();
    // Resets, insertions and removals are the model signals watched; each reruns Update.
    connect(model, &QAbstractItemModel::modelReset, this, &TEmptyListHint::Update);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TEmptyListHint::Update);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TEmptyListHint::Update);
    // Sets the first state, since the model may already hold rows.
    Update();
}

bool TEmptyListHint::eventFilter(QObject* watched, QEvent* event) {
    // On a viewport resize the label is stretched over the new area so that it stays centred; the
    // event then goes on to QLabel's own filter.
    if (watched == FList->viewport() && event->type() == QEvent::Resize) {
        Update();
    }
    return QLabel::eventFilter(watched, event);
}

void TEmptyListHint::Update() {
    setGeometry(FList->viewport()->rect());
    setVisible(FList->model()->rowCount() == 0);
}
