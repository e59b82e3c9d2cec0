#pragma once

// The advertisement banner: an image control that fetches an INI configuration, downloads one
// picture per advertisement on a worker thread, then shows the pictures in turn; a click opens
// the web link of the one on show. It stays hidden until it has something to show.

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>

#include "lum/Lumclasses.h"
#include "platform/BaseTypes.h"
#include "platform/IniFile.h"

class QTimer;

// The texts of one advertisement, one per key of its section.
struct TLumAdDate {
    UnicodeString ImageUrl;     // "image_url"
    UnicodeString ImageFormat;  // "image_format"
    UnicodeString FileName;     // "file_name"
    UnicodeString LinkUrl;      // "link_url"
    UnicodeString Text;         // "text"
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
    void Execute(const std::atomic<bool>* Cancel = nullptr) { DownLoadImage(Cancel); }
    // Fetches ImageUrl (at most platform::PictureBodyLimit bytes) and decodes it.
    void DownLoadImage(const std::atomic<bool>* Cancel = nullptr);
    // Decodes the bytes in the format that ImageFormat names; other formats give no picture.
    void CreateImage(const QByteArray& Stream);
    // Decodes the bytes with the named decoder only; bytes it rejects give no picture.
    void CreateAndLoadImage(const char* Format, const QByteArray& Stream);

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

    // GetAdConfig.
    void Execute(const std::atomic<bool>* Cancel = nullptr) { GetAdConfig(Cancel); }
    // Fetches the configuration from FUrl (at most platform::ConfigBodyLimit bytes) and reads
    // it with AddItems. A failed request or an empty body leaves the list as it was.
    void GetAdConfig(const std::atomic<bool>* Cancel = nullptr);
    // Unless section "set" has "flag" exactly "qxad", does nothing. Otherwise replaces the list
    // with "count" entries read from sections "ad0", "ad1", ..., each with its picture fetched
    // before the next entry is read. Cancel stops it between entries.
    void AddItems(const TMemIniFile& Ini, const std::atomic<bool>* Cancel = nullptr);

private:
    lum::TItems<TLumAdImageDate> FItems;
    UnicodeString FUrl;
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
    void Execute();
    // The load on the calling thread: configuration, then each picture in turn.
    void AdThread();
    // Opens the link of the advertisement on show, when it is an http or https address.
    void Click();

    // State, for the window that holds the banner and for tests.
    int AdIndex() const { return FAdIndex; }
    int AdCount() const { return FAdImageDates->GetCount(); }
    const QImage& Picture() const { return FPicture; }
    const QTimer& AdTimer() const { return *FAdTimer; }
    bool Loading() const;
    bool Loaded() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What the worker shares with the control; it outlives the control while a load runs.
    struct TAdLoad {
        std::atomic<bool> FLoading{false};
        std::atomic<bool> FLoaded{false};
        // Set when the control is destroyed: the worker stops and hands nothing over.
        std::atomic<bool> FAbandoned{false};
        std::mutex FLock;
        std::unique_ptr<TLumAdImageDates> FReady;  // a finished list not yet taken over
    };

    static void RunLoad(TAdLoad& Load, const UnicodeString& Url);
    void AdTimerTimer();
    void RestartTimer(int Interval);
    void SetPicture(const QImage& Picture);

    QTimer* FAdTimer;
    UnicodeString FAdUrl;
    int FAdInterval = 10000;
    const int FPollInterval = 1000;
    bool FMultThread = true;
    bool FProportional = true;
    std::unique_ptr<TLumAdImageDates> FAdImageDates;
    qint16 FAdIndex = -1;
    bool FFirstShow = true;
    std::shared_ptr<TAdLoad> FLoad;
    QImage FPicture;
    QPixmap FShown;  // FPicture as painted at the current size, made on demand
    bool FPressed = false;
};
