#pragma once

// The product's identity: its title, the service site and the addresses built on it, the
// maker's mail address, the version and the update date. Built once at start-up, before any
// window exists, and never changed afterwards.

#include <QString>

// The application's title: window caption, box caption and the start-at-login entry's name.
QString ApplicationTitle();

// The two values a deployment may choose; the rest is derived from them.
struct TProductSettings {
    // Absolute http or https address ending in "/". The built-in one lies under the reserved
    // ".example" domain until the real service site is known.
    QString SiteUrl = QStringLiteral("http://chengchuan.example/");
    QString MailAddress = QStringLiteral("mail@chengchuan.example");
};

struct TProductConstants {
    QString ProductId;
    QString SiteUrl;
    QString MailAddress;
    QString AdConfigUrl;
    QString VersionText;
    QString UpdateDateText;
    QString MailToUrl;
    QString CheckUpdateId;
    QString CheckUpdateVersion;
    QString CheckUpdateUrl;
    QString CheckUpdateGoto;
    // False while the site address is the built-in placeholder: then nothing is probed or
    // fetched, and a default installation sends nothing.
    bool SiteConfigured = false;
};

// The constants in their order of derivation, each built from the ones before it.
TProductConstants MakeProductConstants(const TProductSettings& settings);

// True for an absolute http or https address with a host that ends in "/".
bool IsValidSiteUrl(const QString& address);

// The built-in settings with the site address taken from CHENGCHUAN_SITE_URL when that is
// set to a valid address; an invalid one is ignored with a warning naming it.
TProductSettings ProductSettingsFromEnvironment();

// The program's constants, built from the environment on first use.
const TProductConstants& ProductConstants();
