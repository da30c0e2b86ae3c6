#pragma once
// Helpers of the main window's commands.

#include <QString>
#include <QUrl>

// The address a clicked link opens: web and mail links only (http, https, ftp, news, mailto; a
// "www." address as http). Anything else gives an invalid URL and is not opened.
QUrl LinkTargetUrl(const QString& linkText);
