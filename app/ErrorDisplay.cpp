/*
 * Shows an error in a box captioned with the application title.
 */
#include "app/ErrorDisplay.h"

#include "app/Itssys.h"
#include "lum/Lumbase.h"

void ShowError(const QString& message) {
    lum::ErrorBox(message, ApplicationTitle());
}
