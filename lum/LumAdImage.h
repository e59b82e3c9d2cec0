#pragma once

// The advertisement banner: an image control that fetches an INI configuration, downloads one
// picture per advertisement on a worker thread, then shows the pictures in turn; a click opens
// the web link of the one on show. It stays hidden until it has something to show.
//
// Memory is bounded whatever the configuration names: a picture is decoded within 16 MiB and
// kept no larger than the banner (220 x 60 pixels, 52,800 bytes, by default), and the pictures
// of one configuration together keep at most 32 MiB; entries past that keep no picture.
// So is the traffic: one configuration downloads at most 32 MiB of pictures and 64 pictures,
// whichever comes first; the entries after that keep their texts but no picture is fetched.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <atomic>
#include <memory>

#include "lum/Lumclasses.h"
#include "platform/BaseTypes.h"
#include "platform/HttpGet.h"
#include "platform/IniFile.h"

class QTimer;
namespace lum {
class TReceiverLink;
}

// The texts of one advertisement, one per key of its section.
struct TLumAdDate {
    UnicodeString ImageUrl;     // "image_url"
    UnicodeString ImageFormat;  // "image_format"
    UnicodeString FileName;     // "file_name"
    UnicodeString LinkUrl;      // "link_url"
    UnicodeString Text;         // "text"
};

// How large the pictures of one configuration are kept.
struct TAdPictureLimits {
    // Each picture at most this size: a larger one is shrunk to fit, keeping its proportions,
    // or (Crop) cut to its top left part, as the banner would show it.
    QSize Size{220, 60};
    bool Crop = false;
    // The decoded pictures of one configuration together.
    qint64 TotalBytes = 32 * 1024 * 1024;
};

// How much the pictures of one configuration may download, whichever figure is reached first.
struct TAdDownloadLimits {
    qint64 Bytes = 32 * 1024 * 1024;
    int Pictures = 64;
};

// What the picture downloads of one configuration have taken of their limits. A picture counts
// when it is requested from a web address; its bytes are its body, or, when the reply failed
// after its head (too large, too slow, an error status), all that it was allowed to receive.
class TAdDownloadBudget final {
public:
    explicit TAdDownloadBudget(const TAdDownloadLimits& Limits = {}) : FLimits(Limits) {}

    bool Spent() const { return FPictures >= FLimits.Pictures || FBytes >= FLimits.Bytes; }
    // The largest body the next picture may have.
    qint64 NextBodyLimit() const;
    void Charge(qint64 Bytes);
    qint64 Bytes() const { return FBytes; }
    int Pictures() const { return FPictures; }
    const TAdDownloadLimits& Limits() const { return FLimits; }

private:
    TAdDownloadLimits FLimits;
    qint64 FBytes = 0;
    int FPictures = 0;
};

// One advertisement and its decoded picture.
class TLumAdImageDate final {
public:
    // Decoding stops at this many megabytes of image memory (about 2048 x 2048 pixels).
    static constexpr int DecodeLimitMegabytes = 16;

    TLumAdImageDate() = default;
    TLumAdImageDate(const TLumAdImageDate&) = delete;
    TLumAdImageDate& operator=(const TLumAdImageDate&) = delete;

    void SetAdDate(const TLumAdDate& AdDate) { FAdDate = AdDate; }
    TLumAdDate& AdDate() { return FAdDate; }
    const TLumAdDate& AdDate() const { return FAdDate; }
    // The picture; null when there is none (failed download, empty body, a format other than
    // JPEG, BMP or GIF, bytes that do not decode within the limit).
    const QImage* Graphic() const { return FGraphic.get(); }

    // DownLoadImage.
    void Execute(const std::atomic<bool>* Cancel = nullptr, const TAdPictureLimits& Limits = {}) {
        DownLoadImage(Cancel, Limits);
    }
    // Fetches ImageUrl (a body of at most MaxBodyBytes) and decodes it within the limits,
    // Limits.TotalBytes being what this picture may take. Returns the bytes it may have
    // received, as TAdDownloadBudget counts them.
    qint64 DownLoadImage(const std::atomic<bool>* Cancel = nullptr,
                         const TAdPictureLimits& Limits = {},
                         qint64 MaxBodyBytes = platform::PictureBodyLimit);
    // Decodes the bytes in the format that ImageFormat names; other formats give no picture.
    void CreateImage(const QByteArray& Stream, const TAdPictureLimits& Limits = {});
    // Decodes the bytes with the named decoder only; bytes it rejects, or a picture that would
    // take more than Limits.TotalBytes, give no picture.
    void CreateAndLoadImage(const char* Format, const QByteArray& Stream,
                            const TAdPictureLimits& Limits = {});

    // The decoder for an "image_format" value (any case): "jpeg" for jpg and jpeg, "bmp",
    // "gif"; null for anything else.
    static const char* DecoderFor(const UnicodeString& ImageFormat);

private:
    std::unique_ptr<QImage> FGraphic;
    TLumAdDate FAdDate;
};

