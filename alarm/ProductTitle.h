#pragma once

// The product's title, written once: the main window's caption and the application's title
// (app), the caption of the checker's reminder boxes (alarm), the start-at-login entry's
// name. Its own header so that the alarm core and the desktop program can both reach it.

#include <QStringView>

inline constexpr QStringView ProductTitleText = u"澄川定时器";
