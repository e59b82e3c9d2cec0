/*
 * Derives the product's constants from settings adjusted by the environment. ProductConstants
 * builds them on first call. ProductSettingsFromEnvironment supplies the site address, and
 * MakeProductConstants appends fixed paths and the product id to it.
 */
#include "app/Itssys.h"

#include <QDebug>
#include <QUrl>

#include "alarm/ProductTitle.h"
#include "platform/HttpGet.h"

QString ApplicationTitle() {
    return ProductTitleText.toString();
}

TProductConstants MakeProductConstants(const TProductSettings& settings) {
    TProductConstants c;
    c.ProductId = QStringLiteral("zimo_ticker");
    c.SiteUrl = settings.SiteUrl;
    c.MailAddress = settings.MailAddress;
    // Pieces are joined with no separator added, which is why the site address must end in "/".
    c.AdConfigUrl = c.SiteUrl + QStringLiteral("ad/ad_cfg.php?id=") + c.ProductId;
    c.VersionText = QStringLiteral("V2.1.0");
    c.UpdateDateText = QStringLiteral("2011-06-18");
    c.MailToUrl = QStringLiteral("mailto:") + c.MailAddress;
    c.CheckUpdateId = c.ProductId;
    // The site compares release dates, so the update check is given the date, not the version.
    c.CheckUpdateVersion = c.UpdateDateText;
    c.CheckUpdateUrl = c.SiteUrl + QStringLiteral("ver.php");
    c.CheckUpdateGoto = c.SiteUrl;
    // Only the host is compared, so any site whose host ends in ".example", not just the built-in
    // one, counts as unconfigured.
    c.SiteConfigured = !QUrl(c.SiteUrl).host().endsWith(QStringLiteral(".example"));
    return c;
}

bool IsValidSiteUrl(const QString& address) {
    // Every request address is the base address with a path appended.
    return platform::IsWebAddress(address) && address.endsWith(u'/') && !address.contains(u' ');
}

TProductSettings ProductSettingsFromEnvironment() {
    TProductSettings settings;
    const char* variable = "CHENGCHUAN_SITE_URL";
    // Blanks at either end are dropped first; an unset or blank variable keeps the built-in
    // address without a warning.
    const QString address = qEnvironmentVariable(variable).trimmed();
    if (address.isEmpty()) {
        return settings;
    }
    if (IsValidSiteUrl(address)) {
        settings.SiteUrl = address;
    } else {
        qWarning().noquote() << QStringLiteral(
                                    "CHENGCHUAN_SITE_URL=\"%1\" is ignored: the site address "
                                    "must be an absolute http or https address ending in \"/\".")
                                    .arg(address);
    }
    return settings;
}

const TProductConstants& ProductConstants() {
    // A function-local static is initialised once, even if first called from several threads at
    // once. A change to the variable after that first call is never seen.
    static const TProductConstants constants =
        MakeProductConstants(ProductSettingsFromEnvironment());
    return constants;
}