// The advertisements of one configuration, in section order.
class TLumAdImageDates final {
public:
    // The index on show is 16-bit, so no more entries than this are made.
    static constexpr int MaxCount = 32767;

    TLumAdImageDates() = default;
    TLumAdImageDates(const TLumAdImageDates&) = delete;
    TLumAdImageDates& operator=(const TLumAdImageDates&) = delete;

    // Raises std::out_of_range for an index outside the list.
    TLumAdImageDate* GetItem(int Index) const { return FItems.GetItem(Index); }
    int GetCount() const { return FItems.GetCount(); }
    UnicodeString GetUrl() const { return FUrl; }
    void SetUrl(const UnicodeString& Url) { FUrl = Url; }
    const TAdPictureLimits& GetPictureLimits() const { return FPictureLimits; }
    void SetPictureLimits(const TAdPictureLimits& Limits) { FPictureLimits = Limits; }
    // The memory the decoded pictures of the list take.
    qint64 PictureBytes() const;

    // GetAdConfig.
    void Execute(const std::atomic<bool>* Cancel = nullptr) { GetAdConfig(Cancel); }
    // Fetches the configuration from FUrl (at most platform::ConfigBodyLimit bytes) and reads
    // it with AddItems. A failed request or an empty body leaves the list as it was (and is
    // logged to "chengchuan.online").
    void GetAdConfig(const std::atomic<bool>* Cancel = nullptr);
    // Unless section "set" has "flag" exactly "qxad", does nothing. Otherwise replaces the list
    // with "count" entries read from sections "ad0", "ad1", ..., each with its picture fetched
    // before the next entry is read and kept within the picture limits, until the download
    // budget is spent (logged once to "chengchuan.online"). Cancel stops it between entries.
    void AddItems(const TMemIniFile& Ini, const std::atomic<bool>* Cancel = nullptr);

private:
    lum::TItems<TLumAdImageDate> FItems;
    UnicodeString FUrl;
    TAdPictureLimits FPictureLimits;
};

class TLumAdImage final : public QWidget {
    Q_OBJECT

public:
    explicit TLumAdImage(QWidget* Owner = nullptr);
    ~TLumAdImage() override;
    Q_DISABLE_COPY_MOVE(TLumAdImage)

    bool GetProportional() const { return FProportional; }
    void SetProportional(bool Value);
    int GetAdInterval() const { return FAdInterval; }
    // Sets the timer's interval at once, in every phase, without switching the timer on.
    void SetAdInterval(int Value);
    UnicodeString GetAdUrl() const { return FAdUrl; }
    void SetAdUrl(const UnicodeString& Value) { FAdUrl = Value; }
    bool GetMultThread() const { return FMultThread; }
    void SetMultThread(bool Value) { FMultThread = Value; }

    // Starts a load (unless one is running) and polls every 1000 ms for its end; the first
    // picture shows at the first tick after the load. With MultThread the load runs on a worker
    // and Execute returns at once; without, Execute returns when the load is over. After the
    // first display a further Execute reloads in the background while the rotation goes on.
    // Pictures are kept at most the banner's size at the time of the call.
    void Execute();
    // The load on the calling (GUI) thread: configuration, then each picture in turn.
    void AdThread();
    // Opens the link of the advertisement on show, when it is an http or https address.
    void Click();

    // State, for the window that holds the banner and for tests.
    int AdIndex() const { return FAdIndex; }
    int AdCount() const { return FAdImageDates->GetCount(); }
    const TLumAdImageDates& AdImageDates() const { return *FAdImageDates; }
    const QImage& Picture() const { return FPicture; }
    const QTimer& AdTimer() const { return *FAdTimer; }
    bool Loading() const { return FLoading; }
    bool Loaded() const { return FLoaded; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The list a load produces from the address, within the limits; Cancel stops it.
    static std::shared_ptr<TLumAdImageDates> LoadDates(const UnicodeString& Url,
                                                       const TAdPictureLimits& Limits,
                                                       const std::atomic<bool>* Cancel);
    TAdPictureLimits PictureLimits() const;
    // On the GUI thread, when a load has ended: a list with entries replaces the one on show at
    // the next tick.
    void LoadFinished(const std::shared_ptr<TLumAdImageDates>& Dates);
    void AdTimerTimer();
    void RestartTimer(int Interval);
    void SetPicture(const QImage& Picture);

    QTimer* FAdTimer;
    UnicodeString FAdUrl;
    int FAdInterval = 10000;
    const int FPollInterval = 1000;
    bool FMultThread = true;
    bool FProportional = true;
    std::shared_ptr<TLumAdImageDates> FAdImageDates;
    std::shared_ptr<TLumAdImageDates> FReady;  // a finished load's list, until the next tick
    qint16 FAdIndex = -1;
    bool FLoading = false;  // a load runs
    bool FLoaded = false;   // a load has produced at least one entry
    bool FFirstShow = true;
    // How a worker hands its list back; detached (and the worker cancelled) with the control.
    std::shared_ptr<lum::TReceiverLink> FLink;
    QImage FPicture;
    QPixmap FShown;  // FPicture as painted at the current size, made on demand
    bool FPressed = false;
};
